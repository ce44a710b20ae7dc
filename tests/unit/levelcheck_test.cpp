/*
 * Plants faults in a small sound level and checks that LEVELCHECKER names each one, and that it
 * stays silent on sound levels. CHECKFIXTURE builds a two-cube level and a folder of small BMP
 * files, good and bad; a test changes the level through the fixture and then has it checked. The
 * table of faults compares only kind, severity and place and lets other problems pass, while the
 * remaining checker tests compare whole texts or counts, turned from code page 1250 to UTF-8 where
 * needed. The last test feeds bare corners to ShapeOfCorners, without a level.
 */
#include "orv/levelcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bmp_support.h"
#include "level_builders.h"
#include "orv/encoding.h"
#include "orv/pickup.h"
#include "orv/texturerecord.h"
#include "test_support.h"

namespace {

// The smallest sound level: the default cube with a second cube on top, an open passage
// between them, and a start point in the lower one. Segment 1's own corners are slots 0, 1,
// 4 and 5 (y = 300).
void TwoRooms(ORVLEVEL& level) {
  StackCubeOnTop(level, WALL_PASSABLE);
  // The start lies in segment 0, whose side 0 meets side 2 of segment 1; the planted faults below
  // count on these numbers.
  level.Add(SPECPOINT{{0, 0, 0}, SPECPOINT_START});
}

// A part left at -1 is not named: At(1) is a whole segment, At(0, -1, 3) a corner of segment 0
// seen from no side.
PROBLEMPLACE At(int segment, int side = -1, int corner = -1) {
  PROBLEMPLACE p;
  p.segment = segment;
  p.side = side;
  p.corner = corner;
  return p;
}
PROBLEMPLACE Thing(int i) {
  PROBLEMPLACE p;
  p.thing = i;
  return p;
}
PROBLEMPLACE Light(int i) {
  PROBLEMPLACE p;
  p.light = i;
  return p;
}
PROBLEMPLACE Point(int i) {
  PROBLEMPLACE p;
  p.point = i;
  return p;
}
// New textures start at slot 1 in these tests, as a new level already holds its wall texture in
// slot 0.
PROBLEMPLACE Texture(int i) {
  PROBLEMPLACE p;
  p.texture = i;
  return p;
}

bool SamePlace(const PROBLEMPLACE& a, const PROBLEMPLACE& b) {
  return a.segment == b.segment && a.side == b.side && a.corner == b.corner && a.thing == b.thing &&
         a.light == b.light && a.point == b.point && a.texture == b.texture;
}

// ProblemLine gives code page 1250 and the literals here are UTF-8, hence the conversion. An empty
// result means no problem.
std::string Lines(const std::vector<LEVELPROBLEM>& problems) {
  std::string text;
  for (const LEVELPROBLEM& p : problems) text += Cp1250ToUtf8(ProblemLine(p)) + "\n";
  return text;
}

// Gives the vertex in the level's table, not a copy. The upper cube's slots 0, 1, 4 and 5 belong
// to it alone, so moving them leaves segment 0 as it was.
VECTOR3D& Corner(ORVLEVEL& level, int segment, int slot) {
  return *level.vertices[level.segments[segment]->vertex[slot]];
}

// A 2 x 2 texture: all red, or with one black (transparent) texel.
std::vector<unsigned char> Picture(bool keyed, int width = 2, int height = 2) {
  std::vector<BMPPIXEL> pixels(static_cast<size_t>(width * height), BMPPIXEL{200, 0, 0});
  if (keyed) pixels[0] = {0, 0, 0};
  return Bmp24(width, height, pixels);
}

// A level whose textures lie in a folder of the test's own, beside the data folder.
struct CHECKFIXTURE {
  TempDir dir;
  ORVLEVEL level;
  CHECKFIXTURE() {
    TwoRooms(level);
    WriteFileBytes(dir.File("opaque.bmp"), Picture(false));
    WriteFileBytes(dir.File("window.bmp"), Picture(true));
    WriteFileBytes(dir.File("odd.bmp"), Picture(false, 3, 2));
    // A PNG under a BMP name, and a run-length coded 8-bit picture.
    WriteFileBytes(dir.File("fake.bmp"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
    std::vector<unsigned char> rle = BmpHeader(4, 4, 8, 0);
    // Byte 30 is the low byte of the header's compression field (14 bytes of file header, then
    // 16), and 1 means RLE8.
    rle[30] = 1;
    WriteFileBytes(dir.File("rle8.bmp"), rle);
  }
  std::vector<LEVELPROBLEM> Check() {
    // A new checker each time carries no verdict over from an earlier call. "." is there for the
    // level's own wall texture, which the test folder lacks.
    LEVELCHECKER checker({dir.path(), "."});
    return checker.Check(level);
  }
  // The side shows the texture file, added to the table.
  void Show(int segment, int side, const char* file) {
    // Each new file takes the next slot of the texture table: 1, 2, 3 in the order of the calls.
    level.segments[segment]->side[side].texture = level.Add(file);
  }
};

TEST(LevelCheck, TheSmallSoundLevelAndEveryBundledLevelGiveNoProblem) {
  CHECKFIXTURE f;
  EXPECT_EQ(Lines(f.Check()), "");
  // Windows into nothing are allowed when something shows through them.
  f.level.segments[1]->side[0].wallType = WALL_SEETHROUGH;
  f.Show(1, 0, "window.bmp");
  EXPECT_EQ(Lines(f.Check()), "");

  for (const char* name : {"Arena.ORVLevel", "Demo.ORVLevel", "Large.ORVLevel", "Training.ORVLevel"}) {
    SCOPED_TRACE(name);
    ORVLEVEL level;
    ASSERT_TRUE(level.LoadLevel(DataPath(name).c_str()));
    LEVELCHECKER checker({"."});
    EXPECT_EQ(Lines(checker.Check(level)), "");
  }
}

TEST(LevelCheck, FindsEachKindOfProblemWithItsPlaceAndSeverity) {
  struct CASE {
    const char* what;
    PROBLEMKIND kind;
    PROBLEMSEVERITY severity;
    PROBLEMPLACE place;
    // Runs on a fixture of its own. The problem may be reported away from the change: cutting
    // segment 1's link to segment 0 shows up at side 0 of segment 0.
    std::function<void(CHECKFIXTURE&)> plant;
  };
  const CASE cases[] = {
      {"corner naming no vertex", PROBLEM_BAD_VERTEX, PROBLEM_ERROR, At(0, -1, 3),
       [](CHECKFIXTURE& f) { f.level.segments[0]->vertex[3] = 77; }},
      {"segment type", PROBLEM_BAD_SEGMENT_TYPE, PROBLEM_ERROR, At(1),
       [](CHECKFIXTURE& f) { f.level.segments[1]->segmentType = 9; }},
      {"wall type", PROBLEM_BAD_WALL_TYPE, PROBLEM_ERROR, At(0, 5),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[5].wallType = 7; }},
      {"door state", PROBLEM_BAD_DOOR_STATE, PROBLEM_ERROR, At(0, 4),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[4].doorState = 5; }},
      {"door corner", PROBLEM_BAD_DOOR_CORNER, PROBLEM_ERROR, At(0, 3),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[3].doorCorner = 4; }},
      {"texture beyond the table", PROBLEM_BAD_TEXTURE_INDEX, PROBLEM_ERROR, At(0, 2),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[2].texture = 5; }},
      {"passable side into nothing", PROBLEM_OPEN_INTO_NOTHING, PROBLEM_ERROR, At(0, 5),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[5].wallType = WALL_PASSABLE; }},
      {"door into nothing", PROBLEM_OPEN_INTO_NOTHING, PROBLEM_ERROR, At(1, 1),
       [](CHECKFIXTURE& f) { f.level.segments[1]->side[1].wallType = WALL_DOOR; }},
      {"shoot-through outer wall", PROBLEM_SHOT_INTO_NOTHING, PROBLEM_ERROR, At(0, 5),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[5].wallType = WALL_SHOOTTHROUGH; }},
      {"window without a transparent texel", PROBLEM_OPAQUE_WINDOW, PROBLEM_WARNING, At(0, 5),
       [](CHECKFIXTURE& f) {
         f.level.segments[0]->side[5].wallType = WALL_SEETHROUGH;
         f.Show(0, 5, "opaque.bmp");
       }},
      {"neighbour that does not exist", PROBLEM_MISSING_NEIGHBOUR, PROBLEM_ERROR, At(0, 5),
       [](CHECKFIXTURE& f) { f.level.segments[0]->neighbour[5] = 9; }},
      {"one-sided neighbour", PROBLEM_ONE_SIDED_NEIGHBOUR, PROBLEM_ERROR, At(0, 0),
       [](CHECKFIXTURE& f) { f.level.segments[1]->neighbour[2] = -1; }},
      {"passage that does not close", PROBLEM_OPEN_PASSAGE, PROBLEM_ERROR, At(1, 2),
       [](CHECKFIXTURE& f) {
         // Where segment 0's corner lies, but a vertex of its own.
         f.level.segments[1]->vertex[3] = f.level.Add(Corner(f.level, 1, 3));
       }},
      {"door on one side of a passage", PROBLEM_ONE_SIDED_DOOR, PROBLEM_ERROR, At(0, 0),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[0].wallType = WALL_DOOR; }},
      {"shoot-through on one side of a passage", PROBLEM_ONE_SIDED_SHOOTTHROUGH, PROBLEM_ERROR, At(1, 2),
       [](CHECKFIXTURE& f) { f.level.segments[1]->side[2].wallType = WALL_SHOOTTHROUGH; }},
      {"door with an untextured side", PROBLEM_UNTEXTURED_DOOR, PROBLEM_ERROR, At(1, 2),
       [](CHECKFIXTURE& f) {
         // Both halves become doors, or the fault would be a one-sided door; only the missing
         // texture (-1) on the upper half is left to find.
         f.level.segments[0]->side[0].wallType = WALL_DOOR;
         f.level.segments[1]->side[2].wallType = WALL_DOOR;
         f.level.segments[1]->side[2].texture = -1;
       }},
      {"twisted segment", PROBLEM_TWISTED_SEGMENT, PROBLEM_ERROR, At(1, 0),
       [](CHECKFIXTURE& f) { std::swap(f.level.segments[1]->vertex[0], f.level.segments[1]->vertex[4]); }},
      {"concave segment", PROBLEM_CONCAVE_SEGMENT, PROBLEM_ERROR, At(1, 0, 5),
       [](CHECKFIXTURE& f) { Corner(f.level, 1, 5).y += 60.0f; }},
      {"inside-out segment", PROBLEM_INSIDE_OUT_SEGMENT, PROBLEM_ERROR, At(1),
       [](CHECKFIXTURE& f) {
         SEGMENT& s = *f.level.segments[1];
         // Swaps 0-1, 2-3, 4-5 and 6-7, which mirrors the cube: it is still a box, but its sides
         // face the wrong way. The twisted case swaps a single pair.
         for (int k = 0; k < CORNER_COUNT; k += 2) std::swap(s.vertex[k], s.vertex[k + 1]);
       }},
      {"segment without volume", PROBLEM_FLAT_SEGMENT, PROBLEM_ERROR, At(1),
       [](CHECKFIXTURE& f) {
         // y = 100 is where the lower cube ends, so the upper cube's own corners fall onto the
         // shared ones and its height becomes 0.
         for (int k : {0, 1, 4, 5}) Corner(f.level, 1, k).y = 100.0f;
       }},
      {"overlapping segments", PROBLEM_OVERLAPPING_SEGMENTS, PROBLEM_ERROR, At(0),
       [](CHECKFIXTURE& f) {
         // The copy gets eight vertices of its own and is moved 50 along x, so it cuts deep into
         // segment 0 without sharing a corner with it.
         SEGMENT copy = *f.level.segments[0];
         for (int k = 0; k < CORNER_COUNT; ++k) {
           copy.vertex[k] = f.level.Add(DefaultCubeCorner(k) + VECTOR3D(50, 0, 0));
         }
         // The copied link would claim segment 1, which does not point back, so it is cut and the
         // side closed.
         copy.neighbour[0] = -1;
         copy.side[0].wallType = WALL_NORMAL;
         f.level.Add(copy);
       }},
      {"texture nothing uses", PROBLEM_UNUSED_TEXTURE, PROBLEM_WARNING, Texture(1),
       [](CHECKFIXTURE& f) { f.level.Add("opaque.bmp"); }},
      {"texture file missing", PROBLEM_TEXTURE_MISSING, PROBLEM_ERROR, Texture(1),
       [](CHECKFIXTURE& f) { f.Show(0, 5, "gone.bmp"); }},
      {"PNG under a BMP name", PROBLEM_TEXTURE_UNREADABLE, PROBLEM_ERROR, Texture(1),
       [](CHECKFIXTURE& f) { f.Show(0, 5, "fake.bmp"); }},
      {"run-length coded BMP", PROBLEM_TEXTURE_UNREADABLE, PROBLEM_ERROR, Texture(1),
       [](CHECKFIXTURE& f) { f.Show(0, 5, "rle8.bmp"); }},
      {"texture size not a power of two", PROBLEM_TEXTURE_SIZE, PROBLEM_WARNING, Texture(1),
       [](CHECKFIXTURE& f) { f.Show(0, 5, "odd.bmp"); }},
      {"thing outside every segment", PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_ERROR, Thing(0),
       [](CHECKFIXTURE& f) { f.level.Add(new P_ENERGY({500, 0, 0})); }},
      {"light outside every segment", PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_WARNING, Light(0),
       [](CHECKFIXTURE& f) { f.level.Add(STATICLIGHT{{0, 0, 900}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS}); }},
      {"point outside every segment", PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_ERROR, Point(1),
       [](CHECKFIXTURE& f) { f.level.Add(SPECPOINT{{0, 0, 500}, SPECPOINT_START}); }},
      {"thing closer to a wall than its radius", PROBLEM_NEAR_WALL, PROBLEM_WARNING, Thing(0),
       [](CHECKFIXTURE& f) {
         // 5 units from the side at x = 100, with a radius of 10 set by hand so that the case does
         // not hang on the pickup's own.
         auto* item = new P_ENERGY({95, 0, 0});
         item->radius = 10.0f;
         f.level.Add(item);
       }},
      {"no start point", PROBLEM_NO_START, PROBLEM_ERROR, PROBLEMPLACE(),
       [](CHECKFIXTURE& f) { f.level.specPoints.Remove(0); }},
      {"start in a closed room", PROBLEM_START_ENCLOSED, PROBLEM_ERROR, Point(0),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[0].wallType = WALL_NORMAL; }},
      {"segment out of reach", PROBLEM_UNREACHABLE_SEGMENT, PROBLEM_WARNING, At(1),
       [](CHECKFIXTURE& f) { f.level.segments[0]->side[0].wallType = WALL_SEETHROUGH; }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    CHECKFIXTURE f;
    c.plant(f);
    const std::vector<LEVELPROBLEM> problems = f.Check();
    bool found = false;
    for (const LEVELPROBLEM& p : problems) {
      // Kind, severity and place must all agree in the same problem; a failing case prints the
      // full list that was found.
      found = found || (p.kind == c.kind && p.severity == c.severity && SamePlace(p.place, c.place));
    }
    EXPECT_TRUE(found) << Lines(problems);
  }
}

