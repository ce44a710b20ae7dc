/*
 * Reads Windows bitmaps into rows of RGBA pixels in two passes over the same open file.
 * ReadBmpLayout checks the headers and works out where the palette and pixels lie, and DecodeBmp
 * then follows that layout without checking it again, so it must be given a layout that was
 * accepted, and a buffer at least as large as the size it was accepted for. Both read through
 * ReadAtOrZero, so a file cut short decodes with zero bytes in place of the missing ones.
 */
#include "orv/bmpfile.h"

#include <cstring>
#include <limits>

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t LARGEST_HEADER_SIZE = 124;  // the fifth version
constexpr int PALETTE_ENTRIES = 256;

enum : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
  BI_JPEG = 4,
  BI_PNG = 5,
  BI_ALPHABITFIELDS = 6
};

// Each byte is widened to unsigned before its shift: as a plain int, a top byte of 128 or more
// would be shifted into the sign bit.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads count bytes at offset; what the file does not hold reads as zeros, so that
// nothing of an earlier image shows through.
void ReadAtOrZero(std::FILE* file, uint64_t offset, uint8_t* out, size_t count) {
  size_t got = 0;
  // fseek takes a long, so an offset beyond its range is treated like a failed seek: nothing is
  // read and the whole range becomes zeros.
  if (offset <= static_cast<uint64_t>(std::numeric_limits<long>::max()) &&
      std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
    got = std::fread(out, 1, count, file);
  }
  if (got < count) std::memset(out + got, 0, count - got);
}

}  // namespace

// Returns null when the image can be decoded, otherwise the reason as text. On a refusal out may
// already be partly filled, so its contents count only after a null result.
const char* ReadBmpLayout(std::FILE* file, size_t bufferSize, BMPLAYOUT& out) {
  uint8_t header[FILE_HEADER_SIZE + LARGEST_HEADER_SIZE + 16] = {};
  ReadAtOrZero(file, 0, header, sizeof header);
  if (header[0] != 'B' || header[1] != 'M') return "nem BMP fájl";
  const uint8_t* info = header + FILE_HEADER_SIZE;
  const uint32_t infoSize = Le32(info);
  uint32_t compression = BI_RGB;
  int32_t width = 0, height = 0;
  uint32_t colorsUsed = 0;
  if (infoSize == CORE_HEADER_SIZE) {
    width = Le16(info + 4);
    // The short header has 16-bit sizes. The height is taken as signed, so that a negative one
    // marks a top-down image here as in the longer header.
    height = static_cast<int16_t>(Le16(info + 6));
    out.bitCount = Le16(info + 10);
    out.paletteEntrySize = 3;
  } else if (infoSize >= INFO_HEADER_SIZE && infoSize <= 4096) {
    width = static_cast<int32_t>(Le32(info + 4));
    height = static_cast<int32_t>(Le32(info + 8));
    out.bitCount = Le16(info + 14);
    compression = Le32(info + 16);
    out.imageSize = static_cast<int32_t>(Le32(info + 20));
    colorsUsed = Le32(info + 32);
  } else {
    return "sérült fejléc";
  }
  if (compression == BI_RLE8 || compression == BI_RLE4) return "RLE-tömörítésű kép";
  if (compression == BI_JPEG || compression == BI_PNG) return "JPEG vagy PNG képet tartalmaz";
  if (compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS) {
    return "ismeretlen tömörítés";
  }
  const int bits = out.bitCount;
  const bool palette = bits == 1 || bits == 4 || bits == 8;
  if (!palette && bits != 16 && bits != 24 && bits != 32) return "nem támogatott színmélység";
  const bool bitfields = compression != BI_RGB;
  if (bitfields && bits != 16 && bits != 32) return "sérült fejléc";
  // The smallest 32-bit height is refused because it has no positive counterpart, and the negation
  // below would overflow.
  if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
    return "érvénytelen képméret";
  out.width = width;
  out.topDown = height < 0;
  out.height = out.topDown ? -height : height;
  // The product is taken in 64 bits: two positive 32-bit sizes times four still fit, so a huge
  // image cannot wrap round to a small number.
  if (static_cast<uint64_t>(out.width) * static_cast<uint64_t>(out.height) * 4 > bufferSize) {
    return "túl nagy kép (legfeljebb 750 000 képpont)";
  }

  // Masks of a 40-byte header follow it; the later versions hold them inside.
  uint32_t afterHeader = FILE_HEADER_SIZE + infoSize;
  if (bitfields) {
    const uint8_t* masks = info + INFO_HEADER_SIZE;
    // Three masks take 12 bytes and four take 16, so after a 40-byte header the next data starts
    // at 14 + 40 + 12 = 66, or at 70 with the alpha mask.
    if (infoSize == INFO_HEADER_SIZE) afterHeader += compression == BI_ALPHABITFIELDS ? 16 : 12;
    out.red = CHANNEL(Le32(masks));
    out.green = CHANNEL(Le32(masks + 4));
    out.blue = CHANNEL(Le32(masks + 8));
    if (out.red.mask == 0 && out.green.mask == 0 && out.blue.mask == 0) return "sérült fejléc";
  } else if (bits == 16) {
    out.red = CHANNEL(0x7C00);
    out.green = CHANNEL(0x03E0);
    out.blue = CHANNEL(0x001F);
  } else if (bits == 32) {
    out.red = CHANNEL(0xFF0000);
    out.green = CHANNEL(0x00FF00);
    out.blue = CHANNEL(0x0000FF);
  }
  if (palette) {
    const int most = 1 << bits;
    // A count of zero means a full palette, and a larger count than the depth can index is cut to
    // it: with 4 bits, 0 and 300 both give 16 entries, while 10 stays 10.
    out.paletteEntries =
        colorsUsed == 0 || colorsUsed > static_cast<uint32_t>(most) ? most : static_cast<int>(colorsUsed);
    out.paletteOffset = afterHeader;
    afterHeader += static_cast<uint32_t>(out.paletteEntries * out.paletteEntrySize);
  }
  // Writers that leave the offset out mean the pixels that follow the header.
  const uint32_t offset = Le32(header + 10);
  out.pixelOffset = offset != 0 ? offset : afterHeader;
  out.rowBytes = (static_cast<uint64_t>(out.width) * bits + 7) / 8;
  // Rows in the file are padded to a multiple of four bytes. A 24-bit row 3 pixels wide has 9
  // bytes of data and a stride of (72 + 31) / 32 * 4 = 12.
  out.stride = (static_cast<uint64_t>(out.width) * bits + 31) / 32 * 4;
  return nullptr;
}

