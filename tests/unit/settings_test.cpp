// The settings file: what it keeps, what a damaged line costs, and where it lives.
#include "game/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

using namespace game;

namespace {

// Compares field by field, so a setting added to SETTINGS needs its line here or the round trip
// does not cover it. Numbers with a fraction pass through decimal text and are compared with a
// small tolerance, the others exactly.
void ExpectSame(const SETTINGS& a, const SETTINGS& b) {
  for (int i = 0; i < BINDING_COUNT; ++i) {
    for (int k = 0; k < KEYS_PER_BINDING; ++k)
      EXPECT_EQ(a.bindings.keys[i][k], b.bindings.keys[i][k]) << BINDING_NAMES[i];
  }
  EXPECT_FLOAT_EQ(a.mouseTurnPerPixel, b.mouseTurnPerPixel);
  EXPECT_EQ(a.invertPitch, b.invertPitch);
  EXPECT_EQ(a.fullScreen, b.fullScreen);
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.windowHeight, b.windowHeight);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.screenHeight, b.screenHeight);
  EXPECT_EQ(a.vsync, b.vsync);
  EXPECT_EQ(a.frameCap, b.frameCap);
  EXPECT_FLOAT_EQ(a.volume, b.volume);
  EXPECT_EQ(a.showFps, b.showFps);
  EXPECT_EQ(a.mapPauses, b.mapPauses);
  EXPECT_EQ(a.radarRange, b.radarRange);
  EXPECT_FLOAT_EQ(a.fieldOfView, b.fieldOfView);
  EXPECT_FLOAT_EQ(a.brightness, b.brightness);
  EXPECT_EQ(a.hudSize, b.hudSize);
  EXPECT_EQ(a.difficulty, b.difficulty);
}

// A file that cannot be opened gives an empty string, as nothing is read from it.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Settings, TheDefaultsAreTheGamesOwnAndEverySettingSurvivesTheFile) {
  const SETTINGS defaults;
  EXPECT_FLOAT_EQ(defaults.mouseTurnPerPixel, 0.001f);
  EXPECT_TRUE(defaults.fullScreen);
  EXPECT_EQ(defaults.bindings.keys[0][0], 0x48u);  // keypad 8 flies forward
  EXPECT_FLOAT_EQ(defaults.fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(defaults.brightness, 1.0f);
  EXPECT_EQ(defaults.hudSize, 100);
  EXPECT_EQ(defaults.difficulty, DIFFICULTY_NORMAL);

  // A setting the file dropped would come back as its default, so a value here must differ from
  // the default for the loss to show.
  SETTINGS s;
  s.bindings.keys[0][1] = 0;  // an empty place
  s.bindings.keys[6][0] = 0x14Bu;
  s.bindings.keys[6][1] = 0x4Fu;
  s.mouseTurnPerPixel = 0.0025f;
  s.invertPitch = true;
  s.fullScreen = false;
  s.windowWidth = 1280;
  s.windowHeight = 720;
  s.screenWidth = 1600;
  s.screenHeight = 900;
  s.vsync = false;
  s.frameCap = 0;
  s.volume = 0.35f;
  s.showFps = true;
  s.mapPauses = true;
  s.radarRange = 800;
  s.fieldOfView = 92.5f;
  s.brightness = 1.4f;
  s.hudSize = 175;
  s.difficulty = DIFFICULTY_HARD;
  std::vector<std::string> problems;
  // An empty problem list means FormatSettings wrote no line that ParseSettings refuses.
  ExpectSame(ParseSettings(FormatSettings(s), problems), s);
  EXPECT_TRUE(problems.empty());
}

TEST(Settings, ADamagedLineKeepsItsDefaultAndIsNamedTheOthersStillCount) {
  // Numbers in the reports count from 1 and include comments and section heads, so the first
  // setting is on 3.
  const std::string text =
      "# comment\n"
      "[mouse]\n"
      "sensitivity = fast\n"  // 3: no number
      "invert = 1\n"
      "[display]\n"
      "width = 100\n"  // 6: too small
      "height = 600\n"
      "fps = perhaps\n"  // 8
      "framecap 60\n"    // 9: no '='
      "[keys]\n"
      "forward = Keypad 8, Nope\n"  // 11: no such key
      "backward = X, Keypad 5\n"
      "turn_left = Left, Right, Up\n"  // 13: three keys
      "[sound\n"                       // 14
      "volume = 2\n"                   // a key of the last good section, [keys]: unknown
      "[sound]\n"
      "volume = 0.5\n"
      "[radar]\n"
      "range = 50\n"  // 19: below the least range
      "[map]\n"
      "pauses = 1\n";
  std::vector<std::string> problems;
  const SETTINGS s = ParseSettings(text, problems);
  const SETTINGS defaults;
  EXPECT_TRUE(s.invertPitch);
  EXPECT_EQ(s.windowHeight, 600);
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  EXPECT_EQ(s.bindings.keys[1][0], 0x2Du);
  EXPECT_EQ(s.bindings.keys[1][1], 0x4Cu);
  EXPECT_FLOAT_EQ(s.mouseTurnPerPixel, defaults.mouseTurnPerPixel);
  EXPECT_EQ(s.windowWidth, defaults.windowWidth);
  EXPECT_EQ(s.showFps, defaults.showFps);
  EXPECT_EQ(s.frameCap, defaults.frameCap);
  // The unknown name costs the whole line. The second place is looked at because the first would
  // be Keypad 8 either way, that being the default.
  EXPECT_EQ(s.bindings.keys[0][1], defaults.bindings.keys[0][1]);
  EXPECT_EQ(s.bindings.keys[6][0], defaults.bindings.keys[6][0]);
  EXPECT_EQ(s.radarRange, defaults.radarRange);
  EXPECT_TRUE(s.mapPauses);
  // The refused lines in order are 3, 6, 8, 9, 11, 13, 14, 15 and 19, so problems[4] is 11 and
  // problems[7] is 15.
  ASSERT_EQ(problems.size(), 9u);
  EXPECT_EQ(problems[0], "3. sor: sensitivity = fast");
  EXPECT_EQ(problems[1].rfind("6. sor", 0), 0u);
  EXPECT_EQ(problems[4].rfind("11. sor", 0), 0u);
  EXPECT_EQ(problems[7].rfind("15. sor", 0), 0u);
  EXPECT_EQ(problems[8].rfind("19. sor", 0), 0u);
}

