// Demos and what they rest on, with the core library alone: the hash, the step record, the
// demo file and its damage, the state image, and the recorded demos played without a
// window, which fail when anything changes what a step does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "orv/demo.h"
#include "orv/lasershot.h"
#include "orv/services.h"
#include "orv/sha256.h"
#include "orv/simstate.h"
#include "orv/simulation.h"
#include "orv/spaceship.h"
#include "orv/stepinput.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c = 0;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// The tests that play levels run in the data folder, as the programs do.
class InDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    fs::current_path(ORV_DATA_DIR);
    LoadThingModels();
  }
  void TearDown() override { fs::current_path(before); }
  fs::path before;
};

TEST(Sha256, GivesTheStandardDigests) {
  const struct {
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestHex(Sha256(c.text.data(), c.text.size())), c.hex);
  // Fed in pieces that straddle the blocks, the digest is the same.
  const std::string text(200, 'x');
  SHA256 pieces;
  for (size_t i = 0; i < text.size(); i += 7) pieces.Add(text.data() + i, std::min<size_t>(7, text.size() - i));
  EXPECT_EQ(pieces.Finish(), Sha256(text.data(), text.size()));
}

std::vector<STEPINPUT> SomeSteps() {
  std::vector<STEPINPUT> steps(6);
  steps[1].motions = 0x0801;
  steps[1].buttons = STEP_FIRE_PRIMARY | STEP_MOUSE_READ;
  steps[1].mouseX = -300;
  steps[1].mouseY = 70000;
  steps[2] = steps[1];  // held as it was
  steps[3].padLeftX = -0.5f;
  steps[3].padRightY = 1.0f;
  steps[3].keyCode = 48;
  steps[4].keyCode = 254;
  for (int i = 0; i < MOST_TOGGLES_PER_STEP; ++i) {
    steps[4].AddToggle(i % 3 ? TOGGLE_CAMERA_FOLLOW : TOGGLE_SHIP_CONTROL);
  }
  steps[5].AddToggle(TOGGLE_CAMERA_FOLLOW);
  steps[5].mouseX = INT32_MIN;
  return steps;
}

TEST(StepInput, ComesBackAsWrittenAndARepeatCostsOneByte) {
  const std::vector<STEPINPUT> steps = SomeSteps();
  BYTEWRITER out;
  STEPINPUT previous;
  std::vector<size_t> sizes;
  for (const STEPINPUT& s : steps) {
    const size_t before = out.Size();
    WriteStepInput(out, s, previous);
    sizes.push_back(out.Size() - before);
    previous = s;
  }
  EXPECT_EQ(sizes[0], 1u);
  EXPECT_EQ(sizes[2], 1u);
  BYTEREADER in(out.Data().data(), out.Size());
  STEPINPUT step;
  for (const STEPINPUT& expected : steps) {
    uint8_t changes = 0;
    ASSERT_TRUE(in.Byte(changes));
    ASSERT_EQ(ReadStepInput(in, changes, step), STEP_READ_OK);
    EXPECT_TRUE(step == expected);
  }
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(StepInput, RefusesValuesNoStepHas) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;  // change byte first
    STEPREAD expected;
  } cases[] = {
      {"a thirteenth motion", {0x01, 0x00, 0x10}, STEP_READ_OUT_OF_RANGE},
      {"an unknown button", {0x02, 0x20}, STEP_READ_OUT_OF_RANGE},
      {"a key code past 254", {0x10, 0xFF}, STEP_READ_OUT_OF_RANGE},
      {"a stick past its end", {0x08, 0, 0, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, STEP_READ_OUT_OF_RANGE},
      {"a stick that is no number", {0x08, 0, 0, 0xC0, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       STEP_READ_OUT_OF_RANGE},
      {"too many toggles", {0x20, 17, 0x55, 0x55, 0x55, 0x55, 0x55}, STEP_READ_OUT_OF_RANGE},
      {"an unknown toggle", {0x20, 1, 0x03}, STEP_READ_OUT_OF_RANGE},
      {"bits past the toggles", {0x20, 1, 0x05}, STEP_READ_OUT_OF_RANGE},
      {"a mouse offset past 32 bits", {0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, STEP_READ_OUT_OF_RANGE},
      {"motions cut short", {0x01, 0x00}, STEP_READ_TRUNCATED},
      {"a mouse offset cut short", {0x04, 0x80}, STEP_READ_TRUNCATED},
  };
  for (const auto& c : cases) {
    BYTEREADER in(c.bytes.data() + 1, c.bytes.size() - 1);
    STEPINPUT step;
    EXPECT_EQ(ReadStepInput(in, c.bytes[0], step), c.expected) << c.what;
  }
}

// A small recorded demo, written through the writer as the game writes one.
class DemoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (fs::temp_directory_path() / ("demo_test_" + std::to_string(getpid()) + ".ORVDemo")).string();
    DEMOHEADER header;
    header.levelName = "Demo.ORVLevel";
    header.levelHash = Sha256("x", 1);
    header.randomState = 77;
    DEMOWRITER writer;
    std::string reason;
    ASSERT_TRUE(writer.Open(path, header, Sha256("0", 1), reason)) << reason;
    const std::vector<STEPINPUT> steps = SomeSteps();
    for (uint32_t i = 0; i < 2 * DEMO_CHECKPOINT_STEPS + 3; ++i) {
      if (writer.Step(steps[i % steps.size()])) writer.Checkpoint(Sha256(&i, sizeof i));
    }
    writer.Close(Sha256("end", 3));
    bytes = ReadAll(path);
    headerSize = 8 + 2 + 1 + header.levelName.size() + 32 + 1 + 4 + 1 + 4;
  }
  void TearDown() override { std::remove(path.c_str()); }

  std::string Read(const std::vector<uint8_t>& data, DEMO& demo) {
    std::string reason;
    return ReadDemo(data.data(), data.size(), demo, reason) ? "" : reason;
  }

  std::string path;
  std::vector<uint8_t> bytes;
  size_t headerSize = 0;
};

