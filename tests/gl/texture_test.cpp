/*
 * Writes small bitmaps into a temporary folder, loads them as textures in a live GL context and
 * checks what GL then holds, from texel values and alpha to the pixels of a drawn quad. The
 * fixture creates the context and turns uploads on before a test body loads anything. The tests
 * share lastBoundTexture, the name BindTexture compares against before calling GL. A direct
 * glBindTexture bypasses that cache, so code that mixes the two has to bring them back into
 * agreement.
 */
#include "orv/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "bmp_support.h"
#include "gl_context.h"
#include "orv/edit/textures.h"
#include "orv/orvlevel.h"
#include "test_support.h"

namespace {

// Uploads are switched on for the life of a context, as the renderer does.
class TextureGL : public testing::Test {
 protected:
  TextureGL() : gl(64, 64) { SetTextureUploads(true); }
  // Runs before the members are destroyed, so uploads stop while the context still exists.
  ~TextureGL() override { SetTextureUploads(false); }

  // Reads level 0 back as RGBA, four bytes a texel, and hands the width out through the parameter.
  // A texture without an image has size 0 x 0 and gives an empty vector.
  std::vector<uint8_t> Texels(const TEXTURE& texture, int& width) {
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    width = w;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!rgba.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Puts back the binding the cache believes in; otherwise a later BindTexture of that name
    // would be skipped with the wrong texture bound.
    glBindTexture(GL_TEXTURE_2D, lastBoundTexture);
    return rgba;
  }