TEST(LevelCheck, TextureFilesAreReportedWithTheReadersReason) {
  CHECKFIXTURE f;
  f.Show(0, 4, "fake.bmp");
  f.Show(0, 5, "rle8.bmp");
  f.Show(1, 4, "sub\\Gone.bmp");
  const std::string lines = Lines(f.Check());
  // A file that is there but cannot be read carries the reader's reason in brackets; a missing one
  // has a sentence of its own. The backslash is shown as stored.
  EXPECT_EQ(lines,
            "hiba: 1. textúra: a textúrafájl nem tölthető be: fake.bmp (nem BMP fájl)\n"
            "hiba: 2. textúra: a textúrafájl nem tölthető be: rle8.bmp (RLE-tömörítésű kép)\n"
            "hiba: 3. textúra: a textúrafájl nem található: sub\\Gone.bmp\n");
}

TEST(LevelCheck, AFileMadeReadableIsJudgedAgain) {
  CHECKFIXTURE f;
  f.Show(0, 5, "later.bmp");
  // One checker for all three calls: its first verdict on the file must not outlive the file's
  // change.
  LEVELCHECKER checker({f.dir.path(), "."});
  ASSERT_EQ(checker.Check(f.level).size(), 1u);
  EXPECT_EQ(checker.Check(f.level)[0].kind, PROBLEM_TEXTURE_MISSING);
  WriteFileBytes(f.dir.File("later.bmp"), Picture(false));
  EXPECT_EQ(Lines(checker.Check(f.level)), "");
}

