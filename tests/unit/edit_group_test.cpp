// Groups of segments with what is inside them: copies and their text form, pastes that
// join where they meet the level, and the transforms with their inverses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "orv/bytestream.h"
#include "orv/encoding.h"
#include "orv/levelcheck.h"
#include "orv/edit/group.h"
#include "orv/edit/segments.h"
#include "orv/edit/transform.h"
#include "orv/orvlevel.h"
#include "orv/texture.h"
#include "orv/thing.h"
#include "room_builder.h"
#include "test_support.h"

namespace {

GROUPSELECTION Segments(std::initializer_list<int> slots) {
  GROUPSELECTION g;
  g.segments.insert(slots.begin(), slots.end());
  return g;
}

// Every side of every segment wound to face into its segment.
void ExpectRightSideOut(const ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    VECTOR3D centre;
    for (const int v : s->vertex) centre += *level.vertices[v];
    centre = centre / 8.0f;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      VECTOR3D c[4];
      ASSERT_TRUE(level.SideCornerPoints(i, k, c));
      EXPECT_GT(Dot(Cross(c[0] - c[1], c[0] - c[2]), centre - (c[0] + c[2]) * 0.5f), 0.0f)
          << "segment " << i << " side " << k;
    }
  }
}

class Room : public ::testing::Test {
 protected:
  void SetUp() override { BuildRoom(level); }
  ORVLEVEL level;
  SELECTION current;
  TempDir temp;
};

}  // namespace

