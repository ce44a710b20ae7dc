// The step's indexes against the plain scans they stand in for, on many random levels and
// things: the answers must be the same to the bit, including points on joined and
// non-planar sides, degenerate and damaged segments, and pushes that change later pairs.
#include "orv/levelindex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/thing.h"
#include "orv/topology.h"
#include "random_level.h"

namespace {

// Asks the same question of FindSegment and of the full walk, and compares both the slot number
// and the record handed back. Both pointers start null, so a search that leaves its output alone
// must do so on both paths. A failing ASSERT leaves only this helper; the caller's loops go on to
// the next point.
void ExpectSameLocation(const ORVLEVEL& level, const VECTOR3D& p) {
  SEGMENT* fromGrid = nullptr;
  SEGMENT* fromScan = nullptr;
  const int grid = FindSegment(level, p, &fromGrid);
  const int scan = FindSegmentScan(level, p, &fromScan);
  ASSERT_EQ(grid, scan) << "at (" << p.x << ", " << p.y << ", " << p.z << ")";
  ASSERT_EQ(fromGrid, fromScan);
}

// The corners and side edge middles of every stride-th segment, and random probes.
void ExpectSameEverywhere(const ORVLEVEL& level, const LATTICE& shape, std::mt19937& random, int probes,
                          int stride = 1) {
  // Held for the whole function, because FindSegment uses the grid only inside such a scope.
  // Without it the scan would be compared with itself.
  const FIXEDGEOMETRY fixed(level);
  for (int s = 0; s < MAX_SEGMENTS; s += stride) {
    const SEGMENT* segment = level.segments[s];
    if (!segment) continue;
    // Each side gives one corner and the middle of one of its edges, so a segment yields 12
    // points. These are shared with neighbouring segments, where several segments may accept the
    // same point and the choice between them has to agree.
    for (int k = 0; k < 6; ++k) {
      const VECTOR3D& c0 = SegmentCorner(level, *segment, sideCorners[k][0]);
      const VECTOR3D& c1 = SegmentCorner(level, *segment, sideCorners[k][1]);
      ExpectSameLocation(level, c0);
      ExpectSameLocation(level, (c0 + c1) * 0.5f);
    }
  }
  for (int i = 0; i < probes; ++i) ExpectSameLocation(level, RandomProbe(level, shape, random));
}

// One lattice to try, with the words that SCOPED_TRACE prints when a check fails under it.
struct LATTICECASE {
  const char* what;
  LATTICE shape;
};

TEST(SegmentGrid, LocatesAsTheScanOnRandomLattices) {
  // The first four values are the cell counts along x, y and z and the cell size. As the cases
  // show, the next is the jitter of the corners, then the share of cells left out, then whether
  // the slots are shuffled.
  const LATTICECASE cases[] = {
      {"planar, ascending slots", {4, 3, 5, 100.0f, 0.0f, 0.0f, false}},
      {"non-planar sides, shuffled", {5, 5, 5, 100.0f, 0.15f, 0.0f, true}},
      {"strong jitter, folded cells", {4, 4, 4, 50.0f, 0.45f, 0.0f, true}},
      {"holes", {6, 4, 3, 200.0f, 0.2f, 0.3f, true}},
      {"one long row", {40, 1, 1, 10.0f, 0.1f, 0.0f, true}},
      {"flat slab", {12, 12, 1, 100.0f, 0.05f, 0.1f, true}},
  };
  for (const LATTICECASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A single engine makes the lattice and then the probes, so a seed fixes both and a failing
    // case can be run again from its number.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      std::mt19937 random(seed);
      ORVLEVEL level;
      BuildLattice(level, c.shape, random);
      ExpectSameEverywhere(level, c.shape, random, 1500);
    }
  }
}

TEST(SegmentGrid, LocatesAsTheScanInALevelAtTheLimit) {
  std::mt19937 random(77);
  ORVLEVEL level;
  const LATTICE shape{25, 20, 10, 100.0f, 0.2f, 0.0f, true};
  // 25 * 20 * 10 is 5000 cells, and the check requires this to fill the segment table exactly. If
  // the table's size changes, the shape must change with it.
  ASSERT_EQ(BuildLattice(level, shape, random), MAX_SEGMENTS);
  // With a stride of 7 only every seventh slot gives corner points, about 715 of 5000, which
  // limits the number of full scans. The 2000 random probes still fall anywhere.
  ExpectSameEverywhere(level, shape, random, 2000, 7);
  EXPECT_EQ(level.segmentGrid->EverywhereCount(), 0) << "every sound segment has its cells";
}

