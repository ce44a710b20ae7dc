/*
 * Clears a 64 by 64 context to opaque red and reads one pixel back.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_context.h"

TEST(GLContext, ClearsToAColourThatReadsBack) {
  TestGLContext gl(64, 64);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const RGB8 p = gl.Pixel(10, 10);
  EXPECT_EQ(p.r, 255);
  EXPECT_EQ(p.g, 0);
  EXPECT_EQ(p.b, 0);
}