TEST_F(DemoFile, ReadsBackWhatWasRecorded) {
  DEMO demo;
  ASSERT_EQ(Read(bytes, demo), "");
  EXPECT_TRUE(demo.complete);
  EXPECT_EQ(demo.header.levelName, "Demo.ORVLevel");
  EXPECT_EQ(demo.header.randomState, 77u);
  EXPECT_EQ(demo.header.difficulty, DEMO_DIFFICULTY_NORMAL);
  ASSERT_EQ(demo.steps.size(), 2 * DEMO_CHECKPOINT_STEPS + 3);
  EXPECT_TRUE(demo.steps[4] == SomeSteps()[4]);
  ASSERT_EQ(demo.checkpoints.size(), 4u);  // the start, two seconds, the end
  EXPECT_EQ(demo.checkpoints[1].step, DEMO_CHECKPOINT_STEPS);
  EXPECT_EQ(demo.checkpoints.back().step, 2 * DEMO_CHECKPOINT_STEPS + 3);
  EXPECT_EQ(demo.checkpoints.back().hash, Sha256("end", 3));
}

TEST_F(DemoFile, DamagedFilesAreRefusedWithTheirReason) {
  const auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> d = bytes;
    d[at] = value;
    return d;
  };
  std::vector<uint8_t> trailing = bytes;
  trailing.push_back(0);
  // The end record of a demo claiming one step more than it holds.
  std::vector<uint8_t> miscounted = bytes;
  miscounted[miscounted.size() - 36] += 1;
  const struct {
    const char* what;
    std::vector<uint8_t> data;
    const char* reason;
  } cases[] = {
      {"empty", {}, "A fájl nem felvétel."},
      {"wrong magic", with(0, 'X'), "A fájl nem felvétel."},
      {"a future version", with(8, 2), "ismeretlen (2.) változatában"},
      {"cut in the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30), "a fejléce csonka"},
      {"a name past the end", [&] {
         std::vector<uint8_t> d(bytes.begin(), bytes.begin() + 20);
         d[10] = 50;
         return d;
       }(),
       "túlmutat a fájl végén"},
      {"no name", with(10, 0), "a pálya neve érvénytelen"},
      {"an unknown difficulty", with(headerSize - 10, 9), "a beállításai érvénytelenek"},
      {"an unknown record", with(headerSize + 37, 0x40), "ismeretlen rekord"},
      {"an input byte out of range", with(headerSize + 37, 0x10 | 0x02), "lépés egy értéke érvénytelen"},
      {"a checkpoint that miscounts", miscounted, "lépést számol"},
      {"data after the end", trailing, "a vége után is van adat"},
      {"no second recorded", std::vector<uint8_t>(bytes.begin(), bytes.begin() + headerSize + 10),
       "egyetlen ellenőrzőpontja sincs"},
  };
  for (const auto& c : cases) {
    DEMO demo;
    const std::string reason = Read(c.data, demo);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

// A game that ended without closing its demo left it whole up to its last second.
TEST_F(DemoFile, ARecordingCutShortKeepsItsWholeSeconds) {
  for (const size_t cut : {bytes.size() - 1, bytes.size() - 40}) {
    DEMO demo;
    ASSERT_EQ(Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), demo), "") << cut;
    EXPECT_FALSE(demo.complete);
    EXPECT_EQ(demo.steps.size(), 2 * DEMO_CHECKPOINT_STEPS);
    EXPECT_EQ(demo.checkpoints.back().step, 2 * DEMO_CHECKPOINT_STEPS);
  }
}

