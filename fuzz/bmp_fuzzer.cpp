// LoadBmp on any bytes, into a heap buffer (where the address sanitizer sees the first
// byte past its end) and into the shared image buffer that the textures use.
#include <vector>

#include "fuzz_support.h"
#include "orv/texture.h"

namespace {

constexpr size_t SMALL_BUFFER = 64 * 1024;

void Decode(const std::string& path, uint8_t* buffer, size_t bufferSize) {
  int32_t width = -1;
  int32_t height = -1;
  const int32_t result = LoadBmp(buffer, path.c_str(), width, height, 0.0f, 0.0f, 0.0f, bufferSize);
  if (result == 0) return;
  if (width <= 0 || height <= 0 ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 > bufferSize) {
    Finding("a picture reported as loaded does not fit its buffer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "input.bmp");
  std::vector<uint8_t> small(SMALL_BUFFER);
  RunReader([&] { Decode(path, small.data(), small.size()); });
  RunReader([&] { Decode(path, imageBuffer, IMAGE_BUFFER_SIZE); });
  return 0;
}
