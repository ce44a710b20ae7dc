/*
 * Works out which pixels a text should light by laying glyph bitmaps along a baseline, and checks
 * a drawn frame against that. The mask has its rows from the bottom and ReadBack from the top, so
 * TextShown flips y when it compares. Only the mask's pixels are checked; the colour appearing
 * elsewhere does not matter.
 */
#include "text_mask.h"

#include <cmath>

#include "orv/fontraster.h"
#include "orv/text.h"

std::vector<uint8_t> TextMask(const std::vector<uint32_t>& codePoints, int x, int y, int width, int height,
                              int pixelHeight) {
  const FONTRASTER font(pixelHeight);
  std::vector<uint8_t> lit(static_cast<size_t>(width) * height);
  for (const uint32_t cp : codePoints) {
    GLYPHIMAGE g;
    font.Glyph(cp, g);
    for (int r = 0; r < g.rows; ++r) {
      for (int c = 0; c < g.width; ++c) {
        // One bit a pixel, the leftmost in the high bit: column 10 is bit 0x20 of the row's byte
        // 1.
        if (!(g.bits[r * g.pitch + c / 8] & (0x80 >> (c % 8)))) continue;
        const int px = x + g.left + c;
        // Bitmap row 0 is the lowest. With 10 rows, top 8 and y 20, it lies at 18, two below the
        // baseline.
        const int py = y - (g.rows - g.top) + r;
        if (px >= 0 && px < width && py >= 0 && py < height) lit[static_cast<size_t>(py) * width + px] = 1;
      }
    }
    x += g.advance;
  }
  return lit;
}

std::vector<uint8_t> TextMask(const std::string& cp1250, int x, int y, int width, int height,
                              int pixelHeight) {
  std::vector<uint32_t> codePoints;
  // Without the cast, bytes above 127 would turn negative where char is signed.
  for (const char c : cp1250) codePoints.push_back(Cp1250CodePoint(static_cast<unsigned char>(c)));
  return TextMask(codePoints, x, y, width, height, pixelHeight);
}

bool TextShown(const TestGLContext& gl, const std::string& cp1250, float x, float y, RGB8 colour,
               int pixelHeight) {
  const int w = gl.width();
  const int h = gl.height();
  const std::vector<uint8_t> rgb = gl.ReadBack();
  const auto shows = [&](int px, int py) {
    const size_t i = (static_cast<size_t>(h - 1 - py) * w + px) * 3;
    return std::abs(rgb[i] - colour.r) < 8 && std::abs(rgb[i + 1] - colour.g) < 8 &&
           std::abs(rgb[i + 2] - colour.b) < 8;
  };
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const std::vector<uint8_t> mask = TextMask(cp1250, static_cast<int>(std::floor(x)) + dx,
                                                 static_cast<int>(std::floor(y)) + dy, w, h, pixelHeight);
      bool all = true;
      int count = 0;
      for (int py = 0; py < h && all; ++py) {
        for (int px = 0; px < w && all; ++px) {
          if (!mask[static_cast<size_t>(py) * w + px]) continue;
          ++count;
          all = shows(px, py);
        }
      }
      // A mask without pixels, as from an empty text or one off the screen, must not count as
      // shown.
      if (all && count > 0) return true;
    }
  }
  return false;
}
