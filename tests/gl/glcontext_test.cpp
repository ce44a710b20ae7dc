#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_context.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/thing.h"
#include "test_surface.h"

namespace {

class CountingContext : public GLRENDERINGCONTEXT {
 public:
  using GLRENDERINGCONTEXT::GLRENDERINGCONTEXT;
  void Draw() override { ++draws; }
  int draws = 0;
};

class FrameClock : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseTickCount(); }
  TestGLContext gl{32, 32};
  TestSurface surface{gl};
};

TEST_F(FrameClock, FirstFrameAtOnceThenNoneWithinFortyMilliseconds) {
  SetTickCount(5000);
  CountingContext context(&surface);
  context.Render();
  EXPECT_EQ(context.draws, 1);
  EXPECT_EQ(surface.swaps, 1);
  EXPECT_EQ(context.framesThisSecond, 1);
  EXPECT_EQ(context.framesPerSecond, 0);

  // The timer expires only when strictly more than 40 ms have passed.
  for (const uint32_t t : {5000u, 5001u, 5039u, 5040u}) {
    SetTickCount(t);
    context.Render();
  }
  EXPECT_EQ(context.draws, 1);
  EXPECT_EQ(surface.swaps, 1);
  EXPECT_EQ(context.framesThisSecond, 1);

  SetTickCount(5041);
  context.Render();
  EXPECT_EQ(context.draws, 2);
  EXPECT_EQ(surface.swaps, 2);
}

TEST_F(FrameClock, FramesPerSecondIsTheCountOfTheLastFullSecond) {
  SetTickCount(100);
  CountingContext context(&surface);
  // Called every millisecond for a second: a frame every 41 ms.
  for (uint32_t t = 100; t <= 1100; t += 1) {
    SetTickCount(t);
    context.Render();
  }
  EXPECT_EQ(context.framesPerSecond, 0);
  const int inFirstSecond = context.framesThisSecond;
  EXPECT_EQ(inFirstSecond, 25);  // frames at 100, 141, ..., 1084

  SetTickCount(1101);
  context.Render();
  EXPECT_EQ(context.framesPerSecond, inFirstSecond);
  EXPECT_EQ(context.framesThisSecond, 0);  // the next frame falls due at 1125
}

}  // namespace

namespace {

// A red square 20 units wide, 100 units down -z from the origin, facing +z.
class RedSquare : public SCENE {
 public:
  void DrawWorld() override {
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-10, -10, -100);
    glVertex3f(10, -10, -100);
    glVertex3f(10, 10, -100);
    glVertex3f(-10, 10, -100);
    glEnd();
    glEnable(GL_TEXTURE_2D);
  }
};

TEST(GameRenderer, DrawsTheSceneFromTheCamera) {
  ReleaseTickCount();
  TestGLContext gl(64, 48);
  TestSurface surface(gl);
  RedSquare square;
  ORVRENDER renderer(&surface);
  renderer.SetScene(&square);
  EXPECT_EQ(renderer.eye, ZERO_VECTOR);
  EXPECT_EQ(renderer.forward, VECTOR3D(0, 0, -1));
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 255);
  // 60 degrees of view at 100 units: the square spans about a sixth of the height.
  EXPECT_EQ(gl.Pixel(32, 24 - 10).r, 0);

  renderer.MoveCamera(3, 50.0f);  // slide right: the square leaves the centre to the left
  EXPECT_EQ(renderer.eye, VECTOR3D(50, 0, 0));
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 0);

  renderer.MoveCamera(0, 110.0f);  // forward past it: it is behind the camera
  renderer.MoveCamera(2, 50.0f);
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 0);
  renderer.MoveCamera(1, 80.0f);
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 255);
}

}  // namespace

namespace {

TEST(GameRenderer, CameraFollowsAThingAndStaysWithoutOne) {
  TestGLContext gl(16, 16);
  TestSurface surface(gl);
  ORVRENDER renderer(&surface);
  THING ship;
  ship.position = {1, 2, 3};
  ship.forward = {1, 0, 0};
  ship.up = {0, 0, 1};
  ship.right = {0, -1, 0};
  renderer.SetCamera(&ship);
  renderer.SetCamera(nullptr);
  EXPECT_EQ(renderer.eye, ship.position);
  EXPECT_EQ(renderer.forward, ship.forward);
  EXPECT_EQ(renderer.up, ship.up);
  EXPECT_EQ(renderer.right, ship.right);
}

}  // namespace
