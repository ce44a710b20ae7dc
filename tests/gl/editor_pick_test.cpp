// Picking: the nearest side a ray meets from inside its segment becomes the selection.
#include <gtest/gtest.h>

#include "builder/kernel.h"
#include "level_builders.h"
#include "orv/keys.h"
#include "orv/orvlevel.h"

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
    level.selectedSegment = -1;
    level.selectedSide = 4;
    EXPECT_EQ(PickRay(level, c.origin, c.direction), c.hit);
    EXPECT_EQ(level.selectedSegment, c.segment);
    EXPECT_EQ(level.selectedSide, c.side);
  }
}

TEST(PickRay, AMissKeepsTheSegmentAndSelectsSideZero) {
  ORVLEVEL level;
  level.selectedSegment = 0;
  level.selectedSide = 4;
  level.selectedCorner = 2;
  EXPECT_FALSE(PickRay(level, {-300, 0, 0}, {-1, 0, 0}));
  EXPECT_EQ(level.selectedSegment, 0);
  EXPECT_EQ(level.selectedSide, 0);
  EXPECT_EQ(level.selectedCorner, 2);

  ORVLEVEL fresh;
  EXPECT_FALSE(PickRay(fresh, {0, 500, 0}, {0, 1, 0}));
  EXPECT_EQ(fresh.selectedSegment, -1);
  EXPECT_EQ(fresh.selectedSide, 0);
}

TEST(PickRay, TheSameRayPicksTheSameSideAgain) {
  ORVLEVEL level;
  const VECTOR3D origin{30, -20, 10}, direction{-0.3f, 0.1f, -1};
  ASSERT_TRUE(PickRay(level, origin, direction));
  const int segment = level.selectedSegment, side = level.selectedSide;
  ASSERT_TRUE(PickRay(level, origin, direction));
  EXPECT_EQ(level.selectedSegment, segment);
  EXPECT_EQ(level.selectedSide, side);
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
