// The twelve motions of an orientation frame, shared by cameras and every thing.
#pragma once

#include "orv/vector3d.h"

// The action numbers of the motions. The shifts move the position by amount along forward,
// -forward, -right, right, up, -up; the turns turn the frame by amount radians: yaw about up,
// pitch about right, roll about forward. The game's key bindings are kept in this order.
enum MOTION {
  MOTION_FORWARD,
  MOTION_BACKWARD,
  MOTION_SLIDE_LEFT,
  MOTION_SLIDE_RIGHT,
  MOTION_UP,
  MOTION_DOWN,
  MOTION_TURN_LEFT,
  MOTION_TURN_RIGHT,
  MOTION_NOSE_DOWN,
  MOTION_NOSE_UP,
  MOTION_ROLL_LEFT,
  MOTION_ROLL_RIGHT,
  MOTION_COUNT,
};

// Turns take radians, shifts take units of length: the kernels choose a held key's amount by it.
constexpr bool IsTurn(unsigned action) {
  return action >= MOTION_TURN_LEFT && action < MOTION_COUNT;
}

// Actions from MOTION_COUNT on do nothing.
void MoveFrame(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
               VECTOR3D& right);
