/*
 * Keeps a running set of the segments that have been in view, and measures how much of a level can
 * be reached for comparison. A mark builds a camera from the ship's eye and axes, lets the
 * visibility walk fill its own result, then copies what the walk sees into the flags. Flags are
 * only added until a clear, and the count moves with them. The reachability fill is separate and
 * uses none of that state.
 */
#include "orv/seensegments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orv/topology.h"

namespace {

// gluPerspective and gluLookAt, column-major, in doubles as the drawing's matrices are.
void Perspective(double fovDegrees, double aspect, double nearPlane, double farPlane, double m[16]) {
  // The angle is halved and turned to radians in one step: 60 degrees gives tan 30, so f is about
  // 1.732.
  const double f = 1.0 / std::tan(fovDegrees * 3.14159265358979323846 / 360.0);
  for (int i = 0; i < 16; ++i) m[i] = 0.0;
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
  m[11] = -1.0;
  m[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
}

void Normalize(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void LookAt(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up, double m[16]) {
  double f[3] = {forward.x, forward.y, forward.z};
  double u0[3] = {up.x, up.y, up.z};
  Normalize(f);
  Normalize(u0);
  double s[3], u[3];
  Cross(f, u0, s);
  Normalize(s);
  // The up vector is rebuilt at right angles to the view, so the given one may lean towards
  // forward.
  Cross(s, f, u);
  const double e[3] = {eye.x, eye.y, eye.z};
  for (int i = 0; i < 16; ++i) m[i] = 0.0;
  for (int k = 0; k < 3; ++k) {
    m[k * 4 + 0] = s[k];
    m[k * 4 + 1] = u[k];
    m[k * 4 + 2] = -f[k];
  }
  // Minus the eye's projection on each axis, which puts the eye at the origin.
  m[12] = -(s[0] * e[0] + s[1] * e[1] + s[2] * e[2]);
  m[13] = -(u[0] * e[0] + u[1] * e[1] + u[2] * e[2]);
  m[14] = f[0] * e[0] + f[1] * e[1] + f[2] * e[2];
  m[15] = 1.0;
}

// The screen the walk's rounding margin is measured in; only its size matters.
constexpr int MARK_VIEW_WIDTH = 1024, MARK_VIEW_HEIGHT = 768;
constexpr double MARK_FOV_DEGREES = 60.0, MARK_ASPECT = 1.3333333, MARK_NEAR = 1.0, MARK_FAR = 10000.0;

}  // namespace

VIEWCAMERA ShipViewCamera(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up) {
  double modelView[16], projection[16];
  LookAt(eye, forward, up, modelView);
  Perspective(MARK_FOV_DEGREES, MARK_ASPECT, MARK_NEAR, MARK_FAR, projection);
  return ViewCamera(modelView, projection, MARK_VIEW_WIDTH, MARK_VIEW_HEIGHT);
}

void SEENSEGMENTS::Clear() {
  for (uint8_t& s : seen) s = 0;
  count = 0;
}

void SEENSEGMENTS::MarkSegment(int segment) {
  // Repeats are dropped here, so count stays equal to the number of set flags.
  if (segment < 0 || segment >= MAX_SEGMENTS || seen[segment]) return;
  seen[segment] = 1;
  ++count;
}

void SEENSEGMENTS::Mark(const ORVLEVEL& level, VISIBLESEGMENTS& walk, const VECTOR3D& eye,
                        const VECTOR3D& forward, const VECTOR3D& up) {
  // Done before the walk, so the eye's own segment is kept even on the early return below.
  MarkSegment(FindSegment(level, eye, nullptr));
  walk.FindBySides(level, ShipViewCamera(eye, forward, up));
  if (walk.Everything()) return;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (level.segments[i] && walk.Sees(i)) MarkSegment(i);
  }
}

void SEENSEGMENTS::Merge(const SEENSEGMENTS& other) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (other.seen[i]) MarkSegment(i);
  }
}

// The out array needs room for MAX_SEGMENTS flags. The count includes the start, and an invalid
// start gives 0 with all flags false.
int ReachableSegments(const ORVLEVEL& level, int from, bool* out) {
  std::fill(out, out + MAX_SEGMENTS, false);
  if (from < 0 || from >= MAX_SEGMENTS || !level.segments[from]) return 0;
  // Each segment is pushed once, when first found.
  std::vector<int> pending{from};
  int found = 1;
  out[from] = true;
  while (!pending.empty()) {
    const SEGMENT& segment = *level.segments[pending.back()];
    pending.pop_back();
    for (int s = 0; s < SIDE_COUNT; ++s) {
      const int wall = segment.side[s].wallType;
      // A door counts as a way through whatever its doorState.
      if (wall != WALL_PASSABLE && wall != WALL_DOOR) continue;
      const int next = segment.neighbour[s];
      if (next < 0 || next >= MAX_SEGMENTS || !level.segments[next] || out[next]) continue;
      // Flagged when pushed, not when popped, so loops end and two routes to one segment count it
      // once.
      out[next] = true;
      ++found;
      pending.push_back(next);
    }
  }
  return found;
}