// The view's and the game's settings take their ranges' ends and nothing beyond.
TEST(Settings, ViewAndDifficultyValuesOutsideTheirRangesKeepTheDefault) {
  // The cases sit around the ends: a field of view of 110 is taken and 111 is not, a HUD size of
  // 75 is taken and 74 is not. Difficulty names are matched with regard to case. A last line
  // without a line break still counts.
  const struct {
    const char* line;
    bool taken;
  } cases[] = {
      {"[display]\nfov = 110", true},       {"[display]\nfov = 59.9", false},
      {"[display]\nfov = 111", false},      {"[display]\nhud = 75", true},
      {"[display]\nhud = 74", false},       {"[display]\nhud = 201", false},
      {"[display]\nbrightness = 0.5", true}, {"[display]\nbrightness = 2.5", false},
      {"[game]\ndifficulty = easy", true},  {"[game]\ndifficulty = Hard", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const SETTINGS s = ParseSettings(c.line, problems);
    EXPECT_EQ(problems.empty(), c.taken) << c.line;
    const SETTINGS defaults;
    // Checked besides the problem list, so that a value silently dropped or a refused one silently
    // used is found too. It works because each taken value differs from its default.
    const bool changed = s.fieldOfView != defaults.fieldOfView || s.hudSize != defaults.hudSize ||
                         s.brightness != defaults.brightness || s.difficulty != defaults.difficulty;
    EXPECT_EQ(changed, c.taken) << c.line;
  }
}

// The full screen's mode: the desktop's unless a size is named, and a size kept as named
// whether or not this display offers it.
TEST(Settings, TheFullScreenModeIsTheDesktopsOrANamedSizeAndSurvivesTheFile) {
  // The word desktop is kept as width and height 0, yet 0x0 written out is refused. The largest
  // side taken is 16384; a missing side, a sign, a third number or a capital letter in desktop is
  // refused as well.
  const struct {
    const char* value;
    bool taken;
    int width, height;
  } cases[] = {
      {"desktop", true, 0, 0},      {"1280x720", true, 1280, 720}, {"320x200", true, 320, 200},
      {"16384x16384", true, 16384, 16384},
      {"1280", false, 0, 0},        {"1280x", false, 0, 0},        {"x720", false, 0, 0},
      {"0x0", false, 0, 0},         {"-640x480", false, 0, 0},     {"1280x720x60", false, 0, 0},
      {"16385x720", false, 0, 0},   {"Desktop", false, 0, 0},
  };
  EXPECT_EQ(SETTINGS{}.screenWidth, 0);
  EXPECT_EQ(SETTINGS{}.screenHeight, 0);
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const SETTINGS s = ParseSettings(std::string("[display]\nresolution = ") + c.value, problems);
    EXPECT_EQ(problems.empty(), c.taken) << c.value;
    EXPECT_EQ(s.screenWidth, c.width) << c.value;
    EXPECT_EQ(s.screenHeight, c.height) << c.value;
    const SETTINGS again = ParseSettings(FormatSettings(s), problems);
    EXPECT_EQ(again.screenWidth, c.width) << c.value;
    EXPECT_EQ(again.screenHeight, c.height) << c.value;
    // The list is not cleared between the two parses, so a count of 1 is the refusal from the
    // first, and the rewritten text added none.
    EXPECT_EQ(problems.size(), c.taken ? 0u : 1u) << c.value;
  }
}

