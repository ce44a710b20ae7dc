// Demos with the real program: a game recorded under Xvfb checks out without a window with
// the recording's own last hash, a demo is timed frame for frame, and a demo of another
// level or one that parts from its recording is told as such.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "orv/demo.h"
#include "orv/services.h"
#include "orv/simstate.h"
#include "orv/thingmodels.h"
#include "test_support.h"

namespace {

constexpr int KEY_KP8 = 80;
constexpr int KEY_KP1 = 87;

long FileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

class Demos : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server"; }

  // A few seconds of the first level flown and fired in, then Alt+F4. (The demo level,
  // which has no enemies, would be won by the flight's first look round.)
  void Record(const std::string& demoPath) {
    PROGRAM game(x, {BinPath("orv"), "--record", demoPath, DataPath("Training.ORVLevel")});
    const XWINDOW window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game.Log();
    ASSERT_TRUE(x.Focus(window));
    // Each second of the recording reaches the file as it is played.
    ASSERT_TRUE(WaitUntil([&] { return FileSize(demoPath) > 0; })) << game.Log();
    const long started = FileSize(demoPath);
    x.KeyDown(KEY_KP8);
    x.ButtonDown(1);
    ASSERT_TRUE(WaitUntil([&] { return FileSize(demoPath) > started + 2 * 37; })) << game.Log();
    x.ButtonUp(1);
    x.KeyUp(KEY_KP8);
    x.KeyDown(KEY_KP1);
    const long turned = FileSize(demoPath);
    ASSERT_TRUE(WaitUntil([&] { return FileSize(demoPath) > turned + 37; })) << game.Log();
    x.KeyUp(KEY_KP1);
    x.Key("alt+F4");
    int status = -1;
    ASSERT_TRUE(game.WaitForExit(status));
    ASSERT_EQ(status, 0) << game.Log();
  }

  XSERVER x;
  TempDir dir;
};

TEST_F(Demos, ARecordedGameVerifiesWithTheRecordingsLastHashAndTimesFrameForFrame) {
  const std::string demoPath = dir.File("flight.ORVDemo");
  Record(demoPath);
  if (HasFatalFailure()) return;
  DEMO demo;
  std::string reason;
  ASSERT_TRUE(LoadDemo(demoPath, demo, reason)) << reason;
  EXPECT_TRUE(demo.complete) << "Alt+F4 left the recording without its end";
  const std::string expected =
      "ok " + std::to_string(demo.steps.size()) + " " + DigestHex(demo.checkpoints.back().hash) + "\n";
  int status = -1;
  EXPECT_EQ(RunOn(x, {BinPath("orv"), "--verifydemo", demoPath}, &status), expected);
  EXPECT_EQ(status, 0);

  const std::string line = RunOn(x, {BinPath("orv"), "--timedemo", demoPath}, &status);
  EXPECT_EQ(status, 0) << line;
  unsigned steps = 0, frames = 0;
  double seconds = 0, rate = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "timedemo: %u steps, %u frames, %lf s, %lf frames/s", &steps, &frames,
                        &seconds, &rate),
            4)
      << line;
  EXPECT_EQ(steps, demo.steps.size());
  EXPECT_EQ(frames, steps) << "one frame a step";
  EXPECT_GT(rate, 0.0);
}

// A game that ends without closing its recording (here by a signal) leaves it checkable up
// to its last whole second.
TEST_F(Demos, ARecordingOutlivesTheGameUpToItsLastSecond) {
  const std::string demoPath = dir.File("cut.ORVDemo");
  {
    PROGRAM game(x, {BinPath("orv"), "--record", demoPath, DataPath("Training.ORVLevel")});
    const XWINDOW window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game.Log();
    ASSERT_TRUE(x.Focus(window));
    x.KeyDown(KEY_KP1);
    ASSERT_TRUE(WaitUntil([&] { return FileSize(demoPath) > 200; })) << game.Log();
  }  // the game is stopped here, whatever it was doing
  DEMO demo;
  std::string reason;
  ASSERT_TRUE(LoadDemo(demoPath, demo, reason)) << reason;
  EXPECT_GE(demo.steps.size(), DEMO_CHECKPOINT_STEPS);
  int status = -1;
  const std::string out = RunOn(x, {BinPath("orv"), "--verifydemo", demoPath}, &status);
  EXPECT_EQ(out, "ok " + std::to_string(demo.steps.size()) + " " + DigestHex(demo.checkpoints.back().hash) + "\n");
  EXPECT_EQ(status, 0);
}

