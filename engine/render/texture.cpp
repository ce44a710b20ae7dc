// BMP decoding into the one shared image buffer, upload, and the one-entry bind cache.
#include "orv/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "orv/encoding.h"
#include "orv/filelookup.h"
#include "orv/glsurface.h"
#include "orv/services.h"

uint8_t imageBuffer[IMAGE_BUFFER_SIZE];
uint32_t lastBoundTexture = 0;

namespace {

bool uploadsEnabled = false;
uint32_t cacheContext = 0;  // the GL context lastBoundTexture was bound in

// A context starts with nothing bound, whatever the last one had.
void FollowContext() {
  const uint32_t context = CurrentGLContextId();
  if (context == cacheContext) return;
  cacheContext = context;
  lastBoundTexture = 0;
}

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

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Texture names are stored with Windows separators, and made where letter case does not
// matter.
std::string HostPath(const char* fileName) {
  const std::string found = FindFileIgnoringCase(fileName);
  if (!found.empty()) return found;
  std::string path(fileName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Reads count bytes at offset; what the file does not hold reads as zeros, so that
// nothing of an earlier image shows through.
void ReadAtOrZero(std::FILE* file, uint64_t offset, uint8_t* out, size_t count) {
  size_t got = 0;
  if (offset <= static_cast<uint64_t>(std::numeric_limits<long>::max()) &&
      std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
    got = std::fread(out, 1, count, file);
  }
  if (got < count) std::memset(out + got, 0, count - got);
}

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

// Why a file cannot be decoded (Hungarian, UTF-8), or null when it can.
const char* ReadLayout(std::FILE* file, size_t bufferSize, BMPLAYOUT& out) {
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
  if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
    return "érvénytelen képméret";
  out.width = width;
  out.topDown = height < 0;
  out.height = out.topDown ? -height : height;
  if (static_cast<uint64_t>(out.width) * static_cast<uint64_t>(out.height) * 4 > bufferSize) {
    return "túl nagy kép (legfeljebb 750 000 képpont)";
  }

  // Masks of a 40-byte header follow it; the later versions hold them inside.
  uint32_t afterHeader = FILE_HEADER_SIZE + infoSize;
  if (bitfields) {
    const uint8_t* masks = info + INFO_HEADER_SIZE;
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
    out.paletteEntries =
        colorsUsed == 0 || colorsUsed > static_cast<uint32_t>(most) ? most : static_cast<int>(colorsUsed);
    out.paletteOffset = afterHeader;
    afterHeader += static_cast<uint32_t>(out.paletteEntries * out.paletteEntrySize);
  }
  // Writers that leave the offset out mean the pixels that follow the header.
  const uint32_t offset = Le32(header + 10);
  out.pixelOffset = offset != 0 ? offset : afterHeader;
  out.rowBytes = (static_cast<uint64_t>(out.width) * bits + 7) / 8;
  out.stride = (static_cast<uint64_t>(out.width) * bits + 31) / 32 * 4;
  return nullptr;
}

void WritePixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, float keyRed, float keyGreen,
                float keyBlue) {
  out[0] = red;
  out[1] = green;
  out[2] = blue;
  const bool key = red == keyRed && green == keyGreen && blue == keyBlue;
  out[3] = key ? 0 : 255;
}

void Decode(std::FILE* file, const BMPLAYOUT& layout, uint8_t* buffer, float keyRed, float keyGreen,
            float keyBlue) {
  uint8_t palette[PALETTE_ENTRIES * 4] = {};
  ReadAtOrZero(file, layout.paletteOffset, palette,
               static_cast<size_t>(layout.paletteEntries * layout.paletteEntrySize));
  const size_t width = static_cast<size_t>(layout.width);
  const size_t rowBytes = static_cast<size_t>(layout.rowBytes);
  const int bits = layout.bitCount;
  for (int32_t row = 0; row < layout.height; ++row) {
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
        const int index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
        // An index beyond the palette is black, as a palette's missing entries are.
        const uint8_t* entry = palette + index * layout.paletteEntrySize;
        if (index >= layout.paletteEntries) entry = palette + PALETTE_ENTRIES * 4 - 4;
        WritePixel(pixel, entry[2], entry[1], entry[0], keyRed, keyGreen, keyBlue);
      } else if (bits == 24) {
        const uint8_t* p = in + x * 3;
        WritePixel(pixel, p[2], p[1], p[0], keyRed, keyGreen, keyBlue);
      } else {
        const uint8_t* p = in + x * static_cast<size_t>(bits / 8);
        const uint32_t packed = bits == 16 ? Le16(p) : Le32(p);
        WritePixel(pixel, layout.red.Of(packed), layout.green.Of(packed), layout.blue.Of(packed), keyRed,
                   keyGreen, keyBlue);
      }
    }
  }
}

