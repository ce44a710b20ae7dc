/*
 * Draws a jagged line between two points by walking towards the target, each step knocked aside by
 * a random bend until the target is close or the segment limit is reached.
 */
#include "orv/bolt.h"

#include <GL/gl.h>

#include "orv/services.h"

namespace {

constexpr float PI = 3.1415926536f;
constexpr float DEGREES = PI / 180.0f;

// A vector of length BOLT_JITTER in a random direction (not uniform over the sphere).
VECTOR3D RandomBend() {
  const float theta = static_cast<float>(Random() % 360) * DEGREES;
  const float phi = static_cast<float>(Random() % 181 - 90) * DEGREES;
  // Both rotations keep the length, so only the direction varies.
  VECTOR3D o{0.0f, 0.0f, -BOLT_JITTER};
  Rotate2D(o.y, o.z, phi);
  Rotate2D(o.x, o.z, theta);
  return o;
}

void DrawLine(const VECTOR3D& from, const VECTOR3D& to) {
  glBegin(GL_LINES);
  glVertex3f(from.x, from.y, from.z);
  glVertex3f(to.x, to.y, to.z);
  glEnd();
}

}  // namespace

void DrawBolt(VECTOR3D a, VECTOR3D b, float detail) {
  // Saves the current colour too, so the white set below does not leak to the caller.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  const float segmentLength = 1.0f / detail;
  VECTOR3D p = a;
  float d = Length(b - p);
  // Bends can undo progress towards b, so the count bounds the walk.
  int segments = 0;
  do {
    const VECTOR3D bend = RandomBend();
    // Aiming afresh from p corrects earlier bends. With detail 4 a step is 0.25 plus the bend;
    // once d is 0.25 or less it is exactly b - p, which also avoids dividing by zero when a equals
    // b.
    const VECTOR3D step = segmentLength < d ? (b - p) / d * segmentLength + bend : b - p;
    DrawLine(p, p + step);
    p += step;
    d = Length(b - p);
  } while (d >= BOLT_JITTER && ++segments < MAX_BOLT_SEGMENTS);
  glPopAttrib();
}
