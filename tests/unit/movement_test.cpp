#include "orv/movement.h"

#include <gtest/gtest.h>

#include "level_builders.h"
#include "orv/orvlevel.h"
#include "orv/thing.h"

namespace {

void ExpectNear(const VECTOR3D& actual, const VECTOR3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct SphereCase {
  const char* name;
  VECTOR3D start;
  VECTOR3D end;
  bool slide;
  bool hit;
  VECTOR3D result;
};

// A sphere of radius 10 in the default cube, whose +y side lies at y = 100.
const SphereCase SPHERE_CASES[] = {
    {"resting test stops short of the side", {20, 0, 0}, {20, 95, 0}, true, true, {20, 90, 0}},
    {"moving test pulls back a path through the side", {20, 0, 0}, {20, 105, 0}, true, true, {20, 90, 0}},
    {"diagonal move keeps its motion along the side", {0, 0, 0}, {50, 105, 0}, true, true, {50, 90, 0}},
    {"a thing at rest within its radius is pushed out", {20, 95, 0}, {20, 95, 0}, true, true, {20, 90, 0}},
    {"without slide nothing moves but the touch is told",
     {20, 0, 0},
     {20, 105, 0},
     false,
     true,
     {20, 105, 0}},
    {"without slide, a resting touch", {20, 0, 0}, {20, 95, 0}, false, true, {20, 95, 0}},
    {"a free move touches nothing", {20, 0, 0}, {20, 80, 0}, true, false, {20, 80, 0}},
    {"a corner of the cube is left along both sides", {0, 0, 0}, {95, 95, 0}, true, true, {90, 90, 0}},
};

TEST(SweepLevel, SphereInTheDefaultCube) {
  for (const SphereCase& c : SPHERE_CASES) {
    SCOPED_TRACE(c.name);
    for (const int mode : {SWEEP_ALL_SEGMENTS, SWEEP_NEIGHBOURHOOD, SWEEP_ONE_SEGMENT}) {
      ORVLEVEL level;
      VECTOR3D end = c.end;
      EXPECT_EQ(SweepLevel(level, c.start, mode, level.segments[0], 10.0f, true, end, c.slide), c.hit);
      ExpectNear(end, c.result);
    }
  }
}

TEST(SweepLevel, UnknownModeTestsNothing) {
  ORVLEVEL level;
  VECTOR3D end{20, 105, 0};
  EXPECT_FALSE(SweepLevel(level, {20, 0, 0}, 3, level.segments[0], 10.0f, true, end, true));
  ExpectNear(end, {20, 105, 0});
}

TEST(SweepLevel, WallTypesBlockAllButPassable) {
  struct {
    int32_t wallType;
    bool blocks;
  } const cases[] = {{WALL_PASSABLE, false},
                     {WALL_NORMAL, true},
                     {WALL_DOOR, true},
                     {WALL_SHOOTTHROUGH, true},
                     {WALL_SEETHROUGH, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wallType);
    ORVLEVEL level;
    level.segments[0]->side[0].wallType = c.wallType;
    VECTOR3D end{20, 105, 0};
    EXPECT_EQ(SweepLevel(level, {20, 0, 0}, SWEEP_ONE_SEGMENT, level.segments[0], 10.0f, true, end, true),
              c.blocks);
    ExpectNear(end, c.blocks ? VECTOR3D{20, 90, 0} : VECTOR3D{20, 105, 0});
  }
}

TEST(SweepLevel, NeighbourhoodReachesTheJoinedSegment) {
  ORVLEVEL level;
  const int top = StackCubeOnTop(level, WALL_PASSABLE);
  // Through the passable shared side to the far side of the upper cube.
  for (SEGMENT* from : {level.segments[0], static_cast<SEGMENT*>(nullptr)}) {
    VECTOR3D end{0, 295, 0};
    EXPECT_TRUE(SweepLevel(level, {0, 50, 0}, SWEEP_NEIGHBOURHOOD, from, 10.0f, true, end, true));
    ExpectNear(end, {0, 290, 0});
  }
  // The segment alone does not know its neighbour's sides.
  VECTOR3D end{0, 295, 0};
  EXPECT_FALSE(SweepLevel(level, {0, 50, 0}, SWEEP_ONE_SEGMENT, level.segments[0], 10.0f, true, end, true));
  end = {0, 295, 0};
  EXPECT_TRUE(SweepLevel(level, {0, 50, 0}, SWEEP_ONE_SEGMENT, level.segments[top], 10.0f, true, end, true));
}

TEST(SweepLevel, OnlySlidingSweepsOpenDoors) {
  ORVLEVEL level;
  SIDE& door = level.segments[0]->side[0];
  door.wallType = WALL_DOOR;
  VECTOR3D end{20, 105, 0};
  EXPECT_TRUE(SweepLevel(level, {20, 0, 0}, SWEEP_NEIGHBOURHOOD, level.segments[0], 10.0f, true, end, false));
  EXPECT_EQ(door.doorState, DOOR_CLOSED);
  EXPECT_TRUE(SweepLevel(level, {20, 0, 0}, SWEEP_NEIGHBOURHOOD, level.segments[0], 10.0f, true, end, true));
  EXPECT_EQ(door.doorState, DOOR_OPENING);
}

TEST(SweepLevel, AnOpenDoorLetsThingsThrough) {
  ORVLEVEL level;
  StackCubeOnTop(level, WALL_DOOR);
  SIDE& door = level.segments[0]->side[0];
  door.doorState = DOOR_OPEN;
  door.doorPosition = 1.5f;
  // The panel has slid onto the edge between its corners 0 and 3: the opening is free.
  VECTOR3D end{0, 150, 0};
  EXPECT_FALSE(SweepLevel(level, {0, 50, 0}, SWEEP_ONE_SEGMENT, level.segments[0], 10.0f, true, end, true));
  ExpectNear(end, {0, 150, 0});
  // Half open: the panel still covers the half next to its moving edge.
  door.doorState = DOOR_OPENING;
  door.doorPosition = 0.5f;
  // The panel slides towards its corners 0 and 3, which stay where they are.
  const VECTOR3D panelCorner = *level.vertices[level.segments[0]->vertex[sideCorners[0][0]]];
  const VECTOR3D underPanel{panelCorner.x * 0.9f, 150.0f, panelCorner.z * 0.9f};
  end = underPanel;
  EXPECT_TRUE(SweepLevel(level, {underPanel.x, 50, underPanel.z}, SWEEP_ONE_SEGMENT, level.segments[0], 10.0f,
                         true, end, true));
  EXPECT_NEAR(end.y, 90.0f, 1e-3f);
}

TEST(SweepTriangle, MotionAwayFromTheSideOrBesideItIsFree) {
  // A side triangle of the plane y = 100 whose normal points down, into the segment.
  const VECTOR3D v0{-100, 100, 100}, v1{100, 100, 100}, v2{-100, 100, -100};
  VECTOR3D end{0, 50, 0};
  EXPECT_FALSE(SweepTriangle({0, 80, 0}, v2, v1, v0, 10.0f, true, end, true)) << "moving away";
  // Beyond the triangle's edge: the edge keeps the point a radius away.
  end = {-105, 95, 0};
  EXPECT_TRUE(SweepTriangle({-105, 0, 0}, v2, v1, v0, 10.0f, true, end, true));
  EXPECT_NEAR(Length(end - VECTOR3D{-100, 100, 0}), 10.0f, 1e-3f);
}

class MoveThroughLevelTest : public testing::Test {
 protected:
  void SetUp() override {
    thing.radius = 10.0f;
    thing.innerRadius = 5.0f;
    thing.boxMinX = thing.boxMinY = thing.boxMinZ = -5.0f;
    thing.boxMaxX = thing.boxMaxY = thing.boxMaxZ = 5.0f;
    thing.segmentIndex = 0;
  }
  void Move(const VECTOR3D& from, const VECTOR3D& to) {
    thing.prevPosition = from;
    thing.position = to;
    thing.prevUp = thing.up;
    thing.prevRight = thing.right;
    thing.prevForward = thing.forward;
    MoveThroughLevel(level, thing);
  }
  ORVLEVEL level;
  THING thing;
};

TEST_F(MoveThroughLevelTest, BoxCornersStopTheThingAtTheWall) {
  thing.hitWall = 1;
  Move({0, 0, 0}, {0, 50, 0});
  EXPECT_EQ(thing.hitWall, 0) << "cleared by a free move";
  ExpectNear(thing.position, {0, 50, 0});
  // The upper corners, 5 above the centre with their sweep radius 5, hold it at 90.
  Move({0, 0, 0}, {0, 98, 0});
  EXPECT_EQ(thing.hitWall, 1);
  ExpectNear(thing.position, {0, 90, 0});
}

TEST_F(MoveThroughLevelTest, TurnedFrameSweepsTheTurnedCorners) {
  // A box long along forward: forward now points up, so its far end meets the wall first.
  thing.boxMaxZ = 30.0f;
  thing.radius = 35.0f;
  thing.forward = {0, 1, 0};
  thing.up = {0, 0, -1};
  Move({0, 0, 0}, {0, 80, 0});
  EXPECT_EQ(thing.hitWall, 1);
  ExpectNear(thing.position, {0, 65, 0});
}

TEST_F(MoveThroughLevelTest, OuterTouchAloneNeitherMovesNorOpens) {
  // The outer sphere reaches the door; the corners and the inner sphere do not.
  thing.radius = 20.0f;
  thing.innerRadius = 2.0f;
  thing.boxMinX = thing.boxMinY = thing.boxMinZ = -1.0f;
  thing.boxMaxX = thing.boxMaxY = thing.boxMaxZ = 1.0f;
  level.segments[0]->side[0].wallType = WALL_DOOR;
  Move({0, 80, 0}, {0, 85, 0});
  EXPECT_EQ(thing.hitWall, 0);
  ExpectNear(thing.position, {0, 85, 0});
  EXPECT_EQ(level.segments[0]->side[0].doorState, DOOR_CLOSED);
  // Closer, the corner sweeps reach it and open it.
  Move({0, 85, 0}, {0, 96, 0});
  EXPECT_EQ(thing.hitWall, 1);
  EXPECT_EQ(level.segments[0]->side[0].doorState, DOOR_OPENING);
}

TEST_F(MoveThroughLevelTest, FinalSweepAloneOpensTheDoor) {
  // A point-sized box: its corners, with their sweep radius 5, stay clear of the door at 7.
  thing.boxMinX = thing.boxMinY = thing.boxMinZ = 0.0f;
  thing.boxMaxX = thing.boxMaxY = thing.boxMaxZ = 0.0f;
  thing.innerRadius = 8.0f;
  level.segments[0]->side[0].wallType = WALL_DOOR;
  Move({0, 90, 0}, {0, 93, 0});
  EXPECT_EQ(thing.hitWall, 0) << "only corners report the wall";
  ExpectNear(thing.position, {0, 92, 0});
  EXPECT_EQ(level.segments[0]->side[0].doorState, DOOR_OPENING);
}

TEST_F(MoveThroughLevelTest, ThingOutsideEverySegmentIsSweptAgainstAll) {
  thing.segmentIndex = -1;
  Move({0, 0, 0}, {0, 98, 0});
  ExpectNear(thing.position, {0, 90, 0});
}

}  // namespace
