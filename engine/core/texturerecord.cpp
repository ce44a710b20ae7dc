/*
 * Keeps the one uploader that textures share and ties each texture's life to it: construction
 * hands a texture with an accepted name to Upload, destruction hands it to Release.
 */
#include "orv/texturerecord.h"

#include <cstring>
#include <utility>

#include "orv/encoding.h"
#include "orv/services.h"

TEXTURE* ExplosionTexture = nullptr;

namespace {
TEXTUREUPLOADER* g_uploader = nullptr;
}  // namespace

void SetTextureUploader(TEXTUREUPLOADER* uploader) {
  g_uploader = uploader;
}

TEXTUREUPLOADER* TextureUploader() {
  return g_uploader;
}

TEXTURE::TEXTURE(const char* file, std::string levelFolder) : folder(std::move(levelFolder)) {
  if (!file || std::strlen(file) >= TEXTURE_NAME_SIZE) {
    ShowMessage("A textúra fájlneve túl hosszú (legfeljebb 511 karakter)."_cp1250, "HIBA!", MB_ICONERROR);
    return;
  }
  std::memcpy(fileName, file, std::strlen(file) + 1);
  if (g_uploader) g_uploader->Upload(*this);
}

TEXTURE::~TEXTURE() {
  // Reached also by a texture whose name was refused and never uploaded.
  if (g_uploader) g_uploader->Release(*this);
}
