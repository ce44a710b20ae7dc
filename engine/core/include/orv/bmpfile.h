// The BMP reader that the renderer decodes textures with and the level checker judges
// texture files with, so that both refuse the same files for the same reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One colour channel of a packed pixel: its bits under the mask, scaled to 0..255.
struct CHANNEL {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t top = 0;  // the largest value under the mask

  explicit CHANNEL(uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    while (!((mask >> shift) & 1u)) ++shift;
    top = mask >> shift;
  }
  uint8_t Of(uint32_t pixel) const {
    if (top == 0) return 0;
    const uint64_t v = (pixel & mask) >> shift;
    return static_cast<uint8_t>((v * 255 + top / 2) / top);
  }
};

// What the header says, once it has been found sound.
struct BMPLAYOUT {
  int32_t width = 0, height = 0;  // height > 0 here; topDown tells the row order
  bool topDown = false;
  int bitCount = 0;
  uint64_t pixelOffset = 0;
  uint64_t stride = 0;    // bytes of a file row, padding included
  uint64_t rowBytes = 0;  // bytes of a file row that hold pixels
  CHANNEL red, green, blue;
  uint32_t paletteOffset = 0;
  int paletteEntries = 0;
  int paletteEntrySize = 4;
  int32_t imageSize = 0;
};

// Why the file cannot be decoded into a buffer of bufferSize bytes (Hungarian, UTF-8), or
// null when it can: the info header of 40 bytes or a later version, or the old 12-byte
// one; palettes of 1, 4 or 8 bits; 16 bits as 5-5-5 or through its masks; 24 bits; 32 bits
// plain or through its masks. Compressed pictures are refused.
const char* ReadBmpLayout(std::FILE* file, size_t bufferSize, BMPLAYOUT& out);

// RGBA rows, bottom row first, alpha 0 wherever the colour equals the key; what the file
// lacks reads as black.
void DecodeBmp(std::FILE* file, const BMPLAYOUT& layout, uint8_t* buffer, float keyRed, float keyGreen,
               float keyBlue);
