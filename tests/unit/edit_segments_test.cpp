#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "level_builders.h"
#include "orv/edit/segments.h"
#include "orv/levelcheck.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

namespace {

VECTOR3D Corner(ORVLEVEL& level, int segment, int side, int corner) {
  VECTOR3D c[4];
  // EXPECT does not leave the function, so a failed lookup returns a zero vector instead of
  // reading the unset array.
  const bool found = level.SideCornerPoints(segment, side, c);
  EXPECT_TRUE(found);
  return found ? c[corner] : VECTOR3D();
}

VECTOR3D Centre(ORVLEVEL& level, int segment) {
  VECTOR3D sum;
  // The mean of the eight corners; all eight slots must hold a vertex, since each is dereferenced
  // without a check.
  for (const int v : level.segments[segment]->vertex) sum += *level.vertices[v];
  return sum / 8.0f;
}

// Collision, drawing and picking all need every side wound to face into its segment.
void ExpectSidesFaceInwards(ORVLEVEL& level, int segment) {
  const VECTOR3D centre = Centre(level, segment);
  for (int k = 0; k < 6; ++k) {
    VECTOR3D c[4];
    ASSERT_TRUE(level.SideCornerPoints(segment, k, c));
    // The cross product is normal to the side and its sign depends on the order of the corners. It
    // must point towards the segment's centre; a side wound the other way gives a negative dot
    // product below.
    const VECTOR3D inwards = Cross(c[0] - c[1], c[0] - c[2]);
    const VECTOR3D middle = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    EXPECT_GT(Dot(inwards, centre - middle), 0.0f) << "segment " << segment << " side " << k;
  }
}

// A default-sized cube of its own eight vertices, moved by offset, textured with slot 0.
int AddCube(ORVLEVEL& level, const VECTOR3D& offset) {
  SEGMENT cube;
  // Adds eight new vertices even where the level already has one at that place, so the cube
  // touches its neighbours without sharing slots with them. The join tests depend on this.
  for (int k = 0; k < 8; ++k) cube.vertex[k] = level.Add(DefaultCubeCorner(k) + offset);
  for (SIDE& side : cube.side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
  }
  return level.Add(cube);
}

void Select(SELECTION& selection, int segment, int side, int corner = 0) {
  selection.segment = segment;
  selection.side = side;
  selection.corner = corner;
}

TEST(GrowSegment, FromTheDefaultCube) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 4);  // +z, at z = 100
  // A mark on one corner of the grown-from side; finding 0.75 on the new segment's five walls
  // shows that they copy this side's texture coordinates.
  level.segments[0]->side[4].texCoord[2] = {0.25f, 0.75f};
  ASSERT_TRUE(GrowSegment(level, selection));

  // Eight corners of the cube plus four new ones: the other four of the new segment are the cube's
  // own. The side's edges are 200 long, so the new corners lie at 100 + 200 = 300.
  ASSERT_EQ(level.vertices.Count(), 12);
  for (int v = 8; v < 12; ++v) EXPECT_FLOAT_EQ(level.vertices[v]->z, 300.0f) << v;
  ASSERT_NE(level.segments[1], nullptr);
  const SEGMENT& grown = *level.segments[1];
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(grown.neighbour[s], -1) << s;
    EXPECT_EQ(grown.side[s].texture, 0) << s;
    EXPECT_EQ(grown.side[s].wallType, WALL_NORMAL) << s;
    EXPECT_FLOAT_EQ(grown.side[s].texCoord[2].t, 0.75f) << s;
  }
  // Side 5 of a grown segment leads back to its origin and side 4 is the far end, whichever side
  // it was grown from. Later tests rely on this numbering.
  EXPECT_EQ(grown.neighbour[5], 0);
  EXPECT_EQ(grown.side[5].texture, -1);
  EXPECT_EQ(grown.side[5].wallType, WALL_PASSABLE);
  EXPECT_EQ(grown.segmentType, SEGMENT_NORMAL);

  const SEGMENT& cube = *level.segments[0];
  EXPECT_EQ(cube.neighbour[4], 1);
  EXPECT_EQ(cube.side[4].texture, -1);
  EXPECT_EQ(cube.side[4].wallType, WALL_PASSABLE);
  // The selection stays on the old side, so growing a chain needs a new selection for each step.
  EXPECT_EQ(selection.segment, 0);
  EXPECT_EQ(selection.side, 4);

  // The shared side is the grown-from side in reverse order, the far side that side moved out.
  for (int i = 0; i < 4; ++i) {
    // Both sides are the same square seen from opposite segments, so the order has to be reversed
    // for each to face inwards: corner 0 here is corner 3 there.
    EXPECT_EQ(Corner(level, 1, 5, i), Corner(level, 0, 4, 3 - i)) << i;
  }
  // The far side numbers its corners half a turn away from the grown-from side: its corner 0 lies
  // beyond corner 2, its corner 1 beyond corner 3.
  const int far[4] = {2, 3, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Corner(level, 1, 4, i), Corner(level, 0, 4, far[i]) + VECTOR3D(0, 0, 200)) << i;
  }
  ExpectSidesFaceInwards(level, 1);
}

