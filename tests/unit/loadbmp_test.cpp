/*
 * Writes small BMP files into a temporary directory, loads them with LoadBmp and compares the
 * decoded bytes. Pixels are expected as red, green, blue and alpha, bottom row first, with alpha 0
 * for pure black and 255 for other colours. Decode passes the caller's vector and its size, so a
 * test sets the room LoadBmp has by sizing the vector. Many buffers start as 0xEE, which tells an
 * untouched byte from a written zero. Where a load must fail, the tests look for result 0 and read
 * the messages gathered by MessageCapture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp_support.h"
#include "orv/encoding.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

// The sizes start at -1, which no picture can have, so a test can tell that a refused file left
// them unset. A result of 0 means failure.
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

// The result expected here is the size of the pixels in the file without row padding: 4 x 2 pixels
// of 3 bytes give 24. It is not the bit depth, as the 1 x 1 file further down gives 3.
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
  // Twice the 4 x 2 x 4 = 32 bytes the picture needs, so that a write past its end lands inside
  // the vector and shows up at index 32.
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

// Palette entries 0 and 2 are both black, so both pixels must come out with alpha 0. Keying on
// index 0 would leave the third pixel opaque, and entry 3, {0, 0, 1}, must stay opaque.
TEST(LoadBmp, EightBitKeysOnTheColourNotTheIndex) {
  TempDir dir;
  WriteFileBytes(dir.File("p.bmp"),
                 Bmp8(4, 1, {{0, 0, 0}, {10, 20, 30}, {0, 0, 0}, {0, 0, 1}}, {0, 1, 2, 3}));
  std::vector<uint8_t> buffer(16);
  const DECODED d = Decode(dir.File("p.bmp"), buffer);
  EXPECT_EQ(d.result, 4);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 0, 0, 0, 10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 1, 255}));
}

// Every uncompressed kind that writers produce, each holding the same 3 x 2 picture (rows
// of 3 pixels need padding in every depth): decoded alike, black cut out.
TEST(LoadBmp, DecodesEveryUncompressedKind) {
  // Channels are only 0 or 255, values that survive even five bits a channel (31 scales back to
  // 255), so one expected result serves the deep and the shallow formats alike.
  const std::vector<BMPPIXEL> picture = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},  // bottom row
                                         {255, 255, 255}, {0, 0, 0},   {255, 255, 0}};
  // One bit a pixel can index only two palette entries, too few for the six colours of the other
  // picture.
  const std::vector<BMPPIXEL> twoColours = {{255, 255, 255}, {0, 0, 0}, {255, 255, 255},
                                            {0, 0, 0},       {0, 0, 0}, {255, 255, 255}};
  struct CASE {
    const char* what;
    BMPFORMAT format;
    const std::vector<BMPPIXEL>* pixels;
  };
  // The fields left out keep the defaults of BMPFORMAT. The top-down cases share the expected
  // bytes of the others, so the loader has to turn their rows round to bottom first. The gap case
  // fails if pixels are read straight after the header instead of from the offset stored in the
  // file.
  const CASE cases[] = {
      {"24-bit", {}, &picture},
      {"24-bit top-down", {.topDown = true}, &picture},
      {"24-bit without an image size", {.zeroImageSize = true}, &picture},
      {"24-bit, pixels after a gap", {.gapBeforePixels = 6}, &picture},
      {"24-bit, 12-byte header", {.headerSize = 12}, &picture},
      {"24-bit, V4 header", {.headerSize = 108}, &picture},
      {"24-bit, V5 header, top-down", {.headerSize = 124, .topDown = true}, &picture},
      {"8-bit, 256 colours given as 0", {.bitCount = 8}, &picture},
      {"8-bit, 6 colours", {.bitCount = 8, .paletteEntries = 6}, &picture},
      {"8-bit, V5 header, 6 colours", {.headerSize = 124, .bitCount = 8, .paletteEntries = 6}, &picture},
      {"4-bit, 6 colours", {.bitCount = 4, .paletteEntries = 6}, &picture},
      {"1-bit, top-down", {.bitCount = 1, .topDown = true}, &twoColours},
      {"16-bit 5-5-5", {.bitCount = 16}, &picture},
      {"16-bit 5-6-5", {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}, &picture},
      {"16-bit 5-6-5, V5 header",
       {.headerSize = 124, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
       &picture},
      {"32-bit", {.bitCount = 32}, &picture},
      {"32-bit top-down, V5 header", {.headerSize = 124, .bitCount = 32, .topDown = true}, &picture},
      {"32-bit masks, red last",
       {.bitCount = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}},
       &picture},
      {"32-bit masks, V4 header",
       {.headerSize = 108, .bitCount = 32, .compression = 3, .masks = {0xFF000000, 0xFF0000, 0xFF00}},
       &picture},
  };
  TempDir dir;
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("k.bmp"), EncodeBmp(c.format, 3, 2, *c.pixels));
    // One byte more than the 24 needed. LoadBmp is told of the spare byte too, so only the
    // picture's own size keeps it from being written.
    std::vector<uint8_t> buffer(3 * 2 * 4 + 1, 0xEE);
    MessageCapture messages;
    const DECODED d = Decode(dir.File("k.bmp"), buffer);
    // Only checked against 0, because the value varies with the bit depth of the case.
    EXPECT_NE(d.result, 0);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    std::vector<uint8_t> expected;
    for (const BMPPIXEL& p : *c.pixels) {
      const bool black = p.r == 0 && p.g == 0 && p.b == 0;
      expected.insert(expected.end(), {p.r, p.g, p.b, static_cast<uint8_t>(black ? 0 : 255)});
    }
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end() - 1), expected);
    EXPECT_EQ(buffer.back(), 0xEE);
    EXPECT_TRUE(messages.messages().empty());
  }
}

// Scaling must stretch the largest channel value to 255 and round: 16 of 31 is 131.6, so 132; 33
// of 63 is 133.6, so 134; 8 of 15 is exactly 136. Merely shifting the bits back up would give 128,
// 132 and 128.
TEST(LoadBmp, ChannelsOfPackedPixelsAreScaledToTheirMasks) {
  // 5 bits of 16 give 132; 6 bits of 33 give 134; 4 bits of 8 give 136.
  const BMPFORMAT formats[] = {{.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                               {.bitCount = 16, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F}}};
  const std::vector<uint8_t> expected[] = {{132, 134, 132, 255}, {136, 136, 136, 255}};
  TempDir dir;
  for (int i = 0; i < 2; ++i) {
    WriteFileBytes(dir.File("m.bmp"), EncodeBmp(formats[i], 1, 1, {{132, 132, 132}}));
    std::vector<uint8_t> buffer(4);
    EXPECT_NE(Decode(dir.File("m.bmp"), buffer).result, 0);
    EXPECT_EQ(buffer, expected[i]) << i;
  }
}

TEST(LoadBmp, RefusesWhatItCannotDecodeWithAMessageAndWithoutWriting) {
  TempDir dir;
  // Overwrites a little-endian field in a copy of the file; taking it by value keeps `plain`
  // intact for the next case. Offset 14 holds the size of the info header and offset 30 the
  // compression kind.
  auto withField = [](std::vector<unsigned char> file, size_t at, uint32_t value, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return file;
  };
  const std::vector<unsigned char> plain = Bmp24(4, 4, std::vector<BMPPIXEL>(16, {1, 1, 1}));
  std::vector<unsigned char> randomBytes(200);
  // A fixed formula, so the bytes are the same in each run. They start with 13 and 252, not with
  // the letters BM that open a bitmap.
  for (size_t i = 0; i < randomBytes.size(); ++i) randomBytes[i] = static_cast<unsigned char>(i * 7919 + 13);
  struct CASE {
    const char* what;
    std::vector<unsigned char> file;
    const char* reason;  // UTF-8
  };
  std::vector<BMPPIXEL> big(300 * 300, {1, 1, 1});
  const CASE cases[] = {
      {"random bytes", randomBytes, "nem BMP fájl"},
      {"RLE8", withField(BmpHeader(4, 4, 8, 16), 30, 1), "RLE"},
      {"RLE4", withField(BmpHeader(4, 4, 4, 8), 30, 2), "RLE"},
      {"embedded JPEG", withField(plain, 30, 4), "JPEG vagy PNG"},
      {"embedded PNG", withField(plain, 30, 5), "JPEG vagy PNG"},
      {"header of 20 bytes", withField(plain, 14, 20), "sérült fejléc"},
      {"24-bit with masks", withField(plain, 30, 3), "sérült fejléc"},
      {"masks all zero", withField(BmpHeader(4, 4, 16, 32), 30, 3), "sérült fejléc"},
      {"2-bit", BmpHeader(4, 4, 2, 16), "színmélység"},
      {"no width", BmpHeader(0, 4, 24, 48), "képméret"},
      {"no height", BmpHeader(4, 0, 24, 48), "képméret"},
      {"larger than the buffer", Bmp24(300, 300, big), "túl nagy"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("r.bmp"), c.file);
    // One byte short of the 360000 that 300 x 300 pixels need, so the last case misses by the
    // smallest possible amount while the 4 x 4 cases have ample room and must fail for their own
    // reason.
    std::vector<uint8_t> buffer(300 * 300 * 4 - 1, 0xEE);
    MessageCapture messages;
    const DECODED d = Decode(dir.File("r.bmp"), buffer);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(buffer[0], 0xEE);
    // ASSERT rather than EXPECT, since the lines below index the first message.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
    // The message is in code page 1250 while the expected reasons are UTF-8, so accented words
    // would not match without the conversion.
    const std::string text = Cp1250ToUtf8(messages.messages()[0].text);
    EXPECT_NE(text.find(dir.File("r.bmp")), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  }
  // The real buffer: 1024 x 512 fits, 1024 x 1024 does not.
  MessageCapture messages;
  WriteFileBytes(dir.File("h.bmp"), BmpHeader(1024, 1024, 24, 1));
  int32_t w = 0, h = 0;
  // Leaves out the size argument that Decode passes, so the default capacity applies. At four
  // bytes a pixel 1024 x 512 takes 2097152 bytes, and twice that must be refused.
  EXPECT_EQ(LoadBmp(imageBuffer, dir.File("h.bmp").c_str(), w, h, 0, 0, 0), 0);
  WriteFileBytes(dir.File("h.bmp"), BmpHeader(1024, 512, 24, 1));
  EXPECT_NE(LoadBmp(imageBuffer, dir.File("h.bmp").c_str(), w, h, 0, 0, 0), 0);
}

TEST(LoadBmp, ShortFileDecodesTheMissingPixelsAsTransparent) {
  TempDir dir;
  std::vector<unsigned char> file = Bmp24(2, 1, {{5, 6, 7}, {8, 9, 10}});
  // The row is 6 bytes of pixels and 2 of padding. Dropping 3 bytes takes the padding and the red
  // of the second pixel, as BMP stores blue, green, red. That half-read pixel must become four
  // zeros, not an opaque colour made of its remaining 9 and 10.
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

TEST(LoadBmp, AMissingFileIsNamedOnceUntilItIsFoundAndNothingEnds) {
  TempDir dir;
  const std::string path = dir.File("gone.bmp");
  std::vector<uint8_t> buffer(4, 0xEE);
  MessageCapture messages;
  EXPECT_EQ(Decode(path, buffer).result, 0);
  // The second failure on the same path adds no message. The successful load further down clears
  // that memory, so removing the file again brings the count to 2.
  EXPECT_EQ(Decode(path, buffer).result, 0);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, path + " nem tal\xE1lhat\xF3!\n");
  EXPECT_EQ(buffer[0], 0xEE);
  WriteFileBytes(path, Bmp24(1, 1, {{1, 2, 3}}));
  EXPECT_NE(Decode(path, buffer).result, 0);
  std::filesystem::remove(path);
  EXPECT_EQ(Decode(path, buffer).result, 0);
  EXPECT_EQ(messages.messages().size(), 2u);
}

// Needs a file system that tells case apart: elsewhere A.bmp would overwrite a.bmp and the exact
// matches could not be distinguished. The red value, 1, 4 or 7, tells which file was opened.
// Folding has to cover the directory as well as the file name.
TEST(LoadBmp, NamesAreMatchedExactlyFirstThenWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("Sub"));
  WriteFileBytes(dir.File("Sub/WallTex.bmp"), Bmp24(1, 1, {{1, 2, 3}}));
  WriteFileBytes(dir.File("Sub/a.bmp"), Bmp24(1, 1, {{4, 5, 6}}));
  WriteFileBytes(dir.File("Sub/A.bmp"), Bmp24(1, 1, {{7, 8, 9}}));
  struct CASE {
    std::string name;
    uint8_t red;
  } const cases[] = {
      {dir.File("Sub/walltex.bmp"), 1},
      {dir.path() + "\\sub\\WALLTEX.BMP", 1},
      {dir.File("Sub/a.bmp"), 4},
      {dir.File("Sub/A.bmp"), 7},
  };
  MessageCapture messages;
  for (const CASE& c : cases) {
    std::vector<uint8_t> buffer(4);
    EXPECT_NE(Decode(c.name, buffer).result, 0) << c.name;
    EXPECT_EQ(buffer[0], c.red) << c.name;
  }
  // A name found only by ignoring case must not be reported as missing first.
  EXPECT_TRUE(messages.messages().empty());
}

TEST(Texture, WithoutUploadsOnlyTheNameIsKept) {
  // The rest depends on uploads being off, so the test stops here if they are on.
  ASSERT_FALSE(TextureUploadsEnabled());
  const TEXTURE texture("NoSuchFile.bmp");  // not read: no message, no end
  EXPECT_EQ(texture.glName, 0u);
  EXPECT_STREQ(texture.fileName, "NoSuchFile.bmp");
  MessageCapture messages;
  // A name too long to keep is dropped whole with one message, not cut to a shorter name that
  // could match another file.
  const TEXTURE tooLong(std::string(512, 'n').c_str());
  EXPECT_STREQ(tooLong.fileName, "");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
}

}  // namespace
