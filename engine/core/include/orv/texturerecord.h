// A texture as the level holds it: the file name, and what the renderer keeps of its image.
// The level model makes, saves and deletes textures without ever needing a GL context; the
// renderer (texture.h) uploads and binds them once it has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t TEXTURE_NAME_SIZE = 512;

struct TEXTURE;

// Where images go while uploads are on: the renderer puts one in place and takes it back.
// Without one a TEXTURE only records its file name, reads no file and owns no GL name.
class TEXTUREUPLOADER {
 public:
  virtual ~TEXTUREUPLOADER() = default;
  virtual void Upload(TEXTURE& texture) = 0;
  virtual void Release(TEXTURE& texture) = 0;
};
void SetTextureUploader(TEXTUREUPLOADER* uploader);
TEXTUREUPLOADER* TextureUploader();

struct TEXTURE {
  // A name longer than fileName can hold is refused with a "HIBA!" message: the texture
  // keeps an empty name and no image.
  // A relative name is looked up beside the level in levelFolder first (FindTextureFile).
  explicit TEXTURE(const char* file, std::string levelFolder = {});
  virtual ~TEXTURE();
  TEXTURE(const TEXTURE&) = delete;
  TEXTURE& operator=(const TEXTURE&) = delete;

  // Binds the image, uploading it first in a context that does not hold it yet.
  void Bind();
  // The upload alone, for callers about to record a display list, which must not hold it.
  // The binding stays as it was.
  void Upload();

  uint32_t glName = 0;
  uint32_t glContext = 0;  // the GL context glName is a name in
  // Some texel is keyed out: sides with this texture do not hide what is behind them.
  // Known once the image was uploaded somewhere (glName non-zero).
  bool seeThrough = false;
  char fileName[TEXTURE_NAME_SIZE] = {};
  // The folder of the level the name was given for; empty for the data folder alone.
  std::string folder;
  // False while the file is missing or undecodable: the texture keeps its name and slot,
  // and its sides are drawn as untextured sides are.
  bool hasImage = false;
};

// The explosion sprite, made by the game window; null until then.
extern TEXTURE* ExplosionTexture;
