// Picking: the nearest side a ray meets from inside its segment becomes the selection.
#include <gtest/gtest.h>

#include "builder/kernel.h"
#include "level_builders.h"
#include "orv/keys.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

using namespace builder;

namespace {

struct PICKCASE {
  const char* what;
  VECTOR3D origin;
  VECTOR3D direction;
  bool hit;
  int segment;
  int side;
};

}  // namespace

TEST(PickRay, SelectsTheNearestSideSeenFromInside) {
  ORVLEVEL level;
  SELECTION selection;
  const int top = StackCubeOnTop(level, WALL_PASSABLE);
  ASSERT_EQ(top, 1);
  const PICKCASE cases[] = {
      {"from the centre towards -x", {0, 0, 0}, {-1, 0, 0}, true, 0, 3},
      {"from the centre towards -z, direction not of unit length", {0, 0, 0}, {0, 0, -5}, true, 0, 5},
      {"from the centre towards +x, slightly up", {0, 0, 0}, {1, 0.2f, 0}, true, 0, 1},
      // Up through the shared wall: the lower cube's ceiling is in front; the upper cube's
      // floor faces away from the ray.
      {"up from the lower cube", {0, 0, 0}, {0, 1, 0}, true, 0, 0},
      {"down from the upper cube", {0, 200, 0}, {0, -1, 0}, true, 1, 2},
      // From outside the near wall cannot be seen, so the far one is picked through it.
      {"from outside at -x, looking +x", {-300, 0, 0}, {1, 0, 0}, true, 0, 1},
  };
  for (const PICKCASE& c : cases) {
    SCOPED_TRACE(c.what);
    selection.segment = -1;
    selection.side = 4;
    EXPECT_EQ(PickRay(level, selection, c.origin, c.direction), c.hit);
    EXPECT_EQ(selection.segment, c.segment);
    EXPECT_EQ(selection.side, c.side);
  }
}

TEST(PickRay, AMissKeepsTheSegmentAndSelectsSideZero) {
  ORVLEVEL level;
  SELECTION selection;
  selection.segment = 0;
  selection.side = 4;
  selection.corner = 2;
  EXPECT_FALSE(PickRay(level, selection, {-300, 0, 0}, {-1, 0, 0}));
  EXPECT_EQ(selection.segment, 0);
  EXPECT_EQ(selection.side, 0);
  EXPECT_EQ(selection.corner, 2);

  ORVLEVEL fresh;

  SELECTION freshSelection;
  EXPECT_FALSE(PickRay(fresh, freshSelection, {0, 500, 0}, {0, 1, 0}));
  EXPECT_EQ(freshSelection.segment, -1);
  EXPECT_EQ(freshSelection.side, 0);
}

TEST(PickRay, TheSameRayPicksTheSameSideAgain) {
  ORVLEVEL level;
  SELECTION selection;
  const VECTOR3D origin{30, -20, 10}, direction{-0.3f, 0.1f, -1};
  ASSERT_TRUE(PickRay(level, selection, origin, direction));
  const int segment = selection.segment, side = selection.side;
  ASSERT_TRUE(PickRay(level, selection, origin, direction));
  EXPECT_EQ(selection.segment, segment);
  EXPECT_EQ(selection.side, side);
  EXPECT_EQ(side, 5);
}

TEST(CameraBindings, ScanCodesAndTheirCursorBlockTwins) {
  struct {
    uint32_t flags;
    int action;
  } const cases[] = {
      {0x48, 0},
      {0x48 | KEYFLAG_EXTENDED, 0},  // keypad 8, Up arrow
      {0x4C, 1},
      {0x4B, 2},
      {0x4D, 3},
      {0x4E, 4},
      {0x1C, 5},
      {0x1C | KEYFLAG_EXTENDED, 5},
      {0x4F, 6},
      {0x51, 7},
      {0x47, 8},
      {0x49, 9},
      {0x52, 10},
      {0x53, 11},
      {0x53 | KEYFLAG_EXTENDED, 11},  // Delete
      {0x50, -1},
      {0x50 | KEYFLAG_EXTENDED, -1},  // keypad 2, Down arrow
      {0x1F, -1},                     // S
      // Repeat count and state bits do not matter, only the code.
      {0x48 | 0x4000 | 0x8000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(CameraActionOf(c.flags), c.action);
  }
}

// The selected side shows dimmed for 500 ms, then full for 500 ms: the phase turns on the
// first frame after the timer has run out.
TEST(EditorKernel, TheBlinkTurnsEveryHalfSecondAndANewLevelStartsItAfresh) {
  KERNEL kernel(nullptr);
  SetTickCount(10000);
  EXPECT_TRUE(kernel.Blink()) << "a new kernel's timer has run out at once";
  const struct {
    uint32_t tick;
    bool dimmed;
  } steps[] = {{10200, true}, {10500, true}, {10501, false}, {11001, false}, {11002, true}, {11503, false}};
  for (const auto& s : steps) {
    SetTickCount(s.tick);
    EXPECT_EQ(kernel.Blink(), s.dimmed) << s.tick;
  }

  kernel.selection = {3, 4, 2};
  kernel.currentTexture = 5;
  kernel.NewLevel();
  EXPECT_EQ(kernel.selection.segment, -1);
  EXPECT_EQ(kernel.selection.side, 0);
  EXPECT_EQ(kernel.selection.corner, 0);
  EXPECT_EQ(kernel.currentTexture, 0);
  EXPECT_TRUE(kernel.Blink()) << "the blink starts again from the dimmed half";
  ReleaseTickCount();
}
