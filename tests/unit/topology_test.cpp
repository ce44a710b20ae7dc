/*
 * Checks the geometry and sight queries on a level built from cubes: which segment holds a point,
 * where a door's panel and texture stand, which side a line leaves through and whether one point
 * sees another. The tests start from the cube a new level holds in slot 0, spanning -100 to 100 on
 * each axis, and some extend it to a row of three along x. Sight is traced from segment to segment
 * through neighbour links, so those tests change the wall type, door state or link of a shared
 * side and compare the answers. Door results depend on the state, position and corner fields
 * together.
 */
#include "orv/topology.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/platform.h"

namespace {

constexpr int EAST = 1, WEST = 3;  // the +x and -x sides

// Adds a cube 200 units further along +x than `west`, sharing its +x side, joined both ways
// with a passable side; its other sides are walls.
int AddCubeEast(ORVLEVEL& level, int west) {
  // `w` is used again after the new cube is added, so this relies on Add leaving existing segments
  // where they are.
  SEGMENT& w = *level.segments[west];
  SEGMENT cube;
  for (int k = 0; k < 8; ++k) {
    if (k & 1) {
      cube.vertex[k] = level.Add(*level.vertices[w.vertex[k]] + VECTOR3D(200, 0, 0));
    } else {
      // Bit 0 of a corner number selects the +x end, so corner k of the new cube is corner k | 1
      // of the old one: 0 takes 1, 2 takes 3, 4 takes 5 and 6 takes 7. Both cubes then name the
      // same vertices, which leaves no gap between them.
      cube.vertex[k] = w.vertex[k | 1];
    }
  }
  for (SIDE& side : cube.side) side.wallType = WALL_NORMAL;
  cube.neighbour[WEST] = west;
  cube.side[WEST].wallType = WALL_PASSABLE;
  const int index = level.Add(cube);
  // The link back has to wait until Add has returned the new cube's slot.
  w.neighbour[EAST] = index;
  w.side[EAST].wallType = WALL_PASSABLE;
  return index;
}

// Three cubes in a row: x from -100 to 500.
struct CubeRow : ::testing::Test {
  // The new level already has its cube in slot 0; these calls fill slots 1 and 2.
  CubeRow() {
    AddCubeEast(level, 0);
    AddCubeEast(level, 1);
  }
  SIDE& Side(int segment, int side) { return level.segments[segment]->side[side]; }
  ORVLEVEL level;
};

void MakeDoor(SIDE& side, DOORSTATE state, float position, int corner) {
  side.wallType = WALL_DOOR;
  side.doorState = state;
  side.doorPosition = position;
  side.doorCorner = corner;
}

}  // namespace

