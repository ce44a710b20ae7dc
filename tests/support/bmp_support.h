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
