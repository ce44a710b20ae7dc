#include "orv/movement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orv/intersect.h"
#include "orv/levelindex.h"
#include "orv/orvlevel.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace {

// The eight corners of a thing's box, in the order in which they are swept.
struct BOXCORNER {
  float THING::*x;
  float THING::*y;
  float THING::*z;
};
constexpr BOXCORNER BOX_CORNERS[8] = {
    {&THING::boxMaxX, &THING::boxMaxY, &THING::boxMaxZ}, {&THING::boxMaxX, &THING::boxMaxY, &THING::boxMinZ},
    {&THING::boxMaxX, &THING::boxMinY, &THING::boxMaxZ}, {&THING::boxMaxX, &THING::boxMinY, &THING::boxMinZ},
    {&THING::boxMinX, &THING::boxMaxY, &THING::boxMaxZ}, {&THING::boxMinX, &THING::boxMaxY, &THING::boxMinZ},
    {&THING::boxMinX, &THING::boxMinY, &THING::boxMaxZ}, {&THING::boxMinX, &THING::boxMinY, &THING::boxMinZ},
};

SEGMENT* SegmentAt(ORVLEVEL& level, int index) {
  if (index < 0 || index >= MAX_SEGMENTS) return nullptr;
  return level.segments[index];
}

// The distinct neighbours of a segment in ascending index, at most six.
int SortedNeighbours(const SEGMENT& segment, int (&out)[6]) {
  int count = 0;
  for (const int n : segment.neighbour) {
    if (n < 0) continue;
    int at = count;
    bool seen = false;
    for (int i = 0; i < count; ++i) seen = seen || out[i] == n;
    if (seen) continue;
    while (at > 0 && out[at - 1] > n) {
      out[at] = out[at - 1];
      --at;
    }
    out[at] = n;
    ++count;
  }
  return count;
}

class PATHBOX;
bool SweepSegmentIn(ORVLEVEL& level, const VECTOR3D& start, SEGMENT& segment, int slot, float radius,
                    bool sweep, VECTOR3D& end, bool slide, PATHBOX& path);

// A side can only be touched when it comes within the radius of the path from start to the
// end as it stands; the box around that, with room for rounding.
bool PathBox(const VECTOR3D& start, const VECTOR3D& end, float radius, double lo[3], double hi[3]) {
  const double a[3] = {start.x, start.y, start.z};
  const double b[3] = {end.x, end.y, end.z};
  // NaN and far values are left to the scan, where the tests' own arithmetic decides.
  constexpr double FAR = 1e8;
  double magnitude = std::fabs(static_cast<double>(radius));
  if (!(magnitude <= FAR)) return false;
  for (int c = 0; c < 3; ++c) {
    if (!(std::fabs(a[c]) <= FAR && std::fabs(b[c]) <= FAR)) return false;
    magnitude = std::max({magnitude, std::fabs(a[c]), std::fabs(b[c])});
  }
  const double grow = std::max(0.0, static_cast<double>(radius)) + magnitude * 1e-5 + 1e-3;
  for (int c = 0; c < 3; ++c) {
    lo[c] = std::min(a[c], b[c]) - grow;
    hi[c] = std::max(a[c], b[c]) + grow;
  }
  return true;
}

// PathBox for the end as it stands, made again only after the end has moved.
class PATHBOX {
 public:
  PATHBOX(const VECTOR3D& start, float radius) : start(start), radius(radius) {}
  // False when the path is not to be boxed (NaN or far values).
  bool For(const VECTOR3D& end) {
    if (!made || std::memcmp(&end, &madeFor, sizeof end) != 0) {
      boxed = PathBox(start, end, radius, lo, hi);
      madeFor = end;
      made = true;
    }
    return boxed;
  }
  double lo[3];
  double hi[3];

 private:
  const VECTOR3D start;
  const float radius;
  VECTOR3D madeFor;
  bool made = false;
  bool boxed = false;
};

// The segments above `after`, in ascending index.
bool SweepSegmentsFrom(ORVLEVEL& level, int after, const VECTOR3D& start, float radius, bool sweep,
                       VECTOR3D& end, bool slide) {
  bool hit = false;
  PATHBOX path(start, radius);
  for (int i = after + 1; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (segment && SweepSegmentIn(level, start, *segment, i, radius, sweep, end, slide, path)) hit = true;
  }
  return hit;
}