TEST(GrowSegment, DepthIsTheMeanEdgeOfTheSide) {
  ORVLEVEL level;
  SELECTION selection;
  for (int v = 0; v < 8; ++v) {
    // The edges become 100, 300, 100 and 300, with a mean of 200, so the depth is the same as for
    // the undistorted cube and the new corners again lie at z = 300.
    level.vertices[v]->x *= 0.5f;  // the +z side becomes 100 wide and 300 high
    level.vertices[v]->y *= 1.5f;
  }
  Select(selection, 0, 4);
  ASSERT_TRUE(GrowSegment(level, selection));
  for (int v = 8; v < 12; ++v) EXPECT_FLOAT_EQ(level.vertices[v]->z, 300.0f) << v;
  ExpectSidesFaceInwards(level, 1);
}

TEST(GrowSegment, GrowsAgainFromTheNewSegment) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 1);
  ASSERT_TRUE(GrowSegment(level, selection));
  // The first growth went along x from 100 to 300, so its side 4 faces +x and the second one ends
  // at 500.
  Select(selection, 1, 4);  // the far side of the first growth
  ASSERT_TRUE(GrowSegment(level, selection));
  EXPECT_EQ(level.segments[2]->neighbour[5], 1);
  EXPECT_EQ(level.segments[1]->neighbour[4], 2);
  for (int v = 12; v < 16; ++v) EXPECT_FLOAT_EQ(level.vertices[v]->x, 500.0f) << v;
  ExpectSidesFaceInwards(level, 2);
}

// Every refusal leaves the level exactly as it was.
TEST(GrowSegment, RefusalsChangeNothing) {
  struct CASE {
    const char* name;
    void (*prepare)(ORVLEVEL&, const SELECTION&);
  };
  // Each entry spoils a fresh level in one way that must make growing from side 4 fail.
  const CASE cases[] = {
      {"side joined already",
       [](ORVLEVEL& l, const SELECTION& selection) { ASSERT_TRUE(GrowSegment(l, selection)); }},
      {"three vertex slots left",
       [](ORVLEVEL& l, const SELECTION&) {
         while (l.vertices.Count() < MAX_VERTICES - 3) l.Add(VECTOR3D(1, 2, 3));
       }},
      {"segment table full",
       [](ORVLEVEL& l, const SELECTION&) {
         // Copies of segment 0 name its existing vertices, so this fills the segment table without
         // using up vertex slots.
         while (l.Add(*l.segments[0]) >= 0) {
         }
       }},
      {"degenerate side",
       [](ORVLEVEL& l, const SELECTION&) {
         // All four corners fall on one point, which leaves the side without edges to take a depth
         // from or a direction to grow in.
         for (const int k : sideCorners[4]) *l.vertices[l.segments[0]->vertex[k]] = VECTOR3D(5, 5, 100);
       }},
      {"side naming a missing vertex",
       [](ORVLEVEL& l, const SELECTION&) { l.segments[0]->vertex[sideCorners[4][2]] = 39999; }},
  };
  for (const CASE& c : cases) {
    ORVLEVEL level;
    SELECTION selection;
    Select(selection, 0, 4);
    c.prepare(level, selection);
    // Taken after the preparation, because that may itself change the level: the joined case has
    // already grown once.
    const int vertices = level.vertices.Count();
    const int segments = level.segments.Count();
    SEGMENT before;
    // Copied as raw bytes, so that padding inside the structure also matches in the memcmp below.
    std::memcpy(&before, level.segments[0], sizeof before);
    EXPECT_FALSE(GrowSegment(level, selection)) << c.name;
    EXPECT_EQ(level.vertices.Count(), vertices) << c.name;
    EXPECT_EQ(level.segments.Count(), segments) << c.name;
    EXPECT_EQ(std::memcmp(&before, level.segments[0], sizeof before), 0) << c.name;
  }
}