TEST(SegmentGrid, DegenerateAndDamagedSegmentsAreTriedAsTheScanTriesThem) {
  std::mt19937 random(5);
  ORVLEVEL level;
  const LATTICE shape{3, 3, 3, 100.0f, 0.1f, 0.0f, true};
  BuildLattice(level, shape, random);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int lone = level.Add(VECTOR3D{150.0f, 150.0f, 150.0f});
  // The coordinate is finite, but its square is about 1e40, beyond the largest float of about
  // 3.4e38, so a squared length overflows to infinity.
  const int farAway = level.Add(VECTOR3D{1e20f, 0.0f, 0.0f});
  const int notANumber = level.Add(VECTOR3D{nan, 0.0f, 0.0f});
  const int infinite = level.Add(VECTOR3D{0.0f, -inf, 0.0f});
  // Whole segments collapsed into one point, into a flat sheet, with a corner naming no
  // vertex, or with far, NaN and infinite corners; each in a low slot.
  SEGMENT collapsed;
  for (int& v : collapsed.vertex) v = lone;
  // A copy by value: the changes below leave the level's own segment as it is, while the copy
  // still names the same shared vertices by index.
  SEGMENT flat = *level.segments[level.segments[0] ? 0 : 1];
  // Corners 4 to 7 take the vertices of corners 0 to 3, so the two opposite faces coincide and the
  // segment has no volume.
  for (int k = 4; k < 8; ++k) flat.vertex[k] = flat.vertex[k - 4];
  // Built on the flat copy, so this one is both without volume and has a corner index that names
  // no vertex.
  SEGMENT missing = flat;
  missing.vertex[3] = -7;
  const int weird[] = {farAway, notANumber, infinite};
  std::vector<SEGMENT> odd = {collapsed, flat, missing};
  for (const int v : weird) {
    // Only corner 5 is replaced; the other seven stay ordinary, so a single wild corner decides
    // how the segment is indexed.
    SEGMENT s = *level.segments[level.segments[2] ? 2 : 3];
    s.vertex[5] = v;
    odd.push_back(s);
  }
  for (size_t i = 0; i < odd.size(); ++i) {
    // For i from 0 to 5 this gives slots 0, 7, 14, 21, 1 and 8: all different, so no odd segment
    // replaces another, and all within the 27 slots of the 3 by 3 by 3 lattice.
    const int slot = static_cast<int>(i * 7 % 27);
    level.segments.Put(slot, new SEGMENT(odd[i]));
  }
  ExpectSameEverywhere(level, shape, random, 3000);
  // The scope inside ExpectSameEverywhere ended with that call, so a new one is opened for the
  // probes that follow.
  const FIXEDGEOMETRY fixed(level);
  // A lower bound, since the three segments with wild corners must be counted, while the
  // collapsed, flat and missing-corner ones are left free to be counted or not.
  EXPECT_GE(level.segmentGrid->EverywhereCount(), 3) << "far, NaN and infinite corners have no bounded reach";
  for (const VECTOR3D p : {VECTOR3D{nan, 1, 1}, VECTOR3D{inf, 0, 0}, VECTOR3D{1e30f, 1e30f, 1e30f},
                           VECTOR3D{150, 150, 150}, VECTOR3D{-1e19f, 3, 3}, VECTOR3D{0, 0, 0}}) {
    ExpectSameLocation(level, p);
  }
}

// Follows the grid's build counter through edits. A scope opened on an unchanged level must not
// build again, and one opened after a real change must, or the grid would answer for the old
// shape.
TEST(SegmentGrid, EveryGeometryChangeIsNoticedAtTheNextScope) {
  std::mt19937 random(9);
  ORVLEVEL level;
  const LATTICE shape{4, 4, 4, 100.0f, 0.1f, 0.0f, true};
  BuildLattice(level, shape, random);
  ExpectSameEverywhere(level, shape, random, 200);
  // Read after the first scope has built the grid; the later counts are measured from this number.
  const int builds = level.segmentGrid->builds;
  ExpectSameEverywhere(level, shape, random, 200);
  EXPECT_EQ(level.segmentGrid->builds, builds) << "an unchanged level keeps its grid";

  // An edit told without a change keeps the grid as well.
  level.NoteShapeEdit();
  ExpectSameEverywhere(level, shape, random, 50);
  EXPECT_EQ(level.segmentGrid->builds, builds);

  // A vertex moved far (told), a segment gone (seen by the table), a segment's corner
  // renumbered (told): each is seen.
  *level.vertices[30] = {900.0f, 900.0f, 900.0f};
  level.NoteShapeEdit();
  ExpectSameEverywhere(level, shape, random, 500);
  ExpectSameLocation(level, {899.0f, 899.0f, 899.0f});
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    if (level.segments[s]) {
      // No NoteShapeEdit follows here, unlike the edits of vertices and corner indexes: the
      // segment table itself reveals the removal.
      level.segments.Remove(s);
      break;
    }
  }
  ExpectSameEverywhere(level, shape, random, 500);
  // The lattice has 4 * 4 * 4 = 64 cells and no holes. The loop above removed the lowest slot in
  // use, so the last one, 63, is still there to be edited.
  level.segments[63]->vertex[0] = 0;
  level.NoteShapeEdit();
  ExpectSameEverywhere(level, shape, random, 500);
  // Exactly one build for each of the three changes: the moved vertex, the removed segment and the
  // renumbered corner. A higher count would mean rebuilding without need, a lower one a change
  // that went unnoticed.
  EXPECT_EQ(level.segmentGrid->builds, builds + 3);
  // Outside a scope FindSegment never trusts the grid.
  *level.vertices[0] = {-5000.0f, 0.0f, 0.0f};
  EXPECT_EQ(FindSegment(level, {-4000.0f, 50.0f, 50.0f}, nullptr),
            FindSegmentScan(level, {-4000.0f, 50.0f, 50.0f}, nullptr));
}