// Every segment in ascending index, as the plain scan; through the segment grid while the
// step vouches for the geometry, trying only the segments near the path. A slide moves the
// end, so the rest are gathered again from the new path.
bool SweepEverySegment(ORVLEVEL& level, const VECTOR3D& start, float radius, bool sweep, VECTOR3D& end,
                       bool slide) {
  const SEGMENTGRID* grid = level.segmentGrid;
  if (!grid || grid->trust <= 0 || !grid->SweepsIndexed()) {
    return SweepSegmentsFrom(level, -1, start, radius, sweep, end, slide);
  }
  bool hit = false;
  int after = -1;
  int candidates[MAX_SEGMENTS];
  for (;;) {
    double lo[3], hi[3];
    const int count =
        PathBox(start, end, radius, lo, hi) ? grid->SweepCandidates(lo, hi, after, candidates) : -1;
    if (count < 0) return SweepSegmentsFrom(level, after, start, radius, sweep, end, slide) || hit;
    bool moved = false;
    PATHBOX path(start, radius);
    for (int k = 0; k < count && !moved; ++k) {
      const VECTOR3D was = end;
      if (SweepSegmentIn(level, start, *level.segments[candidates[k]], candidates[k], radius, sweep, end,
                         slide, path))
        hit = true;
      after = candidates[k];
      moved = std::memcmp(&was, &end, sizeof end) != 0;
    }
    if (!moved) return hit;
  }
}

bool SweepNeighbourhood(ORVLEVEL& level, const VECTOR3D& start, SEGMENT& segment, float radius, bool sweep,
                        VECTOR3D& end, bool slide) {
  const SEGMENTGRID* grid = level.segmentGrid;
  const bool skipFar = grid && grid->trust > 0 && grid->SweepsIndexed();
  const int slot = skipFar ? grid->IndexOf(&segment) : -1;
  int neighbours[6];
  const int count = SortedNeighbours(segment, neighbours);
  if (skipFar) {
    grid->PrefetchSweepBoxes(slot);
    for (int i = 0; i < count; ++i) grid->PrefetchSweepBoxes(neighbours[i]);
  }
  PATHBOX path(start, radius);
  bool hit = SweepSegmentIn(level, start, segment, slot, radius, sweep, end, slide, path);
  // Neighbours whose sides stay beyond the radius of the path are left out, as in the
  // sweep of every segment.
  for (int i = 0; i < count; ++i) {
    SEGMENT* neighbour = SegmentAt(level, neighbours[i]);
    if (!neighbour) continue;
    if (skipFar && path.For(end) && !grid->SweepMayTouch(neighbours[i], path.lo, path.hi)) continue;
    if (SweepSegmentIn(level, start, *neighbour, neighbours[i], radius, sweep, end, slide, path)) hit = true;
  }
  return hit;
}

}  // namespace

bool SweepTriangle(const VECTOR3D& start, const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2,
                   float radius, bool sweep, VECTOR3D& end, bool slide) {
  const VECTOR3D outward = -PlaneNormal(v0, v1, v2);
  float t = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  if (sweep) {
    VECTOR3D direction = end - start;
    const float length = Length(direction);
    if (length >= MIN_SWEEP_MOTION) {
      direction /= length;
      const float cosine = CosAngle(direction, outward);
      if (RayTriangle(v0, v1, v2, start, direction, t, u, v, true) && t >= MIN_SWEEP_HIT && t <= length &&
          cosine >= 0.0f) {
        // Pull the end back along the normal only: what the motion had along the side stays.
        if (slide) end += outward * ((t - length) * cosine - radius);
        return true;
      }
    }
  }
  if (RayTriangle(v0, v1, v2, end, outward, t, u, v, true)) {
    if (t > radius) return false;
    if (slide) end += outward * (t - radius);
    return true;
  }
  // Every edge is tried, so that a corner where two edges meet pushes the point off both.
  const bool first = EdgePush(v0, v1, end, radius, slide);
  const bool second = EdgePush(v1, v2, end, radius, slide);
  const bool third = EdgePush(v2, v0, end, radius, slide);
  return first || second || third;
}

