#include "orv/edit/testplay.h"

bool WriteTestLevel(ORVLEVEL& level, const VECTOR3D& eye, const std::string& file) {
  // The game starts at the first start point in slot order: the camera's takes slot 0
  // for this one save, and what stood there moves to a free slot meanwhile.
  SPECPOINT start;
  start.position = eye;
  start.kind = SPECPOINT_START;
  SPECPOINT* const first = level.specPoints[0];
  int moved = -1;
  if (first) {
    for (int i = 1; i < MAX_SPECPOINTS && moved < 0; ++i) {
      if (!level.specPoints[i]) moved = i;
    }
    if (moved >= 0) level.specPoints[moved] = first;
  }
  level.specPoints[0] = &start;
  char* const path = level.path;
  level.path = nullptr;
  const bool saved = level.SaveLevel(file.c_str());
  delete[] level.path;
  level.path = path;
  level.specPoints[0] = first;
  if (moved >= 0) level.specPoints[moved] = nullptr;
  return saved;
}