// Things of every kind the pairs meet: clustered so that many touch and push, some fast,
// ghosts, dead ones, a huge one, turned frames, lopsided boxes.
struct THINGPLAN {
  // Plain values rather than a THING, so that each twin level can be given its own objects made
  // from the same numbers. The box holds minimum and maximum in turn for x, y and z.
  VECTOR3D position;
  VECTOR3D velocity;
  VECTOR3D right, up, forward;
  float box[6];
  float radius, innerRadius, pushDistance;
  bool ghost, dead;
};

// Draws all values from the caller's engine in a fixed order, so the same engine state and shape
// give the same plans. Adding or moving a draw changes every later thing.
std::vector<THINGPLAN> PlanThings(const LATTICE& shape, int count, std::mt19937& random) {
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const VECTOR3D size{shape.cellsX * shape.cellSize, shape.cellsY * shape.cellSize,
                      shape.cellsZ * shape.cellSize};
  VECTOR3D clusters[6];
  for (VECTOR3D& c : clusters)
    c = {uniform(0.2f, 0.8f) * size.x, uniform(0.2f, 0.8f) * size.y, uniform(0.2f, 0.8f) * size.z};
  std::vector<THINGPLAN> plans(count);
  for (int i = 0; i < count; ++i) {
    THINGPLAN& p = plans[i];
    // About half the things fall within 30 units on each axis of one of six centres, which crowds
    // them together; the others are spread over the whole block.
    const bool clustered = random() % 2 == 0;
    p.position = clustered
                     ? clusters[random() % 6] + VECTOR3D{uniform(-30, 30), uniform(-30, 30), uniform(-30, 30)}
                     : VECTOR3D{uniform(0, 1) * size.x, uniform(0, 1) * size.y, uniform(0, 1) * size.z};
    // One thing in five is fast. The speed scales each component, so the length of the velocity
    // can exceed it, up to 1.73 times.
    const float speed = random() % 5 == 0 ? uniform(20, 150) : uniform(0, 6);
    p.velocity = VECTOR3D{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)} * speed;
    RandomFrame(random, p.right, p.up, p.forward);
    // About one thing in fifty is larger than a 100 unit cell, so its partners can lie several
    // cells away.
    const float size0 = random() % 50 == 0 ? uniform(100, 400) : uniform(0.5f, 12);
    for (int a = 0; a < 3; ++a) {
      // The two ends are drawn apart, so the box is lopsided but always contains its own origin:
      // with a size of 10 the minimum lies between -10 and -3 and the maximum between 3 and 10.
      p.box[a * 2] = -size0 * uniform(0.3f, 1.0f);
      p.box[a * 2 + 1] = size0 * uniform(0.3f, 1.0f);
    }
    p.radius = size0 * 1.5f;
    p.innerRadius = size0 * 0.5f;
    p.pushDistance = random() % 4 == 0 ? 0.0f : uniform(0.1f, 4.0f);
    p.ghost = random() % 20 == 0;
    p.dead = random() % 20 == 0;
  }
  return plans;
}

// Makes a fresh object for each plan and hands it to the level. Into an empty table the things go
// in plan order, and Stir and RunTwins rely on thing i belonging to plan i.
void PlaceThings(ORVLEVEL& level, const std::vector<THINGPLAN>& plans) {
  for (const THINGPLAN& p : plans) {
    THING* t = new THING;
    t->position = p.position;
    t->right = p.right;
    t->up = p.up;
    t->forward = p.forward;
    t->boxMinX = p.box[0];
    t->boxMaxX = p.box[1];
    t->boxMinY = p.box[2];
    t->boxMaxY = p.box[3];
    t->boxMinZ = p.box[4];
    t->boxMaxZ = p.box[5];
    t->radius = p.radius;
    t->innerRadius = p.innerRadius;
    t->pushDistance = p.pushDistance;
    t->ghost = p.ghost;
    t->dead = p.dead;
    ASSERT_GE(level.Add(t), 0);
  }
}

