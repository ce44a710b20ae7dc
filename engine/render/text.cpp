#include "orv/text.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "orv/encoding.h"
#include "orv/fontraster.h"
#include "orv/services.h"

namespace {

// Decodes the one code point of a short UTF-8 string; 0 if it holds anything else.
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
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (unsigned code = 0; code < 256; ++code) {
    GLYPHIMAGE glyph;
    const uint32_t cp = Cp1250CodePoint(static_cast<unsigned char>(code));
    if (cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) font.Glyph(cp, glyph);
    CompileGlyph(base + code, glyph);
  }
  glPopClientAttrib();
}

void DeleteFontLists(unsigned base) {
  glDeleteLists(base, 256);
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

void DrawText3D(float x, float y, float z, const char* text, unsigned base) {
  glRasterPos3f(x, y, z);
  CallTextLists(text, base);
}