// A demo of a level by the same name that is not the level it was recorded on.
TEST_F(Demos, ADemoOfAnotherLevelIsRefusedAndNothingIsPlayed) {
  DEMOHEADER header;
  header.levelName = "Demo.ORVLevel";
  header.levelHash = Sha256("not this level", 14);
  DEMOWRITER writer;
  std::string reason;
  const std::string demoPath = dir.File("other.ORVDemo");
  ASSERT_TRUE(writer.Open(demoPath, header, DIGEST{}, reason)) << reason;
  for (uint32_t i = 0; i < DEMO_CHECKPOINT_STEPS; ++i) writer.Step(STEPINPUT{});
  writer.Close(DIGEST{});

  int status = -1;
  RunOn(x, {"sh", "-c", BinPath("orv") + " --verifydemo " + demoPath + " 2>" + dir.File("err")}, &status);
  EXPECT_EQ(status, 2);
  FILE* err = std::fopen(dir.File("err").c_str(), "r");
  ASSERT_NE(err, nullptr);
  char text[256] = {};
  ASSERT_NE(std::fgets(text, sizeof text, err), nullptr);
  std::fclose(err);
  EXPECT_STREQ(text, "A felvétel egy másik pályához készült.\n");

  PROGRAM game(x, {BinPath("orv"), "--playdemo", demoPath});
  const XWINDOW box = x.WaitForWindow("HIBA!");
  ASSERT_NE(box, 0u) << game.Log();
  EXPECT_EQ(x.FindWindow("Orvane"), 0u) << "the level was opened";
  ASSERT_TRUE(x.Focus(box));
  x.Key("Return");
  ASSERT_TRUE(game.WaitForExit(status));
  EXPECT_EQ(status, 2);
  EXPECT_NE(game.Log().find("A felvétel egy másik pályához készült."), std::string::npos) << game.Log();
}

// The right level, but the state after the first second is not the one recorded.
TEST_F(Demos, APlaybackThatPartsFromItsRecordingSaysWhereAndStops) {
  LoadThingModels();
  DEMOHEADER header;
  header.levelName = "Demo.ORVLevel";
  bool readable = false;
  header.levelHash = FileHash(DataPath("Demo.ORVLevel"), readable);
  ASSERT_TRUE(readable);
  header.randomState = 4242;
  DIGEST start;
  {
    SIMULATION sim;
    SeedRandom(header.randomState);
    ASSERT_TRUE(sim.Start(DataPath("Demo.ORVLevel").c_str()));
    start = SimulationHash(sim);
  }
  DEMOWRITER writer;
  std::string reason;
  const std::string demoPath = dir.File("parted.ORVDemo");
  ASSERT_TRUE(writer.Open(demoPath, header, start, reason)) << reason;
  STEPINPUT forward;
  forward.motions = 1u << MOTION_FORWARD;
  for (uint32_t i = 0; i < 2 * DEMO_CHECKPOINT_STEPS; ++i) {
    if (writer.Step(forward)) writer.Checkpoint(Sha256("not the state", 13));
  }
  writer.Close(DIGEST{});

  int status = -1;
  EXPECT_EQ(RunOn(x, {BinPath("orv"), "--verifydemo", demoPath}, &status), "desync at step 25\n");
  EXPECT_EQ(status, 1);

  PROGRAM game(x, {BinPath("orv"), "--playdemo", demoPath});
  const XWINDOW window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game.Log();
  ASSERT_TRUE(x.Focus(window));
  EXPECT_TRUE(WaitUntil([&] { return game.Log().find("Eltérés a(z) 25. lépésnél.") != std::string::npos; }))
      << game.Log();
}

}  // namespace
