// BMP decoding into the one shared image buffer, upload, and the one-entry bind cache.
#include "orv/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "orv/bmpfile.h"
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
  const char* problem = ReadBmpLayout(file, bufferSize, layout);
  if (problem) {
    std::fclose(file);
    const std::string text =
        std::string(fileName) + ": a textúra nem tölthető be ("_cp1250 + Utf8ToCp1250(problem) + ").";
    ShowMessage(text.c_str(), "HIBA!", MB_ICONWARNING);
    return 0;
  }
  DecodeBmp(file, layout, buffer, keyRed, keyGreen, keyBlue);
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
