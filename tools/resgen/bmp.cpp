/*
 * Turns a painted picture into the bytes of an uncompressed BMP and writes them to disk. The
 * picture writers check the size first, so an unusable one ends the program before a file is
 * created. The 24-bit path encodes pixels directly, while the 8-bit path first builds a palette by
 * counting colours, cutting them into boxes and averaging each box. Headers, palette and rows are
 * appended to one vector in file order, so the sizes given in the headers must match what the
 * encoders append.
 */
#include "bmp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kPaletteBytes = 256 * 4;
// The loader decodes into one buffer of 3,000,000 bytes, four per pixel.
constexpr int kMaxPixels = 750000;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "orvresgen: %s\n", what.c_str());
  std::exit(1);
}

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Testing v >= 4
// first also refuses zero and negative sizes.
bool PowerOfTwo(int v) {
  return v >= 4 && (v & (v - 1)) == 0;
}

void CheckSize(int width, int height) {
  if (!PowerOfTwo(width) || !PowerOfTwo(height) || static_cast<long>(width) * height > kMaxPixels)
    Fail("texture size " + std::to_string(width) + "x" + std::to_string(height) + " cannot be loaded");
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Rounds up to a multiple of four: 5 pixels at 24 bits are 15 bytes, stored as 16.
int RowBytes(int width, int bitCount) {
  return (width * bitCount / 8 + 3) / 4 * 4;
}

// For a 64x64 picture the pixels start at 54 in 24 bits and at 54 + 1024 = 1078 in 8 bits, giving
// files of 12342 and 5174 bytes.
std::vector<uint8_t> Headers(int width, int height, int bitCount) {
  const uint32_t paletteBytes = bitCount == 8 ? kPaletteBytes : 0;
  const uint32_t imageBytes = static_cast<uint32_t>(RowBytes(width, bitCount)) * height;
  const uint32_t pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + imageBytes);
  Put32(out, 0);  // reserved
  Put32(out, pixelOffset);
  Put32(out, kInfoHeaderBytes);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: rows run bottom-up
  Put16(out, 1);                              // planes
  Put16(out, bitCount);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi, for image viewers
  Put32(out, 2835);
  Put32(out, bitCount == 8 ? 256 : 0);
  Put32(out, 0);
  return out;
}

void PadRow(std::vector<uint8_t>& out, int written, int rowBytes) {
  for (int i = written; i < rowBytes; ++i) out.push_back(0);
}

// One box of the median cut: a run of the colour list with its pixel count.
struct Box {
  int begin, end;
  long pixels;
};

int Channel(const Rgb8& c, int axis) {
  return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

struct ColourCount {
  Rgb8 colour;
  long count;
};

int LongestAxis(const std::vector<ColourCount>& colours, const Box& box, int* range) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int i = box.begin; i < box.end; ++i) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], Channel(colours[i].colour, a));
      hi[a] = std::max(hi[a], Channel(colours[i].colour, a));
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
  *range = hi[axis] - lo[axis];
  return axis;
}

Rgb8 Average(const std::vector<ColourCount>& colours, const Box& box) {
  double r = 0, g = 0, b = 0;
  for (int i = box.begin; i < box.end; ++i) {
    r += colours[i].colour.r * static_cast<double>(colours[i].count);
    g += colours[i].colour.g * static_cast<double>(colours[i].count);
    b += colours[i].colour.b * static_cast<double>(colours[i].count);
  }
  // Each listed colour was counted at least once, so n is not zero. Three pixels of 10 and one of
  // 20 give 12.5, stored as 13.
  const double n = static_cast<double>(box.pixels);
  Rgb8 c{static_cast<uint8_t>(r / n + 0.5), static_cast<uint8_t>(g / n + 0.5),
         static_cast<uint8_t>(b / n + 0.5)};
  // Near-black colours can average to black: one pixel each of (1, 0, 0), (0, 1, 0) and (0, 0, 1)
  // rounds to zero in all three channels.
  if (c == Rgb8{0, 0, 0}) c = {1, 1, 1};  // never a second transparent entry
  return c;
}

