// LoadLevel on any bytes. A file it accepts whole must also survive the way back: once
// saved, loading and saving it again gives the same bytes every time. (The first save may
// differ from the input in more than its layout: a loaded ship draws a random bit, and
// an input that names a slot twice constructs more ships, so draws more, than its save.)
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
  // Loading draws random numbers (a ship's dodge mode and missile side): seeded, every run
  // of an input and every reload of a save draws the same.
  SeedRandom(1);
  ORVLEVEL level;
  bool whole = false;
  if (!RunReader([&] { whole = level.LoadLevel(path.c_str()); }) || !whole) return 0;

  const std::string saves[3] = {WorkFile("first.orv"), WorkFile("second.orv"), WorkFile("third.orv")};
  if (!level.SaveLevel(saves[0].c_str())) Finding("a loaded level could not be saved");
  for (int i = 1; i < 3; ++i) {
    SeedRandom(1);
    if (!level.LoadLevel(saves[i - 1].c_str())) Finding("a saved level did not load whole");
    if (!level.SaveLevel(saves[i].c_str())) Finding("a reloaded level could not be saved");
  }
  if (Contents(saves[1]) != Contents(saves[2])) Finding("loading and saving a saved level changed the file");
  return 0;
}