// Moves each thing directly by its planned velocity before the collision step. The sign is plus
// for steps 0 and 1, minus for 2 and 3, plus again for 4 and 5, so things go out and come back
// instead of drifting away, and fresh contacts keep arising.
void Stir(ORVLEVEL& level, const std::vector<THINGPLAN>& plans, int step) {
  const float sign = (step / 2) % 2 ? -1.0f : 1.0f;
  for (size_t i = 0; i < plans.size(); ++i) {
    THING* t = level.things[i];
    if (t) t->position += plans[i].velocity * sign;
  }
}

// Compares bytes, not values: 0 and -0 count as different, and a NaN equals a NaN of the same
// bits. With == a thing at a NaN position would fail against its identical twin.
bool SameBits(const VECTOR3D& a, const VECTOR3D& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first difference ends the comparison for this step. Segments of the second level are read
// without a null check, so both levels must have been built alike, with the same slots in use.
void ExpectSameThings(const ORVLEVEL& indexed, const ORVLEVEL& scanned, int step) {
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* a = indexed.things[i];
    const THING* b = scanned.things[i];
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) continue;
    // The previous position is compared as well as the current one, so a pair of steps that ends
    // in the same place from a different start is still caught.
    ASSERT_TRUE(SameBits(a->position, b->position) && SameBits(a->prevPosition, b->prevPosition))
        << "thing " << i << " after step " << step;
    ASSERT_EQ(a->segmentIndex, b->segmentIndex) << "thing " << i << " after step " << step;
    ASSERT_EQ(a->hitWall, b->hitWall) << "thing " << i << " after step " << step;
  }
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    if (!indexed.segments[s]) continue;
    for (int k = 0; k < 6; ++k) {
      ASSERT_EQ(indexed.segments[s]->side[k].doorState, scanned.segments[s]->side[k].doorState);
    }
  }
}

// Steps two equal levels side by side, one with the indexes and one with the plain scan, and
// compares them after each step. A push changes the positions that later pairs see, so one missed
// or reordered pair spreads into later results.
void RunTwins(const LATTICE& shape, int things, int steps, uint32_t seed) {
  ORVLEVEL indexed;
  ORVLEVEL scanned;
  // Two engines with one seed give both levels the same lattice. The plans are then drawn from the
  // first engine only and shared.
  std::mt19937 a(seed), b(seed);
  BuildLattice(indexed, shape, a);
  BuildLattice(scanned, shape, b);
  const std::vector<THINGPLAN> plans = PlanThings(shape, things, a);
  PlaceThings(indexed, plans);
  PlaceThings(scanned, plans);
  int pushes = 0;
  for (int step = 0; step < steps; ++step) {
    Stir(indexed, plans, step);
    Stir(scanned, plans, step);
    std::vector<VECTOR3D> before;
    for (int i = 0; i < things; ++i) before.push_back(scanned.things[i]->position);
    indexed.StepCollide();
    scanned.StepCollideScan();
    ExpectSameThings(indexed, scanned, step);
    for (int i = 0; i < things; ++i) pushes += scanned.things[i]->hitWall;
  }
  // Guards against an empty success: two levels in which nothing was ever hit would agree whatever
  // the index did.
  EXPECT_GT(pushes, 0) << "the case has contacts to resolve";
}

TEST(ThingPairs, StepCollideMatchesThePlainScanOnRandomThings) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // The number of things grows with the seed, from 170 at seed 1 to 390 at seed 12, so the
    // crowding differs as well as the places.
    RunTwins({5, 4, 4, 100.0f, 0.15f, 0.1f, true}, 150 + static_cast<int>(seed) * 20, 6, seed);
  }
}

TEST(ThingPairs, StepCollideMatchesThePlainScanWithAFullTable) {
  RunTwins({12, 10, 8, 100.0f, 0.15f, 0.0f, true}, MAX_THINGS, 3, 99);
}