// Every byte of every length: a reader that reads past its data or trusts a count fails
// here under the sanitizers.
TEST_F(DemoFile, EveryPrefixAndEveryFlippedByteIsReadSafely) {
  for (size_t n = 0; n <= bytes.size(); ++n) {
    DEMO demo;
    Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), demo);
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (const uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> d = bytes;
      d[i] ^= flip;
      DEMO demo;
      if (Read(d, demo).empty()) {
        EXPECT_LE(demo.steps.size(), 2 * DEMO_CHECKPOINT_STEPS + 3u);
      }
    }
  }
}

TEST_F(InDataFolder, TheStateImageNamesEverythingAStepChanges) {
  SeedRandom(5);
  SIMULATION sim;
  ASSERT_TRUE(sim.Start("Training.ORVLevel"));
  const DIGEST start = SimulationHash(sim);
  EXPECT_EQ(SimulationHash(sim), start) << "hashing changed the state";

  SPACESHIP& ship = *const_cast<SPACESHIP*>(sim.playerShip);
  const auto changes = [&](auto&& change, auto&& undo) {
    change();
    const bool changed = SimulationHash(sim) != start;
    undo();
    return changed && SimulationHash(sim) == start;
  };
  const float x = ship.position.x;
  EXPECT_TRUE(changes([&] { ship.position.x += 1.0f; }, [&] { ship.position.x = x; }));
  const float credits = ship.credits;
  EXPECT_TRUE(changes([&] { ship.credits -= 250.0f; }, [&] { ship.credits = credits; }));
  const uint32_t random = RandomState();
  EXPECT_TRUE(changes([&] { SeedRandom(random + 1); }, [&] { SeedRandom(random); }));
  EXPECT_TRUE(changes([&] { sim.viewThing = nullptr; }, [&] { sim.viewThing = &ship; }));
  SIDE* door = nullptr;
  for (int s = 0; s < MAX_SEGMENTS && !door; ++s) {
    if (SEGMENT* segment = sim.level.segments[s]) {
      for (SIDE& side : segment->side) {
        if (side.wallType == WALL_DOOR) door = &side;
      }
    }
  }
  ASSERT_NE(door, nullptr);
  const float doorPosition = door->doorPosition;
  EXPECT_TRUE(changes([&] { door->doorPosition += 0.5f; }, [&] { door->doorPosition = doorPosition; }));
  // The drawing's cache of the segment that lit a model is no part of it.
  EXPECT_FALSE(changes([&] { ship.litSegment = 3; }, [&] { ship.litSegment = -1; }));
}

// The same start and the same inputs give the same states, step for step.
TEST_F(InDataFolder, TwoRunsOfTheSameInputsAgree) {
  std::vector<STEPINPUT> steps(200);
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].motions = static_cast<uint16_t>(i % 40 < 20 ? 1u << MOTION_FORWARD : 1u << MOTION_TURN_LEFT);
    steps[i].buttons = (i % 3 == 0 ? STEP_FIRE_PRIMARY : 0) | STEP_MOUSE_READ;
    steps[i].mouseX = static_cast<int32_t>(i % 7) - 3;
  }
  std::vector<DIGEST> first;
  for (int run = 0; run < 2; ++run) {
    SeedRandom(99);
    SIMULATION sim;
    ASSERT_TRUE(sim.Start("Arena.ORVLevel"));
    for (size_t i = 0; i < steps.size(); ++i) {
      sim.PlayStep(steps[i]);
      if (run == 0) {
        first.push_back(SimulationHash(sim));
      } else {
        ASSERT_EQ(SimulationHash(sim), first[i]) << "at step " << i + 1;
      }
    }
  }
}

// Each bundled demo plays to its end on its level with every checkpoint met. A change that
// alters what a step does fails here; record the demos afresh only on purpose (see the
// README), in a commit of its own that says why.
TEST_F(InDataFolder, TheRecordedDemosPlayBackToTheBit) {
  std::vector<std::string> demos;
  for (const auto& entry : fs::directory_iterator(ORV_DEMO_DIR)) {
    if (entry.path().extension() == std::string(".") + DEMO_EXTENSION) demos.push_back(entry.path().string());
  }
  std::sort(demos.begin(), demos.end());
  ASSERT_GE(demos.size(), 3u);
  for (const std::string& path : demos) {
    DEMO demo;
    std::string reason;
    ASSERT_TRUE(LoadDemo(path, demo, reason)) << path << ": " << reason;
    EXPECT_TRUE(demo.complete) << path;
    EXPECT_GE(demo.steps.size(), 90u * 25u) << path;
    std::string levelPath;
    ASSERT_EQ(FindDemoLevel(path, demo.header, levelPath), DEMO_LEVEL_FOUND) << path;
    SIMULATION sim;
    StartDemo(sim, demo, levelPath);
    DEMORUN run(demo, sim);
    while (run.Next()) {
    }
    EXPECT_FALSE(run.Desynced()) << path << ": desync at step " << run.DesyncStep();
    EXPECT_EQ(run.StepsRun(), demo.steps.size()) << path;
  }
}