namespace {

void WritePixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, float keyRed, float keyGreen,
                float keyBlue) {
  out[0] = red;
  out[1] = green;
  out[2] = blue;
  // A byte converts to float exactly, so a key with a fraction or outside 0 to 255 matches no
  // pixel.
  const bool key = red == keyRed && green == keyGreen && blue == keyBlue;
  out[3] = key ? 0 : 255;
}

}  // namespace

void DecodeBmp(std::FILE* file, const BMPLAYOUT& layout, uint8_t* buffer, float keyRed, float keyGreen,
               float keyBlue) {
  uint8_t palette[PALETTE_ENTRIES * 4] = {};
  ReadAtOrZero(file, layout.paletteOffset, palette,
               static_cast<size_t>(layout.paletteEntries * layout.paletteEntrySize));
  const size_t width = static_cast<size_t>(layout.width);
  const size_t rowBytes = static_cast<size_t>(layout.rowBytes);
  const int bits = layout.bitCount;
  for (int32_t row = 0; row < layout.height; ++row) {
    // The buffer's first row is the bottom of the picture, the order in which ordinary bitmaps are
    // stored; the rows of a top-down file are turned over.
    const int32_t picture = layout.topDown ? layout.height - 1 - row : row;  // from the bottom
    uint8_t* out = buffer + static_cast<size_t>(picture) * width * 4;
    // The file's row goes to the back of its RGBA row, which is expanded front to back:
    // no pixel is written before the bytes it overwrites have been read.
    uint8_t* in = out + width * 4 - rowBytes;
    ReadAtOrZero(file, layout.pixelOffset + static_cast<uint64_t>(row) * layout.stride, in, rowBytes);
    for (size_t x = 0; x < width; ++x) {
      uint8_t* pixel = out + x * 4;
      if (bits <= 8) {
        const size_t bit = x * static_cast<size_t>(bits);
        // The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 0 shifts by 4
        // and takes the high half, x = 1 shifts by 0 and takes the low half.
        const int index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
        // An index beyond the palette is black, as a palette's missing entries are.
        const uint8_t* entry = palette + index * layout.paletteEntrySize;
        // An index this high means fewer than 256 entries were read, so the last four bytes of the
        // zeroed table are still untouched.
        if (index >= layout.paletteEntries) entry = palette + PALETTE_ENTRIES * 4 - 4;
        WritePixel(pixel, entry[2], entry[1], entry[0], keyRed, keyGreen, keyBlue);
      } else if (bits == 24) {
        const uint8_t* p = in + x * 3;
        WritePixel(pixel, p[2], p[1], p[0], keyRed, keyGreen, keyBlue);
      } else {
        // For 32 bits the source and target are the same four bytes; the pixel is first loaded
        // whole into packed, so writing over it does no harm.
        const uint8_t* p = in + x * static_cast<size_t>(bits / 8);
        const uint32_t packed = bits == 16 ? Le16(p) : Le32(p);
        WritePixel(pixel, layout.red.Of(packed), layout.green.Of(packed), layout.blue.Of(packed), keyRed,
                   keyGreen, keyBlue);
      }
    }
  }
}
