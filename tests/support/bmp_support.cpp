#include "bmp_support.h"

namespace {
void Put16(std::vector<unsigned char>& b, size_t at, uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::vector<unsigned char> BmpHeader(int width, int height, int bitCount, int32_t imageSize) {
  std::vector<unsigned char> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, bitCount == 8 ? 54 + 1024 : 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint16_t>(bitCount));
  Put32(b, 34, static_cast<uint32_t>(imageSize));
  return b;
}

std::vector<unsigned char> Bmp24(int width, int height, const std::vector<BMPPIXEL>& pixels,
                                 int32_t imageSizeField) {
  std::vector<unsigned char> b =
      BmpHeader(width, height, 24, imageSizeField >= 0 ? imageSizeField : width * height * 3);
  for (const BMPPIXEL& p : pixels) {
    b.push_back(p.b);
    b.push_back(p.g);
    b.push_back(p.r);
  }
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

std::vector<unsigned char> Bmp8(int width, int height, const std::vector<BMPPIXEL>& palette,
                                const std::vector<uint8_t>& indices) {
  std::vector<unsigned char> b = BmpHeader(width, height, 8, width * height);
  for (int i = 0; i < 256; ++i) {
    const BMPPIXEL p = i < static_cast<int>(palette.size()) ? palette[i] : BMPPIXEL{0, 0, 0};
    b.push_back(p.b);
    b.push_back(p.g);
    b.push_back(p.r);
    b.push_back(0);
  }
  b.insert(b.end(), indices.begin(), indices.end());
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}
