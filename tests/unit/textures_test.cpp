// Every texture the generator writes must load in the game: the loader reads only a few
// header fields and then the pixels straight after the header (or the palette), so the
// files are checked here byte by byte as that loader would see them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gl_context.h"
#include "test_support.h"

namespace {

struct Texel {
  uint8_t r, g, b;
  bool Black() const { return r == 0 && g == 0 && b == 0; }
};

struct Bmp {
  int width = 0, height = 0, bitCount = 0;
  std::vector<Texel> texels;  // rows as in the file: bottom row of the picture first
  const Texel& at(int x, int row) const { return texels[static_cast<size_t>(row) * width + x]; }
};

uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool PowerOfTwo(int v) {
  return v >= 4 && (v & (v - 1)) == 0;
}

// Checks the header as the loader depends on it and decodes the picture the way it does.
Bmp ReadChecked(const std::string& name) {
  SCOPED_TRACE(name);
  const std::vector<unsigned char> bytes = ReadFileBytes(DataPath(name));
  Bmp bmp;
  EXPECT_GE(bytes.size(), 54u);
  if (bytes.size() < 54) return bmp;
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Read32(bytes, 2), bytes.size());
  EXPECT_EQ(Read32(bytes, 14), 40u) << "information header size";
  const int32_t width = static_cast<int32_t>(Read32(bytes, 18)),
                height = static_cast<int32_t>(Read32(bytes, 22));
  const int bitCount = Read16(bytes, 28);
  EXPECT_EQ(Read16(bytes, 26), 1) << "planes";
  EXPECT_EQ(Read32(bytes, 30), 0u) << "compression";
  EXPECT_TRUE(PowerOfTwo(width)) << width;
  EXPECT_TRUE(PowerOfTwo(height)) << height;
  EXPECT_LE(static_cast<long>(width) * height, 750000);
  EXPECT_TRUE(bitCount == 8 || bitCount == 24) << bitCount;
  const size_t palette = bitCount == 8 ? 1024 : 0;
  const size_t rowBytes = static_cast<size_t>(width) * bitCount / 8;
  EXPECT_EQ(rowBytes % 4, 0u) << "rows are read without padding";
  const size_t imageBytes = rowBytes * height;
  EXPECT_EQ(Read32(bytes, 34), imageBytes) << "image size field (0 would mean not loaded)";
  EXPECT_EQ(Read32(bytes, 10), 54 + palette) << "pixels right after the header and palette";
  EXPECT_EQ(bytes.size(), 54 + palette + imageBytes);
  if (::testing::Test::HasFailure() || !(bitCount == 8 || bitCount == 24)) return bmp;

  bmp.width = width;
  bmp.height = height;
  bmp.bitCount = bitCount;
  const unsigned char* pixels = bytes.data() + 54 + palette;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    if (bitCount == 24) {
      bmp.texels.push_back({pixels[i * 3 + 2], pixels[i * 3 + 1], pixels[i * 3]});
    } else {
      const unsigned char* entry = bytes.data() + 54 + pixels[i] * 4;
      bmp.texels.push_back({entry[2], entry[1], entry[0]});
    }
  }
  return bmp;
}

// What each texture must show: where black (transparent) texels may be.
enum class Cutout { kNone, kHoles, kRoundSprite };

struct Expected {
  const char* name;
  Cutout cutout;
};

const Expected kTextures[] = {
    {"WallTex.bmp", Cutout::kNone},
    {"InvSide.bmp", Cutout::kNone},
    {"SmallExplosion.bmp", Cutout::kRoundSprite},
    {"FloorPlate.bmp", Cutout::kNone},
    {"CeilingLight.bmp", Cutout::kNone},
    {"Door.bmp", Cutout::kNone},
    {"Grate.bmp", Cutout::kHoles},
    {"Recharger.bmp", Cutout::kNone},
    {"SupportBay.bmp", Cutout::kNone},
    {"TechPanel.bmp", Cutout::kNone},
    {"Rock.bmp", Cutout::kNone},
    {"Hull.bmp", Cutout::kNone},
};

