// orvdemolevels DATA_DIR: builds the demo levels through the editor's own operations,
// after the resource generator has written the textures and models they use.
#include <unistd.h>

#include <cstdio>

#include "levels.h"
#include "orv/texture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvdemolevels DATA_DIR\n");
    return 2;
  }
  // Textures and models are read by bare name, as the editor reads them from its data
  // directory; no GL context here, so textures only keep their names.
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  SetTextureUploads(false);
  const bool built = BuildTraining() && BuildArena() && BuildLarge();
  return built ? 0 : 1;
}
