#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "gl_context.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "test_surface.h"

namespace {

constexpr int W = 800, H = 600;
constexpr int CX = W / 2, CY = H / 2;

bool Near(RGB8 a, RGB8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A square 2 units wide, 10 units ahead, in the grey given, with the player's display over it.
class SQUAREVIEW : public SCENE {
 public:
  void DrawWorld() override {
    glDisable(GL_TEXTURE_2D);
    glColor3f(grey, grey, grey);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -10);
    glVertex3f(1, -1, -10);
    glVertex3f(1, 1, -10);
    glVertex3f(-1, 1, -10);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    if (ship) ship->DrawHud();
  }
  float grey = 1.0f;
  SPACESHIP* ship = nullptr;
};

// The game's renderer over an offscreen 800 x 600 window with the player's ship current.
class ViewSettings : public testing::Test {
 protected:
  ViewSettings() {
    Renderer = &renderer;
    CurrentLevel = &level;
    scene.ship = new SPACESHIP;
    scene.ship->playerControlled = 1;
    EXPECT_EQ(level.Add(scene.ship), 0);
    renderer.SetScene(&scene);
  }
  ~ViewSettings() override {
    SetHudSize(1.0f);
    CurrentLevel = nullptr;
    Renderer = nullptr;
  }
  // Rows of the square in the column dx pixels right of the centre, from 15 above it.
  int SquareHeight(int dx) const {
    int top = CY - 15, bottom = CY - 15;
    const auto lit = [&](int y) { return Near(gl.Pixel(CX + dx, y), {255, 255, 255}, 8); };
    if (!lit(top)) return 0;
    while (top > 0 && lit(top - 1)) --top;
    while (bottom < H - 1 && lit(bottom + 1)) ++bottom;
    return bottom - top + 1;
  }
  // Rows of the full shield bar, translucent green over black, in its middle column.
  int ShieldBarRows(float scale) const {
    int rows = 0;
    const int x = CX + static_cast<int>(std::lround(-90.0f * scale));
    for (int y = 0; y < H; ++y) rows += Near(gl.Pixel(x, y), {0, 77, 0}, 3);
    return rows;
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ORVLEVEL level;
  SQUAREVIEW scene;
};

TEST_F(ViewSettings, TheFieldOfViewSetsHowLargeTheViewShowsThings) {
  scene.ship = nullptr;
  for (const double fov : {60.0, 90.0, 110.0}) {
    SCOPED_TRACE(fov);
    renderer.fieldOfView = fov;
    renderer.Draw();
    const double expected = H * 2.0 / (2.0 * 10.0 * std::tan(fov * 3.14159265358979 / 360.0));
    EXPECT_NEAR(SquareHeight(-15), expected, 2.0);
  }
}

TEST_F(ViewSettings, TheHudSizeScalesTheDisplayAboutTheCentre) {
  for (const int percent : {75, 100, 150, 200}) {
    SCOPED_TRACE(percent);
    const float scale = static_cast<float>(percent) / 100.0f;
    SetHudSize(scale);
    scene.grey = 0.0f;
    renderer.Draw();
    // The bar of a full shield stands 200 units high; bigger than the screen it is cut.
    EXPECT_NEAR(ShieldBarRows(scale), std::min(200.0f * scale, static_cast<float>(CY) + 100.0f * scale), 2.0f);
    // The square of the view keeps its size whatever the display's (measured clear of the
    // crosshair's arms and the launcher marker).
    scene.grey = 1.0f;
    renderer.Draw();
    EXPECT_NEAR(SquareHeight(40), H * 2.0 / (2.0 * 10.0 * std::tan(3.14159265358979 / 6.0)), 2.0);
  }
}

// Brightness is a gamma over the finished picture: out = in ^ (1 / brightness).
TEST_F(ViewSettings, BrightnessIsAGammaOverTheView) {
  scene.ship = nullptr;
  scene.grey = 64.0f / 255.0f;
  const struct {
    float brightness;
    int expected;
  } cases[] = {{1.0f, 64}, {2.0f, 128}, {0.5f, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brightness);
    renderer.brightness = c.brightness;
    renderer.Draw();
    EXPECT_NEAR(gl.Pixel(CX - 30, CY - 30).g, c.expected, 2);
    // Black stays black.
    EXPECT_EQ(gl.Pixel(5, 5).g, 0);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
