// Writes LightWave LWOB object files: points, surface names, one SURF chunk with a
// colour for every surface, and polygons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orv/vector3d.h"

struct LwobSurface {
  std::string name;
  uint8_t red, green, blue;
};

struct LwobPolygon {
  // Point numbers in LightWave order: clockwise seen from the visible side.
  std::vector<int> points;
  int surface;  // number in the surface list, from 0
};

struct LwobObject {
  std::vector<VECTOR3D> points;
  std::vector<LwobSurface> surfaces;
  std::vector<LwobPolygon> polygons;
};

// The file's bytes, big-endian as IFF defines.
std::vector<uint8_t> EncodeLwob(const LwobObject& object);
// Writes the file whole or reports the failure on stderr and returns false.
bool WriteLwob(const std::string& path, const LwobObject& object);
