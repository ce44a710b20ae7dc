#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_context.h"
#include "orv/moveframe.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/thing.h"
#include "test_surface.h"

namespace {

class CountingContext : public GLRENDERINGCONTEXT {
 public:
  using GLRENDERINGCONTEXT::GLRENDERINGCONTEXT;
  void Draw() override {
    ++draws;
    Random();  // as the sparks draw
  }
  int draws = 0;
};

class FrameClock : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseTickCount(); }
  // Render called every millisecond over [from, to).
  void RenderOver(CountingContext& context, uint32_t from, uint32_t to) {
    for (uint32_t t = from; t < to; ++t) {
      SetTickCount(t);
      context.Render();
    }
  }
  TestGLContext gl{32, 32};
  TestSurface surface{gl};
};

TEST_F(FrameClock, FramesKeepToTheDisplaysRateWhereTheDriverCannotWaitForItInWholeFramesPerStep) {
  SetTickCount(100);
  CountingContext context(&surface);
  EXPECT_TRUE(context.Vsync());
  // The offscreen surface has no swap interval and no known refresh rate.
  EXPECT_EQ(context.PacedRate(), ASSUMED_REFRESH_HZ);
  context.Render();
  EXPECT_EQ(context.draws, 1);
  EXPECT_EQ(surface.swaps, 1);
  EXPECT_EQ(context.framesPerSecond, 0);
  RenderOver(context, 101, 1100);
  EXPECT_EQ(context.draws, 75);
  SetTickCount(1101);
  context.Render();
  EXPECT_EQ(context.framesPerSecond, 75);
  EXPECT_EQ(context.framesDrawn, 76u);

  // A step taken between two frames has its own frame at once; the next follows a third
  // of a step on.
  SetTickCount(1105);
  context.StepTaken();
  context.Render();
  EXPECT_EQ(context.draws, 77);
  RenderOver(context, 1106, 1118);
  EXPECT_EQ(context.draws, 77);
  SetTickCount(1118);
  context.Render();
  EXPECT_EQ(context.draws, 78);
}

TEST_F(FrameClock, ACapLimitsFramesWithVsyncOnOrOffAndWithoutEitherEveryCallDraws) {
  struct CASE {
    bool vsync;
    int cap;
    int framesInASecond;
  };
  // A display rate of 60 would give 50: a whole number of frames to each step.
  const CASE cases[] = {{true, 25, 25},    {true, 144, 75}, {true, 60, 50},
                        {false, 144, 125}, {false, 30, 25}, {false, 0, 1000}};
  for (const CASE& c : cases) {
    SetTickCount(0);
    CountingContext context(&surface);
    context.SetVsync(c.vsync);
    context.SetFrameCap(c.cap);
    RenderOver(context, 0, 1000);
    EXPECT_EQ(context.draws, c.framesInASecond) << "vsync " << c.vsync << ", cap " << c.cap;
    uint32_t due = 0;
    EXPECT_TRUE(context.NextFrameDue(due));
  }
  // Where the swap waits for the display, the clock only stands behind it.
  surface.swapWaits = true;
  CountingContext waiting(&surface);
  EXPECT_EQ(waiting.PacedRate(), 2 * ASSUMED_REFRESH_HZ);
  waiting.SetFrameCap(30);
  EXPECT_EQ(waiting.PacedRate(), 25);
}

TEST_F(FrameClock, ARestingContextDrawsOnlyWhenAskedToAndOnceWhenPaused) {
  SetTickCount(0);
  CountingContext context(&surface);
  context.SetRestWhenBehind(true);
  surface.inFront = false;
  uint32_t due = 0;
  EXPECT_FALSE(context.NextFrameDue(due));
  RenderOver(context, 0, 500);
  EXPECT_EQ(context.draws, 0);
  surface.repaintRequested = true;
  RenderOver(context, 500, 1000);
  EXPECT_EQ(context.draws, 1);

  surface.inFront = true;
  context.SetPaused(true);
  RenderOver(context, 1000, 1500);
  EXPECT_EQ(context.draws, 2);  // the frame that shows the pause
  EXPECT_FALSE(context.NextFrameDue(due));
  context.RequestFrame();
  RenderOver(context, 1500, 1501);
  EXPECT_EQ(context.draws, 3);
  context.SetPaused(false);
  RenderOver(context, 1501, 2001);
  EXPECT_EQ(context.draws, 3 + 38);

  // Without the wish to rest behind other windows, only the pause rests.
  CountingContext plain(&surface);
  surface.inFront = false;
  RenderOver(plain, 2000, 2100);
  EXPECT_EQ(plain.draws, 8);
}

TEST_F(FrameClock, DrawingLeavesTheSimulationsRandomNumbersAsTheyWere) {
  SetTickCount(0);
  CountingContext context(&surface);
  SeedRandom(1234);
  const uint32_t before = RandomState();
  context.Render();
  EXPECT_EQ(context.draws, 1);
  EXPECT_EQ(RandomState(), before);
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

  renderer.MoveCamera(MOTION_SLIDE_RIGHT, 50.0f);  // slide right: the square leaves the centre to the left
  EXPECT_EQ(renderer.eye, VECTOR3D(50, 0, 0));
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 0);

  renderer.MoveCamera(MOTION_FORWARD, 110.0f);  // forward past it: it is behind the camera
  renderer.MoveCamera(MOTION_SLIDE_LEFT, 50.0f);
  renderer.Draw();
  EXPECT_EQ(gl.Pixel(32, 24).r, 0);
  renderer.MoveCamera(MOTION_BACKWARD, 80.0f);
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
