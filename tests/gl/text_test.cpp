#include "orv/text.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_context.h"
#include "orv/encoding.h"
#include "orv/fontraster.h"
#include "text_mask.h"

namespace {

constexpr int W = 160;
constexpr int H = 48;

// White text on black in a pixel-exact projection: one unit is one pixel, y up.
class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFontLists(FONT_LIST_BASE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
  }
  void TearDown() override { DeleteFontLists(FONT_LIST_BASE); }

  // Bottom-up window rows, 1 where the pixel is lit.
  std::vector<uint8_t> Lit() const {
    const std::vector<uint8_t> rgb = gl.ReadBack();
    std::vector<uint8_t> lit(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) lit[static_cast<size_t>(H - 1 - y) * W + x] = rgb[(y * W + x) * 3] > 127;
    return lit;
  }

  TestGLContext gl{W, H};
};

std::vector<uint8_t> Expected(const std::vector<uint32_t>& codePoints, int x, int y) {
  return TextMask(codePoints, x, y, W, H);
}

int Count(const std::vector<uint8_t>& lit) {
  int n = 0;
  for (const uint8_t v : lit) n += v;
  return n;
}

TEST_F(Text, HungarianLettersDrawTheirOwnGlyphs) {
  const FONTRASTER font(FONT_PIXEL_HEIGHT);
  ASSERT_TRUE(font.Loaded());
  const std::string text = Utf8ToCp1250("áőű Ő");
  ASSERT_EQ(text, "\xE1\xF5\xFB \xD5");
  DrawText2D(10, 20, text.c_str(), FONT_LIST_BASE);
  const std::vector<uint8_t> lit = Lit();
  EXPECT_GT(Count(lit), 20);
  EXPECT_EQ(lit, Expected({0x00E1, 0x0151, 0x0171, 0x0020, 0x0150}, 10, 20));
  // The same bytes read as Latin-1 would give õ and û, which look different.
  EXPECT_NE(lit, Expected({0x00E1, 0x00F5, 0x00FB, 0x0020, 0x00D5}, 10, 20));
}

TEST_F(Text, EmptyStringDrawsNothingAndKeepsTheListBase) {
  DrawText2D(10, 20, "", FONT_LIST_BASE);
  EXPECT_EQ(Count(Lit()), 0);
  GLint listBase = 0;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, static_cast<GLint>(FONT_LIST_BASE));
}

TEST_F(Text, CodesWithoutGlyphsDrawNothing) {
  DrawText2D(10, 20, "\x01\x09\x81\x98", FONT_LIST_BASE);
  EXPECT_EQ(Count(Lit()), 0);
}

TEST_F(Text, LabelBehindTheCameraIsNotDrawn) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<double>(W) / H, 1.0, 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();  // eye at the origin looking down -z
  DrawText3D(0, 0, 50, "Behind", FONT_LIST_BASE);
  EXPECT_EQ(Count(Lit()), 0);
  DrawText3D(-5, 0, -50, "Ahead", FONT_LIST_BASE);
  EXPECT_GT(Count(Lit()), 20);
}

TEST(TextCodePage, BytesMapThroughWindows1250) {
  EXPECT_EQ(Cp1250CodePoint('A'), 0x41u);
  EXPECT_EQ(Cp1250CodePoint(0xF5), 0x0151u);
  EXPECT_EQ(Cp1250CodePoint(0xFB), 0x0171u);
  EXPECT_EQ(Cp1250CodePoint(0x80), 0x20ACu);
  EXPECT_EQ(Cp1250CodePoint(0x81), 0u);
}

}  // namespace
