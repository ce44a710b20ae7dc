// What a player gets out of the box: an installed copy that starts from anywhere and plays
// the first level, and that level's opening played with the keys and the mouse as a player
// plays it: take the laser upgrade on the way, shoot the drone ahead, fly through the door.
// Everything is judged from the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orv/encoding.h"
#include "test_support.h"
#include "text_mask.h"
#include "e2e_support.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

constexpr int KEY_KP8 = 80;  // X keycode of keypad 8: forward

// The window stands one pixel right of the screen's edge; its client centre.
constexpr int WINDOW_X = 1;
constexpr int CX = SCREEN_WIDTH / 2;
constexpr int CY = SCREEN_HEIGHT / 2;
// The head-up display is laid out in pixels of a screen 600 high and drawn larger on this
// one, its glyphs too.
const float HUD_SCALE = static_cast<float>(SCREEN_HEIGHT) / 600.0f;
int Hud(float v) {
  return static_cast<int>(std::lround(v * HUD_SCALE));
}
const int HUD_FONT_PIXELS = Hud(16.0f);

// Mean of green over red and blue on the screen pixels that a text's mask lights: the
// head-up display's translucent green text stands out of whatever lies behind it. (x, y)
// is the pen in the display's coordinates (from the client centre, y down), (dx, dy) a
// shift in window pixels.
double Greenness(const IMAGE& shot, const std::vector<uint8_t>& mask,
                 const std::vector<uint8_t>* unless = nullptr) {
  double sum = 0;
  int count = 0;
  for (int py = 0; py < SCREEN_HEIGHT; ++py) {
    for (int px = 0; px + WINDOW_X < SCREEN_WIDTH; ++px) {
      const size_t i = static_cast<size_t>(py) * SCREEN_WIDTH + px;
      if (!mask[i] || (unless && (*unless)[i])) continue;
      const uint8_t* p = shot.At(px + WINDOW_X, SCREEN_HEIGHT - 1 - py);
      sum += p[1] - (p[0] + p[2]) / 2.0;
      ++count;
    }
  }
  return count ? sum / count : 0.0;
}

std::vector<uint8_t> Mask(const std::string& text, int x, int y, int dx, int dy) {
  return TextMask(Utf8ToCp1250(text), CX + Hud(x) + dx, CY - Hud(y) + dy, SCREEN_WIDTH, SCREEN_HEIGHT,
                  HUD_FONT_PIXELS);
}

// How much greener the pixels of the first character shown are than those of the other
// one would be, with the line placed where its other characters show best.
double FirstGlyphLead(const IMAGE& shot, const std::string& rest, const std::string& shown,
                      const std::string& other, int x, int y) {
  int bestDx = 0, bestDy = 0;
  double best = -1e9;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const std::vector<uint8_t> first = Mask(shown, x, y, dx, dy);
      const double g = Greenness(shot, Mask(shown + rest, x, y, dx, dy), &first);
      if (g > best) best = g, bestDx = dx, bestDy = dy;
    }
  }
  const std::vector<uint8_t> a = Mask(shown, x, y, bestDx, bestDy);
  const std::vector<uint8_t> b = Mask(other, x, y, bestDx, bestDy);
  return Greenness(shot, a, &b) - Greenness(shot, b, &a);
}

// The primary weapon's label sits at (-100, 145).
bool LaserLabelShows(const IMAGE& shot, int shownLevel) {
  const std::string shown = std::to_string(shownLevel);
  const std::string other = std::to_string(shownLevel == 1 ? 2 : 1);
  return FirstGlyphLead(shot, ". szintű lézer", shown, other, -100, 145) > 30.0;
}

struct MEANS {
  double r = 0, g = 0, b = 0;
};
MEANS Means(const IMAGE& shot, int x0, int y0, int x1, int y1) {
  MEANS m;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = shot.At(x, y);
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
    }
  }
  const double n = static_cast<double>(x1 - x0) * (y1 - y0);
  return {m.r / n, m.g / n, m.b / n};
}

// The view away from the head-up display's bars and texts.
MEANS ViewMeans(const IMAGE& shot) {
  return Means(shot, CX - Hud(300), CY - Hud(60), CX - Hud(120), CY + Hud(100));
}

// The big explosion of a ship that dies fills the middle of the view with fire: far more
// red there than before the shooting began (an opening door or the small flashes of hits
// add little).
MEANS Middle(const IMAGE& shot) {
  return Means(shot, CX - 60, CY - 60, CX + 60, CY + 60);
}
bool FireAhead(const IMAGE& shot, const MEANS& before) {
  return Middle(shot).r > before.r + 45.0;
}

// The hall behind the first door is lit green.
bool InTheGreenHall(const IMAGE& shot) {
  const MEANS m = ViewMeans(shot);
  return m.g > m.r + 25.0 && m.g > 60.0;
}

double LitShare(const IMAGE& shot) {
  long lit = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    lit += (shot.rgb[i] | shot.rgb[i + 1] | shot.rgb[i + 2]) > 16;
  return static_cast<double>(lit) / (static_cast<double>(shot.width) * shot.height);
}

