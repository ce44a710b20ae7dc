// LoadLwob on any bytes; every triangle it keeps must name points the mesh holds.
#include "fuzz_support.h"
#include "orv/trimesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "input.lwo");
  TRIMESH mesh(nullptr, 1.0f);
  RunReader([&] { mesh.LoadLwob(path.c_str(), 5.0f); });
  // This also runs after the reader ended the program, so a half-read mesh has to hold as well.
  // Slots may be empty, hence the full walk.
  for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
    const TRIANGLE* t = mesh.meshTriangles[i];
    if (!t) continue;
    for (const int32_t v : t->vertexIndex) {
      if (v < 0 || v >= MAX_MESH_VERTICES || !mesh.meshVertices[v])
        Finding("a triangle names a missing point");
    }
  }
  // The results are not used; the call makes GetBounds work on whatever points the input left.
  float box[6], outer, inner;
  mesh.GetBounds(box[0], box[1], box[2], box[3], box[4], box[5], outer, inner);
  return 0;
}
