// The map of the level that the player has seen: the seen segments as lines, with their
// passages, doors and bays, and the player's ship as an arrow, looked at from a camera
// that circles a centre point. It only shows; the simulation never reads it.
#pragma once

#include <cstdint>

#include "orv/orvlevel.h"
#include "orv/seensegments.h"
#include "orv/vector3d.h"

class THING;

namespace game {

// Closest and farthest the map camera stands from its centre, and where it starts.
constexpr float MAP_DISTANCE_MIN = 100.0f, MAP_DISTANCE_MAX = 40000.0f, MAP_DISTANCE_START = 900.0f;
// One press of + or - brings the camera this much closer or farther.
constexpr float MAP_ZOOM_STEP = 1.25f;
// Radians a second a held turn key turns the map.
constexpr float MAP_TURN_PER_SECOND = 1.5f;

class LEVELMAP {
 public:
  // The map opens looking along the ship's nose from behind and a little above it.
  void Open(const THING* ship, const VECTOR3D& cameraEye, const VECTOR3D& cameraForward, const VECTOR3D& cameraUp,
            const VECTOR3D& cameraRight);
  // Yaw about the map's up and pitch about its right, in radians; both circle the centre.
  void Turn(float yaw, float pitch);
  // steps > 0 comes closer.
  void Zoom(int steps);
  void CentreOn(const VECTOR3D& point) { centre = point; }

  VECTOR3D Centre() const { return centre; }
  float Distance() const { return distance; }
  VECTOR3D Eye() const { return centre - forward * distance; }
  VECTOR3D Forward() const { return forward; }
  VECTOR3D Up() const { return up; }

  // Draws over the whole viewport. current: the ship's segment, drawn bright; -1 for none.
  void Draw(const ORVLEVEL& level, const SEENSEGMENTS& seen, const THING* ship, int current) const;

 private:
  VECTOR3D centre{0.0f, 0.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};
  float distance = MAP_DISTANCE_START;
};

}  // namespace game
