/*
 * Loads LWOB model files made in memory and compares the resulting mesh tables, colours and error
 * messages with what the bytes should give. The helpers encode values in big-endian order,
 * LwobFile joins them into chunks behind a FORM header, and the fixture writes the result to a
 * temporary directory from which TRIMESH reads it. Malformed files are built the same way, since
 * nothing in the builder checks its input. In the file surfaces are numbered from 1, in the mesh
 * from 0, so expected triangles carry a number one lower than the polygon words. The last tests
 * skip files and call the sub-chunk search, triangle and bounds code directly.
 */
#include "orv/trimesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds LWOB files chunk by chunk, well-formed or not.
class LwobFile {
 public:
  // Writes the name, a 32-bit size and the data as given. No pad byte follows data of odd length,
  // so the next chunk may start at an odd offset. Returning the object lets calls be chained.
  LwobFile& Chunk(const char* id, const Bytes& data) {
    Id(chunks_, id);
    U32(chunks_, static_cast<uint32_t>(data.size()));
    chunks_.insert(chunks_.end(), data.begin(), data.end());
    return *this;
  }
  // The size after the form name counts the four type bytes and the chunks, but not the first
  // eight bytes. Another form or type gives a file the loader has to refuse.
  Bytes Build(const char* form = "FORM", const char* type = "LWOB") const {
    Bytes out;
    Id(out, form);
    U32(out, static_cast<uint32_t>(4 + chunks_.size()));
    Id(out, type);
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }

  // Copies exactly four characters without a NUL, so `id` must have at least four.
  static void Id(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }
  static void U32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
  }
  // Negative numbers come out in two's complement: -2 becomes FF FE, which is how the polygon
  // tests write negative surface numbers.
  static void U16(Bytes& b, int v) {
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    b.push_back(static_cast<unsigned char>(v & 0xFF));
  }

 private:
  Bytes chunks_;
};

Bytes Points(const std::vector<VECTOR3D>& points) {
  Bytes b;
  for (const VECTOR3D& p : points) {
    for (const float f : {p.x, p.y, p.z}) {
      uint32_t bits;
      // Copies the float's bit pattern, so that U32 can write it high byte first like any other
      // number.
      std::memcpy(&bits, &f, 4);
      LwobFile::U32(b, bits);
    }
  }
  return b;
}

// NUL-terminated, NUL-padded to even length.
Bytes Names(const std::vector<std::string>& names) {
  Bytes b;
  for (const std::string& n : names) {
    b.insert(b.end(), n.begin(), n.end());
    b.push_back(0);
    // Each name starts at an even offset, so testing the whole length pads each name by itself.
    // "Hull" with its NUL makes 5 bytes and gets one more; "Glass" makes 6 and gets none.
    if (b.size() % 2) b.push_back(0);
  }
  return b;
}

// A surface is its padded name followed by sub-chunks, whose sizes have 16 bits instead of the 32
// of a chunk. COLR holds four bytes: the three colours and a zero.
Bytes Surf(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
  Bytes out = Names({name});
  LwobFile::Id(out, "COLR");
  LwobFile::U16(out, 4);
  out.insert(out.end(), {r, g, b, 0});
  return out;
}

Bytes Words(const std::vector<int>& words) {
  Bytes b;
  for (const int w : words) LwobFile::U16(b, w);
  return b;
}

const std::vector<VECTOR3D> kSquarePoints = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                             {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};

// A well-formed file: six points, two coloured surfaces, the given polygons.
Bytes ModelWith(const std::vector<int>& polygonWords) {
  return LwobFile()
      .Chunk("PNTS", Points(kSquarePoints))
      .Chunk("SRFS", Names({"Hull", "Glass"}))
      .Chunk("SURF", Surf("Hull", 255, 0, 0))
      .Chunk("SURF", Surf("Glass", 0, 0, 255))
      .Chunk("POLS", Words(polygonWords))
      .Build();
}

