// Drawing helpers of the level view that other drawing code shares.
#pragma once

#include <cstdint>

#include "orv/vector3d.h"

// Half the edge of the boxes and crosses that mark lights, special points and the
// selected corner in the editor's view.
constexpr float MARKER_HALF_SIZE = 5.0f;
// The level's display list takes the smallest free name below this.
constexpr unsigned LEVEL_LIST_NAME_LIMIT = 10000;

// The twelve edges of the axis-aligned box between two corners, in the current colour.
void DrawWireBox(const VECTOR3D& minimum, const VECTOR3D& maximum);
