/*
 * Runs the orvlevel program through the shell and compares its exit status, both output streams
 * and the files it writes with levels built directly in the tests. A test saves an ORVLEVEL into
 * its TempDir and passes the path to Tool, which catches the streams in files there and returns
 * them as a RUN. JoinedPair supplies a two-segment level without errors, into which tests of check
 * put their faults. Status 0 means success or warnings alone, 1 errors found in a level, and 2
 * wrong usage or a file that cannot be loaded.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bmp_support.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "test_support.h"

namespace {

struct RUN {
  int status;
  std::string out;
  std::string err;
};

std::string ReadText(const std::string& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// args goes to the shell as written, so one string can carry several arguments, and a path in it
// must hold nothing the shell would split or expand.
RUN Tool(const TempDir& dir, const std::string& args) {
  const std::string command =
      BinPath("orvlevel") + " " + args + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  const int raw = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: an exit with 2 arrives as 512 on Linux.
  // WEXITSTATUS has a meaning only after a normal exit, so another end is reported as -1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir.File("out.txt")),
          ReadText(dir.File("err.txt"))};
}

TEST(OrvlevelTool, NewWritesTheLevelANewEditorSessionHas) {
  TempDir dir;
  const RUN run = Tool(dir, "new " + dir.File("n.orv"));
  EXPECT_EQ(run.status, 0) << run.err;
  ORVLEVEL level;
  ASSERT_TRUE(level.SaveLevel(dir.File("ref.orv").c_str()));
  const std::vector<unsigned char> written = ReadFileBytes(dir.File("n.orv"));
  // The fixed size notices a change of the file format that the comparison below could miss, since
  // a change in SaveLevel may alter both files alike.
  EXPECT_EQ(written.size(), 1451u);
  EXPECT_TRUE(written == ReadFileBytes(dir.File("ref.orv")));
}

TEST(OrvlevelTool, InfoListsTheCountsInOrder) {
  TempDir dir;
  ORVLEVEL level;
  std::strcpy(level.name, "\xC1rok");  // Árok, Windows-1250 in the file
  level.Add(new SPACESHIP());
  level.Add(SPECPOINT{{0, 0, 0}, SPECPOINT_START});
  level.Add(STATICLIGHT{{1, 1, 1}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS});
  level.Add(STATICLIGHT{{2, 2, 2}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS});
  ASSERT_TRUE(level.SaveLevel(dir.File("i.orv").c_str()));
  const RUN run = Tool(dir, "info " + dir.File("i.orv"));
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the list. The 8 vertices, the segment and the texture come with a default level; the rest
  // was added above.
  EXPECT_EQ(
      run.out.rfind(
          "name: \xC3\x81rok\nvertices: 8\nsegments: 1\ntextures: 1\nthings: 1\nlights: 2\nspecpoints: 1\n",
          0),
      0u)
      << run.out;
  EXPECT_NE(run.out.find("thing 0: SPACESHIP"), std::string::npos);
}

TEST(OrvlevelTool, ResaveWritesCurrentRecords) {
  TempDir dir;
  ORVLEVEL level;
  level.SaveLevel(dir.File("a.orv").c_str());
  EXPECT_EQ(Tool(dir, "resave " + dir.File("a.orv") + " " + dir.File("b.orv")).status, 0);
  EXPECT_TRUE(ReadFileBytes(dir.File("a.orv")) == ReadFileBytes(dir.File("b.orv")));
  // A missing input ends with status 2 and leaves no output: ReadFileBytes gives no bytes for
  // c.orv.
  EXPECT_EQ(Tool(dir, "resave " + dir.File("none.orv") + " " + dir.File("c.orv")).status, 2);
  EXPECT_TRUE(ReadFileBytes(dir.File("c.orv")).empty());
}

// The tool runs where no model or texture file lies, as a designer's shell would.
TEST(OrvlevelTool, ResaveOfALevelWithThingsNeedsNoResourceFiles) {
  TempDir dir;
  {
    ORVLEVEL level;
    SPACESHIP* ship = new SPACESHIP;
    ship->position = VECTOR3D(10, 20, 30);
    level.Add(ship);
    level.Add(new P_SHIELD);
    ASSERT_TRUE(level.SaveLevel(dir.File("things.orv").c_str()));
  }
  const std::string command =
      "cd " + dir.path() + " && " + BinPath("orvlevel") + " resave things.orv again.orv 2>err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadText(dir.File("err.txt"));
  EXPECT_EQ(ReadText(dir.File("err.txt")), "");
  // A loaded ship picks its launcher side afresh, so only the size is compared.
  EXPECT_EQ(ReadFileBytes(dir.File("things.orv")).size(), ReadFileBytes(dir.File("again.orv")).size());
}

// The default cube and a second segment joined to its +x side, sharing four vertices.
void JoinedPair(ORVLEVEL& level) {
  // The copy is taken before segment 0 gets its link, so its other sides start with the default
  // cube's neighbours.
  SEGMENT second = *level.segments[0];
  // Bit 0 of a corner's number picks its end along x. An even corner k of the new segment is the
  // first cube's vertex k + 1, so 0, 2, 4 and 6 reuse 1, 3, 5 and 7; an odd one gets a new vertex
  // 200 further along x.
  for (int k = 0; k < 8; ++k) {
    if (k & 1) {
      const VECTOR3D c = DefaultCubeCorner(k);
      second.vertex[k] = level.Add(VECTOR3D(c.x + 200, c.y, c.z));
    } else {
      second.vertex[k] = k + 1;
    }
  }
  // Side 3 of the new segment meets side 1 of the first. Link and wall type are set on both, since
  // each side keeps its own.
  second.neighbour[3] = 0;
  second.side[3].wallType = WALL_PASSABLE;
  level.segments[0]->neighbour[1] = level.Add(second);
  level.segments[0]->side[1].wallType = WALL_PASSABLE;
  level.Add(SPECPOINT{{0, 0, 0}, SPECPOINT_START});
}

TEST(OrvlevelTool, CheckPrintsALinePerProblemAndTheCountsAndItsStatusFollowsTheErrors) {
  TempDir dir;
  Tool(dir, "new " + dir.File("n.orv"));
  RUN run = Tool(dir, "check " + dir.File("n.orv"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "hiba: nincs kezdőpont\n1 hiba, 0 figyelmeztetés\n");

  ORVLEVEL level;
  JoinedPair(level);
  auto* ship = new SPACESHIP();
  ship->position = {250, 0, 0};  // in the second segment
  level.Add(ship);
  level.SaveLevel(dir.File("pair.orv").c_str());
  run = Tool(dir, "check " + dir.File("pair.orv"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0 hiba, 0 figyelmeztetés\n");

  // Warnings alone leave the status at 0.
  level.Add("WallTex.bmp");
  level.SaveLevel(dir.File("warned.orv").c_str());
  run = Tool(dir, "check " + dir.File("warned.orv"));
  EXPECT_EQ(run.status, 0);
  // The added name takes index 1, after the default level's texture 0. Its file is found, so all
  // that is left to say is that no side uses it, which counts as a warning.
  EXPECT_EQ(run.out, "figyelmeztetés: 1. textúra: egyik oldal sem használja (WallTex.bmp)\n0 hiba, 1 figyelmeztetés\n");
  run = Tool(dir, "check --json " + dir.File("warned.orv"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "[\n  {\"severity\": \"figyelmeztetés\", \"kind\": \"unused-texture\", \"place\": \"1. textúra\", "
            "\"texture\": 1, \"text\": \"egyik oldal sem használja (WallTex.bmp)\"}\n]\n");
}

// Texture names are looked for as the programs look: beside the level and in the data
// folder, exactly and then without regard to case; each name of the table is judged.
TEST(OrvlevelTool, CheckFindsTextureFilesBesideTheLevelAndInTheDataFolder) {
  TempDir dir;
  ORVLEVEL level;
  JoinedPair(level);
  WriteFileBytes(dir.File("Beside.bmp"), Bmp24(2, 2, std::vector<BMPPIXEL>(4, BMPPIXEL{9, 9, 9})));
  int side = 0;
  // The names take indices 1 to 4 and go on sides 0 to 3 of segment 1, so none of them adds an
  // unused-texture warning. The first is found in the data folder in spite of its case, the second
  // beside the level; 3 and 4 are the errors expected below.
  for (const char* name : {"walltex.BMP", "Beside.bmp", "Gone.bmp", "sub\\Gone.bmp"}) {
    level.segments[1]->side[side++].texture = level.Add(name);
  }
  level.SaveLevel(dir.File("t.orv").c_str());
  const RUN run = Tool(dir, "check " + dir.File("t.orv"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "hiba: 3. textúra: a textúrafájl nem található: Gone.bmp\n"
            "hiba: 4. textúra: a textúrafájl nem található: sub\\Gone.bmp\n"
            "2 hiba, 0 figyelmeztetés\n");
}

// The faults a designer really makes, each once in a good level; the last line is
// always the counts.
TEST(OrvlevelTool, CheckFindsTheFaultsDesignersMake) {
  TempDir dir;
  WriteFileBytes(dir.File("fake.bmp"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
  std::vector<unsigned char> rle = BmpHeader(4, 4, 8, 0);
  // Offset 30 is the low byte of the compression field: 14 bytes of file header, then 16 bytes
  // into the info header.
  rle[30] = 1;  // BI_RLE8
  WriteFileBytes(dir.File("rle8.bmp"), rle);
  struct FAULT {
    const char* what;
    const char* expected;
    std::function<void(ORVLEVEL&)> plant;
  };
  const FAULT faults[] = {
      {"an opening into nothing",
       "hiba: 0. szegmens, 5. oldal: átjárható oldal, mögötte nincs szegmens: a hajó kirepül a pályáról\n",
       [](ORVLEVEL& l) { l.segments[0]->side[5].wallType = WALL_PASSABLE; }},
      {"a shoot-through outer wall",
       "hiba: 1. szegmens, 4. oldal: átlőhető oldal, mögötte nincs szegmens: a lövések kirepülnek a pályáról\n",
       [](ORVLEVEL& l) { l.segments[1]->side[4].wallType = WALL_SHOOTTHROUGH; }},
      {"a door on one side of a passage only",
       "hiba: 0. szegmens, 1. oldal: ajtó az átjárónak csak ezen az oldalán: a túloldal (1. szegmens, 3. oldal) "
       "átjárható\n",
       [](ORVLEVEL& l) { l.segments[0]->side[1].wallType = WALL_DOOR; }},
      {"a door with one side untextured",
       "hiba: 1. szegmens, 3. oldal: az ajtó oldala textúrázatlan: a játékban nem látszik\n",
       [](ORVLEVEL& l) {
         // Both sides become doors, so the complaint about a one-sided door cannot arise and the
         // missing texture is what is found.
         l.segments[0]->side[1].wallType = WALL_DOOR;
         l.segments[1]->side[3].wallType = WALL_DOOR;
         l.segments[1]->side[3].texture = -1;
       }},
      {"a join that twists a segment",
       "hiba: 1. szegmens, 0. oldal: a szegmens ki van csavarva: az oldal önmagát metszi\n",
       [](ORVLEVEL& l) {
         // The far side's corners turned half round, as a join with the wrong number lays them.
         SEGMENT& s = *l.segments[1];
         // 1 and 7 differ in both bits above the lowest, and so do 3 and 5: the far side keeps its
         // four vertices but is turned half round against the near one.
         std::swap(s.vertex[1], s.vertex[7]);
         std::swap(s.vertex[3], s.vertex[5]);
       }},
      {"a PNG named .bmp",
       "hiba: 1. textúra: a textúrafájl nem tölthető be: fake.bmp (nem BMP fájl)\n",
       [](ORVLEVEL& l) { l.segments[0]->side[4].texture = l.Add("fake.bmp"); }},
      {"a run-length coded BMP",
       "hiba: 1. textúra: a textúrafájl nem tölthető be: rle8.bmp (RLE-tömörítésű kép)\n",
       [](ORVLEVEL& l) { l.segments[0]->side[4].texture = l.Add("rle8.bmp"); }},
  };
  for (const FAULT& fault : faults) {
    SCOPED_TRACE(fault.what);
    ORVLEVEL level;
    JoinedPair(level);
    fault.plant(level);
    level.SaveLevel(dir.File("f.orv").c_str());
    const RUN run = Tool(dir, "check " + dir.File("f.orv"));
    EXPECT_EQ(run.status, 1);
    // Position 0 makes the planted fault the first line, while further lines caused by the same
    // fault are allowed.
    EXPECT_EQ(run.out.find(fault.expected), 0u) << run.out;
    EXPECT_NE(run.out.rfind(" hiba, "), std::string::npos);
  }
}

TEST(OrvlevelTool, HelpListsEachCommandOnALine) {
  TempDir dir;
  const RUN help = Tool(dir, "help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* command : {"new OUT", "resave IN OUT", "info IN", "check IN", "help"}) {
    EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
  // Help that was asked for goes to stdout with status 0. Wrong usage, including check without a
  // file, prints the same text on stderr with status 2, and the other stream stays empty.
  struct CASE {
    const char* args;
    int status;
    bool onStdout;
  } const cases[] = {{"--help", 0, true}, {"", 2, false}, {"nonsense", 2, false}, {"check", 2, false}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.args);
    const RUN run = Tool(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(c.onStdout ? run.out : run.err, help.out);
    EXPECT_EQ(c.onStdout ? run.err : run.out, "");
  }
}

TEST(OrvlevelTool, CheckOfAnUnreadableFile) {
  TempDir dir;
  RUN run = Tool(dir, "check " + dir.File("none.orv"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("HIBA!: "), std::string::npos);
  EXPECT_NE(run.err.find("none.orv"), std::string::npos);

  WriteFileBytes(dir.File("short.orv"), {'O', 'R', 'V', 'L', 'E', 'V', 'E', 'L', 0, 'x'});
  run = Tool(dir, "check " + dir.File("short.orv"));
  EXPECT_EQ(run.status, 2);

  // A file made by hand whose thing has a class name the loader does not know: 39 bytes of head
  // padded with zeros, four 32-bit numbers and a 40-byte name, 95 bytes together.
  std::string unknown("ORVLEVEL", 8);
  unknown.resize(39);
  for (int32_t entry : {-1, -1, -1, 0}) {
    // Low byte first, whatever the host's byte order; -1 becomes four FF bytes.
    for (int i = 0; i < 4; ++i) unknown.push_back(static_cast<char>(static_cast<uint32_t>(entry) >> (8 * i)));
  }
  std::string name = "WHATEVER";
  name.resize(40);
  unknown += name;
  WriteFileBytes(dir.File("u.orv"), std::vector<unsigned char>(unknown.begin(), unknown.end()));
  run = Tool(dir, "check " + dir.File("u.orv"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("WHATEVER: Undefined Thing:"), std::string::npos) << run.err;
}

TEST(OrvlevelTool, CheckCountsLoaderMessagesAsProblems) {
  TempDir dir;
  ORVLEVEL level;
  level.SaveLevel(dir.File("m.orv").c_str());
  std::vector<unsigned char> bytes = ReadFileBytes(dir.File("m.orv"));
  bytes[0] = 'X';
  WriteFileBytes(dir.File("m.orv"), bytes);
  const RUN run = Tool(dir, "check " + dir.File("m.orv"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("HIBA!: Nem Orvane p\xC3\xA1lya ez."), std::string::npos) << run.err;
  // The loader's message is counted as an error beside the start point the default level lacks.
  // The level was still loaded and checked, so the status is 1 and not 2.
  EXPECT_EQ(run.out, "hiba: Nem Orvane pálya ez.\nhiba: nincs kezdőpont\n2 hiba, 0 figyelmeztetés\n");
}

}  // namespace
