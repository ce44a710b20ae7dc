// LoadLevel on any bytes. A file it accepts whole must also survive the way back: saved,
// loaded again and saved again, it gives the same bytes.
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_support.h"
#include "orv/orvlevel.h"
#include "orv/trimesh.h"
#include "orv/platform.h"

namespace {

std::vector<char> Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  // Ships and items in a level would read their models from the working directory; the
  // reader is what is fuzzed, not the model files.
  SetModelFilesRead(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "input.orv");
  // A loaded ship draws one random bit; the same seed makes both loads draw the same.
  SeedRandom(1);
  ORVLEVEL level;
  bool whole = false;
  if (!RunReader([&] { whole = level.LoadLevel(path.c_str()); }) || !whole) return 0;

  const std::string first = WorkFile("first.orv");
  const std::string second = WorkFile("second.orv");
  if (!level.SaveLevel(first.c_str())) Finding("a loaded level could not be saved");
  SeedRandom(1);
  if (!level.LoadLevel(first.c_str())) Finding("a saved level did not load whole");
  if (!level.SaveLevel(second.c_str())) Finding("a reloaded level could not be saved");
  if (Contents(first) != Contents(second)) Finding("saving, loading and saving again changed the file");
  return 0;
}
