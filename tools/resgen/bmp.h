// BMP files exactly as the programs' texture loader reads them: a 14-byte file header,
// a 40-byte information header, for 8-bit files a palette of 256 entries, then the rows
// from the bottom of the picture up, each row a whole number of 4-byte words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;  // rows from the top, like Image
  std::array<Rgb8, 256> palette{};
};

// Reduces a picture to 256 colours (median cut). Index 0 is pure black and is used for
// exactly the pixels painted pure black, so the transparent texels stay exactly where
// the generator put them; every other colour maps to a non-black entry.
IndexedImage Quantize(const Image& image);

std::vector<uint8_t> EncodeBmp24(const Image& image);
std::vector<uint8_t> EncodeBmp8(const IndexedImage& image);

// Both end the generator with a message if the size is one the game cannot use or the
// file cannot be written: a missing texture would only show up when a level is opened.
void WriteBmp24(const std::string& path, const Image& image);
void WriteBmp8(const std::string& path, const Image& image);

// Writes `bytes` to `path` or ends the generator with a message.
void WriteResourceFile(const std::string& path, const std::vector<uint8_t>& bytes);
