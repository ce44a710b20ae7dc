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
