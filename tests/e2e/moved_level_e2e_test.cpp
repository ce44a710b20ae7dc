// A designer's level goes elsewhere with its own texture folder, and the programs, installed
// as a package installs them, open and check it there without a word about missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bmp_support.h"
#include "e2e_support.h"
#include "orv/filelookup.h"
#include "orv/orvlevel.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Every complaint a program makes about a file it cannot find or read.
bool Complains(const std::string& log) {
  return log.find("nem található") != std::string::npos || log.find("HIBA!") != std::string::npos;
}

double LitShare(const IMAGE& shot) {
  long lit = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    lit += (shot.rgb[i] | shot.rgb[i + 1] | shot.rgb[i + 2]) > 16;
  return shot.rgb.empty() ? 0.0 : static_cast<double>(lit) / (static_cast<double>(shot.width) * shot.height);
}

TEST(MovedLevel, OpensAndChecksWithItsTexturesInTheInstalledProgramsWithoutAWarning) {
  XSERVER x;
  ASSERT_TRUE(x.Ok()) << "no X server";
  TempDir root;
  // The designer's folder: the level beside its own textures, one in a folder of its own.
  fs::create_directories(root.File("work/tex"));
  const std::vector<BMPPIXEL> red(16 * 16, {200, 40, 40}), blue(16 * 16, {40, 40, 200});
  WriteFileBytes(root.File("work/tex/Brick24.bmp"), Bmp24(16, 16, red));
  WriteFileBytes(root.File("work/Plate.bmp"), Bmp24(16, 16, blue));
  {
    // The demo level, which checks clean, with two of its sides in the designer's textures.
    ORVLEVEL level(DataPath("Demo.ORVLevel").c_str());
    level.path = root.File("work/Eight.ORVLevel");
    const int brick = level.Add(StoredTextureName(root.File("work/tex/Brick24.bmp"), level.Folder()).c_str());
    const int plate = level.Add(StoredTextureName(root.File("work/Plate.bmp"), level.Folder()).c_str());
    ASSERT_GE(brick, 0);
    ASSERT_GE(plate, 0);
    // Each takes a side whose texture other sides show too, so that none goes unused.
    int uses[MAX_TEXTURES] = {};
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      if (!level.segments[i]) continue;
      for (const SIDE& side : level.segments[i]->side) {
        if (side.texture >= 0) ++uses[side.texture];
      }
    }
    int given = 0;
    for (int i = 0; i < MAX_SEGMENTS && given < 2; ++i) {
      if (!level.segments[i]) continue;
      for (SIDE& side : level.segments[i]->side) {
        if (given == 2 || side.texture < 0 || uses[side.texture] < 2) continue;
        --uses[side.texture];
        side.texture = given++ == 0 ? brick : plate;
      }
    }
    ASSERT_EQ(given, 2);
    ASSERT_TRUE(level.SaveLevel(level.path.c_str()));
  }
  fs::create_directories(root.File("elsewhere"));
  fs::rename(root.File("work"), root.File("elsewhere/moved"));
  const std::string level = root.File("elsewhere/moved/Eight.ORVLevel");

  int status = -1;
  RunOn(x, {"/usr/bin/env", "DESTDIR=" + root.File("dest"), ORV_CMAKE_COMMAND, "--install", ORV_BUILD_DIR,
            "--prefix", "/usr"},
        &status);
  ASSERT_EQ(status, 0) << "cmake --install failed";
  const std::string bin = root.File("dest/usr/bin/");
  ASSERT_TRUE(fs::is_regular_file(bin + "orvbuilder"));

  const std::string checked = RunOn(x, {"/bin/sh", "-c", "cd / && exec " + bin + "orvlevel check " + level + " 2>&1"},
                                    &status);
  EXPECT_EQ(status, 0) << checked;
  EXPECT_EQ(checked, "0 hiba, 0 figyelmeztetés\n") << checked;

  {
    // The editor reads the level and its textures before it names the file in its caption.
    PROGRAM editor(x, {"/bin/sh", "-c", "cd / && exec " + bin + "orvbuilder " + level});
    ASSERT_NE(x.WaitForWindow(level + " - Orvane Builder"), 0u) << editor.Log();
    EXPECT_FALSE(Complains(editor.Log())) << editor.Log();
  }
  {
    PROGRAM game(x, {"/bin/sh", "-c", "cd / && exec " + bin + "orv " + level});
    const XWINDOW window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game.Log();
    // The level's textures are read as it loads, before its first frame.
    ASSERT_TRUE(WaitUntil([&] { return LitShare(x.Screenshot()) > 0.5; }))
        << "the view stays black: " << SaveFailureScreenshot(x, "MovedLevel") << "\n"
        << game.Log();
    EXPECT_FALSE(Complains(game.Log())) << game.Log();
  }
}

}  // namespace
