// BMP decoding into the one shared image buffer, upload, and the one-entry bind cache.
#include "orv/texture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "orv/platform.h"

uint8_t imageBuffer[IMAGE_BUFFER_SIZE];
uint32_t lastBoundTexture = 0;
TEXTURE* ExplosionTexture = nullptr;

namespace {

bool uploadsEnabled = false;

constexpr size_t BMP_HEADER_SIZE = 54;
constexpr int PALETTE_ENTRIES = 256;

int32_t HeaderInt32(const uint8_t* header, size_t offset) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(header[offset]) | static_cast<uint32_t>(header[offset + 1]) << 8 |
      static_cast<uint32_t>(header[offset + 2]) << 16 | static_cast<uint32_t>(header[offset + 3]) << 24);
}

// Texture names are stored with Windows separators.
std::string HostPath(const char* fileName) {
  std::string path(fileName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

void WritePixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, float keyRed, float keyGreen,
                float keyBlue) {
  out[0] = red;
  out[1] = green;
  out[2] = blue;
  const bool key = red == keyRed && green == keyGreen && blue == keyBlue;
  out[3] = key ? 0 : 255;
}

// Reads count bytes; a file that ends early yields zeros for the rest, so that nothing of
// an earlier image shows through.
void ReadOrZero(std::FILE* file, uint8_t* out, size_t count) {
  const size_t got = std::fread(out, 1, count, file);
  if (got < count) std::memset(out + got, 0, count - got);
}

}  // namespace

void SetTextureUploads(bool enabled) {
  uploadsEnabled = enabled;
}
bool TextureUploadsEnabled() {
  return uploadsEnabled;
}

int32_t LoadBmp(uint8_t* buffer, const char* fileName, int32_t& width, int32_t& height, float keyRed,
                float keyGreen, float keyBlue, size_t bufferSize) {
  std::FILE* file = std::fopen(HostPath(fileName).c_str(), "rb");
  if (!file) {
    const std::string text = std::string(fileName) + " nem tal\xE1lhat\xF3!\n";
    ShowMessage(text.c_str(), "", MB_ICONNONE);
    // A texture the program cannot do without is missing: that is a failed start.
    EndProgram(1);
  }
  uint8_t header[BMP_HEADER_SIZE] = {};
  ReadOrZero(file, header, BMP_HEADER_SIZE);
  const int32_t fileWidth = HeaderInt32(header, 14 + 4);
  const int32_t fileHeight = HeaderInt32(header, 14 + 8);
  const int bitCount = header[14 + 14] | header[14 + 15] << 8;
  const int32_t imageSize = HeaderInt32(header, 14 + 20);

  // A picture that does not fit the buffer is refused before anything is written.
  const bool fits = fileWidth > 0 && fileHeight > 0 &&
                    static_cast<uint64_t>(fileWidth) * static_cast<uint64_t>(fileHeight) * 4 <= bufferSize;
  int32_t result = 0;
  if ((bitCount == 8 || bitCount == 24) && fits) {
    uint8_t palette[PALETTE_ENTRIES * 4];
    if (bitCount == 8) ReadOrZero(file, palette, sizeof palette);
    width = fileWidth;
    height = fileHeight;
    const size_t pixels = static_cast<size_t>(fileWidth) * static_cast<size_t>(fileHeight);
    const size_t bytesPerPixel = bitCount / 8;
    // The file's pixel bytes go to the back of the buffer and are expanded front to back:
    // the RGBA output never overtakes the input it still has to read.
    uint8_t* packed = buffer + pixels * 4 - pixels * bytesPerPixel;
    ReadOrZero(file, packed, pixels * bytesPerPixel);
    for (size_t i = 0; i < pixels; ++i) {
      uint8_t* out = buffer + i * 4;
      if (bitCount == 8) {
        const uint8_t* entry = palette + packed[i] * 4;
        WritePixel(out, entry[2], entry[1], entry[0], keyRed, keyGreen, keyBlue);
      } else {
        const uint8_t* in = packed + i * 3;
        WritePixel(out, in[2], in[1], in[0], keyRed, keyGreen, keyBlue);
      }
    }
    result = imageSize;
  }
  std::fclose(file);
  return result;
}

bool LoadTextureFile(const char* fileName, uint32_t textureName, int32_t filter, int32_t wrap) {
  int32_t width = 0;
  int32_t height = 0;
  if (LoadBmp(imageBuffer, fileName, width, height, 0.0f, 0.0f, 0.0f) == 0) return false;
  bool keyed = false;
  const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < texels && !keyed; ++i) keyed = imageBuffer[i * 4 + 3] == 0;
  glBindTexture(GL_TEXTURE_2D, textureName);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, imageBuffer);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return keyed;
}

void BindTexture(uint32_t textureName) {
  if (textureName == lastBoundTexture) return;
  if (uploadsEnabled) glBindTexture(GL_TEXTURE_2D, textureName);
  lastBoundTexture = textureName;
}

TEXTURE::TEXTURE(const char* file) {
  if (!file || std::strlen(file) >= TEXTURE_NAME_SIZE) {
    ShowMessage("A text\xFAra f\xE1jlneve t\xFAl hossz\xFA (legfeljebb 511 karakter).", "HIBA!",
                MB_ICONERROR);
    return;
  }
  std::memcpy(fileName, file, std::strlen(file) + 1);
  if (!uploadsEnabled) return;
  GLuint generated = 0;
  glGenTextures(1, &generated);
  glName = generated;
  seeThrough = LoadTextureFile(file, glName, GL_LINEAR, GL_REPEAT);
}

TEXTURE::~TEXTURE() {
  if (glName != 0 && uploadsEnabled) {
    const GLuint name = glName;
    glDeleteTextures(1, &name);
  }
}
