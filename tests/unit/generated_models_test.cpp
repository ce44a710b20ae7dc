#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "orv/trimesh.h"
#include "test_support.h"

namespace {

// The generated models, read as the game reads them, with the game's scales.
struct GameModel {
  const char* file;
  float scale;
  float minSize, maxSize;  // expected largest extent, in level units
};
const GameModel kGameModels[] = {
    {"SpaceShip.lwo", 5.0f, 25, 40},   {"LaserBase.lwo", 10.0f, 8, 20}, {"Tempest.lwo", 10.0f, 12, 24},
    {"pShield.lwo", 5.0f, 12, 24},     {"pEnergy.lwo", 5.0f, 12, 24},   {"pLaserBoost.lwo", 10.0f, 12, 24},
    {"pShipLevel.lwo", 30.0f, 12, 24},
};

TEST(GeneratedModels, ReadBackWholeAndColoured) {
  for (const GameModel& m : kGameModels) {
    // A missing file would end the test program (with status 0) instead of failing.
    ASSERT_FALSE(ReadFileBytes(DataPath(m.file)).empty()) << m.file;
    MessageCapture messages;
    TRIMESH mesh(DataPath(m.file).c_str(), m.scale);
    EXPECT_TRUE(messages.messages().empty()) << m.file;
    EXPECT_STRNE(mesh.fileName, "") << m.file;
    int triangles = 0;
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
      const TRIANGLE* t = mesh.meshTriangles[i];
      if (!t) continue;
      ++triangles;
      ASSERT_TRUE(t->surface >= 0 && t->surface < MAX_MESH_SURFACES) << m.file;
      const MESHCOLOUR* c = mesh.surfaceColours[t->surface];
      ASSERT_NE(c, nullptr) << m.file << " surface " << t->surface;
      colours.insert({c->red, c->green, c->blue});
    }
    EXPECT_GE(triangles, 20) << m.file;
    EXPECT_GE(colours.size(), 6u) << m.file;

    float b[6], outer, inner;
    mesh.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);
    const float size = std::fmax(b[1] - b[0], std::fmax(b[3] - b[2], b[5] - b[4]));
    EXPECT_GE(size, m.minSize) << m.file;
    EXPECT_LE(size, m.maxSize) << m.file;
    // Models sit about their origin, which is the thing's position.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LT(b[2 * axis], 0.0f) << m.file;
      EXPECT_GT(b[2 * axis + 1], 0.0f) << m.file;
    }
  }
}

TEST(GeneratedModels, AreWoundAsLightWaveWindsVisibleFaces) {
  // Every solid is closed and consistently wound (each edge runs once each way), with its
  // right-hand-rule normals pointing out: a positive enclosed volume.
  for (const GameModel& m : kGameModels) {
    ASSERT_FALSE(ReadFileBytes(DataPath(m.file)).empty()) << m.file;
    TRIMESH mesh(DataPath(m.file).c_str(), 1.0f);
    std::map<std::pair<int, int>, int> edges;
    double volume = 0;
    for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
      const TRIANGLE* t = mesh.meshTriangles[i];
      if (!t) continue;
      const VECTOR3D& a = *mesh.meshVertices[t->vertexIndex[0]];
      const VECTOR3D& b = *mesh.meshVertices[t->vertexIndex[1]];
      const VECTOR3D& c = *mesh.meshVertices[t->vertexIndex[2]];
      volume += Dot(a, Cross(b, c)) / 6.0;
      for (int k = 0; k < 3; ++k) ++edges[{t->vertexIndex[k], t->vertexIndex[(k + 1) % 3]}];
    }
    EXPECT_GT(volume, 0.0) << m.file;
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
      const auto back = edges.find({edge.second, edge.first});
      if (back == edges.end() || back->second != count) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << m.file;
  }
}

TEST(GeneratedModels, TheShipsGunsAreWhereTheShotsStart) {
  // Shots leave at 15 units to either side and 15 ahead of the ship's centre.
  ASSERT_FALSE(ReadFileBytes(DataPath("SpaceShip.lwo")).empty());
  TRIMESH ship(DataPath("SpaceShip.lwo").c_str(), 5.0f);
  float b[6], outer, inner;
  ship.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);
  EXPECT_NEAR(b[0], -15.0f, 1.5f);
  EXPECT_NEAR(b[1], 15.0f, 1.5f);
  EXPECT_NEAR(b[5], 15.0f, 2.0f);  // the nose
  EXPECT_LT(outer, 30.0f);
}

}  // namespace