// An empty first place stays the first: the key named after it keeps the second place.
TEST(Settings, AnEmptyFirstKeyPlaceKeepsTheSecondKeyInTheSecondPlace) {
  // An empty place is stored as 0, whether written as none or as nothing before the comma: "none,
  // W" gives 0 and W. A line with one key leaves the second place 0.
  const struct {
    const char* line;
    uint32_t first, second;
  } cases[] = {
      {"forward = none, W\n", 0, KeyIdFromName("W")},
      {"forward = , W\n", 0, KeyIdFromName("W")},
      {"forward = W, none\n", KeyIdFromName("W"), 0},
      {"forward = W\n", KeyIdFromName("W"), 0},
      {"forward = none, none\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> problems;
    const SETTINGS s = ParseSettings(std::string("[keys]\n") + c.line, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.bindings.keys[0][0], c.first);
    EXPECT_EQ(s.bindings.keys[0][1], c.second);
    // And the file written for it reads back the same.
    const SETTINGS again = ParseSettings(FormatSettings(s), problems);
    EXPECT_EQ(again.bindings.keys[0][0], c.first);
    EXPECT_EQ(again.bindings.keys[0][1], c.second);
  }
}

TEST(Settings, AMissingFileGivesTheDefaultsAndSavingMakesTheFolderAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("config/orvane/orv.ini");
  std::vector<std::string> problems;
  ExpectSame(LoadSettings(path, problems), SETTINGS{});
  EXPECT_TRUE(problems.empty());

  SETTINGS s;
  s.volume = 0.25f;
  std::string reason;
  // The config and orvane folders do not exist yet, so the save has to create both.
  ASSERT_TRUE(SaveSettings(path, s, reason)) << reason;
  EXPECT_EQ(ReadText(path), FormatSettings(s));
  s.volume = 0.75f;
  ASSERT_TRUE(SaveSettings(path, s, reason)) << reason;
  EXPECT_FLOAT_EQ(LoadSettings(path, problems).volume, 0.75f);
  EXPECT_TRUE(problems.empty());
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.File("config/orvane")))
    ++files;
  // One entry after two saves: orv.ini itself, with nothing left over beside it.
  EXPECT_EQ(files, 1);
}

// Settings kept in a dotfiles repository and linked into place stay there.
TEST(Settings, SavingThroughALinkWritesTheFileItPointsTo) {
  TempDir dir;
  const std::string kept = dir.File("dotfiles-orv.ini"), link = dir.File("orv.ini");
  WriteFileBytes(kept, {'#'});
  ASSERT_EQ(symlink(kept.c_str(), link.c_str()), 0);
  SETTINGS s;
  s.showFps = true;
  std::string reason;
  ASSERT_TRUE(SaveSettings(link, s, reason)) << reason;
  struct stat info;
  // lstat describes the link itself, where stat would follow it. A save that renamed a new file
  // over the link would leave a plain file here and the old # in the kept one.
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadText(kept), FormatSettings(s));
}

// Here config is a plain file, so no folder can be made below it, and the reason has to name the
// place.
TEST(Settings, AFileWhereTheFolderShouldBeRefusesTheSaveAndSaysWhere) {
  TempDir dir;
  WriteFileBytes(dir.File("config"), {'x'});
  std::string reason;
  EXPECT_FALSE(SaveSettings(dir.File("config/orvane/orv.ini"), SETTINGS{}, reason));
  EXPECT_NE(reason.find(dir.File("config")), std::string::npos) << reason;
}

TEST(Settings, AFolderThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
  // Permission bits do not stop root, so the save would succeed and prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempDir dir;
  const std::string path = dir.File("orv.ini");
  std::string reason;
  ASSERT_TRUE(SaveSettings(path, SETTINGS{}, reason));
  const std::string before = ReadText(path);
  // Without write permission on the folder no file can be created or renamed in it, though orv.ini
  // itself is still writable; the save has to fail rather than write over the old file in place.
  chmod(dir.path().c_str(), 0500);
  SETTINGS s;
  s.showFps = true;
  EXPECT_FALSE(SaveSettings(path, s, reason));
  // Restored before the checks, so the folder can be emptied again whatever they find.
  chmod(dir.path().c_str(), 0700);
  EXPECT_NE(reason.find(path), std::string::npos);
  EXPECT_EQ(ReadText(path), before);
}

TEST(Settings, TheFileLivesInTheXdgConfigFolderOrElseInDotConfig) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // The values are copied before the first setenv, which may invalidate what getenv returned;
  // savedXdg then serves only to tell whether the variable was set.
  const std::string xdg = savedXdg ? savedXdg : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/pilot", 1);
  const struct {
    const char* xdg;
    const char* path;
  } cases[] = {
      {"/srv/cfg", "/srv/cfg/orvane/orv.ini"},
      {nullptr, "/home/pilot/.config/orvane/orv.ini"},
      {"relative/cfg", "/home/pilot/.config/orvane/orv.ini"},  // not absolute: ignored
      {"", "/home/pilot/.config/orvane/orv.ini"},
  };
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // EXPECT lets the loop go on after a mismatch, so the restoring lines below are reached.
    EXPECT_EQ(SettingsPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
  setenv("HOME", home.c_str(), 1);
  if (savedXdg) {
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
