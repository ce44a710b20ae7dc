// The dialogs as drawn in the editor's 640 x 480 window: each fits inside it, and the side
// colour dialog lays its four corners out as the side's corners lie.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "builder/dialogs/leveldialogs.h"
#include "builder/dialogs/lightdialog.h"
#include "builder/dialogs/segmentdialogs.h"
#include "builder/dialogs/texturedialogs.h"
#include "builder/dialogs/typedialogs.h"
#include "builder/kernel.h"
#include "builder/orvewindow.h"
#include "orv/orvlevel.h"
#include "orv/window.h"

using namespace builder;

namespace {

// Runs the dialog over the window for a few frames, until its size has settled, then
// closes it and keeps where it was drawn.
template <typename D>
struct PROBE : D {
  using D::D;
  void DrawContents() override {
    D::DrawContents();
    if (++frames == SETTLED_FRAMES) this->PostCommand(IDCANCEL);
  }
  static constexpr int SETTLED_FRAMES = 4;
  int frames = 0;
};

class DialogLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    RunPass();
    Kernel->selection.segment = 0;
    Kernel->selection.side = 0;
    window.ClientSize(width, height);
  }
  void TearDown() override {
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
    CurrentLevel = nullptr;
  }

  template <typename D>
  void ExpectFits(D& dialog, const char* name) {
    dialog.Execute();
    SCOPED_TRACE(name);
    ASSERT_GE(dialog.frames, D::SETTLED_FRAMES);
    float x, y, w, h;
    dialog.FrameRect(x, y, w, h);
    int full = 0, fullHeight = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &full, &fullHeight);
    EXPECT_GT(w, 0.0f);
    EXPECT_GE(x, 0.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(x + w, static_cast<float>(full));
    EXPECT_LE(y + h, static_cast<float>(fullHeight));
  }

  ORVEWINDOW window;
  int width = 0, height = 0;
};

}  // namespace

TEST_F(DialogLayout, EveryDialogFitsTheWindow) {
  ORVLEVEL& level = *CurrentLevel;
  {
    PROBE<ORVEWALLTYPESDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "wall types");
  }
  {
    PROBE<ORVESEGMENTTYPESDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "segment types");
  }
  {
    PROBE<ORVESETSIDECOLORDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "side colours");
  }
  {
    PROBE<ORVENEWLIGHTDLG> d(&window, level, VECTOR3D());
    ExpectFits(d, "new light");
  }
  {
    PROBE<ORVETEXTUREDLG> d(&window, level, Kernel->currentTexture);
    ExpectFits(d, "textures");
  }
  {
    PROBE<ORVETEXSETDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "texture settings");
  }
  {
    PROBE<ORVETEXCALCDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "texture coordinates");
  }
  {
    PROBE<ORVEPOINTSETTINGSDLG> d(&window, level, Kernel->selection);
    ExpectFits(d, "point settings");
  }
  {
    PROBE<ORVESETMERGESHIFTDLG> d(&window, 0);
    ExpectFits(d, "join");
  }
  {
    PROBE<ORVELEVELNAMEDLG> d(&window, level);
    ExpectFits(d, "level name");
  }
  {
    STATICLIGHT light;
    level.Add(light);
    PROBE<ORVELIGHTSETTINGSDLG> d(&window, level, VECTOR3D());
    ExpectFits(d, "light settings");
  }
}

// 0 top left, 3 top right, 1 bottom left, 2 bottom right: two rows of two groups.
TEST_F(DialogLayout, SideColourCornersStandTwoByTwo) {
  PROBE<ORVESETSIDECOLORDLG> d(&window, *CurrentLevel, Kernel->selection);
  d.Execute();
  float x[4], y[4];
  for (int corner = 0; corner < 4; ++corner) {
    ASSERT_TRUE(d.ControlPosition(ORVESETSIDECOLORDLG::ID_RED + 10 * corner, x[corner], y[corner])) << corner;
  }
  EXPECT_EQ(y[0], y[3]);
  EXPECT_EQ(y[1], y[2]);
  EXPECT_GT(y[1], y[0]);
  EXPECT_EQ(x[0], x[1]);
  EXPECT_EQ(x[3], x[2]);
  EXPECT_GT(x[3], x[0]);
  // The OK button comes under the groups.
  float okX, okY;
  ASSERT_TRUE(d.ControlPosition(ORVESETSIDECOLORDLG::ID_OK, okX, okY));
  EXPECT_GT(okY, y[1]);
}
