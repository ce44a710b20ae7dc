// Small BMP files for texture tests, written the way the texture reader expects them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BMPPIXEL {
  uint8_t r, g, b;
};

// 24-bit, rows bottom first; pixels.size() must be width * height.
std::vector<unsigned char> Bmp24(int width, int height, const std::vector<BMPPIXEL>& pixels,
                                 int32_t imageSizeField = -1);
// 8-bit with a 256-entry palette (missing entries black) and one index per pixel.
std::vector<unsigned char> Bmp8(int width, int height, const std::vector<BMPPIXEL>& palette,
                                const std::vector<uint8_t>& indices);
// Only the header, with any bit count and size (for refusals).
std::vector<unsigned char> BmpHeader(int width, int height, int bitCount, int32_t imageSize);

// Any uncompressed layout a writer may choose, for the reader's table of kinds.
struct BMPFORMAT {
  int headerSize = 40;       // 12, 40, 108 or 124
  int bitCount = 24;         // 1, 4, 8, 16, 24 or 32
  uint32_t compression = 0;  // 0 (BI_RGB) or 3 (BI_BITFIELDS)
  uint32_t masks[3] = {};    // red, green, blue under BI_BITFIELDS
  bool topDown = false;      // a negative height, rows top first
  int paletteEntries = 0;    // written, and given as the colours used; 0: 2^bitCount, given as 0
  int gapBeforePixels = 0;   // bytes between palette and pixels, which the offset skips
  bool zeroImageSize = false;
};
// pixels: rows bottom first. Palette formats get the picture's colours in order of
// appearance (they must fit); packed formats scale each channel to its mask.
std::vector<unsigned char> EncodeBmp(const BMPFORMAT& format, int width, int height,
                                     const std::vector<BMPPIXEL>& pixels);
