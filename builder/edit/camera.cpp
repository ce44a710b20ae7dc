/*
 * Copies the renderer's camera vectors and derives two points from the level: a segment's middle
 * and an eye position that overlooks the whole level when it has no start point.
 */
#include "orv/edit/camera.h"

#include <algorithm>

#include "orv/orvlevel.h"
#include "orv/render.h"

EDITCAMERA CameraOf(const GLRENDERINGCONTEXT& renderer) {
  return {renderer.eye, renderer.up, renderer.forward, renderer.right};
}

// Averages the corners; middle is written on success alone, so a missing vertex leaves it
// untouched.
bool SegmentMiddle(const ORVLEVEL& level, int segment, VECTOR3D& middle) {
  const SEGMENT* s = level.segments[segment];
  if (!s) return false;
  VECTOR3D sum;
  for (const int32_t v : s->vertex) {
    if (!level.vertices[v]) return false;
    sum += *level.vertices[v];
  }
  middle = sum / static_cast<float>(CORNER_COUNT);
  return true;
}

bool HomeEye(const ORVLEVEL& level, const VECTOR3D& forward, VECTOR3D& eye) {
  if (level.FindStartPoint(eye)) return true;
  bool any = false;
  VECTOR3D low, high;
  for (int v = 0; v < MAX_VERTICES; ++v) {
    const VECTOR3D* p = level.vertices[v];
    if (!p) continue;
    low = any ? VECTOR3D{std::min(low.x, p->x), std::min(low.y, p->y), std::min(low.z, p->z)} : *p;
    high = any ? VECTOR3D{std::max(high.x, p->x), std::max(high.y, p->y), std::max(high.z, p->z)} : *p;
    any = true;
  }
  if (!any) return false;
  const float ahead = Length(forward);
  const VECTOR3D direction = ahead > 0.0f ? forward / ahead : VECTOR3D{0.0f, 0.0f, -1.0f};
  // The level's sphere fits a 90-degree view at 1.5 times its radius, with room to spare
  // for a window taller than it is wide.
  const float radius = Length(high - low) * 0.5f;
  // A bounding diagonal of 200 gives radius 100 and an eye 151 behind the centre. The added 1
  // keeps the eye off a level consisting of one point.
  eye = (low + high) * 0.5f - direction * (radius * 1.5f + 1.0f);
  return true;
}