// Names reported missing, so that a file is named once however many levels and slots use it.
std::set<std::string> g_reportedMissing;

class GLUPLOADER : public TEXTUREUPLOADER {
 public:
  void Upload(TEXTURE& texture) override { texture.Upload(); }
  void Release(TEXTURE& texture) override {
    // A name of another context is not ours to delete here; it went, or goes, with that one.
    if (texture.glName != 0 && texture.glContext == CurrentGLContextId()) {
      const GLuint name = texture.glName;
      glDeleteTextures(1, &name);
    }
  }
};
GLUPLOADER g_uploader;

}  // namespace

void SetTextureUploads(bool enabled) {
  uploadsEnabled = enabled;
  SetTextureUploader(enabled ? &g_uploader : nullptr);
}
bool TextureUploadsEnabled() {
  return uploadsEnabled;
}

int32_t LoadBmp(uint8_t* buffer, const char* fileName, int32_t& width, int32_t& height, float keyRed,
                float keyGreen, float keyBlue, size_t bufferSize) {
  const std::string path = HostPath(fileName);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (g_reportedMissing.insert(path).second) {
      const std::string text = std::string(fileName) + " nem található!\n"_cp1250;
      ShowMessage(text.c_str(), "", MB_ICONNONE);
    }
    return 0;
  }
  g_reportedMissing.erase(path);
  BMPLAYOUT layout;
  const char* problem = ReadLayout(file, bufferSize, layout);
  if (problem) {
    std::fclose(file);
    const std::string text =
        std::string(fileName) + ": a textúra nem tölthető be ("_cp1250 + Utf8ToCp1250(problem) + ").";
    ShowMessage(text.c_str(), "HIBA!", MB_ICONWARNING);
    return 0;
  }
  Decode(file, layout, buffer, keyRed, keyGreen, keyBlue);
  std::fclose(file);
  width = layout.width;
  height = layout.height;
  // The size field is the answer where the header has one; a writer may leave it 0.
  if (layout.imageSize != 0) return layout.imageSize;
  return static_cast<int32_t>(std::min<uint64_t>(layout.stride * static_cast<uint64_t>(layout.height),
                                                 std::numeric_limits<int32_t>::max()));
}

bool LoadTextureFile(const char* fileName, uint32_t textureName, int32_t filter, int32_t wrap, bool* keyed) {
  int32_t width = 0;
  int32_t height = 0;
  if (LoadBmp(imageBuffer, fileName, width, height, 0.0f, 0.0f, 0.0f) == 0) return false;
  if (keyed) {
    *keyed = false;
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < texels && !*keyed; ++i) *keyed = imageBuffer[i * 4 + 3] == 0;
  }
  glBindTexture(GL_TEXTURE_2D, textureName);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, imageBuffer);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return true;
}

void BindTexture(uint32_t textureName) {
  if (uploadsEnabled) FollowContext();
  if (textureName == lastBoundTexture) return;
  if (uploadsEnabled) glBindTexture(GL_TEXTURE_2D, textureName);
  lastBoundTexture = textureName;
}

void TEXTURE::Upload() {
  if (!uploadsEnabled || fileName[0] == '\0') return;
  const uint32_t context = CurrentGLContextId();
  if (glName != 0 && glContext == context) return;
  GLuint generated = 0;
  glGenTextures(1, &generated);
  glName = generated;
  glContext = context;
  // A file that is nowhere is named as the level names it.
  const std::string found = FindTextureFile(fileName, folder);
  hasImage = LoadTextureFile(found.empty() ? fileName : found.c_str(), glName, GL_LINEAR, GL_REPEAT, &seeThrough);
  // The upload bound the new name behind the cache's back.
  FollowContext();
  glBindTexture(GL_TEXTURE_2D, lastBoundTexture);
}

void TEXTURE::Bind() {
  Upload();
  BindTexture(glName);
}