TEST(LevelCheck, LinesCountsAndJsonSpeakTheSameLanguage) {
  CHECKFIXTURE f;
  f.level.segments[0]->side[5].wallType = WALL_PASSABLE;
  f.level.Add("opaque.bmp");
  const std::vector<LEVELPROBLEM> problems = f.Check();
  EXPECT_EQ(Lines(problems),
            "hiba: 0. szegmens, 5. oldal: átjárható oldal, mögötte nincs szegmens: a hajó kirepül a pályáról\n"
            "figyelmeztetés: 1. textúra: egyik oldal sem használja (opaque.bmp)\n");
  EXPECT_EQ(Cp1250ToUtf8(CountsLine(CountProblems(problems))), "1 hiba, 1 figyelmeztetés");
  // The JSON is compared unconverted, so it must be UTF-8 already. Only the place numbers that
  // apply are written: the texture problem has no segment or side.
  EXPECT_EQ(ProblemsJson(problems),
            "[\n"
            "  {\"severity\": \"hiba\", \"kind\": \"open-into-nothing\", \"place\": \"0. szegmens, 5. oldal\", "
            "\"segment\": 0, \"side\": 5, \"text\": \"átjárható oldal, mögötte nincs szegmens: a hajó kirepül a "
            "pályáról\"},\n"
            "  {\"severity\": \"figyelmeztetés\", \"kind\": \"unused-texture\", \"place\": \"1. textúra\", "
            "\"texture\": 1, \"text\": \"egyik oldal sem használja (opaque.bmp)\"}\n"
            "]\n");
  EXPECT_EQ(ProblemsJson({}), "[]\n");
}

