// What the level menu lists, what it keeps of each level between runs, and the best times.
#include "game/levelcatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "orv/orvlevel.h"
#include "orv/services.h"
#include "test_support.h"

using namespace game;

namespace {

// The temporary stream is flushed and closed when the statement ends, so the next line can read
// the file.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// ASSERT_TRUE needs a void function and on failure leaves only this helper: the calling test runs
// on without its file.
void SaveNamedLevel(const std::string& path, const char* name) {
  ORVLEVEL level;
  std::strncpy(level.name, name, LEVEL_NAME_SIZE - 1);
  ASSERT_TRUE(level.SaveLevel(path.c_str()));
}

TEST(LevelCatalog, ListsLevelFilesByNameAndLeavesOutTestLevelsAndOtherFiles) {
  TempDir dir;
  // The files hold only "x", so listing goes by name alone, and b is made before A, so the
  // expected order is a sorted one. The extension is matched whatever its case.
  for (const char* name : {"b.ORVLevel", "A.orvlevel", "Demo.ORVLevel", "notes.txt", ".hidden.ORVLevel"})
    WriteText(dir.File(name), "x");
  std::filesystem::create_directory(dir.File("folder.ORVLevel"));
  // The list's line ends in \r\n; the name must still match once both are cut off.
  WriteText(dir.File(TEST_LEVEL_LIST), "Demo.ORVLevel\r\n");
  EXPECT_EQ(LevelFilesIn(dir.path()), (std::vector<std::string>{dir.File("A.orvlevel"), dir.File("b.ORVLevel")}));
  EXPECT_TRUE(IsTestLevel(dir.File("Demo.ORVLevel")));
  EXPECT_FALSE(IsTestLevel(dir.File("b.ORVLevel")));
  EXPECT_TRUE(LevelFilesIn(dir.File("nowhere")).empty());
}

TEST(LevelCatalog, EntriesAreNamedByTheLevelsStoredNameAndTheUsersComeAfterTheBundled) {
  TempDir data, user;
  // By file name Alpha would come before Zeta, so the order below shows that the folder decides
  // first.
  SaveNamedLevel(data.File("Zeta.ORVLevel"), "The last one");
  SaveNamedLevel(user.File("Alpha.ORVLevel"), "");
  const std::vector<LEVELENTRY> levels = ListLevels(data.path(), user.path());
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].name, "The last one");
  EXPECT_FALSE(levels[0].userLevel);
  EXPECT_EQ(levels[1].name, "Alpha");  // no stored name: the file's
  EXPECT_TRUE(levels[1].userLevel);
}

TEST(LevelCatalog, ACachedPreviewServesUntilTheLevelFileChanges) {
  TempDir dir;
  SaveNamedLevel(dir.File("One.ORVLevel"), "One");
  LEVELENTRY entry;
  entry.path = dir.File("One.ORVLevel");
  // 133 and 4 are not what the saved level holds, so finding them again proves they came from the
  // cache.
  entry.segments = 133;
  entry.enemies = 4;
  entry.picture.assign(PREVIEW_SIZE * PREVIEW_SIZE * 3, 0);
  entry.picture[7] = 200;
  const std::string cache = dir.File("state/previews");
  ASSERT_TRUE(SaveCachedPreview(cache, entry));

  LEVELENTRY again;
  again.path = entry.path;
  ASSERT_TRUE(LoadCachedPreview(cache, again));
  EXPECT_EQ(again.segments, 133);
  EXPECT_EQ(again.enemies, 4);
  EXPECT_EQ(again.picture, entry.picture);

  // Another level saved over it asks for a new picture.
  ORVLEVEL level;
  // One vertex more makes the file 16 bytes longer, so the change shows even if both saves get the
  // same file time.
  level.Add(VECTOR3D{1.0f, 2.0f, 3.0f});
  ASSERT_TRUE(level.SaveLevel(entry.path.c_str()));
  LEVELENTRY changed;
  changed.path = entry.path;
  EXPECT_FALSE(LoadCachedPreview(cache, changed));
  // A damaged cache file is no preview either.
  for (const auto& file : std::filesystem::directory_iterator(cache)) WriteText(file.path().string(), "ORVPREV1");
  EXPECT_FALSE(LoadCachedPreview(cache, changed));
}