double BlackShare(const Bmp& bmp) {
  size_t black = 0;
  for (const Texel& t : bmp.texels) black += t.Black();
  return static_cast<double>(black) / bmp.texels.size();
}

// Writes every texture side by side into one picture when ORV_CONTACT_SHEET names a file,
// so a person can look at them all at once.
void WriteContactSheet(const std::vector<Bmp>& bmps, const std::string& path) {
  const int cell = 264, columns = 4;
  const int rows = (static_cast<int>(bmps.size()) + columns - 1) / columns;
  const int w = cell * columns, h = cell * rows;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 40);
  for (size_t i = 0; i < bmps.size(); ++i) {
    const Bmp& b = bmps[i];
    const int ox = static_cast<int>(i % columns) * cell + 4, oy = static_cast<int>(i / columns) * cell + 4;
    const int scale = std::max(1, 256 / std::max(b.width, b.height));
    for (int y = 0; y < std::min(256, b.height * scale); ++y)
      for (int x = 0; x < std::min(256, b.width * scale); ++x) {
        const Texel& t = b.at(x / scale, b.height - 1 - y / scale);
        uint8_t* p = &rgb[(static_cast<size_t>(oy + y) * w + ox + x) * 3];
        // Transparent texels show as a checker board, as image editors show them.
        const bool light = ((x / 8) + (y / 8)) % 2;
        p[0] = t.Black() ? (light ? 200 : 120) : t.r;
        p[1] = t.Black() ? (light ? 80 : 40) : t.g;
        p[2] = t.Black() ? (light ? 200 : 120) : t.b;
      }
  }
  ASSERT_TRUE(WritePng(path, w, h, rgb.data()));
}

}  // namespace

TEST(GeneratedTextures, EveryBmpLoadsAndHasItsTransparency) {
  std::vector<Bmp> decoded;
  for (const Expected& e : kTextures) {
    SCOPED_TRACE(e.name);
    const Bmp bmp = ReadChecked(e.name);
    if (bmp.texels.empty()) continue;
    const double black = BlackShare(bmp);
    switch (e.cutout) {
      case Cutout::kNone:
        EXPECT_EQ(black, 0.0) << "an opaque wall has no pure black texel";
        break;
      case Cutout::kHoles:
        EXPECT_GT(black, 0.10) << "see-through walls need holes";
        EXPECT_LT(black, 0.75) << "and enough bars to be a wall";
        break;
      case Cutout::kRoundSprite: {
        const int w = bmp.width - 1, h = bmp.height - 1;
        for (const Texel& corner : {bmp.at(0, 0), bmp.at(w, 0), bmp.at(0, h), bmp.at(w, h)})
          EXPECT_TRUE(corner.Black()) << "the sprite's corners are cut out";
        EXPECT_FALSE(bmp.at(w / 2, h / 2).Black()) << "its middle is drawn";
        // Linear filtering wraps around the edges: no opaque texel on the border.
        for (int i = 0; i <= w; ++i)
          EXPECT_TRUE(bmp.at(i, 0).Black() && bmp.at(i, h).Black() && bmp.at(0, i).Black() &&
                      bmp.at(w, i).Black());
        break;
      }
    }
    decoded.push_back(bmp);
  }
  // Nothing in the data folder that the list above does not cover.
  std::set<std::string> known;
  for (const Expected& e : kTextures) known.insert(e.name);
  for (const auto& entry : std::filesystem::directory_iterator(DataPath("")))
    if (entry.path().extension() == ".bmp") {
      EXPECT_TRUE(known.count(entry.path().filename().string())) << entry.path();
    }

  if (const char* sheet = std::getenv("ORV_CONTACT_SHEET")) WriteContactSheet(decoded, sheet);
}

// The desktop entries show these; a square picture with the corners cut away.
TEST(GeneratedIcons, AreSquareRgbaWithTransparentCorners) {
  for (const char* name : {"orv.png", "orvbuilder.png"}) {
    SCOPED_TRACE(name);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, DataPath(name).c_str())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(image.width, 256u);
    EXPECT_EQ(image.height, 256u);
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
    const auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(255, 255), 0);
    EXPECT_EQ(alpha(128, 128), 255);
  }
}
