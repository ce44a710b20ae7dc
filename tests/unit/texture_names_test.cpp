// Texture names that travel with the level: stored relative to the level's folder (bare for
// a file of the data folder), found beside the level first, then in the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "orv/filelookup.h"
#include "orv/orvlevel.h"
#include "orv/texturerecord.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Names a data folder of its own for the length of a test.
class DATAFOLDER {
 public:
  explicit DATAFOLDER(const std::string& folder) : was_(TextureDataFolder()) { SetTextureDataFolder(folder); }
  ~DATAFOLDER() { SetTextureDataFolder(was_); }

 private:
  std::string was_;
};

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  WriteFileBytes(path, {'B', 'M'});
}

TEST(TextureNames, AreStoredRelativeToTheLevelsFolderAndBareForTheDataFolder) {
  const DATAFOLDER data("/opt/orv/data");
  const struct {
    const char* file;
    const char* levelFolder;
    const char* stored;
  } cases[] = {
      {"/opt/orv/data/WallTex.bmp", "/home/u/work", "WallTex.bmp"},
      {"/home/u/work/brick.bmp", "/home/u/work", "brick.bmp"},
      {"/home/u/work/tex/brick24.bmp", "/home/u/work", "tex\\brick24.bmp"},
      {"/home/u/tex/brick24.bmp", "/home/u/work/levels", "..\\..\\tex\\brick24.bmp"},
      // A level not saved yet has no folder: the data folder stands in, as it always did.
      {"/home/u/tex/brick24.bmp", "", "..\\..\\..\\home\\u\\tex\\brick24.bmp"},
      {"/opt/orv/data/sub/x.bmp", "", "sub\\x.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredTextureName(c.file, c.levelFolder), c.stored) << c.file;
}

TEST(TextureNames, AreFoundBesideTheLevelFirstThenInTheDataFolderEachIgnoringCase) {
  TempDir dir;
  const DATAFOLDER data(dir.File("prog/data"));
  Touch(dir.File("prog/data/Both.bmp"));
  Touch(dir.File("level/both.bmp"));
  Touch(dir.File("prog/data/OnlyData.bmp"));
  Touch(dir.File("level/Tex/Brick.bmp"));
  Touch(dir.File("mine/old.bmp"));
  const std::string level = dir.File("level");
  EXPECT_EQ(FindTextureFile("Both.bmp", level), dir.File("level/both.bmp"));
  EXPECT_EQ(FindTextureFile("onlydata.BMP", level), dir.File("prog/data/OnlyData.bmp"));
  EXPECT_EQ(FindTextureFile("tex\\brick.bmp", level), dir.File("level/Tex/Brick.bmp"));
  // Earlier versions wrote names relative to the data folder, wherever the level was.
  EXPECT_EQ(FindTextureFile("..\\..\\mine\\old.bmp", level), dir.File("prog/data/../../mine/old.bmp"));
  EXPECT_EQ(FindTextureFile("Both.bmp", ""), dir.File("prog/data/Both.bmp"));
  EXPECT_EQ(FindTextureFile("Nowhere.bmp", level), "");
}

// A level saved beside its texture folder, then moved with it: the names still find the
// files, and a save elsewhere writes names that find them from there.
TEST(TextureNames, ALevelMovedWithItsTextureFolderFindsItsTextures) {
  TempDir dir;
  const DATAFOLDER data(dir.File("data"));
  Touch(dir.File("data/WallTex.bmp"));
  Touch(dir.File("work/tex/brick24.bmp"));
  {
    ORVLEVEL level;
    level.path = dir.File("work/Eight.ORVLevel");
    ASSERT_EQ(level.Add(StoredTextureName(dir.File("work/tex/brick24.bmp"), level.Folder()).c_str()), 1);
    ASSERT_TRUE(level.SaveLevel(level.path.c_str()));
  }
  fs::rename(dir.File("work"), dir.File("moved"));

  ORVLEVEL moved(dir.File("moved/Eight.ORVLevel").c_str());
  ASSERT_NE(moved.textures[1], nullptr);
  EXPECT_STREQ(moved.textures[1]->fileName, "tex\\brick24.bmp");
  EXPECT_STREQ(moved.textures[0]->fileName, "WallTex.bmp");
  EXPECT_EQ(FindTextureFile(moved.textures[1]->fileName, moved.textures[1]->folder),
            dir.File("moved/tex/brick24.bmp"));

  fs::create_directory(dir.File("other"));
  ASSERT_TRUE(moved.SaveLevel(dir.File("other/Copy.ORVLevel").c_str()));
  const ORVLEVEL copy(dir.File("other/Copy.ORVLevel").c_str());
  EXPECT_STREQ(copy.textures[1]->fileName, "..\\moved\\tex\\brick24.bmp");
  EXPECT_STREQ(copy.textures[0]->fileName, "WallTex.bmp");
  EXPECT_EQ(fs::path(FindTextureFile(copy.textures[1]->fileName, copy.textures[1]->folder)).lexically_normal(),
            fs::path(dir.File("moved/tex/brick24.bmp")));
}

}  // namespace
