// What the step marks as seen, from a ship's pose and the level's data alone (these tests
// run without any GL context), and what there is to see.
#include "orv/seensegments.h"

#include <gtest/gtest.h>

#include <memory>

#include "level_builders.h"
#include "orv/orvlevel.h"
#include "orv/radar.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "orv/topology.h"
#include "test_support.h"

namespace {

// The start cube 0 at the origin; ahead along -z the cubes 1 and 2, right of the start
// (+x) cube 3, and beyond cube 2 cube 4 behind a door.
class SeenSegments : public ::testing::Test {
 protected:
  SeenSegments() {
    for (SIDE& side : level.segments[0]->side) side.wallType = WALL_NORMAL;
    ahead1 = GrowCube(level, 0, 5);
    ahead2 = GrowCube(level, ahead1, 4);
    right = GrowCube(level, 0, 1);
    beyondDoor = GrowCube(level, ahead2, 4);
    for (SIDE* side : {&level.segments[ahead2]->side[4], &level.segments[beyondDoor]->side[5]}) {
      side->wallType = WALL_DOOR;
      side->texture = 0;
    }
  }
  void Look(const VECTOR3D& eye, const VECTOR3D& forward) {
    seen.Mark(level, *walk, eye, forward, {0.0f, 1.0f, 0.0f});
  }

  ORVLEVEL level;
  std::unique_ptr<VISIBLESEGMENTS> walk = std::make_unique<VISIBLESEGMENTS>();
  SEENSEGMENTS seen;
  int ahead1 = -1, ahead2 = -1, right = -1, beyondDoor = -1;
};

TEST_F(SeenSegments, TheViewMarksWhatItReachesThroughPassagesAndKeepsIt) {
  ASSERT_GE(beyondDoor, 0);
  Look({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
  EXPECT_TRUE(seen.Seen(0));
  EXPECT_TRUE(seen.Seen(ahead1));
  EXPECT_TRUE(seen.Seen(ahead2));
  EXPECT_FALSE(seen.Seen(right)) << "outside the field of view";
  EXPECT_FALSE(seen.Seen(beyondDoor)) << "behind a closed door";
  EXPECT_EQ(seen.Count(), 3);

  // Turned to the right: what was seen stays seen.
  Look({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(seen.Seen(right));
  EXPECT_TRUE(seen.Seen(ahead2));
  EXPECT_EQ(seen.Count(), 4);

  // A door that has begun to open shows what is behind it.
  level.segments[ahead2]->side[4].doorState = DOOR_OPENING;
  level.segments[ahead2]->side[4].doorPosition = 0.3f;
  Look({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
  EXPECT_TRUE(seen.Seen(beyondDoor));
}

TEST_F(SeenSegments, ATexturedSideHidesWhatIsBehindItWhateverItsWallType) {
  SIDE& between = level.segments[ahead1]->side[4];
  between.texture = 0;  // a grating on the passage: it may show keyed-out texels, or not
  Look({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
  EXPECT_TRUE(seen.Seen(ahead1));
  EXPECT_FALSE(seen.Seen(ahead2));
}

TEST_F(SeenSegments, AnEyeOutsideTheLevelOrAgainstAWallUncoversNothingBeyondItsOwnSegment) {
  Look({0.0f, 0.0f, 5000.0f}, {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(seen.Count(), 0);
  // So close to the wall behind that the walk cannot vouch for the view.
  Look({0.0f, 0.0f, 99.9f}, {0.0f, 0.0f, 1.0f});
  EXPECT_TRUE(seen.Seen(0));
  EXPECT_EQ(seen.Count(), 1);
}

TEST_F(SeenSegments, MergingAddsTheOthersMarks) {
  SEENSEGMENTS other;
  other.MarkSegment(right);
  other.MarkSegment(0);
  seen.MarkSegment(0);
  seen.Merge(other);
  EXPECT_TRUE(seen.Seen(right));
  EXPECT_EQ(seen.Count(), 2);
  seen.Clear();
  EXPECT_EQ(seen.Count(), 0);
  EXPECT_FALSE(seen.Seen(0));
}

TEST_F(SeenSegments, AShipReachesWhatPassagesAndDoorsLeadToAndNothingBehindAWall) {
  bool reachable[MAX_SEGMENTS];
  EXPECT_EQ(ReachableSegments(level, 0, reachable), 5);
  EXPECT_TRUE(reachable[beyondDoor]);
  // Solid for flying: see-through and shoot-through sides, walls.
  for (const int32_t wall : {WALL_SEETHROUGH, WALL_SHOOTTHROUGH, WALL_NORMAL}) {
    SCOPED_TRACE(wall);
    level.segments[ahead1]->side[4].wallType = wall;
    level.segments[ahead2]->side[5].wallType = wall;
    EXPECT_EQ(ReachableSegments(level, 0, reachable), 3);
    EXPECT_FALSE(reachable[ahead2]);
    EXPECT_FALSE(reachable[beyondDoor]);
  }
  EXPECT_EQ(ReachableSegments(level, -1, reachable), 0);
}

}  // namespace

namespace {

// The first level can be won: every enemy waits where the ship can fly, and the radar
// counts them all.
TEST(FirstLevel, EveryEnemyShipIsWhereTheShipCanFlyFromTheStart) {
  SetTextureUploads(false);
  ORVLEVEL level(DataPath("Training.ORVLevel").c_str());
  SetTextureUploads(true);
  VECTOR3D start;
  ASSERT_TRUE(level.FindStartPoint(start));
  bool reachable[MAX_SEGMENTS];
  ASSERT_GT(ReachableSegments(level, FindSegment(level, start, nullptr), reachable), 1);
  SPACESHIP player;
  player.team = 1;
  int enemies = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!IsExactlySpaceship(t) || static_cast<const SPACESHIP*>(t)->team == player.team) continue;
    ++enemies;
    const int segment = FindSegment(level, t->position, nullptr);
    ASSERT_GE(segment, 0) << "enemy " << i << " outside the level";
    EXPECT_TRUE(reachable[segment]) << "enemy " << i << " where no passage or door leads";
  }
  EXPECT_EQ(enemies, 5);
  EXPECT_EQ(EnemiesLeft(level, player), enemies);
}

}  // namespace
