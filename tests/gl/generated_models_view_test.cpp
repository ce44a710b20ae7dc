// Renders every generated model from six sides, as the game draws it, checks that each
// view shows a solid, many-coloured shape, and leaves the pictures in the build tree
// (model_views/) for a person to look at.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "gl_context.h"
#include "orv/trimesh.h"
#include "test_support.h"

namespace {

struct ModelView {
  const char* file;
  float scale;
  bool pickupAxes;  // drawn with the frame in the order right, up, forward
};
const ModelView kModels[] = {
    {"SpaceShip.lwo", 5.0f, false},   {"LaserBase.lwo", 10.0f, false}, {"Tempest.lwo", 10.0f, false},
    {"Tempest.lwo", 10.0f, true},     {"pShield.lwo", 5.0f, true},     {"pEnergy.lwo", 5.0f, true},
    {"pLaserBoost.lwo", 10.0f, true}, {"pShipLevel.lwo", 30.0f, true},
};

// Directions from the model to the camera: ahead and above, the side, behind; head on,
// from above, from below.
const VECTOR3D kViews[] = {{0.55f, 0.45f, 0.7f}, {-1, 0.08f, 0.05f}, {0.35f, 0.35f, -0.87f},
                           {0.05f, 0.12f, 1},    {0.02f, 1, 0.1f},   {0.5f, -0.6f, 0.62f}};
constexpr int kColumns = 3, kRows = 2;

VECTOR3D Unit(VECTOR3D v) {
  return v / Length(v);
}

TEST(GeneratedModelViews, EveryModelReadsAsASolidColouredShape) {
  constexpr int kCell = 200;
  TestGLContext gl(kColumns * kCell, kRows * kCell);
  const std::filesystem::path out = std::filesystem::path(ORV_BIN_DIR).parent_path() / "model_views";
  std::filesystem::create_directories(out);
  for (const ModelView& m : kModels) {
    ASSERT_FALSE(ReadFileBytes(DataPath(m.file)).empty()) << m.file;
    TRIMESH mesh(DataPath(m.file).c_str(), m.scale);
    float b[6], outer, inner;
    mesh.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);

    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (int v = 0; v < kColumns * kRows; ++v) {
      glViewport((v % kColumns) * kCell, (kRows - 1 - v / kColumns) * kCell, kCell, kCell);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gluPerspective(60.0, 1.0, 1.0, 10000.0);
      glMatrixMode(GL_MODELVIEW);
      const VECTOR3D eye = Unit(kViews[v]) * (outer * 1.9f);
      const VECTOR3D forward = Unit(-eye);
      // Up as near the world's up as the view allows; straight down, forward is "up".
      const VECTOR3D worldUp = std::fabs(forward.y) > 0.9f ? VECTOR3D{0, 0, 1} : VECTOR3D{0, 1, 0};
      const VECTOR3D up = Unit(Cross(Cross(forward, worldUp), forward));
      const VECTOR3D right{1, 0, 0}, thingUp{0, 1, 0}, ahead{0, 0, 1};
      if (m.pickupAxes) {
        mesh.DrawMesh(eye, forward, up, {0, 0, 0}, right, thingUp, ahead, 1, 1, 1);
      } else {
        mesh.DrawMesh(eye, forward, up, {0, 0, 0}, ahead, thingUp, right, 1, 1, 1);
      }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << m.file;

    const std::string name = std::string(m.file) + (m.pickupAxes ? ".item" : "") + ".png";
    EXPECT_TRUE(gl.SavePng((out / name).string())) << name;
    const std::vector<uint8_t> rgb = gl.ReadBack();
    for (int v = 0; v < kColumns * kRows; ++v) {
      int covered = 0;
      std::set<int> colours;
      for (int y = (v / kColumns) * kCell; y < (v / kColumns + 1) * kCell; ++y) {
        for (int x = (v % kColumns) * kCell; x < (v % kColumns + 1) * kCell; ++x) {
          const uint8_t* p = &rgb[3 * (y * kColumns * kCell + x)];
          if (p[0] == 26 && p[1] == 26 && p[2] == 31) continue;  // background
          ++covered;
          colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
      }
      EXPECT_GT(covered, kCell * kCell / 100) << name << " view " << v;
      EXPECT_GE(colours.size(), 3u) << name << " view " << v;
    }
  }
}

}  // namespace
