// The twelve motions of an orientation frame, shared by cameras and every thing.
#pragma once

#include "orv/vector3d.h"

// Actions 0..5 move the position by amount along forward, -forward, -right, right, up, -up;
// 6..11 turn the frame by amount radians: 6/7 yaw (about up, left/right), 8/9 pitch (about
// right, nose down/up), 10/11 roll (about forward, left/right). Larger actions do nothing.
void MoveFrame(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
               VECTOR3D& right);
