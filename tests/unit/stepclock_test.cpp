// The step clock, the frame clock and the once-a-second rate report on the settable tick
// clock.
#include "orv/stepclock.h"

#include <gtest/gtest.h>

#include "game/ratereport.h"
#include "orv/platform.h"

using namespace game;

namespace {

class Clocks : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseTickCount(); }
};

struct STEPCALL {
  uint32_t at;
  int steps;
  const char* why;
};

// The counts follow from due times 1000, 1040, 1080 and so on. At 1239 the steps due at 1160 and
// 1200 run together. At 2240 the 25 steps due from 1280 on are cut to five, and the next falls due
// at 2280, 40 ms after the stall ended.
TEST_F(Clocks, StepsFallDueFortyMillisecondsAfterThePreviousWasDueAndABacklogIsCut) {
  const STEPCALL calls[] = {
      {1000, 1, "the first step at once"},
      {1039, 0, "not yet due"},
      {1040, 1, "due 40 ms after the first"},
      {1085, 1, "run late"},
      {1120, 1, "due 40 ms after the late one was due, not after it ran"},
      {1239, 2, "fallen behind: the due steps back to back"},
      {1240, 1, "and the next on the same beat"},
      {2240, 5, "a stall of 25 steps runs five"},
      {2279, 0, "the rest of the backlog is dropped"},
      {2280, 1, "the clock beats again from the end of the stall"},
  };
  STEPCLOCK clock{40, 5};
  for (const STEPCALL& c : calls) {
    SetTickCount(c.at);
    EXPECT_EQ(clock.TakeDue(), c.steps) << c.at << ": " << c.why;
  }
  EXPECT_EQ(clock.NextDue(), 2320u);
}

// 0xFFFFFFF0 plus 40 wraps to 0x18, so 0x17 is still 1 ms too early although it is the smaller
// number. The last call runs the steps due at 0x40 and 0x68.
TEST_F(Clocks, StepsKeepTheBeatAcrossTheWrapOfTheTickCount) {
  STEPCLOCK clock{40, 5};
  SetTickCount(0xFFFFFFF0u);
  EXPECT_EQ(clock.TakeDue(), 1);
  SetTickCount(0x00000017u);
  EXPECT_EQ(clock.TakeDue(), 0);
  SetTickCount(0x00000018u);
  EXPECT_EQ(clock.TakeDue(), 1);
  SetTickCount(0x00000068u);
  EXPECT_EQ(clock.TakeDue(), 2);
}

// Polls once per millisecond and leaves `to` out, so adjoining ranges do not poll the same
// millisecond twice.
int FramesOverMilliseconds(FRAMECLOCK& clock, uint32_t from, uint32_t to) {
  int frames = 0;
  for (uint32_t t = from; t < to; ++t) {
    SetTickCount(t);
    if (clock.TakeDue()) ++frames;
  }
  return frames;
}

TEST_F(Clocks, FramesKeepTheirRateInWholeMillisecondsAndALateFrameDoesNotHurryTheNext) {
  FRAMECLOCK clock;
  clock.SetRate(60);
  EXPECT_EQ(FramesOverMilliseconds(clock, 0, 1000), 60);
  EXPECT_EQ(FramesOverMilliseconds(clock, 1000, 3000), 120);

  // Drawn 70 ms late: the next one comes a sixtieth of a second after it, not at once.
  SetTickCount(3086);
  EXPECT_TRUE(clock.TakeDue());
  EXPECT_EQ(clock.NextDue(), 3102u);
  EXPECT_EQ(FramesOverMilliseconds(clock, 3087, 3102), 0);

  // Started again (with a step): due at once.
  SetTickCount(3090);
  EXPECT_FALSE(clock.TakeDue());
  clock.Restart();
  EXPECT_TRUE(clock.TakeDue());
  EXPECT_EQ(clock.NextDue(), 3106u);

  clock.SetRate(0);
  // A rate of 0 sets no limit: ten polls give ten frames.
  EXPECT_EQ(FramesOverMilliseconds(clock, 4000, 4010), 10);
}

}  // namespace

namespace {

TEST_F(Clocks, TheRateReportPrintsEachSecondsFramesAndStepsOnceEvenAfterAStall) {
  RATEREPORT report;
  testing::internal::CaptureStdout();
  SetTickCount(1000);
  report.Sample(10, 5);  // the counts so far are where the first second starts
  SetTickCount(1999);
  report.Sample(60, 29);
  SetTickCount(2000);
  // The sample at 1999 left the base at 10 and 5, so this one prints 70 - 10 and 30 - 5. The next,
  // after the stall, prints one line for the whole 3.5 seconds and sets the following due time
  // 1000 ms after itself.
  report.Sample(70, 30);
  SetTickCount(5500);
  report.Sample(120, 40);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "frames: 60 steps: 25\nframes: 50 steps: 10\n");
  EXPECT_EQ(report.NextDue(), 6500u);
}

}  // namespace
