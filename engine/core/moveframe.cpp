#include "orv/moveframe.h"

#include <cmath>

namespace {

enum FRAMEPART { POSITION, FORWARD, UP, RIGHT };

// Translations move POSITION along `along`; turns rotate `first`, then `second`, about
// `along` as it was before the call.
struct FRAMESTEP {
  FRAMEPART first;
  FRAMEPART second;
  FRAMEPART along;
  float sign;
};

constexpr FRAMESTEP FRAME_STEPS[MOTION_COUNT] = {
    {POSITION, POSITION, FORWARD, +1},  // MOTION_FORWARD
    {POSITION, POSITION, FORWARD, -1},  // MOTION_BACKWARD
    {POSITION, POSITION, RIGHT, -1},    // MOTION_SLIDE_LEFT
    {POSITION, POSITION, RIGHT, +1},    // MOTION_SLIDE_RIGHT
    {POSITION, POSITION, UP, +1},       // MOTION_UP
    {POSITION, POSITION, UP, -1},       // MOTION_DOWN
    {RIGHT, FORWARD, UP, -1},           // MOTION_TURN_LEFT
    {RIGHT, FORWARD, UP, +1},           // MOTION_TURN_RIGHT
    {UP, FORWARD, RIGHT, +1},           // MOTION_NOSE_DOWN
    {UP, FORWARD, RIGHT, -1},           // MOTION_NOSE_UP
    {RIGHT, UP, FORWARD, +1},           // MOTION_ROLL_LEFT
    {RIGHT, UP, FORWARD, -1},           // MOTION_ROLL_RIGHT
};

}  // namespace

void MoveFrame(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
               VECTOR3D& right) {
  if (action >= MOTION_COUNT) return;
  VECTOR3D* const parts[4] = {&position, &forward, &up, &right};
  const FRAMESTEP& motion = FRAME_STEPS[action];
  if (motion.first == POSITION) {
    position = position + *parts[motion.along] * (motion.sign * amount);
    return;
  }
  // Exact trigonometry: the 0.1-degree sine table would drop slow mouse turns entirely and
  // shorten every axis it turns.
  const double angle = static_cast<double>(motion.sign) * amount;
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  const VECTOR3D axis = *parts[motion.along];
  RotateAboutAxis(*parts[motion.first], axis, c, s);
  RotateAboutAxis(*parts[motion.second], axis, c, s);
  Orthonormalise(forward, up, right);
}
