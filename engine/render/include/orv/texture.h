// BMP files as OpenGL textures: black is transparent in every texture of the system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orv/texturerecord.h"

// Every image is decoded here before upload: at most 750,000 RGBA pixels.
constexpr size_t IMAGE_BUFFER_SIZE = 3000000;

extern uint8_t imageBuffer[IMAGE_BUFFER_SIZE];
// The name last bound through BindTexture; 0 at start.
extern uint32_t lastBoundTexture;

// Uploads need a current GL context. The level model, the tools and the unit tests run
// without one: while uploads are off (the default) a TEXTURE only records its file name,
// reads no file and owns no GL name, and BindTexture touches no GL state. The renderer
// switches uploads on once its context is current.
void SetTextureUploads(bool enabled);
bool TextureUploadsEnabled();

// Decodes an uncompressed BMP into RGBA rows, bottom row first, with alpha 0 wherever the
// colour equals the key: the info header of 40 bytes or a later version (masks, colour
// space), or the old 12-byte one; palettes of 1, 4 or 8 bits with as many entries as the
// header says; 16 bits as 5-5-5 or through its masks; 24 bits; 32 bits plain or through
// its masks; rows padded to 4 bytes, bottom-up or top-down, at the header's pixel offset.
// Returns the header's image-size field, or the size of the pixel rows where that field is
// 0; 0 when nothing was decoded. A missing file is named in a "%s nem található!" box
// (once, until it is found again), one that cannot be decoded (compressed, damaged, larger
// than bufferSize) in a "HIBA!" box that says why. The name is looked up as
// FindFileIgnoringCase does.
int32_t LoadBmp(uint8_t* buffer, const char* fileName, int32_t& width, int32_t& height, float keyRed,
                float keyGreen, float keyBlue, size_t bufferSize = IMAGE_BUFFER_SIZE);

// Decodes into imageBuffer with black as the key and uploads to the texture name with the
// given filter and wrap modes; false, with nothing done in GL, when the file was not decoded.
// keyed, when given, learns whether some texel took the key, so that what lies behind the
// texture can show through it.
bool LoadTextureFile(const char* fileName, uint32_t textureName, int32_t filter, int32_t wrap,
                     bool* keyed = nullptr);

// glBindTexture only when the name differs from the last one bound this way in the
// current context.
void BindTexture(uint32_t textureName);
