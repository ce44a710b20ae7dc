// orv over the whole screen in a display mode the settings name, under an X server that
// offers a second mode beside its own: the mode is taken, the view fills it at its own
// aspect, and the desktop's mode is back when the game ends; a mode the display does not
// offer leaves the desktop's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace {

constexpr int DESKTOP_WIDTH = 1024, DESKTOP_HEIGHT = 768;
// Wider than the desktop's 4:3, so a view drawn at the desktop's aspect does not pass.
constexpr int MODE_WIDTH = 960, MODE_HEIGHT = 540;
constexpr double SHOWN = 0.9;

// The demo level from its start point, drawn by the engine at the given size.
IMAGE StartView(int width, int height) {
  LEVELPICTURES pictures(DataPath("Demo.ORVLevel"), width, height);
  return pictures.View({0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
}

class DisplayMode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Ok()) << "no X server";
    ASSERT_TRUE(x.AddScreenMode(MODE_WIDTH, MODE_HEIGHT));
  }
  void TearDown() override { std::filesystem::remove(Ini()); }

  static std::string Ini() { return ProgramConfigHome() + "/orvane/orv.ini"; }

  void Start(const std::string& resolution) {
    std::filesystem::create_directories(ProgramConfigHome() + "/orvane");
    const std::string text = "[display]\nresolution = " + resolution + "\n";
    WriteFileBytes(Ini(), std::vector<unsigned char>(text.begin(), text.end()));
    game = std::make_unique<PROGRAM>(x, std::vector<std::string>{BinPath("orv"), DataPath("Demo.ORVLevel")});
    window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game->Log();
    ASSERT_TRUE(x.Focus(window));
  }

  // Waits until the screen's part [offsetX, offsetX + width) x [0, height) shows the picture.
  bool WaitUntilShown(const IMAGE& picture, int offsetX) {
    return WaitUntil([&] {
      return Agreement(x.Screenshot(), picture, offsetX, offsetX, 0, offsetX + picture.width, picture.height) >=
             SHOWN;
    });
  }

  XSERVER x{DESKTOP_WIDTH, DESKTOP_HEIGHT};
  std::unique_ptr<PROGRAM> game;
  XWINDOW window = 0;
};

TEST_F(DisplayMode, TheChosenModeIsTheScreensTheViewFillsItAndTheDesktopsComesBackAtTheEnd) {
  Start(std::to_string(MODE_WIDTH) + "x" + std::to_string(MODE_HEIGHT));
  const IMAGE view = StartView(MODE_WIDTH, MODE_HEIGHT);
  ASSERT_TRUE(WaitUntilShown(view, 0)) << SaveFailureScreenshot(x, "display-mode") << game->Log();
  int w = 0, h = 0;
  ASSERT_TRUE(x.ScreenMode(w, h));
  EXPECT_EQ(w, MODE_WIDTH);
  EXPECT_EQ(h, MODE_HEIGHT);
  int wx = -1, wy = -1;
  ASSERT_TRUE(x.WindowGeometry(window, wx, wy, w, h));
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 0);
  EXPECT_EQ(w, MODE_WIDTH);
  EXPECT_EQ(h, MODE_HEIGHT);
  // The desktop's picture, cut to the mode, is not what is shown: the aspect is the mode's.
  const IMAGE desktopView = StartView(DESKTOP_WIDTH, DESKTOP_HEIGHT);
  EXPECT_LT(Agreement(x.Screenshot(), desktopView, 0, 0, 0, MODE_WIDTH, MODE_HEIGHT), 0.8);

  x.Key("alt+F4");
  int status = -1;
  ASSERT_TRUE(game->WaitForExit(status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(x.ScreenMode(w, h));
  EXPECT_EQ(w, DESKTOP_WIDTH);
  EXPECT_EQ(h, DESKTOP_HEIGHT);
}

TEST_F(DisplayMode, AModeTheDisplayDoesNotOfferLeavesTheDesktopsAndTheWindowOverIt) {
  Start("800x600");
  ASSERT_TRUE(WaitUntilShown(StartView(DESKTOP_WIDTH, DESKTOP_HEIGHT), 1))
      << SaveFailureScreenshot(x, "display-mode-fallback") << game->Log();
  int w = 0, h = 0;
  ASSERT_TRUE(x.ScreenMode(w, h));
  EXPECT_EQ(w, DESKTOP_WIDTH);
  EXPECT_EQ(h, DESKTOP_HEIGHT);
  int wx = -1, wy = -1;
  ASSERT_TRUE(x.WindowGeometry(window, wx, wy, w, h));
  EXPECT_EQ(wx, 1);
  EXPECT_EQ(wy, 0);
  EXPECT_EQ(w, DESKTOP_WIDTH);
  EXPECT_EQ(h, DESKTOP_HEIGHT);
}

}  // namespace
