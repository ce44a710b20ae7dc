#include "orv/edit/testplay.h"

bool WriteTestLevel(ORVLEVEL& level, const VECTOR3D& eye, const std::string& file) {
  // The game starts at the first start point in slot order: the camera's takes slot 0
  // for this one save, and what stood there moves to a free slot meanwhile.
  SPECPOINT start;
  start.position = eye;
  start.kind = SPECPOINT_START;
  SPECPOINT* const first = level.specPoints[0];
  // Asked while slot 0 is still taken: a slot above it, or none in a full table.
  const int moved = first ? level.specPoints.FirstFree() : -1;
  level.specPoints.Release(0);
  level.specPoints.Put(moved, first);
  level.specPoints.Put(0, &start);
  std::string path = std::move(level.path);
  level.path.clear();
  const bool saved = level.SaveLevel(file.c_str());
  level.path = std::move(path);
  // The camera's point was only lent to the table.
  level.specPoints.Release(0);
  level.specPoints.Release(moved);
  level.specPoints.Put(0, first);
  return saved;
}
