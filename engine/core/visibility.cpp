#include "orv/visibility.h"

#include <algorithm>
#include <cmath>

#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace {

struct HVERTEX {
  double x, y, z, w;
};

// Points this close to the eye's plane are left out before dividing; what they would add
// lies far outside any screen.
constexpr double MIN_CLIP_W = 1e-9;
// A side is passed by when the eye is this far behind every plane through three of its
// corners: no ray from the eye can leave the segment through it.
constexpr double BEHIND_TOLERANCE = 1e-2;
// Coordinates up to this size keep the rounding of a distance from a side's plane far
// below ROUNDING_ALLOWANCE, whatever the plane.
constexpr double TAME_COORDINATE = 1e6;
constexpr double ROUNDING_ALLOWANCE = 1e-6;

bool Tame(const VECTOR3D& v) {
  return std::fabs(v.x) <= TAME_COORDINATE && std::fabs(v.y) <= TAME_COORDINATE &&
         std::fabs(v.z) <= TAME_COORDINATE;
}

// How far beyond a plane of the view volume a thing's sphere must lie, in parts of its
// radius and in world units, before the thing is left out.
constexpr double VOLUME_ALLOWANCE = 1e-2;

double Square(double v) {
  return v * v;
}

void Multiply(const double a[16], const double b[16], double out[16]) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      out[column * 4 + row] = sum;
    }
  }
}

HVERTEX ToClip(const double m[16], const VECTOR3D& p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

// Whether the side hides what lies behind it wherever it is drawn: drawn at all, with a
// texture that has no keyed-out texel (or none, which draws its colours alone).
// Whether the texture's image is known to have no keyed-out texel. Until it is uploaded
// that is not known; without an image it draws in the corner colours alone.
bool WholeImage(const TEXTURE& texture) {
  return texture.glName != 0 && (!texture.hasImage || !texture.seeThrough);
}

bool SideCovers(const ORVLEVEL& level, const SIDE& side, bool drawUntextured) {
  const TEXTURE* invisible = level.invisibleSideTexture;
  if (side.texture == -1) return drawUntextured && invisible && WholeImage(*invisible);
  if (side.texture < 0 || side.texture >= MAX_TEXTURES || !level.textures[side.texture]) return true;
  const TEXTURE& texture = *level.textures[side.texture];
  if (texture.glName == 0) return false;
  // A texture without its image shows as the editor's invisible sides do, or untextured.
  if (!texture.hasImage) return !(drawUntextured && invisible) || WholeImage(*invisible);
  return !texture.seeThrough;
}

// A door panel that has moved at all leaves a gap beside it.
bool DoorAjar(const SIDE& side) {
  return side.wallType == WALL_DOOR && (side.doorState == DOOR_OPEN || side.doorPosition != 0.0f);
}

bool ViewPasses(const SIDE& side) {
  return side.wallType == WALL_PASSABLE || side.wallType == WALL_SHOOTTHROUGH ||
         side.wallType == WALL_SEETHROUGH;
}

double Axis(const VECTOR3D& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

double DistanceToBox(const VECTOR3D& p, const VECTOR3D corner[4]) {
  double sum = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double at = Axis(p, axis);
    double lo = Axis(corner[0], axis), hi = lo;
    for (int j = 1; j < 4; ++j) {
      lo = std::min(lo, Axis(corner[j], axis));
      hi = std::max(hi, Axis(corner[j], axis));
    }
    if (at < lo) sum += Square(lo - at);
    if (at > hi) sum += Square(at - hi);
  }
  return std::sqrt(sum);
}

// The plane through a, b, c (wound as the sides are, so that the front is the segment's
// inside).
SIDEPLANE PlaneThrough(const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c) {
  const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
  const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
  SIDEPLANE plane{a, {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]}, 0.0};
  plane.length = std::sqrt(plane.n[0] * plane.n[0] + plane.n[1] * plane.n[1] + plane.n[2] * plane.n[2]);
  return plane;
}

// Three points on a line make no plane.
bool Defined(const SIDEPLANE& plane) {
  return plane.length > 1e-12;
}

double Distance(const SIDEPLANE& plane, const VECTOR3D& p) {
  const double* n = plane.n;
  const VECTOR3D& a = plane.a;
  return (n[0] * (double(p.x) - a.x) + n[1] * (double(p.y) - a.y) + n[2] * (double(p.z) - a.z)) / plane.length;
}