TEST(ThingPairs, ThingsWithWildValuesMeetEveryThingAsInTheScan) {
  ORVLEVEL indexed;
  ORVLEVEL scanned;
  const LATTICE shape{3, 3, 3, 100.0f, 0.1f, 0.0f, true};
  std::mt19937 a(3), b(3);
  BuildLattice(indexed, shape, a);
  BuildLattice(scanned, shape, b);
  std::vector<THINGPLAN> plans = PlanThings(shape, 120, a);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  plans[3].position = {nan, 10, 10};
  // The first Stir makes x infinite. If the collision step leaves it so, the reversed sign at step
  // 2 adds minus infinity to infinity and x becomes NaN, so this one thing can pass through both
  // kinds of wild value.
  plans[10].velocity = {std::numeric_limits<float>::infinity(), 0, 0};
  // One face of the box lies 1e30 away while its position is ordinary, so it is the thing's
  // extent, not its place, that cannot be held in a bounded range of cells.
  plans[20].box[1] = 1e30f;
  plans[31].position = {1e18f, 0, 0};
  // Two things exactly together: they meet but are not pushed.
  plans[40].position = plans[41].position = {150, 150, 150};
  PlaceThings(indexed, plans);
  PlaceThings(scanned, plans);
  for (int step = 0; step < 3; ++step) {
    Stir(indexed, plans, step);
    Stir(scanned, plans, step);
    indexed.StepCollide();
    scanned.StepCollideScan();
    ExpectSameThings(indexed, scanned, step);
  }
}

}  // namespace

namespace {

// Checks the answer itself, not only that two searches agree: the mean of a cell's eight corners
// must be found in that very cell. The jitter of 0.15 is mild enough to expect this; strongly
// folded cells could overlap their neighbours.
TEST(SegmentGrid, LatticeCellsHoldTheirCentres) {
  std::mt19937 random(4);
  ORVLEVEL level;
  BuildLattice(level, {5, 5, 5, 100.0f, 0.15f, 0.0f, true}, random);
  const FIXEDGEOMETRY fixed(level);
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    if (!level.segments[s]) continue;
    VECTOR3D mid{};
    for (int k = 0; k < 8; ++k) mid += SegmentCorner(level, *level.segments[s], k) * 0.125f;
    EXPECT_EQ(FindSegment(level, mid, nullptr), s);
  }
}

}  // namespace

namespace {

// Things outside every segment sweep against the whole table: near the lattice's outer
// walls, which are doors in every state, moving into them, along them and away.
void RunLostThings(uint32_t seed, float wildDoorPosition) {
  const LATTICE shape{5, 4, 3, 100.0f, 0.15f, 0.0f, true};
  ORVLEVEL indexed;
  ORVLEVEL scanned;
  std::mt19937 a(seed), b(seed);
  BuildLattice(indexed, shape, a);
  BuildLattice(scanned, shape, b);
  for (ORVLEVEL* level : {&indexed, &scanned}) {
    // Seeded anew for each level, so both get the same doors. It is kept apart from the engines
    // that built the lattices, and the one feeding the plans is not disturbed.
    std::mt19937 doors(seed);
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      SEGMENT* segment = level->segments[s];
      if (!segment) continue;
      for (SIDE& side : segment->side) {
        // Only ordinary walls reach the draw, and about half of them become doors. The skipped
        // sides use no random numbers, which stays in step because both levels have the same
        // walls.
        if (side.wallType != WALL_NORMAL || doors() % 2) continue;
        side.wallType = WALL_DOOR;
        side.doorState = static_cast<int32_t>(doors() % 4);
        // An open door stands at 1.5, past the drawn range; the other states get a slide from 0 to
        // 1 in steps of a tenth, both ends included.
        side.doorPosition = side.doorState == DOOR_OPEN ? 1.5f : static_cast<float>(doors() % 11) / 10.0f;
        side.doorCorner = static_cast<int32_t>(doors() % 4);
      }
    }
    // Changes only the closed doors of the first segment in use, because the loop breaks after it.
    // A single door out of range is thus set against a level that is otherwise ordinary.
    if (wildDoorPosition != 0.0f) {
      for (int s = 0; s < MAX_SEGMENTS; ++s) {
        if (!level->segments[s]) continue;
        for (SIDE& side : level->segments[s]->side) {
          if (side.wallType == WALL_DOOR && side.doorState == DOOR_CLOSED)
            side.doorPosition = wildDoorPosition;
        }
        break;
      }
    }
  }
  std::vector<THINGPLAN> plans = PlanThings(shape, 200, a);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (THINGPLAN& p : plans) {
    // Just outside one of the six faces of the lattice's block, or well away from it.
    const int face = static_cast<int>(a() % 6);
    // The block's extents, written out from 5, 4 and 3 cells of 100 units. They must follow the
    // shape above if it changes.
    const float size[3] = {500.0f, 400.0f, 300.0f};
    float at[3] = {unit(a) * size[0], unit(a) * size[1], unit(a) * size[2]};
    // Half the face number picks the axis, and its lowest bit picks the end. Face 3 gives axis 1
    // at the low end, y between -60 and 0; face 4 gives axis 2 at the high end, z from 300 to 360.
    at[face / 2] = face % 2 ? -unit(a) * 60.0f : size[face / 2] + unit(a) * 60.0f;
    p.position = {at[0], at[1], at[2]};
    p.ghost = false;
  }
  PlaceThings(indexed, plans);
  PlaceThings(scanned, plans);
  for (int step = 0; step < 8; ++step) {
    Stir(indexed, plans, step);
    Stir(scanned, plans, step);
    indexed.StepCollide();
    scanned.StepCollideScan();
    ExpectSameThings(indexed, scanned, step);
  }
}