class Content : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server"; }
  void TearDown() override {
    if (HasFailure() && game) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(x, name).c_str(), game->Log().c_str());
    }
  }

  // Starts the game with the arguments, focuses its window and waits for a lit screen.
  void Start(const std::vector<std::string>& argv) {
    game = std::make_unique<PROGRAM>(x, argv);
    window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game->Log();
    ASSERT_TRUE(x.Focus(window));
    ASSERT_TRUE(WaitUntil([&] { return LitShare(x.Screenshot()) > 0.5; })) << "the view stays black";
  }

  void QuitWithAltF4() {
    x.Key("alt+F4");
    int status = -1;
    ASSERT_TRUE(game->WaitForExit(status)) << "Alt+F4 did not end the game";
    EXPECT_EQ(status, 0) << game->Log();
  }

  // Holds a key (or, with "mouse", the left button) until the screen shows what is wanted.
  bool HoldUntil(const std::function<void()>& down, const std::function<void()>& up,
                 const std::function<bool(const IMAGE&)>& wanted, IMAGE& seen) {
    down();
    const bool shown = WaitUntil([&] {
      seen = x.Screenshot();
      return !seen.Empty() && wanted(seen);
    });
    up();
    return shown;
  }

  XSERVER x;
  std::unique_ptr<PROGRAM> game;
  XWINDOW window = 0;
};

TEST_F(Content, AnInstalledCopyStartsFromAnotherFolderAndPlaysTheFirstLevel) {
  namespace fs = std::filesystem;
  TempDir prefix;
  int status = -1;
  RunOn(x, {ORV_CMAKE_COMMAND, "--install", ORV_BUILD_DIR, "--prefix", prefix.path()}, &status);
  ASSERT_EQ(status, 0) << "cmake --install failed";
  for (const char* file :
       {"bin/orv", "bin/orvbuilder", "bin/orvlevel", "share/orvane/Training.ORVLevel",
        "share/orvane/Arena.ORVLevel", "share/orvane/Large.ORVLevel", "share/orvane/WallTex.bmp",
        "share/orvane/SpaceShip.lwo", "share/applications/orv.desktop",
        "share/applications/orvbuilder.desktop", "share/icons/hicolor/256x256/apps/orv.png",
        "share/icons/hicolor/256x256/apps/orvbuilder.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix.File(file))) << file;
  }
  // The icons are the desktop's alone: not a second time among the data.
  for (const char* icon : {"share/orvane/orv.png", "share/orvane/orvbuilder.png"}) {
    EXPECT_FALSE(fs::exists(prefix.File(icon))) << icon;
  }
  const std::vector<unsigned char> entry = ReadFileBytes(prefix.File("share/applications/orv.desktop"));
  EXPECT_NE(std::string(entry.begin(), entry.end()).find("Exec=" + prefix.File("bin/orv")),
            std::string::npos);

  // From the root folder, far from the build tree and from the data.
  Start({"/bin/sh", "-c",
         "cd / && exec " + prefix.File("bin/orv") + " " + prefix.File("share/orvane/Training.ORVLevel")});
  const IMAGE shot = x.Screenshot();
  EXPECT_TRUE(LaserLabelShows(shot, 1)) << "no head-up display: the ship did not start";
  QuitWithAltF4();

  // Without a level the level menu lists the installed levels: Arena, Large and Training
  // (the test level left out).
  game = std::make_unique<PROGRAM>(x, std::vector<std::string>{"/bin/sh", "-c", "cd / && exec " + prefix.File("bin/orv")});
  window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game->Log();
  ASSERT_TRUE(x.Focus(window));
  ASSERT_TRUE(WaitUntil([&] { return LitShare(x.Screenshot()) > 0.05; })) << "no level menu";
  for (int i = 0; i < 2; ++i) x.Key("Down");
  x.Key("Return");
  EXPECT_TRUE(WaitUntil([&] { return LaserLabelShows(x.Screenshot(), 1); }))
      << "no level started from the menu";
  QuitWithAltF4();
}

TEST_F(Content, TheFirstLevelsOpeningTakesTheUpgradeShootsTheDroneAndOpensTheDoor) {
  Start({BinPath("orv"), DataPath("Training.ORVLevel")});
  IMAGE seen = x.Screenshot();
  ASSERT_TRUE(LaserLabelShows(seen, 1));
  ASSERT_FALSE(InTheGreenHall(seen));

  // Forward into the laser upgrade that floats in the corridor.
  ASSERT_TRUE(HoldUntil(
      [&] { x.KeyDown(KEY_KP8); }, [&] { x.KeyUp(KEY_KP8); }, [](const IMAGE& s) { return LaserLabelShows(s, 2); }, seen))
      << "the upgrade was not taken";
  seen.SavePng(BinPath("../content-upgrade.png"));

  // The laser on the drone straight ahead until it blows up.
  const MEANS before = Middle(x.Screenshot());
  ASSERT_TRUE(HoldUntil(
      [&] { x.ButtonDown(1); }, [&] { x.ButtonUp(1); }, [&](const IMAGE& s) { return FireAhead(s, before); }, seen))
      << "the drone did not blow up";
  seen.SavePng(BinPath("../content-explosion.png"));

  // Shots that flew on may have opened the door: wait until the fire is out and the door
  // has closed again (the middle of the view looks as it did before the shooting), so that
  // the ship is what opens it.
  ASSERT_TRUE(WaitUntil([&] {
    const MEANS m = Middle(x.Screenshot());
    return std::abs(m.r - before.r) < 12.0 && std::abs(m.g - before.g) < 12.0 &&
           std::abs(m.b - before.b) < 12.0;
  })) << "the door did not close";

  // On through the drone's place and the door, into the green hall behind it.
  ASSERT_TRUE(HoldUntil([&] { x.KeyDown(KEY_KP8); }, [&] { x.KeyUp(KEY_KP8); }, InTheGreenHall, seen))
      << "the door did not let the ship through";
  seen.SavePng(BinPath("../content-green-hall.png"));
  QuitWithAltF4();
}

}  // namespace
