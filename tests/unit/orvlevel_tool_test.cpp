/*
 * Runs the orvlevel program as a separate process on level files in a temporary folder and judges
 * it by its exit status, standard output and standard error. A test builds an ORVLEVEL in memory
 * or writes raw bytes, saves the file, and hands its path to Tool, which brings back a RUN. The
 * statuses expected here are 0 for success, warnings included, 1 when check finds problems in a
 * level, and 2 for wrong arguments or a file that cannot be loaded.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "test_support.h"

namespace {

// What one run of the tool left behind; a status of -1 means the command did not exit normally and
// matches no expected status.
struct RUN {
  int status;
  std::string out;
  std::string err;
};

std::string ReadText(const std::string& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// The arguments are pasted unquoted into a shell line, so the shell splits them at spaces and a
// path must hold no space or shell character. Both output files have fixed names in the folder, so
// a second run in the same TempDir overwrites the first one's; the texts are therefore read before
// returning.
RUN Tool(const TempDir& dir, const std::string& args) {
  const std::string command =
      BinPath("orvlevel") + " " + args + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: WEXITSTATUS has a meaning only after
  // WIFEXITED has said yes.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir.File("out.txt")),
          ReadText(dir.File("err.txt"))};
}

// Counts line ends, so a last line without a newline would not be counted.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(OrvlevelTool, NewWritesTheLevelANewEditorSessionHas) {
  TempDir dir;
  const RUN run = Tool(dir, "new " + dir.File("n.orv"));
  EXPECT_EQ(run.status, 0) << run.err;
  ORVLEVEL level;
  ASSERT_TRUE(level.SaveLevel(dir.File("ref.orv").c_str()));
  const std::vector<unsigned char> written = ReadFileBytes(dir.File("n.orv"));
  // The fixed size catches a change of the file format that the comparison below would miss, since
  // the tool and this test could change together.
  EXPECT_EQ(written.size(), 1451u);
  EXPECT_TRUE(written == ReadFileBytes(dir.File("ref.orv")));
}

TEST(OrvlevelTool, InfoListsTheCountsInOrder) {
  TempDir dir;
  ORVLEVEL level;
  // The hex escape ends before the r, which is no hex digit. The tool has to print the same letter
  // in UTF-8, as the two bytes C3 81.
  std::strcpy(level.name, "\xC1rok");  // Árok, Windows-1250 in the file
  level.Add(new SPACESHIP());
  level.Add(SPECPOINT{{0, 0, 0}, SPECPOINT_START});
  level.Add(STATICLIGHT{{1, 1, 1}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS});
  level.Add(STATICLIGHT{{2, 2, 2}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS});
  ASSERT_TRUE(level.SaveLevel(dir.File("i.orv").c_str()));
  const RUN run = Tool(dir, "info " + dir.File("i.orv"));
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so 0 means that the output begins with
  // these lines; what follows them is free.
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
  // A resave whose input is missing must fail before it leaves anything in the output file.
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
  // The shell enters the temporary folder first, so the level names are relative to it, while the
  // path from BinPath must still hold after the cd.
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
  // The second segment starts as a copy of the first, so its sides, textures and types are good
  // ones; only its corners and its links are changed.
  SEGMENT second = *level.segments[0];
  for (int k = 0; k < 8; ++k) {
    // Odd corners lie on the +x side. For the second cube they are new vertices 200 further along
    // x, at x = 300, and its even corners reuse the first cube's +x vertices: corner 0 takes
    // vertex 1, corner 2 takes vertex 3. This counts on the default cube naming vertex k at corner
    // k.
    if (k & 1) {
      const VECTOR3D c = DefaultCubeCorner(k);
      second.vertex[k] = level.Add(VECTOR3D(c.x + 200, c.y, c.z));
    } else {
      second.vertex[k] = k + 1;
    }
  }
  // The link must lead both ways: side 3 of the new segment back to segment 0, and side 1 of
  // segment 0 to the index that Add returns.
  second.neighbour[3] = 0;
  level.segments[0]->neighbour[1] = level.Add(second);
  // Keeps the missing start warning out of the output, and gives the fault table a special point 0
  // to misplace.
  level.Add(SPECPOINT{{0, 0, 0}, SPECPOINT_START});
}

TEST(OrvlevelTool, CheckPassesGoodLevelsAndWarnsWithoutAStart) {
  TempDir dir;
  Tool(dir, "new " + dir.File("n.orv"));
  RUN run = Tool(dir, "check " + dir.File("n.orv"));
  EXPECT_EQ(run.status, 0);
  // A warning alone leaves the status at 0.
  EXPECT_EQ(run.out, "warning: the level has no start point\n");

  ORVLEVEL level;
  JoinedPair(level);
  auto* ship = new SPACESHIP();
  ship->position = {250, 0, 0};  // in the second segment
  level.Add(ship);
  level.SaveLevel(dir.File("pair.orv").c_str());
  run = Tool(dir, "check " + dir.File("pair.orv"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ok\n");
}

// Texture names are looked for as the programs look: beside the level and in the data
// folder, exactly and then without regard to case.
TEST(OrvlevelTool, CheckWarnsOnceForEachTextureFileThatIsNowhere) {
  TempDir dir;
  ORVLEVEL level;
  JoinedPair(level);
  WriteFileBytes(dir.File("Beside.bmp"), {1});
  // The default level already holds texture 0, so these names count from 1: Gone.bmp is texture 3
  // and sub\Gone.bmp texture 4. The second Gone.bmp must bring no further warning.
  for (const char* name : {"walltex.BMP", "Beside.bmp", "Gone.bmp", "sub\\Gone.bmp", "Gone.bmp"}) {
    level.Add(name);
  }
  level.SaveLevel(dir.File("t.orv").c_str());
  const RUN run = Tool(dir, "check " + dir.File("t.orv"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.out,
      "warning: texture 3: the file Gone.bmp is neither beside the level nor in the data folder\n"
      "warning: texture 4: the file sub\\Gone.bmp is neither beside the level nor in the data folder\n");
}

TEST(OrvlevelTool, HelpListsEachCommandOnALine) {
  TempDir dir;
  const RUN help = Tool(dir, "help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* command : {"new OUT", "resave IN OUT", "info IN", "check IN", "help"}) {
    // The line break and two spaces before the command and the space after it make sure that it
    // opens a line of its own, not that it is merely mentioned.
    EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
  struct CASE {
    const char* args;
    int status;
    bool onStdout;
  } const cases[] = {{"--help", 0, true}, {"", 2, false}, {"nonsense", 2, false}, {"check", 2, false}};
  // The same text goes to standard output when it was asked for, and to standard error with status
  // 2 when the arguments were wrong. The other stream stays empty.
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.args);
    const RUN run = Tool(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(c.onStdout ? run.out : run.err, help.out);
    EXPECT_EQ(c.onStdout ? run.err : run.out, "");
  }
}

TEST(OrvlevelTool, CheckNamesEachPlantedFault) {
  struct FAULT {
    const char* expected;
    // Damages one thing in a fresh joined pair, just before it is saved.
    std::function<void(ORVLEVEL&)> plant;
  };
  const FAULT faults[] = {
      {"segment 0: corner 3 names vertex 77", [](ORVLEVEL& l) { l.segments[0]->vertex[3] = 77; }},
      {"segment 0: corner 2 names vertex -1", [](ORVLEVEL& l) { l.segments[0]->vertex[2] = -1; }},
      {"segment 0 side 0: neighbour 9 does not exist", [](ORVLEVEL& l) { l.segments[0]->neighbour[0] = 9; }},
      {"segment 1 side 3: neighbour 0 does not lead back",
       [](ORVLEVEL& l) { l.segments[0]->neighbour[1] = -1; }},
      {"segment 0 side 1: neighbour 1 has no side back with the same four vertices",
       [](ORVLEVEL& l) { l.segments[1]->vertex[0] = 7; }},
      {"segment 0 side 2: texture 5 is not loaded", [](ORVLEVEL& l) { l.segments[0]->side[2].texture = 5; }},
      {"segment 1 side 4: texture -2 is not loaded",
       [](ORVLEVEL& l) { l.segments[1]->side[4].texture = -2; }},
      {"segment 0 side 5: wall type 7", [](ORVLEVEL& l) { l.segments[0]->side[5].wallType = 7; }},
      {"segment 1: segment type 9", [](ORVLEVEL& l) { l.segments[1]->segmentType = 9; }},
      {"segment 0 side 0: door state 5", [](ORVLEVEL& l) { l.segments[0]->side[0].doorState = 5; }},
      {"segment 0 side 3: door corner 4", [](ORVLEVEL& l) { l.segments[0]->side[3].doorCorner = 4; }},
      {"special point 0 (kind 0) at (0, 0, 150) is in no segment",
       [](ORVLEVEL& l) {
         // Both cubes end at z = 100, so this point lies outside them.
         l.specPoints[0]->position = {0, 0, 150};
       }},
      {"thing 1 (P_ENERGY) at (500, 0, 0) is in no segment",
       [](ORVLEVEL& l) {
         // The ship takes slot 0, which makes the pickup thing 1 in the message.
         l.Add(new SPACESHIP());
         l.Add(new P_ENERGY({500, 0, 0}));
       }},
  };
  TempDir dir;
  for (const FAULT& fault : faults) {
    SCOPED_TRACE(fault.expected);
    ORVLEVEL level;
    JoinedPair(level);
    fault.plant(level);
    level.SaveLevel(dir.File("f.orv").c_str());
    const RUN run = Tool(dir, "check " + dir.File("f.orv"));
    EXPECT_EQ(run.status, 1);
    // Only the expected text is looked for, since one fault may bring further lines: a changed
    // corner can also break the link to the neighbour.
    EXPECT_NE(run.out.find(fault.expected), std::string::npos) << run.out;
  }
}

TEST(OrvlevelTool, CheckOfAnUnreadableFile) {
  TempDir dir;
  RUN run = Tool(dir, "check " + dir.File("none.orv"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("HIBA!: "), std::string::npos);
  EXPECT_NE(run.err.find("none.orv"), std::string::npos);

  // The signature is right but the file ends at once, so this is a failed load with status 2,
  // unlike a wrong signature in a whole file.
  WriteFileBytes(dir.File("short.orv"), {'O', 'R', 'V', 'L', 'E', 'V', 'E', 'L', 0, 'x'});
  run = Tool(dir, "check " + dir.File("short.orv"));
  EXPECT_EQ(run.status, 2);

  std::string unknown("ORVLEVEL", 8);
  // resize fills with zero bytes, here up to 39 and below up to 40 for the name, so the file has
  // 39 + 16 + 40 = 95 bytes.
  unknown.resize(39);
  for (int32_t entry : {-1, -1, -1, 0}) {
    // Writes each entry low byte first, whatever the byte order of the machine; the cast to
    // unsigned turns -1 into four FF bytes.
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
  // Spoils only the signature. The loader complains but the level still loads, so check reports a
  // problem with status 1 instead of giving up with 2.
  bytes[0] = 'X';
  WriteFileBytes(dir.File("m.orv"), bytes);
  const RUN run = Tool(dir, "check " + dir.File("m.orv"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("HIBA!: Nem Orvane p\xC3\xA1lya ez."), std::string::npos) << run.err;
  EXPECT_EQ(Lines(run.out), 2);  // the start point warning and the loader line
}

}  // namespace
