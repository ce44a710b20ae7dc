/*
 * Checks how a program finds its data folder from the folder it runs in, using small trees built
 * in temporary directories and, once, the real build. FindDataDirectory just reports a path, or an
 * empty string; EnterDataDirectoryFrom also moves the process into the folder, so a test that lets
 * it succeed must put the working directory back.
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
  KEEPCWD keep;
  TempDir t;
  fs::create_directories(t.File("bin/data"));
  fs::create_directories(t.File("levels"));
  fs::current_path(t.File("levels"));
  // The argument is resolved against levels, the working directory at the time of the call:
  // levels/../levels/./demo.ORVLevel becomes levels/demo.ORVLevel.
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), "../levels/./demo.ORVLevel"),
            t.File("levels/demo.ORVLevel"));
  EXPECT_EQ(fs::current_path(), fs::path(t.File("bin/data")));
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), "/abs/x.ORVLevel"), "/abs/x.ORVLevel");
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), nullptr), "");
  EXPECT_EQ(EnterDataDirectoryFrom(t.File("bin"), ""), "");
}

TEST(DataDirectory, TheRunningTestProgramFindsTheBuildsData) {
  EXPECT_EQ(FindDataDirectory(ExecutableDirectory()), fs::path(ORV_DATA_DIR).lexically_normal().string());
}

TEST(DataDirectoryDeathTest, AMissingFolderEndsTheProgramWithAMessage) {
  TempDir t;
  fs::create_directories(t.File("bin"));
  // The call runs in a child process, so its exit does not end the test run; the pattern wants
  // both candidate folders named, in search order.
  EXPECT_EXIT(EnterDataDirectoryFrom(t.File("bin"), "x"), testing::ExitedWithCode(1),
              "FATAL!: .*bin/data, .*share/orvane");
}
