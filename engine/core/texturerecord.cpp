#include "orv/texturerecord.h"

#include <cstring>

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

TEXTURE::TEXTURE(const char* file) {
  if (!file || std::strlen(file) >= TEXTURE_NAME_SIZE) {
    ShowMessage("A text\xFAra f\xE1jlneve t\xFAl hossz\xFA (legfeljebb 511 karakter).", "HIBA!",
                MB_ICONERROR);
    return;
  }
  std::memcpy(fileName, file, std::strlen(file) + 1);
  if (g_uploader) g_uploader->Upload(*this);
}

TEXTURE::~TEXTURE() {
  if (g_uploader) g_uploader->Release(*this);
}
