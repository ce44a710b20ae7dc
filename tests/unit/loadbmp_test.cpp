#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp_support.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

struct DECODED {
  int32_t result;
  int32_t width = -1;
  int32_t height = -1;
};

DECODED Decode(const std::string& path, std::vector<uint8_t>& buffer) {
  DECODED d{};
  d.result = LoadBmp(buffer.data(), path.c_str(), d.width, d.height, 0, 0, 0, buffer.size());
  return d;
}

TEST(LoadBmp, TwentyFourBitBlackIsTransparentAndNearBlackIsNot) {
  TempDir dir;
  WriteFileBytes(dir.File("a.bmp"), Bmp24(4, 2,
                                          {{0, 0, 0},
                                           {0, 0, 1},
                                           {255, 0, 0},
                                           {1, 2, 3},  // bottom row
                                           {9, 8, 7},
                                           {0, 255, 0},
                                           {0, 0, 255},
                                           {0, 0, 0}}));
  std::vector<uint8_t> buffer(64, 0xEE);
  const DECODED d = Decode(dir.File("a.bmp"), buffer);
  EXPECT_EQ(d.result, 24);
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 2);
  const std::vector<uint8_t> expected = {0, 0, 0, 0,   0, 0,   1, 255, 255, 0, 0,   255, 1, 2, 3, 255,
                                         9, 8, 7, 255, 0, 255, 0, 255, 0,   0, 255, 255, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 32), expected);
  EXPECT_EQ(buffer[32], 0xEE);  // nothing written beyond the picture
}

TEST(LoadBmp, EightBitKeysOnTheColourNotTheIndex) {
  TempDir dir;
  WriteFileBytes(dir.File("p.bmp"),
                 Bmp8(4, 1, {{0, 0, 0}, {10, 20, 30}, {0, 0, 0}, {0, 0, 1}}, {0, 1, 2, 3}));
  std::vector<uint8_t> buffer(16);
  const DECODED d = Decode(dir.File("p.bmp"), buffer);
  EXPECT_EQ(d.result, 4);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 0, 0, 0, 10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 1, 255}));
}

TEST(LoadBmp, RefusesWhatItCannotDecodeWithoutWriting) {
  TempDir dir;
  struct CASE {
    const char* what;
    std::vector<unsigned char> file;
  };
  std::vector<BMPPIXEL> big(300 * 300, {1, 1, 1});
  const CASE cases[] = {
      {"16-bit", BmpHeader(4, 4, 16, 32)},
      {"32-bit", BmpHeader(4, 4, 32, 64)},
      {"larger than the buffer", Bmp24(300, 300, big)},
      {"no width", BmpHeader(0, 4, 24, 48)},
      {"negative height", BmpHeader(4, -4, 24, 48)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("r.bmp"), c.file);
    std::vector<uint8_t> buffer(300 * 300 * 4 - 1, 0xEE);
    const DECODED d = Decode(dir.File("r.bmp"), buffer);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(buffer[0], 0xEE);
  }
  // The real buffer: 1024 x 512 fits, 1024 x 1024 does not.
  WriteFileBytes(dir.File("h.bmp"), BmpHeader(1024, 1024, 24, 1));
  int32_t w = 0, h = 0;
  EXPECT_EQ(LoadBmp(imageBuffer, dir.File("h.bmp").c_str(), w, h, 0, 0, 0), 0);
}

TEST(LoadBmp, ZeroImageSizeIsDecodedButNotLoaded) {
  TempDir dir;
  WriteFileBytes(dir.File("z.bmp"), Bmp24(1, 1, {{5, 6, 7}}, 0));
  std::vector<uint8_t> buffer(4);
  const DECODED d = Decode(dir.File("z.bmp"), buffer);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{5, 6, 7, 255}));
}

TEST(LoadBmp, ShortFileDecodesTheMissingPixelsAsTransparent) {
  TempDir dir;
  std::vector<unsigned char> file = Bmp24(2, 1, {{5, 6, 7}, {8, 9, 10}});
  file.resize(file.size() - 3);
  WriteFileBytes(dir.File("s.bmp"), file);
  std::vector<uint8_t> buffer(8, 0xEE);
  Decode(dir.File("s.bmp"), buffer);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{5, 6, 7, 255, 0, 0, 0, 0}));
}

TEST(LoadBmp, WindowsSeparatorsAreReadAsSlashes) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  WriteFileBytes(dir.File("sub/w.bmp"), Bmp24(1, 1, {{1, 2, 3}}));
  std::vector<uint8_t> buffer(4);
  EXPECT_EQ(Decode(dir.path() + "\\sub\\w.bmp", buffer).result, 3);
}

TEST(LoadBmp, MissingFileEndsTheProgram) {
  TempDir dir;
  const std::string missing = dir.File("gone.bmp");
  std::vector<uint8_t> buffer(4);
  EXPECT_EXIT(Decode(missing, buffer), testing::ExitedWithCode(1),
              ": " + missing + " nem tal\xC3\xA1lhat\xC3\xB3!");
}

TEST(Texture, WithoutUploadsOnlyTheNameIsKept) {
  ASSERT_FALSE(TextureUploadsEnabled());
  const TEXTURE texture("NoSuchFile.bmp");  // not read: no message, no end
  EXPECT_EQ(texture.glName, 0u);
  EXPECT_STREQ(texture.fileName, "NoSuchFile.bmp");
  MessageCapture messages;
  const TEXTURE tooLong(std::string(512, 'n').c_str());
  EXPECT_STREQ(tooLong.fileName, "");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
}

}  // namespace
