/*
 * Checks the texturing side of the level editor by calling its functions on a small level and
 * comparing the resulting texture coordinates, slots and messages. Most operations take a level
 * and a selection, act on the selected segment and side, and leave the level alone when nothing
 * valid is selected or the input is refused. The pure geometry functions are fed corner points
 * directly. The last group grows a second segment onto the cube and carries a texture across the
 * edge that two sides share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

// The list decides how many corners are read, so t must hold at least that many. A tolerance of 0
// demands exact equality, which suits checks that nothing was written.
void ExpectCoords(const TEXCOORD* t, std::initializer_list<TEXCOORD> want, float tolerance = 1e-5f) {
  int i = 0;
  for (const TEXCOORD& w : want) {
    EXPECT_NEAR(t[i].s, w.s, tolerance) << "corner " << i;
    EXPECT_NEAR(t[i].t, w.t, tolerance) << "corner " << i;
    ++i;
  }
}

TEST(TextureOperations, RestoreOnTheDefaultCubeRepeatsEveryHundredUnits) {
  ORVLEVEL level;
  SELECTION selection;
  selection.segment = 0;
  for (int side = 0; side < 6; ++side) {
    selection.side = side;
    RestoreTexture(level, selection);
    // The coordinates run to 2 because a side of the default cube is 200 units long and the
    // texture repeats every 100.
    ExpectCoords(level.segments[0]->side[side].texCoord, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  }
}

TEST(TextureOperations, ApplyClearAndSetNeedASelectedSide) {
  ORVLEVEL level;
  SELECTION selection;
  const int32_t currentTexture = 7;
  // The selection names no side yet, so these three calls must leave the level as it was; side 0
  // still has texture 0 below.
  ApplyTexture(level, selection, currentTexture);
  ClearSideTexture(level, selection);
  RestoreTexture(level, selection);
  VECTOR3D corners[4];
  EXPECT_FALSE(SelectedSideCornerPoints(level, selection, corners));
  EXPECT_EQ(level.segments[0]->side[0].texture, 0);

  selection.segment = 0;
  selection.side = 3;
  ApplyTexture(level, selection, currentTexture);
  EXPECT_EQ(level.segments[0]->side[3].texture, 7);
  ClearSideTexture(level, selection);
  // Texture 0 is a real slot, so a side without a texture is marked by -1.
  EXPECT_EQ(level.segments[0]->side[3].texture, -1);
  const TEXCOORD t[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  SetSelectedSideTexCoords(level, selection, t);
  ExpectCoords(level.segments[0]->side[3].texCoord, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
}

TEST(UnfoldTexCoords, CoincidentFirstCornersStayFinite) {
  // Corners 0 and 1 coincide, so the edge that sets the s direction has no length and normalising
  // it directly would divide by zero.
  const VECTOR3D p[4] = {{0, 0, 0}, {0, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  TEXCOORD t[4];
  UnfoldTexCoords(t, p, 4, 100.0f);
  for (const TEXCOORD& c : t) {
    EXPECT_TRUE(std::isfinite(c.s) && std::isfinite(c.t));
    EXPECT_GE(c.t, 0.0f);
  }
  // The empty edge counts as 0.000001 units long; divided by 100 units per repeat, that puts
  // corner 1 at s = 1e-8.
  EXPECT_FLOAT_EQ(t[1].s, 0.000001f / 100.0f);
}

TEST(UnfoldTexCoords, TwoCornersAreLeftAlone) {
  const VECTOR3D p[2] = {{0, 0, 0}, {5, 0, 0}};
  // Two points span no plane to unfold. The nines would show any write.
  TEXCOORD t[2] = {{9, 9}, {9, 9}};
  UnfoldTexCoords(t, p, 2, 1.0f);
  ExpectCoords(t, {{9, 9}, {9, 9}});
}

// The result uses backslashes whatever the input used. Folder names are compared with case, so
// Data and data differ. Doubled and trailing slashes do not count, and a path that is already
// relative only has its separators changed. For /opt/x/Wall.bmp nothing is shared with
// /home/u/data, so three steps up are followed by the whole path.
TEST(RelativePath, AgainstTheWorkingDirectory) {
  const struct {
    const char* path;
    const char* cwd;
    const char* want;
  } cases[] = {
      {"/home/u/data/Wall.bmp", "/home/u/data", "Wall.bmp"},
      {"/home/u/data/walls/Wall.bmp", "/home/u/data", "walls\\Wall.bmp"},
      {"/home/u/art/Wall.bmp", "/home/u/data", "..\\art\\Wall.bmp"},
      {"/opt/x/Wall.bmp", "/home/u/data", "..\\..\\..\\opt\\x\\Wall.bmp"},
      {"/home/u/Data/Wall.bmp", "/home/u/data", "..\\Data\\Wall.bmp"},
      {"/home/u/data//Wall.bmp", "/home/u/data/", "Wall.bmp"},
      {"walls/Wall.bmp", "/home/u/data", "walls\\Wall.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelativePath(c.path, c.cwd), c.want) << c.path;
}

TEST(RelativePath, UsesTheProcessWorkingDirectory) {
  TempDir dir;
  // The working directory belongs to the whole process, so it is put back at the end for the tests
  // that run later.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Built from the directory as the system reports it, since that spelling can differ from
  // dir.path() when a symbolic link is involved.
  const std::string inside = (std::filesystem::current_path() / "sub" / "a.bmp").string();
  EXPECT_EQ(RelativePath(inside), "sub\\a.bmp");
  std::filesystem::current_path(old);
}

TEST(TextureManager, ListPositionsSkipEmptySlots) {
  ORVLEVEL level;
  // A new level already holds WallTex.bmp in slot 0. Adding the same name again takes a slot of
  // its own.
  ASSERT_EQ(level.Add("WallTex.bmp"), 1);
  ASSERT_EQ(level.Add("InvSide.bmp"), 2);
  DeleteTextureAt(level, 1);  // slot 1
  EXPECT_EQ(level.textures[1], nullptr);
  // List positions count only filled slots. With slot 1 empty, positions 0 and 1 mean slots 0 and
  // 2, and a position outside the list gives -1.
  EXPECT_EQ(TextureSlotAt(level, 0), 0);
  EXPECT_EQ(TextureSlotAt(level, 1), 2);
  EXPECT_EQ(TextureSlotAt(level, 2), -1);
  EXPECT_EQ(TextureSlotAt(level, -1), -1);
  int32_t currentTexture = 0;
  SelectTextureAt(level, currentTexture, 1);
  EXPECT_EQ(currentTexture, 2);
  // A position past the end leaves the current texture as it was.
  SelectTextureAt(level, currentTexture, 5);
  EXPECT_EQ(currentTexture, 2);

  // The number is a list position here too: position 1 is slot 2.
  ReplaceTextureAt(level, "SmallExplosion.bmp", 1);
  ASSERT_NE(level.textures[2], nullptr);
  EXPECT_STREQ(level.textures[2]->fileName, "SmallExplosion.bmp");
  DeleteTextureAt(level, 9);
  EXPECT_NE(level.textures[2], nullptr);
}

TEST(TextureManager, ReplaceWithARefusedNameKeepsTheOldFile) {
  MessageCapture messages;
  ORVLEVEL level;
  // The name is longer than TEXTURE_NAME_SIZE, so the replacement is refused. The old texture must
  // survive that, and the user must get a message, which the capture created above collects.
  ReplaceTextureAt(level, std::string(TEXTURE_NAME_SIZE + 5, 'a').c_str(), 0);
  ASSERT_NE(level.textures[0], nullptr);
  EXPECT_STREQ(level.textures[0]->fileName, "WallTex.bmp");
  EXPECT_FALSE(messages.messages().empty());
}

TEST(TexSettings, ScaleAndRotationAboutTheReferenceCorner) {
  TEXCOORD t[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // Scale divides the distance from the reference corner: with 2, a corner at 2 moves to 1, so the
  // texture looks twice as large.
  TEXSETTINGS half;
  half.scaleS = 2;
  half.scaleT = 2;
  ApplyTexSettings(t, half);
  ExpectCoords(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});

  // Each call works on the result of the one before. A turn of 90 degrees about corner 0 takes (s,
  // t) to (-t, s), so (1, 0) becomes (0, 1).
  TEXSETTINGS quarter;
  quarter.rotationDegrees = 90;
  ApplyTexSettings(t, quarter);
  ExpectCoords(t, {{0, 0}, {0, 1}, {-1, 1}, {-1, 0}});

  // Corner 0 lies at (-1, -1) from reference corner 2. Dividing s by 0.5 gives (-2, -1), adding
  // the reference (2, 2) gives (0, 1), and the offset (0.5, -1) gives (0.5, 0).
  TEXCOORD r[4] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  TEXSETTINGS moved;
  moved.reference = 2;
  moved.offsetS = 0.5f;
  moved.offsetT = -1;
  moved.scaleS = 0.5f;
  ApplyTexSettings(r, moved);
  ExpectCoords(r, {{0.5f, 0}, {2.5f, 0}, {2.5f, 1}, {0.5f, 1}});
}

TEST(TexSettings, ThreeTurnsOfTenAreOneOfThirty) {
  TEXCOORD a[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  TEXCOORD b[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  TEXSETTINGS ten;
  ten.rotationDegrees = 10;
  ten.reference = 1;
  // The reference corner does not move under a pure rotation, so the three turns share one centre
  // and their angles add up.
  for (int i = 0; i < 3; ++i) ApplyTexSettings(a, ten);
  TEXSETTINGS thirty = ten;
  thirty.rotationDegrees = 30;
  ApplyTexSettings(b, thirty);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].s, b[i].s, 1e-5f);
    EXPECT_NEAR(a[i].t, b[i].t, 1e-5f);
  }
}

TEST(TexSettings, RefusedValuesNameTheirProblemAndChangeNothing) {
  // The messages are stored as code page 1250 bytes and are converted before being compared with
  // UTF-8 literals.
  EXPECT_EQ(Cp1250ToUtf8(TEXSCALE_ZERO_MESSAGE), "A nagyítás szorzója nem lehet nulla!");
  EXPECT_EQ(Cp1250ToUtf8(TEXREFERENCE_RANGE_MESSAGE), "A referenciapontnak 0 és 3 közé kell esnie.");
  // The two scales come first in each row and the reference corner last. The third row breaks both
  // rules and shows that the scale is reported first.
  const struct {
    TEXSETTINGS settings;
    const char* message;
  } cases[] = {
      {{0, 1, 0, 0, 0, 0}, TEXSCALE_ZERO_MESSAGE},       {{1, 0, 0, 0, 0, 0}, TEXSCALE_ZERO_MESSAGE},
      {{0, 1, 0, 0, 0, 4}, TEXSCALE_ZERO_MESSAGE},       {{1, 1, 0, 0, 0, 4}, TEXREFERENCE_RANGE_MESSAGE},
      {{1, 1, 0, 0, 0, -1}, TEXREFERENCE_RANGE_MESSAGE}, {{1, 1, 45, 0, 0, 3}, nullptr},
  };
  for (const auto& c : cases) {
    // For C strings EXPECT_EQ compares addresses, so the check has to return the message constant
    // itself, or null for valid settings.
    EXPECT_EQ(CheckTexSettings(c.settings), c.message);
    TEXCOORD t[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    if (c.message) {
      ApplyTexSettings(t, c.settings);
      ExpectCoords(t, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0.0f);
    }
  }
}

TEST(TexCalculate, TwoKnownCornersExtendOverTheSide) {
  // A 100-unit square; corners 2 and 3 are 100 apart.
  const VECTOR3D p[4] = {{0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}};
  // An empty string marks a corner to compute. The known edge is 100 units long and covers one
  // texture unit, which sets the scale for the other two corners.
  const std::string s[4] = {"", "", "0", "1"};
  const std::string t[4] = {"", "", "0", "0"};
  TEXCOORD out[4];
  ASSERT_TRUE(CalculateTexCoords(s, t, p, out));
  // Edge 2->3 runs along +s; N = (0, -1): corner 1 sits above corner 2, corner 0 above 3.
  ExpectCoords(out, {{1, -1}, {0, -1}, {0, 0}, {1, 0}});
}

TEST(TexCalculate, OtherPatternsOfEmptyCornersShowTheMessage) {
  EXPECT_EQ(Cp1250ToUtf8(TEXCALC_NEEDS_TWO_MESSAGE),
            "A számítás elvégzéséhez két szomszédos csúcson lévő textúrakoordinátákat kell CSAK megadni");
  const VECTOR3D p[4] = {{0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}};
  // Only two empty corners next to each other can be computed; each row breaks that in a different
  // way.
  const struct {
    std::string s[4], t[4];
  } cases[] = {
      {{"", "", "", "1"}, {"", "", "", "0"}},        // three empty
      {{"", "0.5", "", "1"}, {"", "", "", "0"}},     // empty corners not adjacent
      {{"1", "2", "3", "4"}, {"0", "0", "0", "0"}},  // nothing to compute
      {{"", "", "", ""}, {"", "", "", ""}},          // all empty
  };
  for (const auto& c : cases) {
    TEXCOORD out[4];
    EXPECT_FALSE(CalculateTexCoords(c.s, c.t, p, out));
  }
  TEXCOORD out[4];
  // Even a refused call fills the output: typed values are taken over and empty ones become 0.
  CalculateTexCoords(cases[1].s, cases[1].t, p, out);
  ExpectCoords(out, {{0, 0}, {0.5f, 0}, {0, 0}, {1, 0}});
}

TEST(ExtendTexCoords, ZeroEdgeOrZeroTextureSpanLeavesCoordinates) {
  // Corners 0 and 1, the known ones, coincide in space, so there is no edge direction to extend
  // along.
  const VECTOR3D p[4] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  TEXCOORD t[4] = {{0, 0}, {1, 0}, {7, 7}, {7, 7}};
  ExtendTexCoords(t, p, 4, 0, 1);
  ExpectCoords(t, {{0, 0}, {1, 0}, {7, 7}, {7, 7}});
  const VECTOR3D q[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Here the edge has a length but both ends carry the same coordinates, so no texture scale
  // follows from it.
  TEXCOORD u[4] = {{3, 3}, {3, 3}, {7, 7}, {7, 7}};
  ExtendTexCoords(u, q, 4, 0, 1);
  ExpectCoords(u, {{3, 3}, {3, 3}, {7, 7}, {7, 7}});
}

class FitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    selection.segment = 0;
    selection.side = 4;
    ASSERT_TRUE(GrowSegment(level, selection));  // segment 1 from z = 100 to 300
    // Growing leaves the selection on the cube, so this gives the cube's sides known coordinates
    // to continue from.
    for (int s = 0; s < 6; ++s) {
      selection.side = s;
      RestoreTexture(level, selection);
    }
    // The grown segment's side at x = +100.
    for (int s = 0; s < 6; ++s) {
      VECTOR3D c[4];
      level.SideCornerPoints(1, s, c);
      if (c[0].x == 100 && c[1].x == 100 && c[2].x == 100 && c[3].x == 100) plusX = s;
    }
    // Without a match plusX would stay -1 and index outside the side array. A fatal failure in
    // SetUp also keeps the test body from running.
    ASSERT_GE(plusX, 0);
    for (int i = 0; i < 4; ++i) before[i] = level.segments[1]->side[plusX].texCoord[i];
  }

  ORVLEVEL level;
  SELECTION selection;
  int plusX = -1;
  TEXCOORD before[4];
};

TEST_F(FitTest, ContinuesAcrossTheSharedEdge) {
  selection.side = 1;  // the cube's +x side shares the edge at z = 100
  // The side selected at the time of the call is the source. The callback stands for the user's
  // pick: it moves the selection to the target, and returning true lets the fit go ahead.
  ASSERT_TRUE(PickAndFit(level, selection, [this] {
    selection.segment = 1;
    selection.side = plusX;
    return true;
  }));
  const SEGMENT& cube = *level.segments[0];
  const SIDE& fitted = level.segments[1]->side[plusX];
  int shared = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The two sides number their corners independently, so shared corners are found by comparing
      // every pair of vertices.
      if (cube.vertex[sideCorners[1][i]] != level.segments[1]->vertex[sideCorners[plusX][j]]) continue;
      ++shared;
      EXPECT_EQ(fitted.texCoord[j].s, cube.side[1].texCoord[i].s);
      EXPECT_EQ(fitted.texCoord[j].t, cube.side[1].texCoord[i].t);
    }
  }
  // Guards the loop above, which would check nothing if no corners matched.
  EXPECT_EQ(shared, 2);
  // The texture keeps its scale: every corner 200 units from another lies 2 texture units from it.
  VECTOR3D c[4];
  level.SideCornerPoints(1, plusX, c);
  for (int j = 0; j < 4; ++j) {
    const int k = (j + 1) % 4;
    const float world = Length(c[k] - c[j]) / 100.0f;
    const float texture =
        std::hypot(fitted.texCoord[k].s - fitted.texCoord[j].s, fitted.texCoord[k].t - fitted.texCoord[j].t);
    EXPECT_NEAR(texture, world, 1e-4f) << j;
  }
  EXPECT_EQ(selection.segment, 1);
  EXPECT_EQ(level.segments[1]->side[plusX].texture, 0);
}

TEST_F(FitTest, OneSharedCornerOrNoneFails) {
  // The cube's +y side meets the grown segment's +x side in one corner only.
  EXPECT_FALSE(FitTexture(level, 0, 0, 1, plusX));
  EXPECT_FALSE(FitTexture(level, 0, 3, 1, plusX));  // -x: nothing shared
  // A side cannot be fitted to itself, although all its corners match.
  EXPECT_FALSE(FitTexture(level, 1, plusX, 1, plusX));
  selection.side = 0;
  // A callback that returns false cancels the fit.
  EXPECT_FALSE(PickAndFit(level, selection, [] { return false; }));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(level.segments[1]->side[plusX].texCoord[i].s, before[i].s);
    EXPECT_EQ(level.segments[1]->side[plusX].texCoord[i].t, before[i].t);
  }
}

}  // namespace
