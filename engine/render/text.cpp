#include "orv/text.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orv/encoding.h"
#include "orv/fontraster.h"
#include "orv/glsurface.h"
#include "orv/services.h"

namespace {

// Decodes the one code point of a short UTF-8 string; 0 if it holds anything else.
// Bitmap rows as the glyph images hold them: byte-aligned, back to back, most significant
// bit first, whatever the program set before. glPopClientAttrib restores the caller's.
void PushTightUnpack() {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}

uint32_t SingleCodePoint(const std::string& utf8) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
  switch (utf8.size()) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return 0;
  }
}

void CompileGlyph(unsigned list, const GLYPHIMAGE& glyph) {
  glNewList(list, GL_COMPILE);
  if (glyph.bits.empty()) {
    // Mesa fails an empty bitmap inside a list as out of memory: one unset pixel instead.
    static const GLubyte blank = 0;
    glBitmap(1, 1, 0.0f, 0.0f, static_cast<GLfloat>(glyph.advance), 0.0f, &blank);
  } else {
    glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left),
             static_cast<GLfloat>(glyph.rows - glyph.top), static_cast<GLfloat>(glyph.advance), 0.0f,
             glyph.bits.data());
  }
  glEndList();
}

// The glyphs each context's lists at a base were built from, for text drawn as one image
// of its own: contexts may hold fonts of different sizes at the same base.
struct FONTIMAGES {
  uint32_t context;
  unsigned base;
  std::array<GLYPHIMAGE, 256> glyphs;
};
std::vector<std::unique_ptr<FONTIMAGES>> fonts;

const FONTIMAGES* FontAt(unsigned base) {
  const uint32_t context = CurrentGLContextId();
  for (const auto& font : fonts) {
    if (font->base == base && font->context == context) return font.get();
  }
  return nullptr;
}

void ForgetFont(unsigned base) {
  const uint32_t context = CurrentGLContextId();
  std::erase_if(fonts, [&](const auto& font) { return font->base == base && font->context == context; });
}

// glBitmap puts an image's lower left pixel at floor(raster + 0.0001 - origin) in Mesa, and
// moves the raster position by float additions: the same arithmetic here lands every glyph
// on the pixel its list would have drawn it at.
constexpr float BITMAP_EPSILON = 0.0001f;

int BitmapColumn(float rasterX, const GLYPHIMAGE& glyph) {
  return static_cast<int>(std::floor(rasterX + BITMAP_EPSILON - static_cast<float>(-glyph.left)));
}
int BitmapRow(float rasterY, const GLYPHIMAGE& glyph) {
  return static_cast<int>(std::floor(rasterY + BITMAP_EPSILON - static_cast<float>(glyph.rows - glyph.top)));
}

// Calls f(column, row, glyph) for each glyph of the text moved by each shift, with the
// window pixel of the glyph's lower left corner.
template <typename F>
void ForEachPlacedGlyph(const FONTIMAGES& font, const GLfloat raster[2], const float (*shifts)[2],
                        int shiftCount, const char* text, F f) {
  for (int i = 0; i < shiftCount; ++i) {
    float x = raster[0] + shifts[i][0];
    const float y = raster[1] + shifts[i][1];
    for (const char* c = text; *c; ++c) {
      const GLYPHIMAGE& glyph = font.glyphs[static_cast<unsigned char>(*c)];
      f(BitmapColumn(x, glyph), BitmapRow(y, glyph), glyph);
      x += static_cast<float>(glyph.advance);
    }
  }
}

void CallTextLists(const char* text, unsigned base) {
  glListBase(base);
  glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
}

}  // namespace

uint32_t Cp1250CodePoint(unsigned char byte) {
  const char c = static_cast<char>(byte);
  const uint32_t cp = SingleCodePoint(Cp1250ToUtf8(std::string(1, c)));
  return cp == 0xFFFD ? 0 : cp;
}