using Triangle = std::tuple<int, int, int, int>;  // three vertex indices, surface number

// Looks through the whole table and skips empty entries, so the result shows the order of the
// triangles but not where gaps lie.
std::vector<Triangle> Triangles(const TRIMESH& mesh) {
  std::vector<Triangle> out;
  for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
    if (const TRIANGLE* t = mesh.meshTriangles[i])
      out.emplace_back(t->vertexIndex[0], t->vertexIndex[1], t->vertexIndex[2], t->surface);
  }
  return out;
}

int CountVertices(const TRIMESH& mesh) {
  int n = 0;
  for (int i = 0; i < MAX_MESH_VERTICES; ++i) n += mesh.meshVertices[i] != nullptr;
  return n;
}

class TrimeshFileTest : public ::testing::Test {
 protected:
  // Files with the default name replace each other, so a test that wants two files side by side
  // must name the second.
  std::string Write(const Bytes& bytes, const std::string& name = "model.lwo") {
    const std::string path = dir_.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  TempDir dir_;
  MessageCapture messages_;
};

struct FanCase {
  const char* what;
  std::vector<int> words;
  std::vector<Triangle> triangles;
};

TEST_F(TrimeshFileTest, PolygonsBecomeFansInFileOrder) {
  // A polygon is its point count, the point numbers and a surface number. A negative surface such
  // as -2 means surface 2 followed by a count of detail polygons, which must be stepped over in
  // full or the next polygon would be read from the wrong word. In the fan 0, 1, 2, 999 the
  // triangle 0, 1, 2 survives and 0, 2, 999 is dropped.
  const FanCase cases[] = {
      {"triangle", {3, 0, 1, 2, 1}, {{0, 1, 2, 0}}},
      {"quad", {4, 0, 1, 2, 3, 1}, {{0, 1, 2, 0}, {0, 2, 3, 0}}},
      {"pentagon", {5, 0, 1, 2, 3, 4, 2}, {{0, 1, 2, 1}, {0, 2, 3, 1}, {0, 3, 4, 1}}},
      {"line and point add nothing", {2, 0, 1, 1, 1, 3, 1, 3, 0, 1, 2, 1}, {{0, 1, 2, 0}}},
      {"detail polygons are skipped",
       {4, 0, 1, 2, 3, -2, /*details*/ 2, 3, 3, 4, 5, 1, 4, 1, 2, 4, 5, 2, /*next*/ 3, 3, 4, 5, 1},
       {{0, 1, 2, 1}, {0, 2, 3, 1}, {3, 4, 5, 0}}},
      {"names beyond the points drop only their triangles",
       {4, 0, 1, 2, 999, 1, 4, 0, -1, 2, 3, 1},
       {{0, 1, 2, 0}, {0, 2, 3, 0}}},
      {"a polygon cut off by the chunk's end adds nothing", {3, 0, 1, 2, 1, 4, 0, 1}, {{0, 1, 2, 0}}},
  };
  for (const FanCase& c : cases) {
    TRIMESH mesh(Write(ModelWith(c.words)).c_str(), 1.0f);
    EXPECT_THAT(Triangles(mesh), ::testing::ElementsAreArray(c.triangles)) << c.what;
  }
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TrimeshFileTest, PointsAreScaledAndTheNameKeptAfterACompleteLoad) {
  const std::string path = Write(LwobFile()
                                     .Chunk("PNTS", Points({{1, 2, 3}, {-0.5f, 0, 4}}))
                                     .Chunk("SRFS", Names({"A"}))
                                     .Chunk("POLS", Words({}))
                                     .Build());
  TRIMESH mesh(path.c_str(), 5.0f);
  ASSERT_NE(mesh.meshVertices[0], nullptr);
  EXPECT_EQ(*mesh.meshVertices[0], VECTOR3D(5, 10, 15));
  EXPECT_EQ(*mesh.meshVertices[1], VECTOR3D(-2.5f, 0, 20));
  EXPECT_EQ(mesh.meshVertices[2], nullptr);
  // An empty POLS chunk counts as missing, and then the name is not stored.
  ASSERT_EQ(messages_.messages().size(), 1u);
  EXPECT_EQ(messages_.messages()[0].text, "POLS chunk not found!");
  EXPECT_STREQ(mesh.fileName, "");

  // The path string is gone once this statement ends, so the comparison below also shows that the
  // mesh holds its own copy of the name.
  TRIMESH complete(Write(ModelWith({3, 0, 1, 2, 1}), "full.lwo").c_str(), 1.0f);
  EXPECT_EQ(std::string(complete.fileName), dir_.File("full.lwo"));
  EXPECT_FALSE(complete.listAllocated);
  EXPECT_TRUE(complete.listDirty);
}

TEST_F(TrimeshFileTest, SurfaceColoursMatchNamesExactly) {
  const std::string path = Write(LwobFile()
                                     .Chunk("PNTS", Points(kSquarePoints))
                                     .Chunk("SRFS", Names({"Hull", "Glass", "Engine", "Glass"}))
                                     .Chunk("SURF", Surf("hull", 1, 2, 3))      // case differs: ignored
                                     .Chunk("SURF", Surf("Glass", 255, 51, 0))  // first of the equal names
                                     .Chunk("SURF", Surf("Wing", 9, 9, 9))      // not listed
                                     .Chunk("POLS", Words({3, 0, 1, 2, 3}))
                                     .Build());
  TRIMESH mesh(path.c_str(), 1.0f);
  // The match is case-sensitive, so "hull" leaves entry 0 without a colour. "Glass" is listed as 1
  // and 3, and the colour goes to 1 alone.
  EXPECT_EQ(mesh.surfaceColours[0], nullptr);
  ASSERT_NE(mesh.surfaceColours[1], nullptr);
  EXPECT_FLOAT_EQ(mesh.surfaceColours[1]->red, 1.0f);
  EXPECT_FLOAT_EQ(mesh.surfaceColours[1]->green, 0.2f);
  EXPECT_FLOAT_EQ(mesh.surfaceColours[1]->blue, 0.0f);
  for (int i = 2; i < MAX_MESH_SURFACES; ++i) EXPECT_EQ(mesh.surfaceColours[i], nullptr) << i;
  EXPECT_THAT(Triangles(mesh), ::testing::ElementsAre(Triangle{0, 1, 2, 2}));
}

TEST_F(TrimeshFileTest, SurfChunksAreSearchedPastOtherChunksAndSubChunks) {
  // The FLAG sub-chunk stands before COLR, so the colour is found only if the search steps over it
  // by its size.
  Bytes surf = Names({"Hull"});
  LwobFile::Id(surf, "FLAG");
  LwobFile::U16(surf, 2);
  surf.insert(surf.end(), {0, 0});
  const Bytes colr = Surf("", 10, 20, 30);  // an empty name pads to two NULs
  // Skipping the two NULs of the empty name leaves a bare COLR sub-chunk to append after FLAG.
  surf.insert(surf.end(), colr.begin() + 2, colr.end());
  // POLS stands before the points and names it refers to, so the loader cannot depend on chunk
  // order. The seven bytes of CRAP put SRFS at an odd offset, and rounding the size up would miss
  // it.
  const std::string path = Write(LwobFile()
                                     .Chunk("POLS", Words({3, 0, 1, 2, 1}))
                                     .Chunk("SURF", surf)
                                     .Chunk("PNTS", Points(kSquarePoints))
                                     .Chunk("CRAP", Bytes(7, 0xEE))  // odd size: not padded
                                     .Chunk("SRFS", Names({"Hull"}))
                                     .Build());
  TRIMESH mesh(path.c_str(), 1.0f);
  ASSERT_NE(mesh.surfaceColours[0], nullptr);
  EXPECT_FLOAT_EQ(mesh.surfaceColours[0]->blue, 30 / 255.0f);
  EXPECT_EQ(Triangles(mesh).size(), 1u);
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TrimeshFileTest, WrongHeadersAndMissingChunks) {
  struct Case {
    const char* what;
    Bytes file;
    const char* message;  // nullptr: silent
    int vertices, triangles;
    bool coloured;
  };
  const Bytes pnts = Points(kSquarePoints);
  const Bytes pols = Words({4, 0, 1, 2, 3, 1});
  // What loads depends on what is missing. Without points or surface names no triangles are made
  // and no message appears, without SURF the triangles load uncoloured, and without POLS there is
  // a message but the points and colours stay.
  const Case cases[] = {
      {"a good file", ModelWith({3, 0, 1, 2, 1}), nullptr, 6, 1, true},
      {"not FORM", LwobFile().Chunk("PNTS", pnts).Build("RIFF"), "FORM chunk not found!", 0, 0, false},
      {"not LWOB", LwobFile().Chunk("PNTS", pnts).Build("FORM", "LWO2"), "LWOB chunk not found!", 0, 0,
       false},
      {"too short for a type", Bytes{'F', 'O', 'R', 'M', 0, 0}, "LWOB chunk not found!", 0, 0, false},
      {"empty file", Bytes{}, "FORM chunk not found!", 0, 0, false},
      {"no points", LwobFile().Chunk("SRFS", Names({"A"})).Chunk("POLS", pols).Build(), nullptr, 0, 0, false},
      {"no surface names", LwobFile().Chunk("PNTS", pnts).Chunk("POLS", pols).Build(), nullptr, 6, 0, false},
      {"no SURF", LwobFile().Chunk("PNTS", pnts).Chunk("SRFS", Names({"A"})).Chunk("POLS", pols).Build(),
       nullptr, 6, 2, false},
      {"no POLS",
       LwobFile().Chunk("PNTS", pnts).Chunk("SRFS", Names({"A"})).Chunk("SURF", Surf("A", 1, 1, 1)).Build(),
       "POLS chunk not found!", 6, 0, true},
  };
  for (const Case& c : cases) {
    // One capture serves all the cases, so the messages of the case before must go first.
    messages_.clear();
    const std::string path = Write(c.file);
    TRIMESH mesh(path.c_str(), 1.0f);
    if (c.message) {
      ASSERT_EQ(messages_.messages().size(), 1u) << c.what;
      EXPECT_EQ(messages_.messages()[0].text, c.message) << c.what;
      EXPECT_EQ(messages_.messages()[0].caption, path) << c.what;
      EXPECT_EQ(messages_.messages()[0].icon, MB_ICONERROR) << c.what;
    } else {
      EXPECT_TRUE(messages_.messages().empty()) << c.what;
    }
    EXPECT_EQ(CountVertices(mesh), c.vertices) << c.what;
    EXPECT_EQ(Triangles(mesh).size(), static_cast<size_t>(c.triangles)) << c.what;
    EXPECT_EQ(mesh.surfaceColours[0] != nullptr, c.coloured) << c.what;
  }
}

TEST(TrimeshFileDeathTest, MissingFileEndsTheProgramWithItsName) {
  // The load ends the process, so it runs in a child process whose exit code and error output are
  // checked here.
  EXPECT_EXIT(TRIMESH("no-such-model.lwo", 1.0f), ::testing::ExitedWithCode(1),
              "FATAL!: no-such-model.lwo nem található!");
}

TEST_F(TrimeshFileTest, TablesKeepTheirLimits) {
  // 1200 points: the first 1000 are kept; a polygon on point 1000 is dropped.
  std::vector<VECTOR3D> many;
  for (int i = 0; i < 1200; ++i) many.push_back({float(i), 0, float(i % 7)});
  // 3100 triangles; then one polygon of 400 points, cut to its first 300.
  std::vector<int> words;
  // The highest point used is 899 + 50 = 949, below the 1000 kept, so no triangle is lost to a bad
  // index and the count shows the table's limit alone.
  for (int i = 0; i < 3100; ++i) words.insert(words.end(), {3, i % 900, i % 900 + 1, i % 900 + 50, 1});
  Bytes file =
      LwobFile().Chunk("PNTS", Points(many)).Chunk("SRFS", Names({"A"})).Chunk("POLS", Words(words)).Build();
  TRIMESH mesh(Write(file).c_str(), 1.0f);
  EXPECT_EQ(CountVertices(mesh), 1000);
  EXPECT_EQ(Triangles(mesh).size(), 3000u);

  std::vector<int> fan = {400};
  for (int i = 0; i < 400; ++i) fan.push_back(i);
  fan.push_back(1);
  // After the cut fan come a polygon that names point 1000, which is dropped, and a valid one.
  // Finding the valid one shows that the reader stepped over all 400 points of the fan and not
  // just the 300 it used.
  fan.insert(fan.end(), {3, 999, 1000, 1, 1, 3, 0, 1, 999, 1});
  TRIMESH big(Write(LwobFile()
                        .Chunk("PNTS", Points(many))
                        .Chunk("SRFS", Names({"A"}))
                        .Chunk("POLS", Words(fan))
                        .Build(),
                    "fan.lwo")
                  .c_str(),
              1.0f);
  const std::vector<Triangle> t = Triangles(big);
  // 300 points give 298 triangles, and the last polygon adds one.
  ASSERT_EQ(t.size(), 299u);
  EXPECT_EQ(t[297], (Triangle{0, 298, 299, 0}));
  EXPECT_EQ(t[298], (Triangle{0, 1, 999, 0}));
}

TEST_F(TrimeshFileTest, SurfaceNamesStopAtOneHundred) {
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) names.push_back(std::to_string(i).insert(0, 1, 'S'));
  LwobFile file;
  file.Chunk("PNTS", Points(kSquarePoints)).Chunk("SRFS", Names(names));
  file.Chunk("SURF", Surf("S99", 255, 255, 255)).Chunk("SURF", Surf("S100", 255, 255, 255));
  file.Chunk("POLS", Words({3, 0, 1, 2, 120}));
  TRIMESH mesh(Write(file.Build()).c_str(), 1.0f);
  EXPECT_NE(mesh.surfaceColours[99], nullptr);
  EXPECT_EQ(mesh.surfaceColours[100], nullptr);
  // Surface 120 has no stored name, yet its triangle is kept with the number 119: the limit on
  // names does not limit the polygons.
  EXPECT_THAT(Triangles(mesh), ::testing::ElementsAre(Triangle{0, 1, 2, 119}));
}