// Signed distance of p in front of the plane through a, b, c; NaN for three points on a line.
double InFront(const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c, const VECTOR3D& p) {
  const SIDEPLANE plane = PlaneThrough(a, b, c);
  return Defined(plane) ? Distance(plane, p) : NAN;
}

// The least distance from p into the inside over the four planes through three corners of
// the side, each in its winding; NaN when a plane is undefined. Any part of the quad, split
// along either diagonal, lies on the far side of some such plane from whatever is this far
// in front of all four.
double LeastInFront(const VECTOR3D c[4], const VECTOR3D& p) {
  double least = INFINITY;
  for (int k = 0; k < 4; ++k) {
    const double d = InFront(c[k], c[(k + 1) % 4], c[(k + 2) % 4], p);
    if (std::isnan(d)) return NAN;
    least = std::min(least, d);
  }
  return least;
}

double GreatestInFront(const VECTOR3D c[4], const VECTOR3D& p) {
  double greatest = -INFINITY;
  for (int k = 0; k < 4; ++k) {
    const double d = InFront(c[k], c[(k + 1) % 4], c[(k + 2) % 4], p);
    if (std::isnan(d)) return NAN;
    greatest = std::max(greatest, d);
  }
  return greatest;
}

}  // namespace

VIEWCAMERA ViewCamera(const double modelView[16], const double projection[16], int viewportWidth,
                      int viewportHeight) {
  VIEWCAMERA camera{};
  std::copy(modelView, modelView + 16, camera.modelView);
  std::copy(projection, projection + 16, camera.projection);
  Multiply(camera.projection, camera.modelView, camera.clipFromWorld);
  camera.viewportWidth = viewportWidth;
  camera.viewportHeight = viewportHeight;
  return camera;
}

void VISIBLESEGMENTS::FindBySides(const ORVLEVEL& level, const VIEWCAMERA& camera) {
  bySides = true;
  Find(level, camera, false);
  bySides = false;
}

void VISIBLESEGMENTS::Find(const ORVLEVEL& level, const VIEWCAMERA& camera, bool drawUntextured) {
  everything = true;
  reachedCount = 0;
  if (++walk == 0) {
    std::fill(std::begin(reached), std::end(reached), 0u);
    walk = 1;
  }
  // Only a perspective projection with the eye at the origin of eye space is understood.
  const double* p = camera.projection;
  if (p[3] != 0.0 || p[7] != 0.0 || p[11] != -1.0 || p[15] != 0.0 || p[0] == 0.0 || p[5] == 0.0) return;
  const double nearPlane = p[14] / (p[10] - 1.0);
  if (!(nearPlane > 0.0) || !std::isfinite(nearPlane)) return;
  nearReach = nearPlane * std::sqrt(1.0 + Square((1.0 + std::fabs(p[8])) / p[0]) +
                                    Square((1.0 + std::fabs(p[9])) / p[5]));
  nearReach = nearReach * 1.01 + 1e-3;
  const int pixels = std::min(camera.viewportWidth, camera.viewportHeight);
  if (pixels <= 0) return;
  margin = 4.0 / pixels;

  // The eye is where the model-view matrix takes the origin of eye space from.
  const double* m = camera.modelView;
  const auto back = [m](int k) {
    return static_cast<float>(-(m[k * 4] * m[12] + m[k * 4 + 1] * m[13] + m[k * 4 + 2] * m[14]));
  };
  eye = {back(0), back(1), back(2)};
  std::copy(camera.clipFromWorld, camera.clipFromWorld + 16, clip);
  // -w <= x, y, z <= w in clip coordinates: the last row plus or minus each other one.
  for (int plane = 0; plane < 6; ++plane) {
    const int row = plane / 2;
    const double sign = plane % 2 ? -1.0 : 1.0;
    double* v = volume[plane];
    for (int column = 0; column < 4; ++column) v[column] = clip[column * 4 + 3] + sign * clip[column * 4 + row];
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 4; ++k) v[k] = length > 0.0 ? v[k] / length : 0.0;
  }
  const int start = FindSegmentScan(level, eye, nullptr);
  if (start < 0) return;

  everything = false;
  pendingCount = 0;
  visits = 0;
  windowCount = 0;
  Enter(start, {-1.0 - margin, -1.0 - margin, 1.0 + margin, 1.0 + margin});
  while (pendingCount > 0 && !everything) {
    const int segment = pending[--pendingCount];
    waiting[segment] = false;
    if (++visits > MAX_VISITS) {
      everything = true;
      break;
    }
    Visit(level, segment, drawUntextured);
  }
  // A walk cut short leaves marks behind; the next walk's number makes them stale.
  if (everything) {
    for (int i = 0; i < pendingCount; ++i) waiting[pending[i]] = false;
    pendingCount = 0;
    return;
  }
  if (windowCount > 0) LookThroughWindows(level);
}

