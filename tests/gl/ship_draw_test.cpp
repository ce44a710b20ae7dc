// The ship drawn as the level draws it: from the camera the renderer has set, in the
// model's colours times the light of the segment the ship is in.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "gl_context.h"
#include "orv/orvlevel.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "orv/trimesh.h"

namespace {

constexpr VECTOR3D kEye{16, 12, 28}, kTarget{0, 0, 0}, kUp{0, 1, 0};

class ShipDraw : public testing::Test {
 protected:
  ShipDraw() : gl_(128, 128) {
    CurrentLevel = &level_;
    // The program-wide model outlives each test's context; its list is made anew in this one.
    LoadShipModel().listAllocated = 0;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(kEye.x, kEye.y, kEye.z, kTarget.x, kTarget.y, kTarget.z, kUp.x, kUp.y, kUp.z);
    ship_.forward = {0, 0, -1};
    ship_.position = {0, 0, 0};
  }
  ~ShipDraw() override { CurrentLevel = nullptr; }

  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  std::vector<uint8_t> Picture() {
    Clear();
    ship_.Draw();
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

  TestGLContext gl_;
  ORVLEVEL level_;
  SPACESHIP ship_;
};

int Covered(const std::vector<uint8_t>& rgb) {
  int n = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
  return n;
}

TEST_F(ShipDraw, SeenFromTheCameraTheRendererSet) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> drawn = Picture();
  EXPECT_GT(Covered(drawn), 500);

  // The same picture as the model drawn straight from that camera, white-lit.
  Clear();
  const VECTOR3D forward = (kTarget - kEye) / Length(kTarget - kEye);
  ShipModel->DrawMesh(kEye, forward, kUp, ship_.position, ship_.forward, ship_.up, ship_.right, 1, 1, 1);
  EXPECT_EQ(gl_.ReadBack(), drawn);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(lastBoundTexture, 0u);
}

TEST_F(ShipDraw, LitByItsSegmentsAverageCornerColour) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> white = Picture();
  EXPECT_EQ(ship_.litSegment, -1);

  const struct {
    VECTOR3D light;
  } cases[] = {{{0.5f, 0.5f, 0.5f}}, {{1.0f, 0.0f, 0.0f}}, {{0.0f, 0.25f, 1.0f}}};
  for (const auto& c : cases) {
    LightSegment(c.light);
    ship_.segmentIndex = 0;
    const std::vector<uint8_t> lit = Picture();
    EXPECT_EQ(ship_.litSegment, 0);
    const float factor[3] = {c.light.x, c.light.y, c.light.z};
    int worst = 0;
    for (size_t i = 0; i < lit.size(); ++i) {
      const int expected = static_cast<int>(white[i] * factor[i % 3] + 0.5f);
      worst = std::max(worst, std::abs(lit[i] - expected));
    }
    EXPECT_LE(worst, 2) << c.light.x << " " << c.light.y << " " << c.light.z;
  }
}

TEST_F(ShipDraw, TurnsWithItsFrame) {
  ship_.segmentIndex = -1;
  const std::vector<uint8_t> ahead = Picture();
  ship_.forward = {1, 0, 0};
  ship_.right = {0, 0, 1};
  EXPECT_NE(Picture(), ahead);
}

}  // namespace