// Reorders colours in place; the boxes are half-open index ranges that together cover the list
// without overlap. It stops early once each box holds a single colour, so a picture with few
// colours keeps them exactly.
std::vector<Box> MedianCut(std::vector<ColourCount>& colours, int boxes) {
  long total = 0;
  for (const ColourCount& c : colours) total += c.count;
  std::vector<Box> result{{0, static_cast<int>(colours.size()), total}};
  while (static_cast<int>(result.size()) < boxes) {
    // Split the box whose colours spread furthest, weighted by how much of the picture it covers.
    int best = -1, bestAxis = 0;
    double bestScore = 0;
    for (size_t i = 0; i < result.size(); ++i) {
      if (result[i].end - result[i].begin < 2) continue;
      int range = 0;
      const int axis = LongestAxis(colours, result[i], &range);
      // The square root damps the pixel count: a spread of 10 over 10000 pixels scores 1000, a
      // spread of 100 over 25 pixels only 500.
      const double score = static_cast<double>(range) * std::sqrt(static_cast<double>(result[i].pixels));
      if (score > bestScore) {
        bestScore = score;
        best = static_cast<int>(i);
        bestAxis = axis;
      }
    }
    if (best < 0) break;
    // A copy, because push_back below may move the vector's storage.
    Box box = result[best];
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [&](const ColourCount& a, const ColourCount& b) {
                return Channel(a.colour, bestAxis) < Channel(b.colour, bestAxis);
              });
    long half = 0;
    int split = box.begin;
    // Fills the lower box up to half the pixels but stops before the last colour, so the upper box
    // is not empty. Counts of 5, 3, 2 split after the 5; with 8, 1, 1 the loop takes nothing and
    // the step after it moves the 8 over.
    while (split < box.end - 1 && half + colours[split].count <= box.pixels / 2)
      half += colours[split++].count;
    if (split == box.begin) half += colours[split++].count;
    result[best] = {box.begin, split, half};
    result.push_back({split, box.end, box.pixels - half});
  }
  return result;
}

// Starts at entry 1, so a non-black colour cannot get the transparent index 0, and stops at used
// to ignore the filler. An error of 10 costs 400 in green, 300 in red and 200 in blue; ties keep
// the lower index.
int Nearest(const std::array<Rgb8, 256>& palette, int used, Rgb8 c) {
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < used; ++i) {
    const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

IndexedImage Quantize(const Image& image) {
  IndexedImage out;
  out.width = image.width();
  out.height = image.height();
  // Filler for entries no box claims, non-black so that index 0 stays the only black one.
  out.palette.fill({1, 1, 1});
  out.palette[0] = {0, 0, 0};

  std::map<uint32_t, long> counts;
  const auto key = [](Rgb8 c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb8 c = ToRgb8(image.at(x, y));
      if (!(c == Rgb8{0, 0, 0})) ++counts[key(c)];
    }
  std::vector<ColourCount> colours;
  for (const auto& [k, n] : counts)
    colours.push_back(
        {{static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)}, n});

  int used = 1;
  // Black takes one entry, leaving 255. An all-black picture must skip this, since its single
  // empty box would divide zero by zero in Average.
  if (!colours.empty())
    for (const Box& box : MedianCut(colours, 255)) out.palette[used++] = Average(colours, box);

  std::map<uint32_t, uint8_t> lookup;
  out.indices.reserve(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb8 c = ToRgb8(image.at(x, y));
      if (c == Rgb8{0, 0, 0}) {
        out.indices.push_back(0);
        continue;
      }
      auto it = lookup.find(key(c));
      if (it == lookup.end())
        it = lookup.emplace(key(c), static_cast<uint8_t>(Nearest(out.palette, used, c))).first;
      out.indices.push_back(it->second);
    }
  return out;
}

std::vector<uint8_t> EncodeBmp24(const Image& image) {
  const int w = image.width(), h = image.height();
  std::vector<uint8_t> out = Headers(w, h, 24);
  for (int row = h - 1; row >= 0; --row) {
    for (int x = 0; x < w; ++x) {
      const Rgb8 c = ToRgb8(image.at(x, row));
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    PadRow(out, w * 3, RowBytes(w, 24));
  }
  return out;
}

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image) {
  const int w = image.width, h = image.height;
  std::vector<uint8_t> out = Headers(w, h, 8);
  for (const Rgb8& c : image.palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int row = h - 1; row >= 0; --row) {
    out.insert(out.end(), image.indices.begin() + static_cast<long>(row) * w,
               image.indices.begin() + static_cast<long>(row + 1) * w);
    PadRow(out, w, RowBytes(w, 8));
  }
  return out;
}

void WriteResourceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot create " + path);
  // The close is checked too, because buffered bytes may fail only when flushed. The result of
  // fwrite is held so that the file is closed either way.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) Fail("cannot write " + path);
}

void WriteBmp24(const std::string& path, const Image& image) {
  CheckSize(image.width(), image.height());
  WriteResourceFile(path, EncodeBmp24(image));
}

void WriteBmp8(const std::string& path, const Image& image) {
  CheckSize(image.width(), image.height());
  WriteResourceFile(path, EncodeBmp8(Quantize(image)));
}
