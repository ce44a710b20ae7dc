// The camera pose the editor's placing and nearest-element commands work from. The
// editor passes its renderer's camera; tools and tests pass any pose they like.
#pragma once

#include "orv/vector3d.h"

class GLRENDERINGCONTEXT;

struct EDITCAMERA {
  VECTOR3D eye;
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};
};

EDITCAMERA CameraOf(const GLRENDERINGCONTEXT& renderer);

class ORVLEVEL;

// The middle of a segment's eight corners; false for an empty slot.
bool SegmentMiddle(const ORVLEVEL& level, int segment, VECTOR3D& middle);
// Where Home puts the camera: at the level's start point, or without one back along
// forward from the middle of the level, far enough for the whole level to be in view of a
// 90-degree view. False for a level with no segment and no start point.
bool HomeEye(const ORVLEVEL& level, const VECTOR3D& forward, VECTOR3D& eye);