// Every prefix of a good file, and files whose chunk sizes and names lie, load without
// reading outside what the file holds (the sanitizer build turns any such read into a failure).
TEST_F(TrimeshFileTest, TruncatedAndLyingFilesStayInBounds) {
  // The second polygon has surface -2 and one detail polygon, which is skipped. The whole file
  // therefore gives 2 + 1 = 3 triangles, and no prefix may give more.
  const Bytes good = ModelWith({4, 0, 1, 2, 3, 1, 3, 3, 4, 5, -2, 1, 3, 0, 1, 2, 1});
  for (size_t n = 0; n <= good.size(); ++n) {
    TRIMESH mesh(Write(Bytes(good.begin(), good.begin() + n)).c_str(), 1.0f);
    EXPECT_LE(Triangles(mesh).size(), 3u);
  }

  Bytes unterminated = {'H', 'u', 'l', 'l'};  // a name without its NUL, at the chunk's end
  Bytes shortSurf = {'H', 'u', 'l', 'l', 0, 0, 'C', 'O', 'L', 'R', 0, 4, 200};
  Bytes hugeSub = Names({"Hull"});
  // This sub-chunk claims 0xFFFF bytes where 10 are left, so a search that trusts the size would
  // leave the chunk.
  hugeSub.insert(hugeSub.end(), {'X', 'X', 'X', 'X', 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // The files with POLS claim a point count of -5, a detail count of -7 before a cut-off polygon,
  // and surface number 0.
  const Bytes lying[] = {
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", unterminated)
          .Chunk("SURF", unterminated)
          .Build(),
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", Names({"Hull"}))
          .Chunk("SURF", shortSurf)
          .Build(),
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", Names({"Hull"}))
          .Chunk("SURF", hugeSub)
          .Build(),
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", Names({"A"}))
          .Chunk("POLS", Words({-5, 3, 0, 1, 2, 1}))
          .Build(),
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", Names({"A"}))
          .Chunk("POLS", Words({3, 0, 1, 2, -1, -7, 3}))
          .Build(),
      LwobFile()
          .Chunk("PNTS", Points(kSquarePoints))
          .Chunk("SRFS", Names({"A"}))
          .Chunk("POLS", Words({3, 0, 1, 2, 0}))
          .Build(),
  };
  for (const Bytes& file : lying) {
    TRIMESH mesh(Write(file).c_str(), 1.0f);
    for (const Triangle& t : Triangles(mesh)) EXPECT_LT(std::get<3>(t), MAX_MESH_SURFACES);
  }

  // Chunk sizes far beyond the file, for every chunk the reader reads whole.
  for (const char* id : {"PNTS", "SRFS", "SURF", "POLS", "JUNK"}) {
    Bytes file = ModelWith({3, 0, 1, 2, 1});
    Bytes bad;
    LwobFile::Id(bad, id);
    LwobFile::U32(bad, 0xFFFFFFF0u);
    bad.insert(bad.end(), {'H', 'u', 'l', 'l', 0, 0, 'C', 'O'});
    // Offset 12 is just behind the form name, size and type, so the bad chunk comes before all the
    // good ones.
    file.insert(file.begin() + 12, bad.begin(), bad.end());
    TRIMESH mesh(Write(file).c_str(), 1.0f);
    // The oversized chunk swallows the rest of the file: read as points, or skipped.
    if (std::strcmp(id, "PNTS") != 0) {
      // The real PNTS chunk lies behind the bad one and is never reached. A bad PNTS is left out
      // of this check because its bytes may themselves be read as points.
      EXPECT_EQ(CountVertices(mesh), 0) << id;
    }
  }

  // Random bytes after a good header.
  SeedRandom(1234);
  // Nothing is expected of the resulting mesh; a round passes when loading and destroying it ends
  // normally. The fixed seed repeats the same 300 files on each run.
  for (int round = 0; round < 300; ++round) {
    Bytes file = LwobFile().Build();
    const int length = Random() % 300;
    for (int i = 0; i < length; ++i) file.push_back(static_cast<unsigned char>(Random() & 0xFF));
    // Seed real chunk names so that the parser goes deep.
    static const char* const ids[] = {"PNTS", "SRFS", "SURF", "POLS", "COLR"};
    for (int k = 0; k + 4 <= length && k < 5; ++k) {
      // The loop condition ensures a length of at least 4, so the divisor is at least 1. The
      // highest offset is 12 + length - 4, which puts the last byte of the name on the last byte
      // of the file.
      const size_t at = 12 + static_cast<size_t>(Random() % (length - 3));
      std::memcpy(&file[at], ids[Random() % 5], 4);
    }
    TRIMESH mesh(Write(file).c_str(), 1.0f);
  }
}

TEST(FindSubChunk, WalksPastOtherSubChunksAndStopsAtTheLength) {
  const unsigned char data[] = {'F', 'L', 'A', 'G', 0, 2, 9, 9, 'C', 'O', 'L', 'R', 0,
                                4,   10,  20,  30,  0, 0, 0, 0, 0,   0,   0,   0,   0};
  int32_t at = -7;
  // FLAG takes 4 + 2 + 2 bytes, so COLR starts at 8 and its data at 14. The length of 10 limits
  // where a sub-chunk may start, not where its data ends; with 8 the walk stops just before COLR.
  EXPECT_EQ(FindSubChunk(data, 10, "COLR", at), 4);
  EXPECT_EQ(at, 14);
  EXPECT_EQ(FindSubChunk(data, 8, "COLR", at), -1);  // the walk reaches the length first
  EXPECT_EQ(FindSubChunk(data, 10, "DIFF", at), -1);
  EXPECT_EQ(FindSubChunk(data, 0, "FLAG", at), -1);
}

TEST(TrimeshBuild, AddTriangleComputesTheUnitNormalAndDropsBadIndices) {
  // A null name gives an empty mesh without loading anything, so the vertices below get the
  // numbers 0 to 3.
  TRIMESH mesh(nullptr, 1.0f);
  mesh.AddVertex(0, 0, 0);
  mesh.AddVertex(2, 0, 0);
  mesh.AddVertex(0, 3, 0);
  mesh.AddVertex(4, 0, 0);
  TRIANGLE t;
  t.vertexIndex[0] = 0;
  t.vertexIndex[1] = 1;
  t.vertexIndex[2] = 2;
  t.surface = 7;
  mesh.AddTriangle(t);
  ASSERT_NE(mesh.meshTriangles[0], nullptr);
  EXPECT_FLOAT_EQ(mesh.meshTriangles[0]->normal[2], 1.0f);
  EXPECT_EQ(mesh.meshTriangles[0]->surface, 7);

  // Points 0, 1 and 3 lie on the x axis, so their cross product is zero and has no direction. The
  // normal falls back to (1, 0, 0) instead of a division by zero.
  t.vertexIndex[2] = 3;  // collinear
  mesh.AddTriangle(t);
  ASSERT_NE(mesh.meshTriangles[1], nullptr);
  EXPECT_EQ(mesh.meshTriangles[1]->normal[0], 1.0f);
  EXPECT_EQ(mesh.meshTriangles[1]->normal[1], 0.0f);

  // Covers a negative index, the first unused vertex, an unused entry further on and the first
  // index past the table.
  for (const int bad : {-1, 4, 999, 1000}) {
    t.vertexIndex[1] = bad;
    mesh.AddTriangle(t);
  }
  EXPECT_EQ(mesh.meshTriangles[2], nullptr);
}

TEST(TrimeshBounds, BoxAndRadii) {
  TRIMESH mesh(nullptr, 1.0f);
  mesh.AddVertex(-2, 3, 0);
  mesh.AddVertex(3, -2, 3);
  mesh.AddVertex(0, 0, -2);
  float b[6], outer, inner;
  mesh.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);
  EXPECT_THAT(b, ::testing::ElementsAre(-2, 3, -2, 3, -2, 3));
  // The inner radius is the smallest absolute value of the six bounds. The outer one takes the
  // larger absolute value on each axis, here 3, 3 and 3, and measures to that corner: the root of
  // 27.
  EXPECT_FLOAT_EQ(inner, 2.0f);
  EXPECT_FLOAT_EQ(outer, std::sqrt(27.0f));

  // A box off the origin: the rules still take the bounds' absolute values.
  EXPECT_FLOAT_EQ(InnerRadius(5, 6, -1, 1, 2, 9), 1.0f);
  EXPECT_FLOAT_EQ(OuterRadius(5, 6, -1, 1, 2, 9), std::sqrt(36.0f + 1 + 81));

  TRIMESH empty(nullptr, 1.0f);
  empty.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);
  // With no vertices the starting values of the search remain, so each minimum lies above its
  // maximum. A caller can tell an empty mesh by that.
  EXPECT_THAT(b, ::testing::ElementsAre(1e10f, -1e10f, 1e10f, -1e10f, 1e10f, -1e10f));
  EXPECT_FLOAT_EQ(inner, 1e10f);
  // Near 1.7e10 neighbouring floats are over a thousand apart, hence the wide tolerance.
  EXPECT_NEAR(outer, 1.7320508e10f, 1e4f);
}

}  // namespace