TEST(GrowSegment, NothingSelectedDoesNothing) {
  ORVLEVEL level;
  SELECTION selection;
  EXPECT_FALSE(GrowSegment(level, selection));
  Select(selection, 7, 4);  // an empty slot
  EXPECT_FALSE(GrowSegment(level, selection));
  EXPECT_EQ(level.segments.Count(), 1);
}

TEST(DeleteSegment, JoinedToTwoOthersLeavesClosedUntexturedWalls) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 4);
  ASSERT_TRUE(GrowSegment(level, selection));  // segment 1 at +z
  Select(selection, 0, 1);
  ASSERT_TRUE(GrowSegment(level, selection));  // segment 2 at +x
  ASSERT_EQ(level.vertices.Count(), 16);

  DeleteSelectedSegment(level, selection);
  EXPECT_EQ(level.segments[0], nullptr);
  // The selection still names the emptied slot; SelectedSide has to answer null for it.
  EXPECT_EQ(selection.segment, 0);
  EXPECT_EQ(SelectedSide(level, selection), nullptr);
  // Both neighbours were grown from the deleted cube, so each was joined to it by its side 5.
  for (const auto& [segment, side] : {std::pair{1, 5}, std::pair{2, 5}}) {
    const SIDE& s = level.segments[segment]->side[side];
    EXPECT_EQ(level.segments[segment]->neighbour[side], -1);
    EXPECT_EQ(s.wallType, WALL_NORMAL);
    EXPECT_EQ(s.texture, -1);
  }
  // Only the two corners of the cube away from both neighbours (x = -100, z = -100) go.
  EXPECT_EQ(level.vertices.Count(), 14);
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (!level.vertices[v]) continue;
    const VECTOR3D& p = *level.vertices[v];
    EXPECT_FALSE(p.x == -100.0f && p.z == -100.0f) << v;
  }
  ExpectSidesFaceInwards(level, 1);
}

TEST(DeleteSegment, EmptySlotAndUnlinkedSideAreNoOps) {
  ORVLEVEL level;
  SELECTION selection;
  DeleteSegment(level, 3);
  Unlink(level, 0, 2);
  EXPECT_EQ(level.segments[0]->side[2].wallType, WALL_NORMAL);
  EXPECT_EQ(level.vertices.Count(), 8);
  DeleteSelectedSegment(level, selection);  // nothing selected
  EXPECT_NE(level.segments[0], nullptr);
}

class JoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Select(selection, 0, 4);
    ASSERT_TRUE(GrowSegment(level, selection));  // segment 1: z from 100 to 300, far side 4 at z = 300
    // The cube brings its own eight vertices, for 8 + 4 + 8 = 20 in all. Its four at z = 300 lie
    // on segment 1's far corners but in other slots, and the two segments are not linked yet.
    other = AddCube(level, {0, 0, 400});         // z from 300 to 500; its side 5 faces segment 1's side 4
    Select(selection, 1, 4);
  }
  // Plays the part of the mouse click: it moves the selection to the cube's near side and reports
  // a hit.
  bool PickOther() {
    Select(selection, other, 5);
    return true;
  }

  ORVLEVEL level;
  SELECTION selection;

  int other = -1;
};