// Everything that shows through a side into no segment lies beyond that side and inside
// its part of the screen: each segment's box is tried against every such window.
void VISIBLESEGMENTS::LookThroughWindows(const ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment || reached[i] == walk) continue;
    VECTOR3D box[CORNER_COUNT];
    VECTOR3D lo = SegmentCorner(level, *segment, 0), hi = lo;
    for (int k = 1; k < CORNER_COUNT; ++k) {
      const VECTOR3D& c = SegmentCorner(level, *segment, k);
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    for (int k = 0; k < CORNER_COUNT; ++k)
      box[k] = {(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
    const bool tame = Tame(lo) && Tame(hi);
    // The screen rectangle takes eight projections: it is made only for a box beyond some
    // window. Where the box reaches behind the eye the rectangle is unbounded.
    bool projected = false, unbounded = false;
    RECT r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int w = 0; w < windowCount; ++w) {
      const WINDOW& window = windows[w];
      if (!Beyond(window, lo, hi, tame, box)) continue;
      if (!projected) {
        projected = true;
        for (const VECTOR3D& c : box) {
          const HVERTEX h = ToClip(clip, c);
          if (!(h.w >= MIN_CLIP_W)) {
            unbounded = true;
            break;
          }
          r = {std::min(r.x0, h.x / h.w), std::min(r.y0, h.y / h.w), std::max(r.x1, h.x / h.w),
               std::max(r.y1, h.y / h.w)};
        }
      }
      if (!unbounded && (r.x1 < window.view.x0 || r.x0 > window.view.x1 || r.y1 < window.view.y0 ||
                         r.y0 > window.view.y1)) {
        continue;
      }
      reached[i] = walk;
      ++reachedCount;
      break;
    }
  }
}

// Whether a corner of the box lies behind one of the window's planes (or the window lacks
// one): what LeastInFront finds short of the tolerance. The corner farthest back from each
// plane settles most boxes in four distances. Only where one of those comes near the
// tolerance, or the numbers are too large to bound the rounding, is every corner measured,
// so that the answer is the one of measuring them all.
bool VISIBLESEGMENTS::Beyond(const WINDOW& window, const VECTOR3D& lo, const VECTOR3D& hi, bool tame,
                             const VECTOR3D box[CORNER_COUNT]) {
  if (!window.planesDefined) return true;
  bool clear = tame && window.tame;
  for (const SIDEPLANE& plane : window.plane) {
    const VECTOR3D rear{plane.n[0] >= 0.0 ? lo.x : hi.x, plane.n[1] >= 0.0 ? lo.y : hi.y,
                        plane.n[2] >= 0.0 ? lo.z : hi.z};
    const double d = Distance(plane, rear);
    if (!(d >= -BEHIND_TOLERANCE)) return true;
    clear = clear && d >= -BEHIND_TOLERANCE + ROUNDING_ALLOWANCE;
  }
  if (clear) return false;
  for (int k = 0; k < CORNER_COUNT; ++k) {
    for (const SIDEPLANE& plane : window.plane) {
      if (!(Distance(plane, box[k]) >= -BEHIND_TOLERANCE)) return true;
    }
  }
  return false;
}

void VISIBLESEGMENTS::Enter(int segment, const RECT& through) {
  RECT& r = seen[segment];
  if (reached[segment] == walk) {
    if (through.x0 >= r.x0 && through.y0 >= r.y0 && through.x1 <= r.x1 && through.y1 <= r.y1) return;
    r = {std::min(r.x0, through.x0), std::min(r.y0, through.y0), std::max(r.x1, through.x1),
         std::max(r.y1, through.y1)};
  } else {
    reached[segment] = walk;
    r = through;
    ++reachedCount;
  }
  if (!waiting[segment]) {
    waiting[segment] = true;
    pending[pendingCount++] = segment;
  }
}

