// A level file is user data: the game steps whatever geometry it holds without reading
// outside its tables. The reader accepts corners that name empty or impossible vertex
// slots and neighbours that name no segment; the step must live with them.
#include <gtest/gtest.h>

#include "level_builders.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/trimesh.h"
#include "test_support.h"

namespace {

TEST(DamagedLevelStep, CornersAndNeighboursThatNameNothingDoNotBreakTheStep) {
  MessageCapture messages;
  SeedRandom(7);
  ORVLEVEL level;
  ORVLEVEL* const previous = CurrentLevel;
  CurrentLevel = &level;
  const int second = StackCubeOnTop(level, WALL_PASSABLE);
  ASSERT_GE(second, 0);
  SEGMENT& damaged = *level.segments[second];
  damaged.vertex[0] = MAX_VERTICES + 5;  // beyond the table
  damaged.vertex[3] = -7;                // negative
  damaged.vertex[6] = 39999;             // an empty slot
  damaged.neighbour[1] = MAX_SEGMENTS + 3;
  damaged.neighbour[2] = 4321;           // an empty segment slot
  damaged.segmentType = SEGMENT_RECHARGER;  // sparks pick points inside it
  damaged.side[4].wallType = WALL_DOOR;
  damaged.side[4].doorState = DOOR_OPENING;
  damaged.side[4].doorCorner = 77;

  SPACESHIP* ship = new SPACESHIP;
  ship->position = VECTOR3D(0, 150, 0);
  ship->playerControlled = 0;
  ship->team = 0;
  level.Add(ship);
  SPACESHIP* other = new SPACESHIP;
  other->position = VECTOR3D(0, 0, 0);
  other->team = 0;
  level.Add(other);
  level.Add(new P_ENERGY);
  for (int step = 0; step < 60; ++step) {
    ship->position += VECTOR3D(1.5f, 4.0f, -2.0f);
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  CurrentLevel = previous;
  SUCCEED();
}

}  // namespace