TEST(LevelCheck, ShapesOfTheCorners) {
  VECTOR3D cube[CORNER_COUNT];
  for (int k = 0; k < CORNER_COUNT; ++k) cube[k] = DefaultCubeCorner(k);
  EXPECT_EQ(ShapeOfCorners(cube), SHAPE_SOUND);
  // Side 0's plane runs through its first three corners: its fourth corner (slot 5) lifted
  // above it lies outside the segment, unless by less than the tolerance.
  VECTOR3D bent[CORNER_COUNT];
  std::copy(cube, cube + CORNER_COUNT, bent);
  // With 10 units of lift corner 5 leaves side 0's plane; below, 0.1 is let through, so for this
  // cube the tolerance lies between the two.
  bent[5].y += 10.0f;
  int side = -1;
  int corner = -1;
  EXPECT_EQ(ShapeOfCorners(bent, &side, &corner), SHAPE_CONCAVE);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(corner, 5);
  std::copy(cube, cube + CORNER_COUNT, bent);
  bent[5].y += 0.1f;
  EXPECT_EQ(ShapeOfCorners(bent), SHAPE_SOUND);
  // A large level's coordinates do not make a sound segment look bent.
  VECTOR3D far[CORNER_COUNT];
  // Near 1e10, the size of products of such coordinates, neighbouring floats are 1024 apart, so a
  // volume or plane worked out in floats from the raw positions would be lost in rounding. Offsets
  // between corners stay exact.
  for (int k = 0; k < CORNER_COUNT; ++k) far[k] = cube[k] + VECTOR3D(1e5f, -3e4f, 7e4f);
  EXPECT_EQ(ShapeOfCorners(far), SHAPE_SOUND);
}

}  // namespace
