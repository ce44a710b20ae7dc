/*
 * Checks the level model: what a new level contains, how its fixed tables fill up, and the lookups
 * that tie segments, sides, corners and vertices together by index. Each test builds its own
 * level, which starts as a cube with eight vertices, one segment and one texture. That is why the
 * first vertex added gets index 8 and the first segment 1, while things and lights start at 0.
 * Segments are copied in, but things are handed over by pointer, so it matters who owns one when
 * it is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/selection.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

TEST(LevelModel, NewLevelIsTheDefaultCube) {
  ORVLEVEL level;
  EXPECT_STREQ(level.name, "UNNAMED");
  EXPECT_EQ(level.vertices.Count(), 8);
  EXPECT_EQ(level.segments.Count(), 1);
  EXPECT_EQ(level.textures.Count(), 1);
  EXPECT_EQ(level.things.Count(), 0);
  EXPECT_EQ(level.staticLights.Count(), 0);
  EXPECT_EQ(level.specPoints.Count(), 0);
  EXPECT_STREQ(level.textures[0]->fileName, "WallTex.bmp");
  ASSERT_NE(level.invisibleSideTexture, nullptr);
  EXPECT_STREQ(level.invisibleSideTexture->fileName, "InvSide.bmp");
  EXPECT_EQ(level.path, "");

  const SEGMENT& cube = *level.segments[0];
  for (int k = 0; k < 8; ++k) EXPECT_EQ(cube.vertex[k], k);
  for (const SIDE& side : cube.side) {
    EXPECT_EQ(side.texture, 0);
    EXPECT_EQ(side.wallType, WALL_NORMAL);
    EXPECT_EQ(side.texCoord[0].s, 1.0f);
    EXPECT_EQ(side.texCoord[2].t, 0.0f);
    EXPECT_EQ(side.doorReserved, 1);
  }
  EXPECT_EQ(*level.vertices[0], VECTOR3D(-100, 100, 100));
  EXPECT_EQ(*level.vertices[7], VECTOR3D(100, -100, -100));
}

// Collision and point location depend on every side's normal pointing into its segment,
// and on opposite sides sharing no corner.
TEST(LevelModel, SidesOfTheDefaultCubeFaceInwards) {
  ORVLEVEL level;
  for (int k = 0; k < 6; ++k) {
    VECTOR3D c[4];
    ASSERT_TRUE(level.SideCornerPoints(0, k, c));
    // The order of the corners decides which way this normal points, so reordering a row of
    // sideCorners can turn a side inside out.
    const VECTOR3D normal = Cross(c[0] - c[1], c[0] - c[2]);
    const VECTOR3D centreOfSide = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    // The cube is centred on the origin, so the vector from a side's centre to zero points into
    // the segment.
    EXPECT_GT(Dot(normal, ZERO_VECTOR - centreOfSide), 0.0f) << "side " << k;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_NE(sideCorners[k][i], sideCorners[oppositeSide[k]][j]);
    }
  }
  VECTOR3D c[4];
  // Slot 1 holds no segment, which is answered with false.
  EXPECT_FALSE(level.SideCornerPoints(1, 0, c));
}

TEST(LevelModel, AddTakesTheLowestFreeSlotAndRefusesWhenFull) {
  ORVLEVEL level;
  EXPECT_EQ(level.Add(VECTOR3D(1, 2, 3)), 8);
  level.vertices.Remove(3);
  // The gap at 3 is filled before a new slot is used, and the other vertices keep their indices,
  // by which segments refer to them.
  EXPECT_EQ(level.Add(VECTOR3D(4, 5, 6)), 3);
  EXPECT_EQ(*level.vertices[3], VECTOR3D(4, 5, 6));
  while (level.Add(VECTOR3D()) != -1) {
  }
  EXPECT_EQ(level.vertices.Count(), MAX_VERTICES);

  SEGMENT segment;
  segment.segmentType = SEGMENT_SUPPORT;
  const int s = level.Add(segment);
  EXPECT_EQ(s, 1);
  // Comparing all the bytes means that a field added to SEGMENT later is covered without a change
  // here.
  EXPECT_EQ(std::memcmp(level.segments[s], &segment, sizeof segment), 0);

  STATICLIGHT light;
  light.brightness = DEFAULT_LIGHT_BRIGHTNESS;
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) EXPECT_EQ(level.Add(light), i);
  EXPECT_EQ(level.Add(light), -1);
  SPECPOINT point;
  for (int i = 0; i < MAX_SPECPOINTS; ++i) EXPECT_EQ(level.Add(point), i);
  EXPECT_EQ(level.Add(point), -1);
}

TEST(LevelModel, TextureNamesMustFitTheirField) {
  MessageCapture messages;
  ORVLEVEL level;
  // 511 characters and the terminating null take 512 bytes. One character more is refused with a
  // message, and the name is not cut short.
  const std::string longest(511, 'a');
  const int slot = level.Add(longest.c_str());
  ASSERT_EQ(slot, 1);
  EXPECT_EQ(level.textures[slot]->fileName, longest);
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(level.Add(std::string(512, 'b').c_str()), -1);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
  // The refused name must not leave a half-made texture in the next free slot.
  EXPECT_EQ(level.textures[2], nullptr);
}

TEST(LevelModel, AddThingStartsWithoutMovementAndRefusesWhenFull) {
  ORVLEVEL level;
  // Add is overloaded, so the cast is needed to choose the version that takes a thing.
  EXPECT_EQ(level.Add(static_cast<THING*>(nullptr)), -1);
  auto* ship = new SPACESHIP();
  ship->position = {1, 2, 3};
  ship->forward = {0, 0, -1};
  ASSERT_EQ(level.Add(ship), 0);
  // Adding copies the current pose into the prev fields. Without that, the ship would seem to have
  // travelled to (1, 2, 3) from wherever those fields pointed before.
  EXPECT_EQ(ship->prevPosition, VECTOR3D(1, 2, 3));
  EXPECT_EQ(ship->prevForward, VECTOR3D(0, 0, -1));
  EXPECT_EQ(ship->prevUp, VECTOR3D(0, 1, 0));
  EXPECT_EQ(ship->prevRight, VECTOR3D(1, 0, 0));
  for (int i = 1; i < MAX_THINGS; ++i) ASSERT_EQ(level.Add(new P_SHIELD()), i);
  // A local will do here, since a refused thing stays with the caller; the loop below makes sure
  // that no slot kept its address.
  P_ENERGY extra;
  EXPECT_EQ(level.Add(&extra), -1);
  for (int i = 0; i < MAX_THINGS; ++i) EXPECT_NE(level.things[i], &extra);
}

TEST(LevelModel, ThingsMadeWhileNoLevelTakesThemAreDeleted) {
  CurrentLevel = nullptr;
  EXPECT_EQ(AddToCurrentLevel(new P_SHIELD()), -1);  // the sanitizer build catches a leak
  ORVLEVEL level;
  CurrentLevel = &level;
  EXPECT_EQ(AddToCurrentLevel(new P_SHIELD()), 0);
  // The global is cleared before the level goes out of scope, so that it does not point to a
  // destroyed level in later tests.
  CurrentLevel = nullptr;
}

TEST(LevelModel, Lookups) {
  ORVLEVEL level;
  SELECTION selection;
  // A selection starts with nothing selected, and the lookups answer that with null.
  EXPECT_EQ(SelectedSegment(level, selection), nullptr);
  EXPECT_EQ(SelectedSide(level, selection), nullptr);
  EXPECT_EQ(SelectedCornerVertex(level, selection), nullptr);
  selection.segment = 0;
  selection.side = 1;
  selection.corner = 2;
  EXPECT_EQ(SelectedSide(level, selection), &level.segments[0]->side[1]);
  // Side 1 has the cube's corner 7 in its place 2, and in the default cube corner numbers and
  // vertex indices are the same.
  EXPECT_EQ(SelectedCornerVertex(level, selection), level.vertices[7]);

  SEGMENT joined;
  joined.neighbour[3] = 0;
  joined.neighbour[5] = 0;
  const int b = level.Add(joined);
  // Each segment keeps its own link, so the join has to be written on both sides: here side 1 of
  // segment 0 leads to b.
  level.segments[0]->neighbour[1] = b;
  EXPECT_EQ(level.SegmentIndex(level.segments[b]), b);
  // The search goes by address, so the local original is not found although its copy is in the
  // level.
  EXPECT_EQ(level.SegmentIndex(&joined), -1);
  EXPECT_EQ(level.SideTowards(0, b), 1);
  EXPECT_EQ(level.SideTowards(b, 0), 3);  // joined at two sides: the lower one
  EXPECT_EQ(level.SideTowards(0, 0), -1);
  // Segment 4 does not exist; an empty slot gives -1 whether it is the target, as here, or the
  // starting segment, as below.
  EXPECT_EQ(level.SideTowards(0, 4), -1);
  EXPECT_EQ(level.SideTowardsSegment(b, level.segments[0]), 3);
  EXPECT_EQ(level.SideTowardsSegment(0, level.segments[0]), -1);
  EXPECT_EQ(level.SideTowardsSegment(4, level.segments[0]), -1);

  SPECPOINT other;
  other.kind = 1;
  other.position = {5, 5, 5};
  level.Add(other);
  VECTOR3D start(9, 9, 9);
  EXPECT_FALSE(level.FindStartPoint(start));
  // When no start point is found, the caller's value is left as it was.
  EXPECT_EQ(start, VECTOR3D(9, 9, 9));
  SPECPOINT sp;
  sp.position = {1, 2, 3};
  level.Add(sp);
  level.Add(SPECPOINT{{4, 5, 6}, SPECPOINT_START});
  EXPECT_TRUE(level.FindStartPoint(start));
  // Of the two start points the first one added wins. The first never had its kind set, so a new
  // SPECPOINT is a start point by default.
  EXPECT_EQ(start, VECTOR3D(1, 2, 3));
}

TEST(LevelModel, AverageCornerColourCountsTexturedSidesOnly) {
  ORVLEVEL level;
  SEGMENT& s = *level.segments[0];
  for (SIDE& side : s.side) side.texture = -1;
  // With no textured side there is nothing to average, and the answer is white, not a division by
  // zero.
  EXPECT_EQ(level.AverageCornerColour(&s), VECTOR3D(1, 1, 1));
  s.side[2].texture = 0;
  s.side[2].cornerColour[0] = {0.2f, 0.4f, 0.6f};
  s.side[2].cornerColour[1] = {0.2f, 0.4f, 0.6f};
  s.side[2].cornerColour[2] = {0.6f, 0.0f, 0.2f};
  s.side[2].cornerColour[3] = {0.6f, 0.0f, 0.2f};
  s.side[4].cornerColour[0] = {0, 0, 0};  // untextured: ignored
  const VECTOR3D mean = level.AverageCornerColour(&s);
  // Red is (0.2 + 0.2 + 0.6 + 0.6) / 4 = 0.4. Counting the untextured side 4, with its black
  // corner, would change the mean.
  EXPECT_FLOAT_EQ(mean.x, 0.4f);
  EXPECT_FLOAT_EQ(mean.y, 0.2f);
  EXPECT_FLOAT_EQ(mean.z, 0.4f);
}

}  // namespace