  TestGLContext gl;
  TempDir dir;
};

// Only exact black becomes transparent: {0, 0, 1} keeps its blue of 1 and gets alpha 255. Texel n
// starts at byte 4n, so t[4 + 3] is the second texel's alpha.
TEST_F(TextureGL, BlackTexelsAreTransparentAndOthersOpaque) {
  WriteFileBytes(dir.File("t.bmp"), Bmp24(4, 1, {{0, 0, 0}, {0, 0, 1}, {200, 100, 50}, {0, 0, 0}}));
  const TEXTURE texture(dir.File("t.bmp").c_str());
  ASSERT_NE(texture.glName, 0u);
  int width = 0;
  const std::vector<uint8_t> t = Texels(texture, width);
  ASSERT_EQ(width, 4);
  EXPECT_EQ(t[3], 0);
  EXPECT_EQ(t[4 + 2], 1);
  EXPECT_EQ(t[4 + 3], 255);
  EXPECT_EQ(t[8 + 0], 200);
  EXPECT_EQ(t[12 + 3], 0);
  GLint filter = 0, wrap = 0;
  // Texels has restored the cached binding, and the parameter queries read whichever texture is
  // bound.
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(filter, GL_LINEAR);
  EXPECT_EQ(wrap, GL_REPEAT);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Palette entries 0 and 2 are both black, so the indices 1, 0, 2 must give one opaque and two
// transparent texels: alpha follows the colour, not the index.
TEST_F(TextureGL, EightBitPaletteIsUploaded) {
  WriteFileBytes(dir.File("p.bmp"), Bmp8(4, 1, {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}}, {1, 0, 2, 1}));
  const TEXTURE texture(dir.File("p.bmp").c_str());
  int width = 0;
  const std::vector<uint8_t> t = Texels(texture, width);
  ASSERT_EQ(width, 4);
  EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + 12),
            (std::vector<uint8_t>{1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TextureGL, AFileThatIsMissingOrCannotBeDecodedLeavesTheTextureEmptyButNamed) {
  WriteFileBytes(dir.File("two.bmp"), BmpHeader(4, 4, 2, 64));
  for (const std::string& name : {dir.File("two.bmp"), dir.File("gone.bmp")}) {
    SCOPED_TRACE(name);
    // A fresh capture for each file, so each failure must report exactly one message of its own.
    MessageCapture messages;
    const TEXTURE texture(name.c_str());
    EXPECT_NE(texture.glName, 0u);
    EXPECT_FALSE(texture.hasImage);
    EXPECT_EQ(texture.fileName, name);
    // Starts at -1 so that the 0 expected below can only have come from GL.
    int width = -1;
    EXPECT_TRUE(Texels(texture, width).empty());
    EXPECT_EQ(width, 0);
    EXPECT_EQ(messages.messages().size(), 1u);
  }
  BMPFORMAT deep;
  deep.bitCount = 32;
  WriteFileBytes(dir.File("deep.bmp"), EncodeBmp(deep, 4, 1, std::vector<BMPPIXEL>(4, {9, 8, 7})));
  const TEXTURE texture(dir.File("deep.bmp").c_str());
  EXPECT_TRUE(texture.hasImage);
  int width = 0;
  EXPECT_EQ(Texels(texture, width)[0], 9);
}

TEST_F(TextureGL, TheTextureManagerRefusesAFileItCannotDecode) {
  ORVLEVEL level;
  WriteFileBytes(dir.File("good.bmp"), Bmp24(1, 1, {{1, 2, 3}}));
  std::vector<unsigned char> rle = BmpHeader(4, 4, 8, 16);
  // Byte 30 of a BMP file is the low byte of the header's compression field, and 1 there means
  // run-length encoded 8-bit pixels.
  rle[30] = 1;
  WriteFileBytes(dir.File("rle.bmp"), rle);
  MessageCapture messages;
  EXPECT_EQ(AddTextureFile(level, dir.File("rle.bmp").c_str()), -1);
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(level.textures[1], nullptr);
  // The refused file took no slot, so the first good one still gets slot 1.
  const int slot = AddTextureFile(level, dir.File("good.bmp").c_str());
  EXPECT_EQ(slot, 1);
  // A failed replacement must keep the old texture in its slot. The capture spans both refusals,
  // hence two messages.
  ReplaceTextureAt(level, dir.File("rle.bmp").c_str(), 1);
  EXPECT_EQ(messages.messages().size(), 2u);
  EXPECT_EQ(level.textures[slot]->fileName, dir.File("good.bmp"));
}

// Drawn with the renderer's alpha test, black parts of a texture are not drawn at all.
TEST_F(TextureGL, BlackIsCutOutOfATexturedQuad) {
  std::vector<BMPPIXEL> pixels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? BMPPIXEL{0, 0, 0} : BMPPIXEL{255, 0, 0});
  }
  WriteFileBytes(dir.File("q.bmp"), Bmp24(4, 4, pixels));
  TEXTURE texture(dir.File("q.bmp").c_str());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  texture.Bind();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  // With the default matrices the quad fills the 64-pixel window. Pixel 16 samples at 16.5 / 64 *
  // 4 = 1.03 texels, between the centres of the two black columns, and pixel 44 at 2.78, between
  // those of the two red ones, so linear filtering mixes no colours.
  const RGB8 left = gl.Pixel(16, 32);  // texel centres away from the repeat seam
  const RGB8 right = gl.Pixel(44, 32);
  EXPECT_EQ(left.b, 255);
  EXPECT_EQ(left.r, 0);
  EXPECT_EQ(right.r, 255);
  EXPECT_EQ(right.b, 0);
  // Clears the cached name, which outlives this context: a later context may hand out the same
  // number, and its first bind would then be skipped.
  BindTexture(0);
}

TEST_F(TextureGL, BindTextureSkipsARepeatedName) {
  WriteFileBytes(dir.File("b.bmp"), Bmp24(1, 1, {{1, 1, 1}}));
  const TEXTURE a(dir.File("b.bmp").c_str());
  TEXTURE b(dir.File("b.bmp").c_str());
  BindTexture(a.glName);
  EXPECT_EQ(lastBoundTexture, a.glName);
  // Something binds behind the cache's back: a repeated name does not reach GL.
  glBindTexture(GL_TEXTURE_2D, b.glName);
  BindTexture(a.glName);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), b.glName);
  // Goes through the cache, which now holds b's name, so the next request for a differs from it
  // and reaches GL.
  b.Bind();
  BindTexture(a.glName);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), a.glName);
  // Loading a file binds directly and leaves the cache alone.
  const uint32_t before = lastBoundTexture;
  const TEXTURE c(dir.File("b.bmp").c_str());
  EXPECT_EQ(lastBoundTexture, before);
  BindTexture(0);
}

}  // namespace