bool SweepSegment(ORVLEVEL& level, const VECTOR3D& start, SEGMENT& segment, float radius, bool sweep,
                  VECTOR3D& end, bool slide) {
  PATHBOX path(start, radius);
  return SweepSegmentIn(level, start, segment, -1, radius, sweep, end, slide, path);
}

namespace {

// SweepSegment with the segment's slot known (-1: not known); while the step vouches for
// the geometry, sides that stay beyond the radius of the path are left out.
bool SweepSegmentIn(ORVLEVEL& level, const VECTOR3D& start, SEGMENT& segment, int slot, float radius,
                    bool sweep, VECTOR3D& end, bool slide, PATHBOX& path) {
  const SEGMENTGRID* grid = level.segmentGrid;
  const bool skipFar = slot >= 0 && grid && grid->trust > 0 && grid->SweepsIndexed();
  bool hit = false;
  for (int k = 0; k < SIDE_COUNT; ++k) {
    // The box follows the end, which a hit may have moved. It comes first: the grid's boxes
    // lie together, while every side's record is a read of its own.
    if (skipFar && path.For(end) && !grid->SideMayTouch(slot, k, path.lo, path.hi)) continue;
    const SIDE& side = segment.side[k];
    if (side.wallType == WALL_PASSABLE) continue;
    SIDETRIANGLE triangles[2];
    // The grid's copy of the corners lies together; the vertex table points all over.
    if (skipFar) {
      SideTrianglesFromCorners(segment, grid->Corners(slot), k, triangles);
    } else {
      SideTriangles(level, segment, k, triangles);
    }
    const SIDETRIANGLE& a = triangles[0];
    const SIDETRIANGLE& b = triangles[1];
    const bool sideHit = SweepTriangle(start, a.V0, a.V1, a.V2, radius, sweep, end, slide) ||
                         SweepTriangle(start, b.V0, b.V1, b.V2, radius, sweep, end, slide);
    if (!sideHit) continue;
    hit = true;
    if (side.wallType == WALL_DOOR && slide) level.OpenDoor(&segment, k);
  }
  return hit;
}

}  // namespace

bool SweepLevel(ORVLEVEL& level, const VECTOR3D& start, int mode, SEGMENT* segment, float radius, bool sweep,
                VECTOR3D& end, bool slide) {
  switch (mode) {
    case SWEEP_ONE_SEGMENT:
      if (segment) return SweepSegment(level, start, *segment, radius, sweep, end, slide);
      return SweepEverySegment(level, start, radius, sweep, end, slide);
    case SWEEP_NEIGHBOURHOOD:
      if (segment) return SweepNeighbourhood(level, start, *segment, radius, sweep, end, slide);
      return SweepEverySegment(level, start, radius, sweep, end, slide);
    case SWEEP_ALL_SEGMENTS:
      return SweepEverySegment(level, start, radius, sweep, end, slide);
    default:
      return false;
  }
}

bool THING::SweepCorner(ORVLEVEL& level, float x, float y, float z, SEGMENT* segment) {
  const VECTOR3D offset = right * x + up * y + forward * z;
  const VECTOR3D start = prevPosition + prevRight * x + prevUp * y + prevForward * z;
  VECTOR3D end = position + offset;
  if (!SweepLevel(level, start, SWEEP_NEIGHBOURHOOD, segment, CORNER_SWEEP_RADIUS, true, end, true))
    return false;
  // The whole thing follows the correction its corner received.
  position = end - offset;
  hitWall = 1;
  return true;
}

void MoveThroughLevel(ORVLEVEL& level, THING& thing) {
  SEGMENT* segment = SegmentAt(level, thing.segmentIndex);
  VECTOR3D end = thing.position;
  const bool touches =
      SweepLevel(level, thing.prevPosition, SWEEP_NEIGHBOURHOOD, segment, thing.radius, true, end, false);
  thing.hitWall = 0;
  if (!touches) return;
  for (const BOXCORNER& corner : BOX_CORNERS) {
    if (thing.SweepCorner(level, thing.*corner.x, thing.*corner.y, thing.*corner.z, segment))
      thing.hitWall = 1;
  }
  SweepLevel(level, thing.prevPosition, SWEEP_NEIGHBOURHOOD, segment, thing.innerRadius, true, thing.position,
             true);
}