void VISIBLESEGMENTS::Visit(const ORVLEVEL& level, int segmentIndex, bool drawUntextured) {
  const SEGMENT& segment = *level.segments[segmentIndex];
  const RECT view = seen[segmentIndex];
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const SIDE& side = segment.side[s];
    VECTOR3D corner[4];
    SideCornerPositions(level, segment, s, corner);
    const bool ajar = DoorAjar(side);
    const bool near = !(DistanceToBox(eye, corner) >= nearReach);
    const int next = segment.neighbour[s];
    const bool joined = next >= 0 && next < MAX_SEGMENTS && level.segments[next];
    // By the sides alone the view goes only from segment to segment, through an open side
    // that has no texture or a door that has moved: a texture is never taken to show what
    // lies behind it, nor an outer side the space beyond.
    const bool covers = bySides ? !(joined && (ajar || (ViewPasses(side) && side.texture == -1)))
                                : SideCovers(level, side, drawUntextured) && !ajar;
    const bool passes = bySides ? !covers : ViewPasses(side) || !covers;
    if (!passes || (!joined && covers)) {
      // What hides the view here hides it only beyond the near plane.
      if (near) {
        everything = true;
        return;
      }
      continue;
    }
    RECT through;
    if (near) {
      if (!joined) {
        everything = true;
        return;
      }
      through = view;
    } else {
      if (GreatestInFront(corner, eye) < -BEHIND_TOLERANCE) continue;
      if (!PortalRect(corner, view, through)) continue;
    }
    if (joined) {
      Enter(next, through);
    } else if (windowCount < MAX_WINDOWS) {
      // A side that shows through into no segment shows whatever the level has behind it.
      WINDOW& window = windows[windowCount++];
      window.view = through;
      window.planesDefined = true;
      window.tame = true;
      for (int k = 0; k < 4; ++k) {
        window.plane[k] = PlaneThrough(corner[k], corner[(k + 1) % 4], corner[(k + 2) % 4]);
        window.planesDefined = window.planesDefined && Defined(window.plane[k]);
        window.tame = window.tame && Tame(corner[k]);
      }
    } else {
      everything = true;
      return;
    }
  }
}

// The screen rectangle of the side's quad (its part in front of the eye), grown by the
// margin and clipped to view; false when nothing is left.
bool VISIBLESEGMENTS::PortalRect(const VECTOR3D corner[4], const RECT& view, RECT& out) const {
  HVERTEX in[4];
  for (int j = 0; j < 4; ++j) in[j] = ToClip(clip, corner[j]);
  // Cut at w = MIN_CLIP_W: what is behind the eye projects nowhere.
  HVERTEX kept[8];
  int count = 0;
  for (int j = 0; j < 4; ++j) {
    const HVERTEX& a = in[j];
    const HVERTEX& b = in[(j + 1) % 4];
    const bool aIn = a.w >= MIN_CLIP_W;
    const bool bIn = b.w >= MIN_CLIP_W;
    if (aIn) kept[count++] = a;
    if (aIn != bIn) {
      const double t = (MIN_CLIP_W - a.w) / (b.w - a.w);
      kept[count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, MIN_CLIP_W};
    }
  }
  if (count == 0) return false;
  RECT r{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int j = 0; j < count; ++j) {
    const double x = kept[j].x / kept[j].w;
    const double y = kept[j].y / kept[j].w;
    if (!std::isfinite(x) || !std::isfinite(y)) {
      out = view;
      return true;
    }
    r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
  }
  out = {std::max(view.x0, r.x0 - margin), std::max(view.y0, r.y0 - margin), std::min(view.x1, r.x1 + margin),
         std::min(view.y1, r.y1 + margin)};
  return out.x0 <= out.x1 && out.y0 <= out.y1;
}

bool VISIBLESEGMENTS::SeesThing(const ORVLEVEL& level, const THING& thing) const {
  if (everything) return true;
  VECTOR3D centre;
  float r = 0.0f;
  if (!thing.DrawnSphere(centre, r)) return true;
  // A sphere clear of one plane of the view volume leaves nothing for the rasterizer; the
  // allowance keeps one that only touches it.
  const double reach = r * (1.0 + VOLUME_ALLOWANCE) + VOLUME_ALLOWANCE;
  for (const double* v : volume) {
    if (v[0] * centre.x + v[1] * centre.y + v[2] * centre.z + v[3] < -reach) return false;
  }
  const int slot = thing.segmentIndex;
  if (slot < 0 || slot >= MAX_SEGMENTS || !level.segments[slot]) return true;
  if (Sees(slot)) return true;
  // Wholly inside a segment that cannot be seen: clear of every plane of its sides.
  const SEGMENT& segment = *level.segments[slot];
  for (int s = 0; s < SIDE_COUNT; ++s) {
    VECTOR3D corner[4];
    SideCornerPositions(level, segment, s, corner);
    const double least = LeastInFront(corner, centre);
    if (!(least >= r)) return true;
  }
  return false;
}
