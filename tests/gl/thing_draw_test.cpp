/*
 * Draws one object at a time through the real renderer and judges it by the brightest value of
 * each colour channel in the picture. The fixture is itself the scene: Brightest stores the
 * object, renderer.Draw() calls back into DrawWorld, and the pixels are then read back. Renderer
 * and CurrentLevel are globals that the fixture sets before a test and clears after it.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "gl_context.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/render.h"
#include "orv/tempest.h"
#include "orv/thingmodels.h"
#include "orv/trimesh.h"
#include "test_surface.h"

namespace {

constexpr int W = 200;
constexpr int H = 150;

// One thing in front of the game's camera (at the origin, looking down -z) on black.
class ThingDraw : public testing::Test, public SCENE {
 protected:
  ThingDraw() {
    LoadThingModels();
    Renderer = &renderer;
    CurrentLevel = &level;
    renderer.SetScene(this);
  }
  // Clears the globals before the members they point to are destroyed.
  ~ThingDraw() override {
    CurrentLevel = nullptr;
    Renderer = nullptr;
  }
  void DrawWorld() override {
    if (thing) thing->Draw();
  }
  // The brightest red, green and blue over the picture of the thing.
  RGB8 Brightest(THING& t) {
    // Each channel's maximum is taken separately and may come from different pixels: (200, 0, 0)
    // and (0, 0, 150) give (200, 0, 150). A result of 0 therefore proves that no pixel had that
    // channel lit.
    thing = &t;
    renderer.Draw();
    RGB8 most{0, 0, 0};
    const std::vector<uint8_t> rgb = gl.ReadBack();
    for (size_t i = 0; i < rgb.size(); i += 3) {
      most.r = std::max(most.r, rgb[i]);
      most.g = std::max(most.g, rgb[i + 1]);
      most.b = std::max(most.b, rgb[i + 2]);
    }
    return most;
  }
  // Placed ahead, turned so that the camera sees its side.
  template <typename T>
  T& Ahead(T& t, float distance) {
    t.position = {0, 0, -distance};
    t.forward = {1, 0, 0};
    t.up = {0, 1, 0};
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    t.right = {0, 0, -1};
    return t;
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ORVLEVEL level;
  // Not owned; points at a local of the running test and is set again before each draw.
  THING* thing = nullptr;
};

TEST_F(ThingDraw, ShotsTakeTheColourOfTheirLevel) {
  LASERSHOT shot;
  Ahead(shot, 30);
  shot.shotLevel = 1;
  const RGB8 red = Brightest(shot);
  EXPECT_GT(red.r, 100);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(red.b, 0);
  // The same shot is reused, so its colour must be taken from shotLevel at each draw.
  shot.shotLevel = 9;
  const RGB8 blue = Brightest(shot);
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(blue.g, 0);
  EXPECT_GT(blue.b, 100);
  shot.shotLevel = 7;
  const RGB8 cyan = Brightest(shot);
  EXPECT_EQ(cyan.r, 0);
  EXPECT_GT(cyan.g, 100);
  EXPECT_GT(cyan.b, 100);
}

TEST_F(ThingDraw, MissilesTakeTheLightOfTheirSegment) {
  TEMPEST missile;
  Ahead(missile, 40);
  // The unlit baseline; above 150, a factor of 0.4 is far larger than the tolerance of 3 used
  // below.
  const RGB8 outside = Brightest(missile);
  EXPECT_GT(std::max({outside.r, outside.g, outside.b}), 150);
  for (SIDE& side : level.segments[0]->side) {
    side.texture = 0;
    for (VECTOR3D& c : side.cornerColour) c = {0.4f, 0.4f, 0.4f};
  }
  // Assigned by hand, as no collision step runs here. A channel of 200 outside must now come out
  // near 80.
  missile.segmentIndex = 0;
  const RGB8 dim = Brightest(missile);
  EXPECT_EQ(missile.litSegment, 0);
  EXPECT_NEAR(dim.r, outside.r * 0.4, 3);
  EXPECT_NEAR(dim.g, outside.g * 0.4, 3);
  EXPECT_NEAR(dim.b, outside.b * 0.4, 3);
}

TEST_F(ThingDraw, ItemsAreDrawnWithTheirOwnModels) {
  P_SHIELD shield;
  P_ENERGY energy;
  P_TEMPEST tempest;
  P_LASERBOOST laser;
  P_SHIPLEVEL shipLevel;
  PICKUP* items[] = {&shield, &energy, &tempest, &laser, &shipLevel};
  for (PICKUP* item : items) {
    SCOPED_TRACE(typeid(*item).name());
    item->position = {0, 0, -50};
    const RGB8 most = Brightest(*item);
    EXPECT_GT(std::max({most.r, most.g, most.b}), 100);
  }
  // The base class draws nothing, which also shows that the background adds no light to the items'
  // results above.
  PICKUP plain({0, 0, -50});
  const RGB8 nothing = Brightest(plain);
  EXPECT_EQ(std::max({nothing.r, nothing.g, nothing.b}), 0);
}

}  // namespace
