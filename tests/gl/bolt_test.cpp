#include "orv/bolt.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "gl_context.h"
#include "orv/platform.h"

namespace {

constexpr int S = 100;

// One unit is 100 pixels: the bolt's half-unit bends are easy to see.
class Bolt : public ::testing::Test {
 protected:
  void SetUp() override {
    SeedRandom(7);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  bool Lit(int x, int yUp) const { return gl.Pixel(x, S - 1 - yUp).r > 127; }
  TestGLContext gl{S, S};
};

TEST_F(Bolt, ShortBoltIsOneStraightLineToTheEnd) {
  DrawBolt({0.1f, 0.5f, 0.0f}, {0.9f, 0.5f, 0.0f}, 1.0f);
  int onLine = 0, off = 0;
  for (int x = 0; x < S; ++x)
    for (int y = 0; y < S; ++y) {
      if (!Lit(x, y)) continue;
      const bool near = y >= 49 && y <= 50 && x >= 9 && x <= 90;
      (near ? onLine : off) += 1;
    }
  EXPECT_GE(onLine, 78);
  EXPECT_EQ(off, 0);
}

TEST_F(Bolt, EqualEndsDrawAPointlessSegmentAndStop) {
  DrawBolt({0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, 1.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Bolt, LongBoltEndsNearTheEndAndLeavesTheStateAlone) {
  // Ten units along x, seen at a tenth of the scale so that all of it is in view.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 11, -6, 6, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
  glColor3f(0.2f, 0.3f, 0.4f);
  DrawBolt({0, 0, 0}, {10, 0, 0}, 1.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.2f);
  EXPECT_FLOAT_EQ(colour[1], 0.3f);
  EXPECT_FLOAT_EQ(colour[2], 0.4f);

  // Lit pixels start at A and come within a bend of B (x = 10 is pixel 91).
  int maxX = -1;
  for (int x = 0; x < S; ++x)
    for (int y = 0; y < S; ++y)
      if (Lit(x, y)) maxX = std::max(maxX, x);
  EXPECT_GE(maxX, 85);
  EXPECT_LE(maxX, 96);
}

}  // namespace
