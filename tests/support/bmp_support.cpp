/*
 * Builds BMP files in memory, with each number stored low byte first. Bmp24 and Bmp8 start from
 * the 54-byte header of BmpHeader, append palette and pixels without row padding, and fill in the
 * file size last. EncodeBmp instead works out every offset first, allocates the whole file as
 * zeros and writes into it, with rows padded to 4 bytes.
 */
#include "bmp_support.h"

#include <algorithm>

namespace {
// Overwrites bytes that must already exist, as indexing does not grow the vector. 0x0102 is stored
// as 02 01.
void Put16(std::vector<unsigned char>& b, size_t at, uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::vector<unsigned char> BmpHeader(int width, int height, int bitCount, int32_t imageSize) {
  // 14 bytes of file header and 40 of picture header. What is not set below stays 0, among it the
  // compression field at 30 and the file size at 2, which the callers fill in.
  std::vector<unsigned char> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  // An 8-bit file has 256 palette entries of 4 bytes between header and pixels, so its pixels
  // start at 1078.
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
  // Any size of 0 or more is written as given, even a wrong one; a negative one asks for the real
  // size, such as 12 for 2 x 2 pixels.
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
  // All 256 entries are written however short the palette is, since the header has already fixed
  // the pixel offset.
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

namespace {
uint32_t Scale(uint8_t value, uint32_t mask) {
  // Without this, the search for the lowest set bit would never end. The mask's bits must be
  // contiguous.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1u)) ++shift;
  const uint32_t top = mask >> shift;
  // Rounds to the nearest step of the mask. For 128 under 0x03E0, shift is 5 and top 31: (3968 +
  // 127) / 255 = 16, stored as 0x200.
  return ((value * top + 127) / 255) << shift;
}
}  // namespace

std::vector<unsigned char> EncodeBmp(const BMPFORMAT& f, int width, int height,
                                     const std::vector<BMPPIXEL>& pixels) {
  const bool core = f.headerSize == 12;
  const bool indexed = f.bitCount <= 8;
  std::vector<BMPPIXEL> palette;
  if (indexed) {
    for (const BMPPIXEL& p : pixels) {
      if (std::none_of(palette.begin(), palette.end(),
                       [&](const BMPPIXEL& q) { return q.r == p.r && q.g == p.g && q.b == p.b; }))
        palette.push_back(p);
    }
  }
  const int entries = indexed ? (f.paletteEntries > 0 ? f.paletteEntries : 1 << f.bitCount) : 0;
  const int entrySize = core ? 3 : 4;
  // With a 40-byte header the three masks follow it as 12 extra bytes; the longer headers contain
  // them. Either way they start at 54, so one loop below writes both.
  const bool maskBlock = f.compression == 3 && f.headerSize == 40;
  const size_t paletteAt = 14 + static_cast<size_t>(f.headerSize) + (maskBlock ? 12 : 0);
  const size_t pixelsAt = paletteAt + static_cast<size_t>(entries * entrySize + f.gapBeforePixels);
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or
  // 12 bytes.
  const size_t stride = (static_cast<size_t>(width) * f.bitCount + 31) / 32 * 4;
  std::vector<unsigned char> b(pixelsAt + stride * static_cast<size_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(pixelsAt));
  Put32(b, 14, static_cast<uint32_t>(f.headerSize));
  const int storedHeight = f.topDown ? -height : height;
  if (core) {
    Put16(b, 18, static_cast<uint16_t>(width));
    Put16(b, 20, static_cast<uint16_t>(storedHeight));
    Put16(b, 22, 1);
    Put16(b, 24, static_cast<uint16_t>(f.bitCount));
  } else {
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(storedHeight));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint16_t>(f.bitCount));
    Put32(b, 30, f.compression);
    Put32(b, 34, f.zeroImageSize ? 0 : static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    Put32(b, 46, static_cast<uint32_t>(f.paletteEntries));
    if (f.compression == 3) {
      for (int i = 0; i < 3; ++i) Put32(b, 54 + 4 * i, f.masks[i]);
    }
  }
  // Colours beyond the entry count are dropped, and entries without a colour stay black.
  for (size_t i = 0; i < palette.size() && static_cast<int>(i) < entries; ++i) {
    b[paletteAt + i * entrySize] = palette[i].b;
    b[paletteAt + i * entrySize + 1] = palette[i].g;
    b[paletteAt + i * entrySize + 2] = palette[i].r;
  }
  uint32_t masks[3] = {f.masks[0], f.masks[1], f.masks[2]};
  // Without BI_BITFIELDS the file carries no masks, so the format's fixed ones apply: 5 bits a
  // channel in 16, 8 bits a channel in 32.
  if (f.compression != 3 && f.bitCount == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (f.compression != 3 && f.bitCount == 32) {
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  for (int y = 0; y < height; ++y) {
    // The pixels come bottom row first, so a top-down file takes them in reverse: with height 3,
    // row 0 goes to file row 2.
    const int fileRow = f.topDown ? height - 1 - y : y;
    unsigned char* row = &b[pixelsAt + stride * static_cast<size_t>(fileRow)];
    for (int x = 0; x < width; ++x) {
      const BMPPIXEL& p = pixels[static_cast<size_t>(y * width + x)];
      if (indexed) {
        const auto at = std::find_if(palette.begin(), palette.end(), [&](const BMPPIXEL& q) {
          return q.r == p.r && q.g == p.g && q.b == p.b;
        });
        const int index = static_cast<int>(at - palette.begin());
        const int bit = x * f.bitCount;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0
        // in the same byte; at 1 bit, x = 9 goes to byte 1, shifted by 6.
        row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | index << (8 - f.bitCount - bit % 8));
      } else if (f.bitCount == 24) {
        row[x * 3] = p.b;
        row[x * 3 + 1] = p.g;
        row[x * 3 + 2] = p.r;
      } else {
        const uint32_t v = Scale(p.r, masks[0]) | Scale(p.g, masks[1]) | Scale(p.b, masks[2]);
        for (int i = 0; i < f.bitCount / 8; ++i)
          row[x * (f.bitCount / 8) + i] = static_cast<unsigned char>(v >> (8 * i));
      }
    }
  }
  return b;
}
