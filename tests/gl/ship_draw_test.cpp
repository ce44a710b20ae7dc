// The ship drawn as the game draws it: within the renderer's frame, from its camera, in
// the model's colours times the light of the segment the ship is in.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gl_context.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "orv/trimesh.h"
#include "test_surface.h"

namespace {

// The ship alone, or (for comparison) its model drawn straight from the camera.
class SHIPSCENE : public SCENE {
 public:
  void DrawWorld() override {
    if (!direct) {
      ship->Draw();
      return;
    }
    ShipModel->DrawMesh(Renderer->eye, Renderer->forward, Renderer->up, ship->position, ship->forward,
                        ship->up, ship->right, 1, 1, 1);
  }
  SPACESHIP* ship = nullptr;
  bool direct = false;
};

class ShipDraw : public testing::Test {
 protected:
  ShipDraw() {
    CurrentLevel = &level_;
    Renderer = &renderer_;
    // The program-wide model outlives each test's context; its list is made anew in this one.
    LoadShipModel().listAllocated = 0;
    scene_.ship = &ship_;
    renderer_.SetScene(&scene_);
    // Ahead, above and to the right of the ship, looking at it.
    const VECTOR3D eye{16, 12, 28};
    renderer_.eye = eye;
    renderer_.forward = -eye / Length(eye);
    renderer_.right = Cross(renderer_.forward, {0, 1, 0});
    renderer_.right = renderer_.right / Length(renderer_.right);
    renderer_.up = Cross(renderer_.right, renderer_.forward);
    ship_.forward = {0, 0, -1};
  }
  ~ShipDraw() override {
    Renderer = nullptr;
    CurrentLevel = nullptr;
  }

  std::vector<uint8_t> Picture(bool direct = false) {
    scene_.direct = direct;
    renderer_.Draw();
    return gl_.ReadBack();
  }
  // Segment 0 lit in one colour: every corner of its textured sides has it, and one
  // untextured side that counts for nothing has another.
  void LightSegment(VECTOR3D colour) {
    for (SIDE& side : level_.segments[0]->side) {
      side.texture = 0;
      for (VECTOR3D& c : side.cornerColour) c = colour;
    }
    SIDE& unlit = level_.segments[0]->side[2];
    unlit.texture = -1;
    for (VECTOR3D& c : unlit.cornerColour) c = {1, 1, 1};
  }

  TestGLContext gl_{128, 128};
  TestSurface surface_{gl_};
  ORVRENDER renderer_{&surface_};
  SHIPSCENE scene_;
  ORVLEVEL level_;
  SPACESHIP ship_;
};

int Covered(const std::vector<uint8_t>& rgb) {
  int n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
  return n;
}

TEST_F(ShipDraw, SeenFromTheRenderersCamera) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> drawn = Picture();
  EXPECT_GT(Covered(drawn), 500);
  // The same picture as the model drawn straight from that camera, white-lit.
  EXPECT_EQ(Picture(true), drawn);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(lastBoundTexture, 0u);
}

TEST_F(ShipDraw, LitByItsSegmentsAverageCornerColour) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> white = Picture();
  EXPECT_EQ(ship_.litSegment, -1);

  const VECTOR3D lights[] = {{0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.25f, 1.0f}};
  for (const VECTOR3D& light : lights) {
    LightSegment(light);
    ship_.segmentIndex = 0;
    const std::vector<uint8_t> lit = Picture();
    EXPECT_EQ(ship_.litSegment, 0);
    const float factor[3] = {light.x, light.y, light.z};
    int worst = 0;
    for (size_t i = 0; i < lit.size(); ++i) {
      const int expected = static_cast<int>(white[i] * factor[i % 3] + 0.5f);
      worst = std::max(worst, std::abs(lit[i] - expected));
    }
    EXPECT_LE(worst, 2) << light.x << " " << light.y << " " << light.z;
  }
}

TEST_F(ShipDraw, TurnsWithItsFrame) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> ahead = Picture();
  ship_.forward = {1, 0, 0};
  ship_.right = {0, 0, 1};
  EXPECT_NE(Picture(), ahead);
}

TEST_F(ShipDraw, NothingWithoutARenderer) {
  Renderer = nullptr;
  ship_.Draw();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