TEST(SegmentGrid, ThingsOutsideEverySegmentSweepAsTheScan) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    RunLostThings(seed, 0.0f);
  }
}

TEST(SegmentGrid, ADoorSlidPastItsRangeLeavesTheSweepsToTheScan) {
  // 3 lies beyond the 1.5 of an open door, the largest position set otherwise, and NaN compares
  // false with every bound, so the two runs leave the range in different ways.
  RunLostThings(3, 3.0f);
  RunLostThings(4, std::numeric_limits<float>::quiet_NaN());
}

}  // namespace

#include "orv/lasershot.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"

namespace {

// The real things of a game: ships of two teams, items and shots flying through them. Shots
// and items ask FindTouchingThing in their updates, ships die and leave explosions.
void PlaceGameThings(ORVLEVEL& level, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto somewhere = [&] {
    return VECTOR3D{unit(random) * 500.0f, unit(random) * 400.0f, unit(random) * 300.0f};
  };
  for (int i = 0; i < 400; ++i) {
    const int kind = static_cast<int>(random() % 3);
    THING* t = nullptr;
    if (kind == 0) {
      SPACESHIP* ship = new SPACESHIP;
      // Gives team 0 or team 3.
      ship->team = static_cast<int32_t>(random() % 2) * 3;
      ship->shield = 5.0f;
      t = ship;
    } else if (kind == 1) {
      // The place drawn here is replaced by another draw below, but it still uses up three
      // numbers, so removing it would shift everything drawn afterwards.
      t = new P_SHIELD(somewhere());
    } else {
      LASERSHOT* shot = new LASERSHOT;
      RandomFrame(random, shot->right, shot->up, shot->forward);
      shot->speed = 10.0f + unit(random) * 40.0f;
      shot->damage = 10.0f;
      t = shot;
    }
    const float half = kind == 0 ? 10.0f : kind == 1 ? 4.0f : 1.0f;
    t->boxMinX = t->boxMinY = t->boxMinZ = -half;
    t->boxMaxX = t->boxMaxY = t->boxMaxZ = half;
    // The corner of a cube lies 1.73 half sides from its centre, so 1.8 puts the whole box inside
    // the radius: for a ship, 17.3 against 18.
    t->radius = half * 1.8f;
    t->innerRadius = half;
    t->position = somewhere();
    // Starts the shot with no distance between its last and its current place. The cast is sound
    // because kind 2 is the branch that made a LASERSHOT.
    if (kind == 2) static_cast<LASERSHOT*>(t)->lastPosition = t->position;
    ASSERT_GE(level.Add(t), 0);
  }
}

// Runs one step with the global state set for this level alone. The random generator is shared by
// the twins, so it is seeded again before each step; otherwise the draws of the first level would
// shift those of the second.
void GameStep(ORVLEVEL& level, uint32_t seed) {
  CurrentLevel = &level;
  SeedRandom(seed);
  level.StepCollide();
  level.StepUpdate();
  level.StepDoors();
  CurrentLevel = nullptr;
}

TEST(ThingPairs, GameStepsWithTouchQueriesMatchThePlainScans) {
  const LATTICE shape{5, 4, 3, 100.0f, 0.15f, 0.0f, true};
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL indexed;
    ORVLEVEL scanned;
    // Here both levels run the same StepCollide, StepUpdate and StepDoors, and this flag is what
    // sends the second through the plain scans, including for the touch queries made inside the
    // updates.
    scanned.plainScans = true;
    std::mt19937 a(seed), b(seed);
    BuildLattice(indexed, shape, a);
    BuildLattice(scanned, shape, b);
    // Ships draw on the program's generator when they are made.
    CurrentLevel = &indexed;
    SeedRandom(seed);
    PlaceGameThings(indexed, seed);
    CurrentLevel = &scanned;
    SeedRandom(seed);
    PlaceGameThings(scanned, seed);
    CurrentLevel = nullptr;
    int deaths = 0;
    for (int step = 0; step < 12; ++step) {
      GameStep(indexed, seed * 100 + step);
      GameStep(scanned, seed * 100 + step);
      // Covers the whole table, not just the 400 things placed, since explosions made during the
      // steps take slots of their own.
      for (int i = 0; i < MAX_THINGS; ++i) {
        const THING* x = indexed.things[i];
        const THING* y = scanned.things[i];
        ASSERT_EQ(x == nullptr, y == nullptr) << "slot " << i << " after step " << step;
        if (!x) {
          continue;
        }
        // Compares the actual classes behind the base pointers, so an explosion in one level
        // cannot pass for a ship in the same slot and place of the other.
        ASSERT_EQ(typeid(*x), typeid(*y));
        ASSERT_TRUE(SameBits(x->position, y->position)) << "slot " << i << " after step " << step;
      }
    }
    for (int i = 0; i < MAX_THINGS; ++i) deaths += scanned.things[i] == nullptr;
    EXPECT_GT(deaths, 0) << "shots ended and items were taken";
  }
}

}  // namespace