// A thing the reader does not know ends the program when it loads, so the menu looks first;
// any other damage is left to the reader, which reports it and carries on.
TEST(LevelCatalog, AFileWithAnUnknownThingIsFoundBeforeItIsLoaded) {
  const std::vector<unsigned char> file = ReadFileBytes(DataPath("Demo.ORVLevel"));
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  EXPECT_FALSE(HoldsUnknownThing(bytes));
  const std::string known = "P_SHIELD";
  const auto at = std::search(bytes.begin(), bytes.end(), known.begin(), known.end());
  ASSERT_NE(at, bytes.end());
  std::vector<uint8_t> unknown = bytes;
  // Both names take 8 bytes, so nothing after them moves, and the two NULs end the shorter name.
  // PICKUP is a class the reader refuses.
  std::copy_n("PICKUP\0\0", 8, unknown.begin() + (at - bytes.begin()));
  // Making the known things to ask for their class leaves the random sequence as it was.
  SeedRandom(12345);
  EXPECT_TRUE(HoldsUnknownThing(unknown));
  EXPECT_EQ(RandomState(), 12345u);
  // Cut inside the thing list before the unknown one, or damaged elsewhere: nothing to fear.
  EXPECT_FALSE(HoldsUnknownThing(std::vector<uint8_t>(unknown.begin(), unknown.begin() + (at - bytes.begin()) - 8)));
  // 100 bytes reach only into the fourth vertex (39 of header, then 16 each: 39 + 3 * 16 = 87).
  EXPECT_FALSE(HoldsUnknownThing(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100)));
  // Every slot number reads as -1 here, the mark that ends a list, so no thing is ever reached.
  EXPECT_FALSE(HoldsUnknownThing(std::vector<uint8_t>(4000, 0xFF)));
  EXPECT_FALSE(HoldsUnknownThing({}));
}

TEST(BestTimes, KeepsTheFewestStepsPerLevelAndDifficultyAcrossRuns) {
  TempDir dir;
  const std::string path = dir.File("state/besttimes.txt");
  {
    // The inner scope ends this object before the file is read again, so the later values can only
    // come from the disk.
    BESTTIMES best(path);
    EXPECT_EQ(best.Best("/levels/a b.ORVLevel", DIFFICULTY_NORMAL), -1);
    EXPECT_TRUE(best.Offer("/levels/a b.ORVLevel", DIFFICULTY_NORMAL, 900));
    EXPECT_FALSE(best.Offer("/levels/a b.ORVLevel", DIFFICULTY_NORMAL, 901));
    EXPECT_FALSE(best.Offer("/levels/a b.ORVLevel", DIFFICULTY_NORMAL, 900));
    EXPECT_TRUE(best.Offer("/levels/a b.ORVLevel", DIFFICULTY_NORMAL, 750));
    EXPECT_TRUE(best.Offer("/levels/a b.ORVLevel", DIFFICULTY_HARD, 2000));
  }
  // A stored line is difficulty, steps and path; the path comes last, which lets it hold a space.
  // Lines that do not parse and negative steps are skipped without losing the good lines.
  std::ofstream(path, std::ios::app) << "garbage line\nnormal -5 /levels/x.ORVLevel\n";
  const BESTTIMES best(path);
  EXPECT_EQ(best.Best("/levels/a b.ORVLevel", DIFFICULTY_NORMAL), 750);
  EXPECT_EQ(best.Best("/levels/a b.ORVLevel", DIFFICULTY_HARD), 2000);
  EXPECT_EQ(best.Best("/levels/a b.ORVLevel", DIFFICULTY_EASY), -1);
  EXPECT_EQ(best.Best("/levels/x.ORVLevel", DIFFICULTY_NORMAL), -1);
}

TEST(LevelCatalog, StateAndUserLevelFoldersFollowXdgOnlyWhenAbsolute) {
  const char* home = std::getenv("HOME");
  // Copied now, because setenv may overwrite the memory getenv points to.
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/home/pilot", 1);
  // A relative folder is ignored and HOME's default used in its place.
  setenv("XDG_STATE_HOME", "relative/state", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(StateFolder(), "/home/pilot/.local/state/orvane");
  EXPECT_EQ(UserLevelFolder(), "/xdg/data/orvane/levels");
  setenv("XDG_STATE_HOME", "/xdg/state", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(StateFolder(), "/xdg/state/orvane");
  EXPECT_EQ(BestTimesPath(), "/xdg/state/orvane/besttimes.txt");
  EXPECT_EQ(UserLevelFolder(), "/home/pilot/.local/share/orvane/levels");
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