TEST(FindSegment, DefaultCubeInsideOutsideAndOnItsFaces) {
  ORVLEVEL level;
  struct Case {
    VECTOR3D point;
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},     {{0, 150, 0}, -1},      {{0, 100, 0}, 0},   {{100, 100, 100}, 0},
      {{-100, 0, 50}, 0}, {{0, 0, -100.01f}, -1}, {{99, -99, 99}, 0}, {{101, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    // A junk pointer shows that a miss really writes null instead of leaving the caller's value
    // alone.
    SEGMENT* found = reinterpret_cast<SEGMENT*>(1);
    EXPECT_EQ(FindSegment(level, c.point, &found), c.expected)
        << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_EQ(found, c.expected < 0 ? nullptr : level.segments[c.expected]);
  }
  EXPECT_EQ(FindSegment(level, {0, 0, 0}, nullptr), 0);
}

TEST_F(CubeRow, SharedSideBelongsToTheLowerSlotAndEmptySlotsAreSkipped) {
  EXPECT_EQ(FindSegment(level, {100, 0, 0}, nullptr), 0);
  EXPECT_EQ(FindSegment(level, {300, 10, -20}, nullptr), 1);
  EXPECT_EQ(FindSegment(level, {400, 0, 0}, nullptr), 2);
  // With the cubes' slots swapped the shared side goes with the other cube.
  SEGMENT* const first = level.segments.Release(0);
  // After the swap slot 0 covers x from 100 to 300 and slot 1 covers -100 to 100. The point at x =
  // 100 touches both, so slot order alone decides.
  level.segments.Put(0, level.segments.Release(1));
  level.segments.Put(1, first);
  EXPECT_EQ(FindSegment(level, {100, 0, 0}, nullptr), 0);
  EXPECT_EQ(FindSegment(level, {50, 0, 0}, nullptr), 1);
  level.segments.Remove(1);
  EXPECT_EQ(FindSegment(level, {50, 0, 0}, nullptr), -1);
}

// A fully open door is offset by its corner minus the following one, counted modulo 4: for corner
// 0 that is c0 - c1 = (200, 0, 0). A moving door takes that times its position, so corner 1 at
// 0.25 gives a quarter of (0, 0, 200).
TEST(DoorGeometry, OffsetFollowsStateAndPosition) {
  ORVLEVEL level;
  SEGMENT& cube = *level.segments[0];
  SIDE& top = cube.side[0];  // corners (100,100,100) (-100,100,100) (-100,100,-100) (100,100,-100)
  struct Case {
    const char* what;
    int wallType;
    DOORSTATE state;
    float position;
    int corner;
    VECTOR3D expected;
  };
  const Case cases[] = {
      {"wall, even with door fields set", WALL_NORMAL, DOOR_OPEN, 0.7f, 0, ZERO_VECTOR},
      {"closed door", WALL_DOOR, DOOR_CLOSED, 0.0f, 0, ZERO_VECTOR},
      {"open door ignores position", WALL_DOOR, DOOR_OPEN, 0.3f, 0, {200, 0, 0}},
      {"opening halfway", WALL_DOOR, DOOR_OPENING, 0.5f, 0, {100, 0, 0}},
      {"closing, corner 1", WALL_DOOR, DOOR_CLOSING, 0.25f, 1, {0, 0, 50}},
      {"corner 3: c3 - c0", WALL_DOOR, DOOR_OPEN, 0.0f, 3, {0, 0, -200}},
      {"stored corner 7 reads as 3", WALL_DOOR, DOOR_OPEN, 0.0f, 7, {0, 0, -200}},
  };
  for (const Case& c : cases) {
    MakeDoor(top, c.state, c.position, c.corner);
    // MakeDoor has just made the side a door, so the case's own wall type must be set after it.
    top.wallType = c.wallType;
    EXPECT_EQ(DoorOffset(level, cube, 0), c.expected) << c.what;
  }
  EXPECT_EQ(DoorCornerOf(level, cube, 0), 3);
}

TEST(DoorGeometry, MovingCornersAndTriangles) {
  ORVLEVEL level;
  SEGMENT& cube = *level.segments[0];
  VECTOR3D plain[4];
  SideCornerPositions(level, cube, 0, plain);
  EXPECT_EQ(plain[0], VECTOR3D(100, 100, 100));
  EXPECT_EQ(plain[2], VECTOR3D(-100, 100, -100));

  // Door corner 3 moves corners 0 and 1 towards 3 and 2.
  MakeDoor(cube.side[0], DOOR_OPENING, 0.5f, 3);
  VECTOR3D moved[4];
  DisplacedSideCorners(level, cube, 0, moved);
  EXPECT_EQ(moved[0], VECTOR3D(100, 100, 0));
  EXPECT_EQ(moved[1], VECTOR3D(-100, 100, 0));
  EXPECT_EQ(moved[2], plain[2]);
  EXPECT_EQ(moved[3], plain[3]);

  // The two triangles split the side along corners 1 and 3, and they use the displaced corners, so
  // they cover just the visible panel.
  SIDETRIANGLE triangles[2];
  SideTriangles(level, cube, 0, triangles);
  EXPECT_EQ(triangles[0].V0, moved[0]);
  EXPECT_EQ(triangles[0].V1, moved[1]);
  EXPECT_EQ(triangles[0].V2, moved[3]);
  EXPECT_EQ(triangles[1].V0, moved[1]);
  EXPECT_EQ(triangles[1].V1, moved[2]);
  EXPECT_EQ(triangles[1].V2, moved[3]);
  EXPECT_EQ(triangles[1].side, 0);
  // Every side's triangles face into the cube.
  for (int side = 0; side < 6; ++side) {
    SideTriangles(level, cube, side, triangles);
    for (const SIDETRIANGLE& t : triangles) {
      // The cube is centred on the origin, so a normal that points inwards has a negative dot
      // product with a corner of its own side.
      EXPECT_LT(Dot(PlaneNormal(t.V0, t.V1, t.V2), t.V0), 0.0f) << side;
    }
  }
}

// The panel's moving edge keeps its texture coordinates and the resting edge shifts. With door
// corner 0 at 0.5, corners 0 and 3 go from s = 1 to 0.5 while 1 and 2 stay.
TEST(DoorGeometry, TextureSlidesWithThePanel) {
  ORVLEVEL level;  // the cube's sides have (1,1) (0,1) (0,0) (1,0)
  SEGMENT& cube = *level.segments[0];
  struct Case {
    DOORSTATE state;
    float position;
    int corner;
    TEXCOORD expected[4];
  };
  const Case cases[] = {
      {DOOR_OPENING, 0.5f, 0, {{0.5f, 1}, {0, 1}, {0, 0}, {0.5f, 0}}},
      {DOOR_OPEN, 0.25f, 0, {{0.75f, 1}, {0, 1}, {0, 0}, {0.75f, 0}}},  // stored position, also when open
      {DOOR_OPENING, 0.5f, 1, {{1, 0.5f}, {0, 0.5f}, {0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    MakeDoor(cube.side[2], c.state, c.position, c.corner);
    TEXCOORD out[4];
    DoorTexCoords(level, cube, 2, out);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(out[i].s, c.expected[i].s) << c.corner << " corner " << i;
      EXPECT_FLOAT_EQ(out[i].t, c.expected[i].t) << c.corner << " corner " << i;
    }
  }
  cube.side[2].wallType = WALL_NORMAL;  // door fields left set: ignored on a wall
  TEXCOORD out[4];
  DoorTexCoords(level, cube, 2, out);
  EXPECT_EQ(out[0].s, 1.0f);
  EXPECT_EQ(out[3].s, 1.0f);
}

namespace {

struct OFFERED {
  std::vector<std::pair<int, VECTOR3D>> seen;
  // Higher than the 12 triangles of a segment, so by default none is accepted.
  size_t acceptAt = 100;
};

// Notes what it was offered and accepts the triangle whose number in the sequence is `acceptAt`.
// It writes `out` on every call, which lets the test see that a walk without an acceptance still
// ends with -1.
bool Record(const SIDETRIANGLE& triangle, int& out) {
  OFFERED& offered = *static_cast<OFFERED*>(triangle.data);
  offered.seen.push_back({triangle.side, triangle.V0});
  out = 40 + triangle.side;
  return offered.seen.size() == offered.acceptAt;
}

}  // namespace

TEST(ForEachSideTriangle, OffersSidesInOrderAndStopsAtTheFirstAccepted) {
  ORVLEVEL level;
  OFFERED all;
  int out = 7;
  EXPECT_FALSE(ForEachSideTriangle(level, 0, Record, &all, out));
  EXPECT_EQ(out, -1);
  ASSERT_EQ(all.seen.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(all.seen[i].first, i / 2);
    VECTOR3D c[4];
    SideCornerPositions(level, *level.segments[0], i / 2, c);
    EXPECT_EQ(all.seen[i].second, c[i % 2]);  // first triangle starts at c0, second at c1
  }

  OFFERED fifth;
  fifth.acceptAt = 5;
  EXPECT_TRUE(ForEachSideTriangle(level, *level.segments[0], Record, &fifth, out));
  // The fifth triangle is the first one of side 2, so Record wrote 40 + 2.
  EXPECT_EQ(out, 42);
  EXPECT_EQ(fifth.seen.size(), 5u);

  OFFERED none;
  EXPECT_FALSE(ForEachSideTriangle(level, 3, Record, &none, out));  // empty slot
  EXPECT_EQ(out, -1);
  EXPECT_TRUE(none.seen.empty());
}

// A side counts when the line goes from inside to outside through it. The line from y = -200 to
// 200 crosses two sides, and only the one at y = 100 is an exit.
TEST(FirstExitSide, OnlyTheLeavingSideWithinTheSegmentCounts) {
  ORVLEVEL level;
  struct Case {
    const char* what;
    VECTOR3D a, b;
    int expected;
  };
  const Case cases[] = {
      {"up through +y", {0, 0, 0}, {0, 200, 0}, 0},
      {"out through -z", {10, 20, 30}, {10, 20, -300}, 5},
      {"ends inside", {0, 0, 0}, {0, 50, 0}, -1},
      {"enters through -y and stops", {0, -200, 0}, {0, 0, 0}, -1},
      {"crosses: entry side never reported", {0, -200, 0}, {0, 200, 0}, 0},
      {"same point", {0, 0, 0}, {0, 0, 0}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstExitSide(level, c.a, c.b, 0), c.expected) << c.what;
}

TEST_F(CubeRow, SightPassesOpenSidesAndStopsAtSolidOnes) {
  const VECTOR3D a{0, 0, 0}, far{400, 0, 0};
  struct Case {
    int wallType;
    int expected;
  };
  const Case cases[] = {{WALL_PASSABLE, -1},
                        {WALL_SEETHROUGH, -1},
                        {WALL_SHOOTTHROUGH, -1},
                        {WALL_NORMAL, EAST},
                        {WALL_DOOR, EAST}};
  for (const Case& c : cases) {
    Side(1, EAST).wallType = c.wallType;  // between cubes 1 and 2
    // TraceSight gives the number of the side that stops the line, or -1 when nothing does.
    // LineOfSight must agree both with the start segment given and with null, where it has to find
    // the segment itself.
    EXPECT_EQ(TraceSight(level, a, far, 0), c.expected) << c.wallType;
    EXPECT_EQ(LineOfSight(level, a, far, nullptr), c.expected == -1) << c.wallType;
    EXPECT_EQ(LineOfSight(level, a, far, level.segments[0]), c.expected == -1) << c.wallType;
  }
  EXPECT_TRUE(LineOfSight(level, {-50, 20, 0}, {80, -90, 60}, nullptr));  // one segment
  EXPECT_EQ(TraceSight(level, a, {0, 300, 0}, 0), 0);                     // outer side
  EXPECT_FALSE(LineOfSight(level, a, {0, 300, 0}, nullptr));
  EXPECT_FALSE(LineOfSight(level, {0, 300, 0}, a, nullptr));  // from outside every segment
  // Without a start segment TraceSight also answers -1, the same as for a clear line, so its
  // result alone does not tell the two apart. LineOfSight above answers false for a start outside.
  EXPECT_EQ(TraceSight(level, a, far, -1), -1);
}

TEST_F(CubeRow, SightThroughDoorsSeesOnlyThePanel) {
  Side(1, EAST).wallType = WALL_NORMAL;  // behind the door, never examined through its gap
  // Side 1 corners: (100,100,100) (100,100,-100) (100,-100,-100) (100,-100,100); with door
  // corner 0 the panel shrinks towards z = 100.
  MakeDoor(Side(0, EAST), DOOR_OPENING, 0.5f, 0);
  EXPECT_FALSE(LineOfSight(level, {0, 0, 50}, {200, 0, 50}, nullptr));  // through the panel
  EXPECT_EQ(TraceSight(level, {0, 0, 50}, {200, 0, 50}, 0), EAST);
  EXPECT_TRUE(LineOfSight(level, {0, 0, -50}, {200, 0, -50}, nullptr));  // through the gap
  // The line passes the door at z = -50 and would meet the wall at x = 300. It still counts as
  // clear, because the trace ends at the gap.
  EXPECT_TRUE(LineOfSight(level, {0, 0, -50}, {400, 0, -50}, nullptr));  // whatever lies beyond

  // Fully open, the panel has shrunk to nothing, so the line at z = 50 that it blocked before now
  // passes.
  MakeDoor(Side(0, EAST), DOOR_OPEN, 0.0f, 0);
  EXPECT_TRUE(LineOfSight(level, {0, 0, 50}, {400, 0, 50}, nullptr));
  MakeDoor(Side(0, EAST), DOOR_CLOSED, 0.0f, 0);
  EXPECT_FALSE(LineOfSight(level, {0, 0, -50}, {200, 0, -50}, nullptr));
}

TEST_F(CubeRow, SightChainsOfDamagedLevelsEnd) {
  // A side that leads back into its own segment would circle for ever.
  level.segments[0]->neighbour[EAST] = 0;
  // The trace must end by itself here and report the side it could not get beyond.
  EXPECT_EQ(TraceSight(level, {0, 0, 0}, {400, 0, 0}, 0), EAST);
  // A neighbour index naming no segment counts as an outer side.
  for (const int broken : {3, 4999, 5000, 1 << 30}) {
    level.segments[0]->neighbour[EAST] = broken;
    EXPECT_EQ(TraceSight(level, {0, 0, 0}, {400, 0, 0}, 0), EAST) << broken;
  }
  // A corner naming no vertex reads as the origin instead of outside the table.
  level.segments[2]->vertex[7] = 123456;
  // Cube 2 now has two corners at the origin and is badly misshapen, but the lookups must still
  // finish. The origin stays with cube 0 because its slot comes first.
  level.segments[2]->vertex[6] = -5;
  EXPECT_EQ(FindSegment(level, {0, 0, 0}, nullptr), 0);
  EXPECT_EQ(FindSegment(level, {900, 0, 0}, nullptr), -1);
}

TEST(RandomPointInSegment, MixesCornersByBitsZeroOneTwo) {
  ORVLEVEL level;
  const SEGMENT& cube = *level.segments[0];
  SeedRandom(99);
  const float r0 = Random() / 32767.0f, r1 = Random() / 32767.0f, r2 = Random() / 32767.0f;
  // The same seed replays the three draws, so the expected point can be worked out from r0, r1 and
  // r2. This also fixes the order in which the bits use them.
  SeedRandom(99);
  const VECTOR3D p = RandomPointInSegment(level, cube);
  EXPECT_NEAR(p.x, -100 + 200 * r0, 1e-3f);  // bit 0: +x
  EXPECT_NEAR(p.y, 100 - 200 * r1, 1e-3f);   // bit 1: -y
  EXPECT_NEAR(p.z, 100 - 200 * r2, 1e-3f);   // bit 2: -z

  for (int i = 0; i < 2000; ++i) {
    const VECTOR3D q = RandomPointInSegment(level, cube);
    ASSERT_TRUE(q.x >= -100 && q.x <= 100 && q.y >= -100 && q.y <= 100 && q.z >= -100 && q.z <= 100);
  }
  // A sheared, stretched (still convex) segment holds every point.
  for (int k = 0; k < 8; ++k) {
    VECTOR3D& v = *level.vertices[k];
    // The right side is worked out from the old values before `v` changes, so (100, 100, 100)
    // becomes (150, 150, 75). All corners go through the same linear map, which keeps the sides
    // flat and the segment convex.
    v = {v.x + 0.5f * v.y, 1.5f * v.y, v.z - 0.25f * v.x};
  }
  for (int i = 0; i < 500; ++i) ASSERT_EQ(FindSegment(level, RandomPointInSegment(level, cube), nullptr), 0);
}