TEST_F(JoinTest, NumberThreePairsCornersBackwardsAndDropsUnusedVertices) {
  ASSERT_EQ(level.vertices.Count(), 20);
  int first[4];
  for (int i = 0; i < 4; ++i) first[i] = level.segments[1]->vertex[sideCorners[4][i]];
  VECTOR3D before[4];
  for (int i = 0; i < 4; ++i) before[i] = Corner(level, other, 5, i);

  // The side selected before the call is the first one; the callback replaces the selection with
  // the second, so the first has to be remembered before it runs.
  ASSERT_TRUE(PickAndJoin(
      level, selection, [this] { return PickOther(); }, MergeShiftFromCorner(3)));
  const SEGMENT& b = *level.segments[other];
  // With number 3, corner i of the first side meets corner 3 - i of the second, the same reversed
  // order that growing produces. The second side takes over the first side's slots.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.vertex[sideCorners[5][3 - i]], first[i]) << i;
  // The facing corners coincided, so nothing moved; the four the cube had there are gone.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Corner(level, other, 5, i), before[i]) << i;
  EXPECT_EQ(level.vertices.Count(), 16);
  EXPECT_EQ(b.neighbour[5], 1);
  EXPECT_EQ(level.segments[1]->neighbour[4], other);
  // b is const and the other segment is not; the cast gives both pointers one type, which the
  // braced list needs.
  for (const SIDE* s : {&b.side[5], static_cast<const SIDE*>(&level.segments[1]->side[4])}) {
    EXPECT_EQ(s->texture, -1);
    EXPECT_EQ(s->wallType, WALL_PASSABLE);
  }
  EXPECT_EQ(selection.segment, other);
  ExpectSidesFaceInwards(level, other);
}

TEST_F(JoinTest, OtherNumbersRotateThePairingInsideTheSide) {
  int first[4];
  // These slots also hold for the scratch levels below, which are built by the same steps in the
  // same order.
  for (int i = 0; i < 4; ++i) first[i] = level.segments[1]->vertex[sideCorners[4][i]];
  // 1 puts corner 0 on corner 1; 7 and -3 wrap round to corners 3 and 1.
  for (const long n : {1L, 7L, -3L}) {
    // A fresh level for each number, since a side that is joined already cannot be joined again.
    ORVLEVEL scratch;
    SELECTION scratchSelection;
    Select(scratchSelection, 0, 4);
    ASSERT_TRUE(GrowSegment(scratch, scratchSelection));
    const int b = AddCube(scratch, {0, 0, 400});
    ASSERT_TRUE(JoinSides(scratch, 1, 4, b, 5, MergeShiftFromCorner(n)));
    // The remainder of a negative number is negative in C++: -3 % 4 is -3, and adding 4 before the
    // second remainder gives 1. For 7 the result is 3.
    const int target = static_cast<int>(((n % 4) + 4) % 4);
    EXPECT_EQ(scratch.segments[b]->vertex[sideCorners[5][target]], first[0]) << n;
    for (int i = 0; i < 4; ++i) {
      // The pairing still runs backwards from the target: for 1, corners 0, 1, 2 and 3 go to 1, 0,
      // 3 and 2.
      EXPECT_EQ(scratch.segments[b]->vertex[sideCorners[5][(target - i + 4) % 4]], first[i]) << n;
    }
  }
}

TEST_F(JoinTest, RefusedJoinsChangeNothing) {
  EXPECT_FALSE(PickAndJoin(
      level, selection, [] { return false; }, 0))
      << "click on nothing";
  // The callback reports a hit but leaves the selection alone, so both sides of the join would be
  // the same one.
  EXPECT_FALSE(PickAndJoin(
      level, selection, [] { return true; }, 0))
      << "click on the selected side";
  EXPECT_EQ(level.segments[1]->neighbour[4], -1);
  EXPECT_EQ(level.vertices.Count(), 20);
  Select(selection, -1, 0);
  EXPECT_FALSE(PickAndJoin(
      level, selection, [this] { return PickOther(); }, 0))
      << "nothing selected";
  EXPECT_EQ(level.segments[other]->neighbour[5], -1);
}

TEST(MoveSelectedCorner, MovesTheSharedVertexForEverySegment) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 4);
  ASSERT_TRUE(GrowSegment(level, selection));
  Select(selection, 1, 5, 2);
  const VECTOR3D before = Corner(level, 1, 5, 2);
  MoveSelectedCorner(level, selection, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(Corner(level, 1, 5, 2), before + VECTOR3D(1, 0, 0));
  // Corner 2 of side 5 and corner 1 of the cube's side 4 are one vertex (3 - 2 = 1), so moving it
  // through either segment moves both.
  EXPECT_EQ(Corner(level, 0, 4, 1), before + VECTOR3D(1, 0, 0));
  Select(selection, -1, 5, 2);
  MoveSelectedCorner(level, selection, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(Corner(level, 0, 4, 1), before + VECTOR3D(1, 0, 0));
}

}  // namespace

