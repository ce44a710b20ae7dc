#include "orv/moveframe.h"

#include <cmath>

namespace {

enum FRAMEPART { POSITION, FORWARD, UP, RIGHT };

// Translations move POSITION along `along`; turns rotate `first`, then `second`, about
// `along` as it was before the call.
struct MOTION {
  FRAMEPART first;
  FRAMEPART second;
  FRAMEPART along;
  float sign;
};

constexpr MOTION MOTIONS[12] = {
    {POSITION, POSITION, FORWARD, +1},  // 0 forward
    {POSITION, POSITION, FORWARD, -1},  // 1 backward
    {POSITION, POSITION, RIGHT, -1},    // 2 slide left
    {POSITION, POSITION, RIGHT, +1},    // 3 slide right
    {POSITION, POSITION, UP, +1},       // 4 up
    {POSITION, POSITION, UP, -1},       // 5 down
    {RIGHT, FORWARD, UP, -1},           // 6 turn left
    {RIGHT, FORWARD, UP, +1},           // 7 turn right
    {UP, FORWARD, RIGHT, +1},           // 8 nose down
    {UP, FORWARD, RIGHT, -1},           // 9 nose up
    {RIGHT, UP, FORWARD, +1},           // 10 roll left
    {RIGHT, UP, FORWARD, -1},           // 11 roll right
};

}  // namespace

void MoveFrame(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
               VECTOR3D& right) {
  if (action >= 12) return;
  VECTOR3D* const parts[4] = {&position, &forward, &up, &right};
  const MOTION& motion = MOTIONS[action];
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