namespace {

// The list of doors against the walk over every side: doors opened at random, some one-way
// (a door facing a wall), a wall made a door and a door made passable while the doors run,
// both told; every door field stays the same to the bit.
TEST(DoorList, DoorStepsMatchTheWalkOverEverySide) {
  const LATTICE shape{6, 5, 4, 100.0f, 0.1f, 0.1f, true};
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL listed;
    ORVLEVEL walked;
    walked.plainScans = true;
    std::mt19937 a(seed), b(seed);
    BuildLattice(listed, shape, a);
    BuildLattice(walked, shape, b);
    std::mt19937 random(seed);
    int doors = 0;
    for (int step = 0; step < 700; ++step) {
      const int what = static_cast<int>(random() % 10);
      const int count = listed.doorList->Count();
      // The count is tested before the remainder is taken, since a list without doors would mean
      // dividing by zero.
      if (what < 3 && count > 0) {
        // The list names a door by segment slot and side, not by address, so the same numbers find
        // its counterpart in the other level.
        const DOORLIST::DOOR& door = listed.doorList->Doors()[random() % count];
        listed.OpenDoor(listed.segments[door.segment], door.side);
        walked.OpenDoor(walked.segments[door.segment], door.side);
      } else if (what == 3) {
        // The lattice has 6 * 5 * 4 = 120 slots, some of them empty because of the holes, so the
        // segment is checked before use.
        const int s = static_cast<int>(random() % 120);
        const int k = static_cast<int>(random() % SIDE_COUNT);
        // Only sides with a neighbour are changed, so an outer wall never becomes a passage to
        // nowhere. The neighbour's own side is left as it is, which gives doors that face
        // something else.
        if (listed.segments[s] && listed.segments[s]->neighbour[k] >= 0) {
          const int32_t type = listed.segments[s]->side[k].wallType == WALL_DOOR ? WALL_PASSABLE : WALL_DOOR;
          listed.segments[s]->side[k].wallType = type;
          walked.segments[s]->side[k].wallType = type;
          // The wall type was written directly into the record, so the list has to be told or it
          // would go on with the old set of doors. The other level reads every side anew and needs
          // no word.
          listed.NoteShapeEdit();
        }
      }
      listed.StepDoors();
      walked.StepDoors();
      for (int i = 0; i < MAX_SEGMENTS; ++i) {
        if (!listed.segments[i]) continue;
        for (int side = 0; side < SIDE_COUNT; ++side) {
          const SIDE& x = listed.segments[i]->side[side];
          const SIDE& y = walked.segments[i]->side[side];
          // Counts doors at the last step only, to make sure the run still had some at its end.
          doors += step == 699 && x.wallType == WALL_DOOR;
          ASSERT_EQ(x.doorState, y.doorState) << "segment " << i << " side " << side << " step " << step;
          ASSERT_TRUE(std::memcmp(&x.doorPosition, &y.doorPosition, sizeof(float)) == 0)
              << "segment " << i << " side " << side << " step " << step;
        }
      }
    }
    EXPECT_GT(doors, 0);
    EXPECT_GT(listed.doorList->builds, 1) << "the told edits made the list again";
  }
}

TEST(SegmentGrid, SegmentIndexAsTheScan) {
  std::mt19937 random(21);
  ORVLEVEL level;
  BuildLattice(level, {6, 5, 4, 100.0f, 0.1f, 0.2f, true}, random);
  // The same record in two slots: the lower slot is the answer.
  SEGMENT* twice = nullptr;
  for (int s = 0; s < MAX_SEGMENTS && !twice; ++s) twice = level.segments[s];
  // The table now holds one pointer in two slots. This is the case where an index could give the
  // higher slot, while the walk from 0 gives the lower.
  level.segments.Put(MAX_SEGMENTS - 1, twice);
  const SEGMENT stranger;
  const FIXEDGEOMETRY fixed(level);
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    const SEGMENT* segment = level.segments[s];
    if (!segment) continue;
    int scan = -1;
    // Stops at the first match, so for the last slot the expected answer is the lower slot that
    // holds the same record, not the slot being visited.
    for (int i = 0; i < MAX_SEGMENTS && scan < 0; ++i) scan = level.segments[i] == segment ? i : -1;
    ASSERT_EQ(level.SegmentIndex(segment), scan);
  }
  EXPECT_EQ(level.SegmentIndex(&stranger), -1);
  EXPECT_EQ(level.SegmentIndex(nullptr), -1);
  level.segments.Release(MAX_SEGMENTS - 1);  // owned once
}

}  // namespace