// What each bundled demo must show of its level, read from the simulation as it plays, so
// that recording a demo afresh cannot quietly lose a fight, a death, a purchase or a door.
// Arena has no door at all; the Demo level's pilot is never lost there.
TEST_F(InDataFolder, TheRecordedDemosShowWhatTheirLevelsOffer) {
  struct EXPECTED {
    const char* demo;
    bool shipLost;
    bool doorOpened;
  };
  static constexpr EXPECTED CASES[] = {
      {"Training", true, true}, {"Large", true, true}, {"Arena", true, false}, {"Demo", false, true}};
  for (const EXPECTED& expected : CASES) {
    SCOPED_TRACE(expected.demo);
    const std::string path = std::string(ORV_DEMO_DIR) + "/" + expected.demo + "." + DEMO_EXTENSION;
    DEMO demo;
    std::string reason;
    ASSERT_TRUE(LoadDemo(path, demo, reason)) << reason;
    std::string levelPath;
    ASSERT_EQ(FindDemoLevel(path, demo.header, levelPath), DEMO_LEVEL_FOUND);
    SIMULATION sim;
    StartDemo(sim, demo, levelPath);
    bool levelHasDoors = false;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      const SEGMENT* segment = sim.level.segments[s];
      for (int k = 0; segment && k < SIDE_COUNT; ++k) levelHasDoors |= segment->side[k].wallType == WALL_DOOR;
    }
    EXPECT_EQ(levelHasDoors, expected.doorOpened) << "a level with doors is to show one opening";
    bool shipLost = false, doorOpened = false, shot = false, bought = false;
    float creditsBefore = sim.playerShip ? sim.playerShip->credits : 0.0f;
    DEMORUN run(demo, sim);
    while (run.Next()) {
      const SPACESHIP* ship = sim.playerShip;
      shipLost |= !ship || ship->dying;
      for (int s = 0; s < MAX_SEGMENTS; ++s) {
        const SEGMENT* segment = sim.level.segments[s];
        for (int k = 0; segment && k < SIDE_COUNT; ++k) {
          doorOpened |= segment->side[k].wallType == WALL_DOOR && segment->side[k].doorState != DOOR_CLOSED;
        }
      }
      for (int i = 0; i < MAX_THINGS; ++i) {
        const auto* laser = dynamic_cast<const LASERSHOT*>(sim.level.things[i]);
        shot |= laser && ship && laser->owner == ship;
      }
      // Only the supply menu takes credits, and only in a support bay.
      bought |= ship && ship->InSupportSegment() && ship->credits < creditsBefore;
      creditsBefore = ship ? ship->credits : 0.0f;
    }
    ASSERT_FALSE(run.Desynced());
    EXPECT_TRUE(shot) << "the player's ship fires";
    EXPECT_TRUE(bought) << "something is bought in a support bay";
    EXPECT_EQ(doorOpened, expected.doorOpened);
    EXPECT_EQ(shipLost, expected.shipLost);
  }
}

// Another level of the demo's name is not the level it was recorded on.
TEST_F(InDataFolder, ADemoOfAnotherLevelFindsNoLevel) {
  DEMO demo;
  demo.header.levelName = "Arena.ORVLevel";
  demo.header.levelHash = Sha256("another level", 13);
  std::string levelPath;
  EXPECT_EQ(FindDemoLevel("/nonexistent/x.ORVDemo", demo.header, levelPath), DEMO_LEVEL_OTHER);
  demo.header.levelName = "NoSuchLevel.ORVLevel";
  EXPECT_EQ(FindDemoLevel("/nonexistent/x.ORVDemo", demo.header, levelPath), DEMO_LEVEL_MISSING);
  bool readable = false;
  demo.header.levelName = "Arena.ORVLevel";
  demo.header.levelHash = FileHash("Arena.ORVLevel", readable);
  ASSERT_TRUE(readable);
  EXPECT_EQ(FindDemoLevel("/nonexistent/x.ORVDemo", demo.header, levelPath), DEMO_LEVEL_FOUND);
  EXPECT_EQ(fs::path(levelPath).filename(), "Arena.ORVLevel");
}

}  // namespace