TEST_F(Room, ACopyPastedIntoANewLevelHoldsTheSameRecordsButForSlotsAndPlace) {
  GROUPSELECTION all;
  SelectAll(level, all);
  GROUP copy;
  std::string reason;
  ASSERT_TRUE(GroupFromText(GroupToText(CopyGroup(level, all, current)), copy, reason)) << reason;

  // The new level's cube is deleted first, so that the pasted room takes other slots.
  ORVLEVEL pasted;
  pasted.Add("Other.bmp");
  DeleteSegment(pasted, 0);
  const VECTOR3D offset{1024, -512, 256};
  GROUPSELECTION added;
  ASSERT_TRUE(PasteGroup(pasted, copy, offset, added, reason)) << reason;
  ASSERT_TRUE(pasted.SaveLevel(temp.File("pasted.ORVLevel").c_str()));
  ASSERT_TRUE(level.SaveLevel(temp.File("room.ORVLevel").c_str()));
  ORVLEVEL a(temp.File("room.ORVLevel").c_str()), b(temp.File("pasted.ORVLevel").c_str());

  ASSERT_EQ(b.segments.Count(), ROOM_SEGMENTS);
  ASSERT_EQ(std::vector<int>(added.segments.begin(), added.segments.end()), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(SameRecordsButSlotsAndPlace(a, b, {0, 1, 2, 3}));
  EXPECT_EQ(*b.vertices[b.segments[0]->vertex[0]], *a.vertices[a.segments[0]->vertex[0]] + offset);
  // "Other.bmp" holds slot 1 of the new level: the plated floors name the texture by name.
  EXPECT_STREQ(b.textures[b.segments[0]->side[2].texture]->fileName, "FloorPlate.bmp");
}

TEST_F(Room, PassagesToSegmentsLeftOutBecomeWallsAndOnlyWhatIsInsideComesAlong) {
  const GROUP copy = CopyGroup(level, Segments({1, 2}), current);
  ASSERT_EQ(copy.segments.size(), 2u);
  EXPECT_EQ(copy.vertices.size(), 12u);
  // 1 and 2 keep their door between them; 1 towards 0 and 2 towards 3 are closed now.
  EXPECT_EQ(copy.segments[0].neighbour[4], 1);
  EXPECT_EQ(copy.segments[0].side[4].wallType, WALL_DOOR);
  EXPECT_EQ(copy.segments[1].neighbour[5], 0);
  EXPECT_EQ(copy.segments[0].neighbour[5], -1);
  EXPECT_EQ(copy.segments[0].side[5].wallType, WALL_NORMAL);
  EXPECT_EQ(copy.segments[1].neighbour[4], -1);
  EXPECT_EQ(copy.segments[1].side[4].wallType, WALL_NORMAL);
  EXPECT_EQ(copy.things.size(), 1u);
  EXPECT_EQ(copy.lights.size(), 1u);
  EXPECT_TRUE(copy.points.empty()) << "the start point is in segment 0";
  // An empty group copies the current segment alone.
  EXPECT_EQ(CopyGroup(level, {}, {3, 0, 0}).segments.size(), 1u);
  EXPECT_TRUE(CopyGroup(level, {}, {}).Empty());
}

TEST(GroupText, AnythingButAWholeConsistentGroupIsRefused) {
  ORVLEVEL level;
  GROUP group;
  std::string reason;
  const std::string good = GroupToText(CopyGroup(level, {}, {0, 0, 0}));
  ASSERT_TRUE(GroupFromText(good, group, reason)) << reason;
  const std::string header = std::string(GROUP_TEXT_HEADER) + "\n";
  SEGMENT far;
  far.vertex[3] = 8;  // the copy has eight vertices, 0..7
  const std::string vertex = "vertex " + good.substr(good.find("vertex ") + 7, 24) + "\n";
  const auto hex = [](const SEGMENT& s) {
    std::string out;
    char byte[3];
    for (size_t i = 0; i < sizeof s; ++i) {
      std::snprintf(byte, sizeof byte, "%02x", reinterpret_cast<const uint8_t*>(&s)[i]);
      out += byte;
    }
    return out;
  };
  struct {
    const char* what;
    std::string text;
  } const cases[] = {
      {"empty", ""},
      {"another program's text", "hello\n"},
      {"a header alone", header},
      {"an unknown line", header + "banana 00\n"},
      {"a record of the wrong size", header + "vertex 0000\n"},
      {"not hex", header + "vertex zz0000000000000000000000\n"},
      {"a corner naming no vertex", header + vertex + "segment " + hex(far) + "\n"},
      {"a thing of no known class", header + "thing 00000000" + std::string(80, '0') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GROUP untouched = group;
    reason.clear();
    EXPECT_FALSE(GroupFromText(c.text, untouched, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(untouched.segments.size(), 1u) << "a refused text leaves the group as it was";
  }
  // Windows line ends, as another desktop's clipboard may hand them over, are fine.
  std::string crlf;
  for (const char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_TRUE(GroupFromText(crlf, group, reason)) << reason;
}

TEST(GroupPaste, SidesThatMeetOpenSidesFacingThemAreJoinedAndSharedVertices) {
  struct {
    const char* what;
    VECTOR3D offset;
    int vertices;
    int passages;
  } const cases[] = {
      {"beside the cube along +x: one side meets", {200, 0, 0}, 12, 1},
      {"on top of it: faces meet, but facing the same way, and share nothing", {0, 0, 0}, 16, 0},
      {"one unit apart: nothing meets", {201, 0, 0}, 16, 0},
      {"touching at an edge only: nothing shared, so it moves alone", {200, 200, 0}, 16, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ORVLEVEL level;
    const GROUP cube = CopyGroup(level, {}, {0, 0, 0});
    GROUPSELECTION pasted;
    std::string reason;
    ASSERT_TRUE(PasteGroup(level, cube, c.offset, pasted, reason));
    ASSERT_EQ(pasted.segments.size(), 1u);
    const int b = *pasted.segments.begin();
    EXPECT_EQ(level.vertices.Count(), c.vertices);
    int passages = 0;
    for (int s = 0; s < SIDE_COUNT; ++s) passages += level.segments[0]->neighbour[s] == b ? 1 : 0;
    EXPECT_EQ(passages, c.passages);
    if (c.passages == 1) {
      EXPECT_EQ(level.segments[0]->neighbour[1], b);
      EXPECT_EQ(level.segments[b]->neighbour[3], 0);
      for (const SIDE* side : {&level.segments[0]->side[1], &level.segments[b]->side[3]}) {
        EXPECT_EQ(side->wallType, WALL_PASSABLE);
        EXPECT_EQ(side->texture, -1);
      }
    }
  }
}

TEST_F(Room, APasteThatDoesNotFitChangesNothingAndSaysWhy) {
  const GROUP copy = CopyGroup(level, Segments({0, 1, 2, 3}), current);
  SEGMENT filler = *level.segments[0];
  while (level.segments.Count() < MAX_SEGMENTS - 3) level.Add(filler);
  const int vertices = level.vertices.Count(), things = level.things.Count();
  GROUPSELECTION pasted;
  std::string reason;
  EXPECT_FALSE(PasteGroup(level, copy, {5000, 0, 0}, pasted, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(level.segments.Count(), MAX_SEGMENTS - 3);
  EXPECT_EQ(level.vertices.Count(), vertices);
  EXPECT_EQ(level.things.Count(), things);
}

TEST_F(Room, ACutLeavesNothingOfTheGroupBehind) {
  GROUPSELECTION g = Segments({2, 3});
  DeleteGroup(level, g, current);
  EXPECT_EQ(level.segments.Count(), 2);
  EXPECT_EQ(level.staticLights.Count(), 0) << "the light was in segment 2";
  EXPECT_EQ(level.things.Count(), 1) << "the item is in segment 1";
  EXPECT_EQ(level.segments[1]->neighbour[4], -1);
}

TEST(GroupPasteOffset, TheGroupLandsInFrontOfTheCameraOnWholeGridSteps) {
  ORVLEVEL level;
  const GROUP cube = CopyGroup(level, {}, {0, 0, 0});
  const VECTOR3D offset = PasteOffset(cube, {1000, 0, 0}, {0, 0, -2}, 32);
  // The cube's 346-unit diagonal ahead of the eye, rounded to the grid: z = -346 to -352.
  EXPECT_EQ(offset, (VECTOR3D{992, 0, -352}));
  EXPECT_EQ(PasteOffset(cube, {10, 20, 0}, {0, 0, -1}, 0), (VECTOR3D{10, 20, -346.41016f}));
}

TEST_F(Room, EachTransformThenItsInverseGivesTheSavedBytesBack) {
  GROUPSELECTION all;
  SelectAll(level, all);
  // An odd place for the room's centre, so that the centre's own rounding would show.
  std::string reason;
  ASSERT_TRUE(TransformGroup(level, all, current, MoveBy({16, 8, -40}), reason)) << reason;
  ASSERT_TRUE(level.SaveLevel(temp.File("before.ORVLevel").c_str()));
  const std::vector<unsigned char> before = ReadFileBytes(temp.File("before.ORVLevel"));
  struct {
    const char* what;
    GROUPTRANSFORM there, back;
  } const cases[] = {
      {"move +x, -x", MoveBy({32, 0, 0}), MoveBy({-32, 0, 0})},
      {"move along all three", MoveBy({-8, 128, 64}), MoveBy({8, -128, -64})},
      {"quarter turn about x", TurnQuarters(AXIS_X, 1), TurnQuarters(AXIS_X, -1)},
      {"quarter turn about y", TurnQuarters(AXIS_Y, 1), TurnQuarters(AXIS_Y, 3)},
      {"half turn about z", TurnQuarters(AXIS_Z, 2), TurnQuarters(AXIS_Z, 2)},
      {"mirror along x", MirrorAlong(AXIS_X), MirrorAlong(AXIS_X)},
      {"mirror along y", MirrorAlong(AXIS_Y), MirrorAlong(AXIS_Y)},
      {"mirror along z", MirrorAlong(AXIS_Z), MirrorAlong(AXIS_Z)},
      {"scale 2, then 0.5", ScaleBy(2), ScaleBy(0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(TransformGroup(level, all, current, c.there, reason)) << reason;
    ExpectRightSideOut(level);
    ASSERT_TRUE(level.SaveLevel(temp.File("there.ORVLevel").c_str()));
    EXPECT_NE(ReadFileBytes(temp.File("there.ORVLevel")), before) << "the transform changed nothing";
    ASSERT_TRUE(TransformGroup(level, all, current, c.back, reason)) << reason;
    ASSERT_TRUE(level.SaveLevel(temp.File("back.ORVLevel").c_str()));
    EXPECT_EQ(ReadFileBytes(temp.File("back.ORVLevel")), before);
  }
}

TEST_F(Room, AMirrorOrATurnCarriesTheSidesAndWhatIsInsideAlong) {
  GROUPSELECTION all;
  SelectAll(level, all);
  std::string reason;
  // The room runs from x = -100 to 700: mirrored along x about 300, the recharger (3) lies
  // where segment 0 was, its plated floor still below it, the door still between 1 and 2.
  VECTOR3D floor[4], c[4];
  ASSERT_TRUE(level.SideCornerPoints(3, 2, floor));
  ASSERT_TRUE(TransformGroup(level, all, current, MirrorAlong(AXIS_X), reason)) << reason;
  ASSERT_TRUE(level.SideCornerPoints(3, 2, c));
  // The same four corners mirrored, wound the other way round so that they face inwards.
  for (int i = 0; i < 4; ++i) {
    const VECTOR3D mirrored{600.0f - floor[i].x, floor[i].y, floor[i].z};
    EXPECT_NE(std::find(c, c + 4, mirrored), c + 4) << i;
  }
  EXPECT_STREQ(level.textures[level.segments[3]->side[2].texture]->fileName, "FloorPlate.bmp");
  EXPECT_EQ(level.segments[1]->side[level.SideTowards(1, 2)].wallType, WALL_DOOR);
  EXPECT_EQ(level.staticLights[0]->position, (VECTOR3D{100, 50, 0}));
  // A quarter turn about y takes the room's length from x to -z, and the light with it.
  ASSERT_TRUE(TransformGroup(level, all, current, TurnQuarters(AXIS_Y, 1), reason)) << reason;
  EXPECT_EQ(level.staticLights[0]->position, (VECTOR3D{300, 50, 200}));
  ExpectRightSideOut(level);
}

TEST_F(Room, ATransformThatWouldBendOrFlattenIsRefusedAndChangesNothing) {
  ASSERT_TRUE(level.SaveLevel(temp.File("before.ORVLevel").c_str()));
  const std::vector<unsigned char> before = ReadFileBytes(temp.File("before.ORVLevel"));
  struct {
    const char* what;
    GROUPSELECTION group;
    GROUPTRANSFORM transform;
  } const cases[] = {
      {"a segment joined to ones left out", Segments({1}), MoveBy({32, 0, 0})},
      {"a factor of nothing", Segments({0, 1, 2, 3}), ScaleBy(0.0f)},
      {"nothing selected", GROUPSELECTION(), MoveBy({32, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(TransformGroup(level, c.group, current, c.transform, reason));
    EXPECT_FALSE(reason.empty());
    ASSERT_TRUE(level.SaveLevel(temp.File("after.ORVLevel").c_str()));
    EXPECT_EQ(ReadFileBytes(temp.File("after.ORVLevel")), before);
  }
}

TEST_F(Room, TextureAndWallTypeCommandsFindTheSidesOfTheGroup) {
  // Alone, the current side; for segments, the closed sides to dress and the passages to
  // set wall types on; the group's own sides always.
  EXPECT_EQ(SidesToWorkOn(level, {}, {2, 3, 0}, SIDES_TO_DRESS).size(), 1u);
  EXPECT_TRUE(SidesToWorkOn(level, {}, {}, SIDES_TO_DRESS).empty());
  GROUPSELECTION g = Segments({0, 1});
  // Segment 0: five walls and the open passage to 1; segment 1: four walls, the open
  // passage to 0, the door to 2 (a wall type, so it is dressed too).
  EXPECT_EQ(SidesToWorkOn(level, g, current, SIDES_TO_DRESS).size(), 10u);
  EXPECT_EQ(SidesToWorkOn(level, g, current, SIDES_BETWEEN).size(), 3u);
  g.sides.insert({3, 0});
  EXPECT_EQ(SidesToWorkOn(level, g, current, SIDES_TO_DRESS).size(), 11u);
  // A slot emptied since drops out of the group.
  DeleteSegment(level, 1);
  g.Prune(level);
  EXPECT_EQ(g.segments, (std::set<int>{0}));
}

TEST(GroupWeld, ACopyMovedOntoAnOpenSideIsJoinedByWelding) {
  ORVLEVEL level;
  const GROUP cube = CopyGroup(level, {}, {0, 0, 0});
  GROUPSELECTION pasted;
  std::string reason;
  ASSERT_TRUE(PasteGroup(level, cube, {400, 0, 0}, pasted, reason));
  ASSERT_TRUE(TransformGroup(level, pasted, {}, MoveBy({-200, 0, 0}), reason)) << reason;
  const int b = *pasted.segments.begin();
  EXPECT_EQ(level.segments[0]->neighbour[1], -1) << "a move alone joins nothing";
  EXPECT_EQ(WeldVertices(level), 4);
  EXPECT_EQ(level.vertices.Count(), 12);
  EXPECT_EQ(level.segments[0]->neighbour[1], b);
  EXPECT_EQ(level.segments[b]->neighbour[3], 0);
  EXPECT_EQ(level.segments[b]->side[3].wallType, WALL_PASSABLE);
}

TEST_F(Room, AFitRunsTheTextureOnAcrossEverySharedEdgeOfTheGroup) {
  const GROUPSELECTION g = Segments({0, 1});
  const std::vector<SELECTION> sides = SidesToWorkOn(level, g, current, SIDES_TO_DRESS);
  // Moved away from what the room's floors were laid out with, so that a fit shows.
  for (TEXCOORD& t : level.segments[0]->side[2].texCoord) t = {t.s * 3.0f + 0.25f, t.t * 3.0f};
  const SEGMENT untouched = *level.segments[3];
  EXPECT_EQ(FitTexturesAcross(level, sides, {0, 2, 0}), 9) << "every other side is reached";
  // Across an edge they share, a side of segment 1 takes the first side's coordinates at
  // the two corners of that edge.
  const SEGMENT& a = *level.segments[0];
  const SEGMENT& b = *level.segments[1];
  int checked = 0;
  for (int k = 0; k < SIDE_COUNT; ++k) {
    if (b.neighbour[k] != -1 && b.side[k].wallType == WALL_PASSABLE) continue;
    int shared = 0;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) shared += a.vertex[sideCorners[2][i]] == b.vertex[sideCorners[k][j]] ? 1 : 0;
    }
    if (shared != 2) continue;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (a.vertex[sideCorners[2][i]] != b.vertex[sideCorners[k][j]]) continue;
        EXPECT_EQ(b.side[k].texCoord[j].s, a.side[2].texCoord[i].s) << "side " << k;
        EXPECT_EQ(b.side[k].texCoord[j].t, a.side[2].texCoord[i].t) << "side " << k;
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 1) << "one side of segment 1 meets the start along an edge";
  EXPECT_EQ(std::memcmp(level.segments[3], &untouched, sizeof untouched), 0);
  EXPECT_EQ(FitTexturesAcross(level, sides, {3, 0, 0}), 0) << "a start outside the sides fits nothing";
}

// A transform that brings a segment a shape fault is refused in the words the level check
// would show; a fault the segment had before, or an overlap with another segment on the
// way, is no reason to refuse.
TEST(GroupTransformShape, ANewShapeFaultIsRefusedInTheCheckersWordsAndOthersPass) {
  struct {
    const char* what;
    float scale;           // of the cube (slot 0) where the case starts
    VECTOR3D place;        // where its middle then is
    VECTOR3D pushCorner;   // added to corner slot 0 before the transform
    GROUPTRANSFORM transform;
    const char* refusal;   // nullptr: done
  } const cases[] = {
      // Four units wide a hundred million units out, every corner rounds to one x.
      {"a small cube moved far out", 0.02f, {}, {}, MoveBy({1e8f, 0, 0}),
       "hiba: 0. szegmens: a szegmens térfogata nulla"_cp1250},
      {"a concave cube moved by a grid step", 1.0f, {}, {120, 120, 120}, MoveBy({32, 0, 0}), nullptr},
      {"a cube moved through another", 1.0f, {}, {}, MoveBy({0, 0, -320}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ORVLEVEL level;
    std::string reason;
    ASSERT_TRUE(TransformGroup(level, {}, {0, 0, 0}, ScaleBy(c.scale), reason)) << reason;
    ASSERT_TRUE(TransformGroup(level, {}, {0, 0, 0}, MoveBy(c.place), reason)) << reason;
    *level.vertices[level.segments[0]->vertex[0]] += c.pushCorner;
    EXPECT_EQ(ShapeOfSegment(level, *level.segments[0]) != SHAPE_SOUND, c.pushCorner != VECTOR3D{});
    // The second cube, from z = -500 to -300, is what the last case passes through.
    GROUPSELECTION other;
    ASSERT_TRUE(PasteGroup(level, CopyGroup(ORVLEVEL(), {}, {0, 0, 0}), {0, 0, -400}, other, reason)) << reason;
    std::vector<VECTOR3D> corners;
    for (const int i : level.segments[0]->vertex) corners.push_back(*level.vertices[i]);
    reason.clear();
    const bool done = TransformGroup(level, Segments({0}), {0, 0, 0}, c.transform, reason);
    if (!c.refusal) {
      EXPECT_TRUE(done) << reason;
      continue;
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(reason, c.refusal);
    for (int k = 0; k < CORNER_COUNT; ++k) EXPECT_EQ(*level.vertices[level.segments[0]->vertex[k]], corners[k]) << k;
  }
}