// Two present vertices at one place: what a join used to leave in the segments around the
// clicked one.
int CoincidentPairs(const ORVLEVEL& level) {
  int pairs = 0;
  for (int i = 0; i < MAX_VERTICES; ++i) {
    if (!level.vertices[i]) continue;
    // Starting at i + 1 counts each pair once; three vertices at one place count as three pairs.
    for (int j = i + 1; j < MAX_VERTICES; ++j) {
      if (level.vertices[j] && Length(*level.vertices[j] - *level.vertices[i]) <= WELD_DISTANCE) ++pairs;
    }
  }
  return pairs;
}

bool PassageSharesCorners(const ORVLEVEL& level, int a, int b) {
  // Both directions must exist: a passage known to just one of its segments does not count.
  const int sa = level.SideTowards(a, b), sb = level.SideTowards(b, a);
  if (sa < 0 || sb < 0) return false;
  int ca[4], cb[4];
  for (int i = 0; i < 4; ++i) {
    ca[i] = level.segments[a]->vertex[sideCorners[sa][i]];
    cb[i] = level.segments[b]->vertex[sideCorners[sb][i]];
  }
  // The two sides list their shared corners in opposite orders, so the slots are compared as sets.
  std::sort(ca, ca + 4);
  std::sort(cb, cb + 4);
  return std::equal(ca, ca + 4, cb);
}

TEST_F(JoinTest, TheClickedSegmentsOtherPassagesKeepSharingTheirCorners) {
  Select(selection, other, 1);
  ASSERT_TRUE(GrowSegment(level, selection));  // shares two corners with the side about to be joined
  int grown = -1;
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    // GrowSegment does not return the new slot, so it is found by its way back, side 5.
    if (level.segments[k] && level.segments[k]->neighbour[5] == other) grown = k;
  }
  ASSERT_GE(grown, 0);
  Select(selection, 1, 4);
  ASSERT_TRUE(PickAndJoin(
      level, selection, [this] { return PickOther(); }, MergeShiftFromCorner(3)));
  // The join replaces four of the cube's slots, two of which the grown segment also names. Had it
  // kept the old ones, two pairs of vertices would remain at the same places.
  EXPECT_EQ(CoincidentPairs(level), 0);
  EXPECT_TRUE(PassageSharesCorners(level, other, grown));
  EXPECT_TRUE(PassageSharesCorners(level, 1, other));
  ExpectSidesFaceInwards(level, grown);
}

TEST_F(JoinTest, OnlyJoinsOfOneSegmentOrOfSidesNotFacingNeedAQuestion) {
  const struct {
    int a, sa, b, sb;
    bool asks;
  } cases[] = {
      {1, 4, other, 5, false},                          // back to back
      {1, 4, 1, 5, true},                               // the segment's own far wall
      {1, 0, 1, 2, true},      {1, 4, other, 4, true},  // both face +z
      {1, 0, other, 5, true},                           // at right angles
  };
  for (const auto& c : cases) {
    // Sides of one segment need the question even when they face each other, as 4 and 5 of segment
    // 1 do.
    EXPECT_EQ(JoinNeedsConfirmation(level, c.a, c.sa, c.b, c.sb), c.asks)
        << c.a << "," << c.sa << " " << c.b << "," << c.sb;
  }
}