void BuildFontLists(unsigned base, int pixelHeight) {
  const FONTRASTER font(pixelHeight);
  if (!font.Loaded()) {
    ShowMessage("A rendszer betűkészlete nem tölthető be."_cp1250, "HIBA!", MB_ICONWARNING);
  }
  // glBitmap copies its rows into the list under the unpack state of compile time.
  PushTightUnpack();
  ForgetFont(base);
  auto images = std::make_unique<FONTIMAGES>();
  images->context = CurrentGLContextId();
  images->base = base;
  for (unsigned code = 0; code < 256; ++code) {
    GLYPHIMAGE& glyph = images->glyphs[code];
    const uint32_t cp = Cp1250CodePoint(static_cast<unsigned char>(code));
    if (cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) font.Glyph(cp, glyph);
    CompileGlyph(base + code, glyph);
  }
  glPopClientAttrib();
  fonts.push_back(std::move(images));
}

void DeleteFontLists(unsigned base) {
  glDeleteLists(base, 256);
  ForgetFont(base);
}

void DrawText2D(float x, float y, const char* text, unsigned base) {
  glRasterPos2f(x, y);
  CallTextLists(text, base);
}

void DrawText2DShifted(float x, float y, float dx, float dy, const char* text, unsigned base) {
  glRasterPos2f(x, y);
  glBitmap(0, 0, 0.0f, 0.0f, dx, dy, nullptr);
  CallTextLists(text, base);
}

void DrawText3DShifted(float x, float y, float z, float dx, float dy, const char* text, unsigned base) {
  glRasterPos3f(x, y, z);
  glBitmap(0, 0, 0.0f, 0.0f, dx, dy, nullptr);
  CallTextLists(text, base);
}

void DrawText3D(float x, float y, float z, const char* text, unsigned base) {
  glRasterPos3f(x, y, z);
  CallTextLists(text, base);
}

void DrawText2DSpread(float x, float y, const float (*shifts)[2], int shiftCount, const char* text,
                      unsigned base) {
  const FONTIMAGES* font = FontAt(base);
  if (!font) {
    for (int i = 0; i < shiftCount; ++i) DrawText2DShifted(x, y, shifts[i][0], shifts[i][1], text, base);
    return;
  }
  glRasterPos2f(x, y);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (!valid) return;
  GLfloat raster[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);

  int left = 0, bottom = 0, right = 0, top = 0;
  bool any = false;
  ForEachPlacedGlyph(*font, raster, shifts, shiftCount, text, [&](int column, int row, const GLYPHIMAGE& glyph) {
    if (glyph.bits.empty()) return;
    if (!any) {
      left = column, bottom = row, right = column + glyph.width, top = row + glyph.rows;
      any = true;
    }
    left = std::min(left, column);
    bottom = std::min(bottom, row);
    right = std::max(right, column + glyph.width);
    top = std::max(top, row + glyph.rows);
  });
  if (!any) return;

  // Kept from frame to frame, so that drawing text allocates nothing once it has grown.
  static std::vector<GLubyte> image;
  const int width = right - left, rows = top - bottom;
  const int pitch = (width + 7) / 8;
  image.assign(static_cast<size_t>(pitch) * static_cast<size_t>(rows), 0);
  ForEachPlacedGlyph(*font, raster, shifts, shiftCount, text, [&](int column, int row, const GLYPHIMAGE& glyph) {
    for (int r = 0; r < glyph.rows; ++r) {
      GLubyte* const to = &image[static_cast<size_t>(row - bottom + r) * static_cast<size_t>(pitch)];
      const uint8_t* const from = &glyph.bits[static_cast<size_t>(r) * static_cast<size_t>(glyph.pitch)];
      for (int c = 0; c < glyph.width; ++c) {
        if (!(from[c / 8] & (0x80 >> (c % 8)))) continue;
        const int at = column - left + c;
        to[at / 8] = static_cast<GLubyte>(to[at / 8] | (0x80 >> (at % 8)));
      }
    }
  });

  // Whole window pixels need no rounding; the depth is the one the raster position took.
  glWindowPos3f(static_cast<GLfloat>(left), static_cast<GLfloat>(bottom), raster[2]);
  PushTightUnpack();
  glBitmap(width, rows, 0.0f, 0.0f, 0.0f, 0.0f, image.data());
  glPopClientAttrib();
}
