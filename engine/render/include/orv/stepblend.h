// Frames between the fixed steps. The level's things, its doors and the camera are
// remembered as they stood when a step began; a frame drawn before the next step shows
// every one of them part of the way from there to where the step left it, so that motion
// looks smooth at any frame rate. The blended poses are put in place only while the frame
// is drawn and the exact values are put back afterwards: the simulation never sees them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "orv/orvlevel.h"
#include "orv/vector3d.h"

class GLRENDERINGCONTEXT;
class THING;

class STEPBLEND {
 public:
  STEPBLEND();

  // Before a step changes anything.
  void Remember(const ORVLEVEL& level, const GLRENDERINGCONTEXT& camera);
  // The level destroyed the thing: a new one in its slot has no earlier pose.
  void Forget(const THING* thing);
  // Puts the blended poses in place: at 0 as the last step began, at 1 as it left them.
  void Apply(ORVLEVEL& level, GLRENDERINGCONTEXT& camera, float amount);
  // Puts back exactly what Apply replaced.
  void Restore(ORVLEVEL& level, GLRENDERINGCONTEXT& camera);

 private:
  struct POSE {
    VECTOR3D position, forward, up, right;
  };
  struct DOOR {
    int32_t segment;
    int32_t side;
    float opening;  // how far the panel has slid, 0 (shut) .. 1 (gone)
    float doorPosition;
    int32_t doorState;
  };

  bool remembered = false;
  bool applied = false;
  std::array<const THING*, MAX_THINGS> owner{};  // whose pose each slot remembers
  std::array<POSE, MAX_THINGS> from{};
  std::array<POSE, MAX_THINGS> saved{};
  std::array<bool, MAX_THINGS> blended{};
  POSE cameraFrom{};
  POSE cameraSaved{};
  std::vector<DOOR> doors;  // room for every side; never grows while playing
  std::vector<DOOR> doorsSaved;
};
