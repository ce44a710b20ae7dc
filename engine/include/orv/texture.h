// BMP files as OpenGL textures: black is transparent in every texture of the system.
#pragma once

#include <cstddef>
#include <cstdint>

// Every image is decoded here before upload: at most 750,000 RGBA pixels.
constexpr size_t IMAGE_BUFFER_SIZE = 3000000;
constexpr size_t TEXTURE_NAME_SIZE = 512;

extern uint8_t imageBuffer[IMAGE_BUFFER_SIZE];
// The name last bound through BindTexture; 0 at start.
extern uint32_t lastBoundTexture;

// Uploads need a current GL context. The level model, the tools and the unit tests run
// without one: while uploads are off (the default) a TEXTURE only records its file name,
// reads no file and owns no GL name, and BindTexture touches no GL state. The renderer
// switches uploads on once its context is current.
void SetTextureUploads(bool enabled);
bool TextureUploadsEnabled();

// Decodes an uncompressed 8-bit (palette) or 24-bit BMP into RGBA rows, bottom row first,
// with alpha 0 wherever the colour equals the key. Returns the header's image-size field,
// or 0 when nothing was decoded (another bit depth, a picture that is empty or does not fit
// bufferSize). A file that cannot be opened shows "%s nem található!" and ends the program.
// '\' in the name is read as '/'.
int32_t LoadBmp(uint8_t* buffer, const char* fileName, int32_t& width, int32_t& height, float keyRed,
                float keyGreen, float keyBlue, size_t bufferSize = IMAGE_BUFFER_SIZE);

// Decodes into imageBuffer with black as the key and uploads to the texture name with the
// given filter and wrap modes; nothing happens in GL when the file was not decoded. True
// when some texel took the key, so that what lies behind the texture can show through it.
bool LoadTextureFile(const char* fileName, uint32_t textureName, int32_t filter, int32_t wrap);

// glBindTexture only when the name differs from the last one bound this way.
void BindTexture(uint32_t textureName);

struct TEXTURE {
  // A name longer than fileName can hold is refused with a "HIBA!" message: the texture
  // keeps an empty name and no image.
  explicit TEXTURE(const char* file);
  virtual ~TEXTURE();
  TEXTURE(const TEXTURE&) = delete;
  TEXTURE& operator=(const TEXTURE&) = delete;

  void Bind() const { BindTexture(glName); }

  uint32_t glName = 0;
  // Some texel is keyed out: sides with this texture do not hide what is behind them.
  bool seeThrough = false;
  char fileName[TEXTURE_NAME_SIZE] = {};
};

// The explosion sprite, made by the game window; null until then.
extern TEXTURE* ExplosionTexture;
