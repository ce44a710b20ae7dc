/*
 * Checks how the data folder is found from the program's folder, and how a level argument is
 * turned into a path before the working directory moves there. Folder trees are built in temporary
 * directories, so results depend only on what each test creates, except where the real build tree
 * is looked up.
 */
#include "orv/datadir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Restores the working directory the test started in.
struct KEEPCWD {
  fs::path saved = fs::current_path();
  ~KEEPCWD() { fs::current_path(saved); }
};

}  // namespace

TEST(DataDirectory, TheBuildTreeFolderWinsOverTheInstalledOne) {
  TempDir t;
  fs::create_directories(t.File("bin/data"));
  fs::create_directories(t.File("share/orvane"));
  EXPECT_EQ(FindDataDirectory(t.File("bin")), t.File("bin/data"));
  fs::remove(t.File("bin/data"));
  EXPECT_EQ(FindDataDirectory(t.File("bin")), t.File("share/orvane"));
  fs::remove(t.File("share/orvane"));
  EXPECT_EQ(FindDataDirectory(t.File("bin")), "");
  // A file of that name is no folder.
  WriteFileBytes(t.File("bin/data"), {1});
  EXPECT_EQ(FindDataDirectory(t.File("bin")), "");
}

TEST(DataDirectory, TheArgumentIsMadeAbsoluteBeforeTheFolderChanges) {
  // Declared before the TempDir, so it is destroyed after it and the working directory is restored
  // last.
  KEEPCWD keep;
  TempDir t;
  fs::create_directories(t.File("bin/data"));
  fs::create_directories(t.File("levels"));
  fs::current_path(t.File("levels"));
  // The relative path is resolved against levels, the folder current at the call, and comes back
  // without its dot parts.
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), "../levels/./demo.ORVLevel"),
            t.File("levels/demo.ORVLevel"));
  EXPECT_EQ(fs::current_path(), fs::path(t.File("bin/data")));
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), "/abs/x.ORVLevel"), "/abs/x.ORVLevel");
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), nullptr), "");
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), ""), "");
}

// "orv Arena.ORVLevel" started from elsewhere flies the installed level; a file of that
// name where the program was started, or a name with a folder, stays the user's.
TEST(DataDirectory, ABareNameNotFoundHereIsTheDataFoldersLevel) {
  KEEPCWD keep;
  TempDir t;
  fs::create_directories(t.File("bin/data"));
  fs::create_directories(t.File("here/sub"));
  WriteFileBytes(t.File("bin/data/Arena.ORVLevel"), {1});
  WriteFileBytes(t.File("bin/data/Mine.ORVLevel"), {1});
  WriteFileBytes(t.File("here/Mine.ORVLevel"), {2});
  // Arena exists only in the data folder and Mine in both, while sub/Arena and Nowhere exist in
  // neither place and still resolve to where the user stood.
  const struct {
    const char* argument;
    std::string path;
  } cases[] = {
      {"Arena.ORVLevel", t.File("bin/data/Arena.ORVLevel")},
      {"Mine.ORVLevel", t.File("here/Mine.ORVLevel")},
      {"sub/Arena.ORVLevel", t.File("here/sub/Arena.ORVLevel")},
      {"Nowhere.ORVLevel", t.File("here/Nowhere.ORVLevel")},
  };
  for (const auto& c : cases) {
    // Each call leaves the process in the data folder, so the starting folder is set again for
    // each case.
    fs::current_path(t.File("here"));
    EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), c.argument), c.path) << c.argument;
  }
}

TEST(DataDirectory, TheRunningTestProgramFindsTheBuildsData) {
  EXPECT_EQ(FindDataDirectory(ExecutableDirectory()), fs::path(ORV_DATA_DIR).lexically_normal().string());
}

TEST(DataDirectoryDeathTest, AMissingFolderEndsTheProgramWithAMessage) {
  TempDir t;
  fs::create_directories(t.File("bin"));
  // The call runs in a child process, so neither its exit nor a folder change reaches this one.
  // The pattern wants both searched folders named on standard error, the build tree's first.
  EXPECT_EXIT(EnterDataDirectoryFrom(t.File("bin"), "x"), testing::ExitedWithCode(1),
              "FATAL!: .*bin/data, .*share/orvane");
}