namespace {

// Moves a float by whole representable steps, so the distance fits its size: one step up from 100
// is about 0.0000076, and one step up from 0 is the smallest denormal, about 1.4e-45. A count of 0
// returns the value unchanged.
float UlpsAway(float v, int ulps) {
  const float towards =
      ulps > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  for (int i = 0; i < std::abs(ulps); ++i) v = std::nextafter(v, towards);
  return v;
}

// Square lattices put faces and corners on the grid's own lines (the lattice starts at 0,
// where the grid starts but for its margins): points a few float steps off a corner, to
// each side, the smallest denormals off 0 among them, are what the float test accepts
// beyond the exact faces, and the grid must list the segment for them.
TEST(SegmentGrid, PointsAFewStepsOffTheCornersOfASquareLatticeAsTheScan) {
  std::mt19937 random(7);
  const LATTICE shapes[] = {
      {1, 1, 2, 100.0f, 0.0f, 0.0f, false},
      {3, 2, 2, 64.0f, 0.0f, 0.0f, true},
      {2, 2, 2, 0.5f, 0.0f, 0.0f, false},
  };
  for (const LATTICE& shape : shapes) {
    ORVLEVEL level;
    BuildLattice(level, shape, random);
    const FIXEDGEOMETRY fixed(level);
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (!level.segments[s]) continue;
      for (int k = 0; k < 8; ++k) {
        // Three steps to either side on each of three axes give 7 * 7 * 7 = 343 points around each
        // corner, the corner itself included, so points inside, outside and exactly on the faces
        // are all asked for.
        const VECTOR3D c = SegmentCorner(level, *level.segments[s], k);
        for (int dx = -3; dx <= 3; ++dx)
          for (int dy = -3; dy <= 3; ++dy)
            for (int dz = -3; dz <= 3; ++dz)
              ExpectSameLocation(level, {UlpsAway(c.x, dx), UlpsAway(c.y, dy), UlpsAway(c.z, dz)});
      }
    }
  }
}

}  // namespace

namespace {

// Sight lines between probes of every kind: through corners and along the edges and sides
// of square cells, where the crossing tests meet zeros, across non-planar and folded cells,
// and into doors in every state and slide.
TEST(SightTrace, TracesAsTheScan) {
  const LATTICECASE cases[] = {
      {"square cells", {4, 3, 3, 100.0f, 0.0f, 0.0f, false}},
      {"non-planar sides", {5, 4, 3, 100.0f, 0.15f, 0.0f, true}},
      {"folded cells, holes", {4, 4, 4, 50.0f, 0.45f, 0.2f, true}},
  };
  for (const LATTICECASE& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      std::mt19937 random(seed);
      ORVLEVEL level;
      BuildLattice(level, c.shape, random);
      for (int s = 0; s < MAX_SEGMENTS; ++s) {
        if (!level.segments[s]) continue;
        for (SIDE& side : level.segments[s]->side) {
          // Turns about a quarter of the passages into doors. The next test then lets through
          // these and the doors already there, so every door gets a random state, slide and
          // corner.
          if (side.wallType == WALL_PASSABLE && random() % 4 == 0) side.wallType = WALL_DOOR;
          if (side.wallType != WALL_DOOR) continue;
          side.doorState = static_cast<int32_t>(random() % 4);
          side.doorPosition = static_cast<float>(random() % 11) / 10.0f;
          side.doorCorner = static_cast<int32_t>(random() % 4);
        }
      }
      // Opened only after the doors are set, since those writes go straight into the records and
      // are not told.
      const FIXEDGEOMETRY fixed(level);
      int open = 0;
      int blocked = 0;
      for (int i = 0; i < 3000; ++i) {
        const VECTOR3D a = RandomProbe(level, c.shape, random);
        const VECTOR3D b = RandomProbe(level, c.shape, random);
        // Mostly the segment holding a; sometimes any slot, or none.
        const int from = i % 4 ? FindSegmentScan(level, a, nullptr) : static_cast<int>(random() % 60) - 2;
        const int scan = TraceSightScan(level, a, b, from);
        ASSERT_EQ(TraceSight(level, a, b, from), scan)
            << "from (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", " << b.z
            << ") in slot " << from;
        (scan == -1 ? open : blocked) += 1;
      }
      // A result of -1 means nothing blocked the line. Over 100 of the 3000 lines must end each
      // way, so a trace that always gave one answer could not pass.
      EXPECT_GT(open, 100);
      EXPECT_GT(blocked, 100);
    }
  }
}

}  // namespace
