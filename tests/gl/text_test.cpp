#include "orv/text.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <random>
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

// The outline of the head-up display's text: the glyphs mark the depth buffer, and the
// shifted copies are drawn translucent wherever nothing is marked yet, marking as they go.
// The spread image must light exactly the pixels, in exactly the colours, of the copies
// drawn one by one, wherever the raster position falls between pixels.
TEST_F(Text, SpreadDrawsWhatTheShiftedCopiesDraw) {
  constexpr float SHIFTS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  // Windows-1250 bytes: accented letters, codes without glyphs, nothing at all, and glyphs
  // that overlap their neighbours ("/\xEE", "\xA5j" in the font at this size).
  const char* const texts[] = {"100.0", "Ezen a helyen szerezhetsz be haj\xF3 cuccokat.", "Wj, fy",
                               "\x01 \x81", "", "\xD5\xDB", "a/\xEE \xA5j"};
  std::mt19937 random(21);
  std::uniform_real_distribution<float> across(-20.0f, static_cast<float>(W)), upDown(-4.0f, H + 8.0f);
  std::uniform_real_distribution<float> scale(0.7f, 1.6f);
  const auto draw = [&](float x, float y, const char* text, bool spread) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
    glDepthFunc(GL_ALWAYS);
    DrawText2D(x, y, text, FONT_LIST_BASE);
    glDepthFunc(GL_LESS);
    glColor4f(1.0f, 0.0f, 0.5f, 0.75f);
    if (spread) {
      DrawText2DSpread(x, y, SHIFTS, 8, text, FONT_LIST_BASE);
    } else {
      for (const auto& shift : SHIFTS) DrawText2DShifted(x, y, shift[0], shift[1], text, FONT_LIST_BASE);
    }
    return gl.ReadBack();
  };
  glClearColor(0.2f, 0.2f, 0.6f, 1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  int lit = 0;
  for (int i = 0; i < 120; ++i) {
    // Scaled units put the raster position between pixels, sometimes a hair off one.
    const float s = scale(random);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W / s, 0, H / s, 0.0, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    float x = across(random), y = upDown(random);
    if (i % 2 == 0) {
      // A hair either side of a pixel's edge, where rounding decides.
      x = std::round(x) + (i % 4 == 0 ? 3e-5f : -3e-5f);
      y = std::round(y) - (i % 8 < 4 ? 3e-5f : -3e-5f);
    }
    x /= s, y /= s;
    const std::string text = texts[i % std::size(texts)];
    SCOPED_TRACE(testing::Message() << "case " << i << " at " << x << ", " << y << " scale " << s);
    const std::vector<uint8_t> plain = draw(x, y, text.c_str(), false);
    EXPECT_EQ(draw(x, y, text.c_str(), true), plain);
    lit += plain != draw(x, y, "", false);
  }
  // Most cases showed something, and a few fell outside the window.
  EXPECT_GT(lit, 60);
  EXPECT_LT(lit, 120);
}

TEST(TextCodePage, BytesMapThroughWindows1250) {
  EXPECT_EQ(Cp1250CodePoint('A'), 0x41u);
  EXPECT_EQ(Cp1250CodePoint(0xF5), 0x0151u);
  EXPECT_EQ(Cp1250CodePoint(0xFB), 0x0171u);
  EXPECT_EQ(Cp1250CodePoint(0x80), 0x20ACu);
  EXPECT_EQ(Cp1250CodePoint(0x81), 0u);
}

}  // namespace