// The cube beyond segment 1, turned half round about the axis the two sides share: its
// corner slots run the other way round, so the pairing that fits is the dialog's 1.
TEST(NearestJoin, IsProposedAndTheHalfTurnedPairingIsFoundTwisting) {
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "straight");
    ORVLEVEL level;
    SELECTION selection;
    Select(selection, 0, 4);
    ASSERT_TRUE(GrowSegment(level, selection));
    SEGMENT cube;
    for (int k = 0; k < 8; ++k) {
      VECTOR3D c = DefaultCubeCorner(k);
      if (turned) c = {-c.x, -c.y, c.z};
      cube.vertex[k] = level.Add(c + VECTOR3D(0, 0, 400));
    }
    for (SIDE& side : cube.side) {
      side.texture = 0;
      side.wallType = WALL_NORMAL;
    }
    const int b = level.Add(cube);
    const int nearest = NearestJoinShift(level, 1, 4, b, 5);
    EXPECT_EQ(MergeCornerFromShift(nearest), turned ? 1 : 3);
    EXPECT_FALSE(JoinSpoilsShape(level, 1, 4, b, 5, nearest));
    EXPECT_TRUE(JoinSpoilsShape(level, 1, 4, b, 5, (nearest + 2) % 4));
    // A quarter turn of the pairing bends the sides out of shape as well.
    EXPECT_TRUE(JoinSpoilsShape(level, 1, 4, b, 5, (nearest + 1) % 4));

    // The old default, corner 3, made the join: sound for the straight cube, twisted for
    // the turned one, as the level checker then says.
    ASSERT_TRUE(JoinSides(level, 1, 4, b, 5, MergeShiftFromCorner(3)));
    EXPECT_EQ(ShapeOfSegment(level, *level.segments[b]), turned ? SHAPE_TWISTED : SHAPE_SOUND);
  }
}

TEST(SetSelectedWallType, DoorsGratesAndWindowsAreSetOnBothSidesOfAPassage) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 4);
  ASSERT_TRUE(GrowSegment(level, selection));
  Select(selection, 0, 4);
  int32_t& partner = level.segments[1]->side[5].wallType;
  for (const int32_t type : {WALL_DOOR, WALL_SHOOTTHROUGH, WALL_SEETHROUGH}) {
    SetSelectedWallType(level, selection, type);
    EXPECT_EQ(level.segments[0]->side[4].wallType, type);
    EXPECT_EQ(partner, type);
  }
  // Opened again, the passage is open from both sides; a plain wall is one side's own.
  SetSelectedWallType(level, selection, WALL_PASSABLE);
  EXPECT_EQ(partner, WALL_PASSABLE);
  // Closing one side leaves the partner passable, unlike the types above, which are copied across.
  SetSelectedWallType(level, selection, WALL_NORMAL);
  EXPECT_EQ(partner, WALL_PASSABLE);
  // A side without a neighbour has no partner.
  Select(selection, 0, 0);
  SetSelectedWallType(level, selection, WALL_DOOR);
  EXPECT_EQ(level.segments[0]->side[0].wallType, WALL_DOOR);
}

TEST(WeldVertices, CoincidentCornersBecomeTheLowestSlotAndPassagesGetTheirLinkBack) {
  ORVLEVEL level;
  SELECTION selection;
  Select(selection, 0, 4);
  ASSERT_TRUE(GrowSegment(level, selection));
  SEGMENT& grown = *level.segments[1];
  // The grown segment's four shared corners become copies, one a little off, and it
  // forgets the way back: a torn passage.
  for (int i = 0; i < 4; ++i) {
    int32_t& v = grown.vertex[sideCorners[5][i]];
    // The copies take new slots at the old places. The offset of 0.006 is within the weld
    // distance, while the 0.02 of the extra vertex below is outside it.
    v = level.Add(*level.vertices[v] + VECTOR3D(i == 0 ? 0.006f : 0.0f, 0.0f, 0.0f));
  }
  grown.neighbour[5] = -1;
  const int far = level.Add(VECTOR3D(100.02f, 100.0f, 100.0f));  // near a corner, but not enough
  ASSERT_EQ(CoincidentPairs(level), 4);

  // The result counts the four merged copies, not the stray vertex that is removed as unused in
  // the same call.
  EXPECT_EQ(WeldVertices(level), 4);
  EXPECT_EQ(CoincidentPairs(level), 0);
  // The way back is restored once both sides name the same corners again.
  EXPECT_EQ(grown.neighbour[5], 0);
  EXPECT_EQ(grown.side[5].wallType, WALL_PASSABLE);
  EXPECT_TRUE(PassageSharesCorners(level, 0, 1));
  // Slots 0 to 7 are the cube's original corners, so the lower slot of each pair survived and the
  // copies went.
  for (int i = 0; i < 4; ++i) EXPECT_LT(grown.vertex[sideCorners[5][i]], 8);
  EXPECT_EQ(level.vertices[far], nullptr) << "unused vertices go";
  EXPECT_EQ(WeldVertices(level), 0);
}
