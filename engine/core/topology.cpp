#include "orv/topology.h"

#include "orv/intersect.h"
#include "orv/levelindex.h"
#include "orv/services.h"

namespace {

constexpr float RANDOM_UNIT = 1.0f / 32767.0f;

const VECTOR3D& CornerSlot(const ORVLEVEL& level, const SEGMENT& segment, int slot) {
  return SegmentCorner(level, segment, slot);
}

const SEGMENT* SegmentAt(const ORVLEVEL& level, int index) {
  if (index < 0 || index >= MAX_SEGMENTS) return nullptr;
  return level.segments[index];
}

VECTOR3D DoorOffsetOf(const SIDE& side, int doorCorner, const VECTOR3D corners[4]) {
  if (side.wallType != WALL_DOOR) return ZERO_VECTOR;
  const VECTOR3D v = corners[doorCorner] - corners[(doorCorner + 1) % 4];
  if (side.doorState == DOOR_OPEN) return v;
  return v * side.doorPosition;
}

// Sight passes these sides into the neighbour; walls and door panels stop it.
bool SightPasses(int32_t wallType) {
  return wallType == WALL_PASSABLE || wallType == WALL_SEETHROUGH || wallType == WALL_SHOOTTHROUGH;
}

struct EXITRAY {
  VECTOR3D origin;
  VECTOR3D direction;
  // Made once for the six sides' triangles.
  PLUCKERLINE line;
};

bool LeavesThrough(const SIDETRIANGLE& triangle, int& out) {
  const EXITRAY& ray = *static_cast<const EXITRAY*>(triangle.data);
  float t, u, v;
  if (!RayTriangle(ray.line, triangle.V0, triangle.V1, triangle.V2, ray.origin, ray.direction, t, u, v))
    return false;
  if (t >= 1.0f) return false;
  out = triangle.side;
  return true;
}

}  // namespace

const VECTOR3D& SegmentCorner(const ORVLEVEL& level, const SEGMENT& segment, int slot) {
  static constexpr VECTOR3D MISSING{};
  const int v = segment.vertex[slot];
  if (v < 0 || v >= MAX_VERTICES || !level.vertices[v]) return MISSING;
  return *level.vertices[v];
}

bool SegmentHoldsPoint(const ORVLEVEL& level, const SEGMENT& segment, const VECTOR3D& point) {
  for (const auto& corners : sideCorners) {
    const VECTOR3D& c0 = CornerSlot(level, segment, corners[0]);
    const VECTOR3D n =
        PlaneNormal(c0, CornerSlot(level, segment, corners[1]), CornerSlot(level, segment, corners[2]));
    if (CosAngle(point - c0, n) < 0.0f) return false;
  }
  return true;
}

int FindSegment(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out) {
  if (level.segmentGrid && level.segmentGrid->trust > 0) return level.segmentGrid->Locate(level, point, out);
  return FindSegmentScan(level, point, out);
}

int FindSegmentScan(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* const segment = level.segments[i];
    if (!segment || !SegmentHoldsPoint(level, *segment, point)) continue;
    if (out) *out = segment;
    return i;
  }
  if (out) *out = nullptr;
  return -1;
}

void SideCornerPositions(const ORVLEVEL& level, const SEGMENT& segment, int side, VECTOR3D out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = CornerSlot(level, segment, sideCorners[side][i]);
}

namespace {

// A damaged file can hold any value here; it must still name one of the four corners.
int WrappedDoorCorner(const SIDE& record) {
  return ((record.doorCorner % 4) + 4) % 4;
}

void DisplaceDoorCorners(const SEGMENT& segment, int side, VECTOR3D out[4]) {
  const SIDE& record = segment.side[side];
  if (record.wallType != WALL_DOOR) return;
  const int d = WrappedDoorCorner(record);
  const VECTOR3D offset = DoorOffsetOf(record, d, out);
  out[(d + 1) % 4] += offset;
  out[(d + 2) % 4] += offset;
}

}  // namespace

void DisplacedSideCorners(const ORVLEVEL& level, const SEGMENT& segment, int side, VECTOR3D out[4]) {
  SideCornerPositions(level, segment, side, out);
  DisplaceDoorCorners(segment, side, out);
}

VECTOR3D DoorOffset(const ORVLEVEL& level, const SEGMENT& segment, int side) {
  const SIDE& record = segment.side[side];
  if (record.wallType != WALL_DOOR) return ZERO_VECTOR;
  VECTOR3D corners[4];
  SideCornerPositions(level, segment, side, corners);
  return DoorOffsetOf(record, DoorCornerOf(level, segment, side), corners);
}

int DoorCornerOf(const ORVLEVEL&, const SEGMENT& segment, int side) {
  return WrappedDoorCorner(segment.side[side]);
}

void DoorTexCoords(const ORVLEVEL& level, const SEGMENT& segment, int side, TEXCOORD out[4]) {
  const SIDE& record = segment.side[side];
  for (int i = 0; i < 4; ++i) out[i] = record.texCoord[i];
  if (record.wallType != WALL_DOOR) return;
  const int d = DoorCornerOf(level, segment, side);
  const float ws = (record.texCoord[(d + 1) % 4].s - record.texCoord[d].s) * record.doorPosition;
  const float wt = (record.texCoord[(d + 1) % 4].t - record.texCoord[d].t) * record.doorPosition;
  const int fixedCorners[2] = {d, (d + 3) % 4};
  for (const int corner : fixedCorners) {
    out[corner].s += ws;
    out[corner].t += wt;
  }
}

void SideTriangles(const ORVLEVEL& level, const SEGMENT& segment, int side, SIDETRIANGLE out[2]) {
  VECTOR3D c[4];
  DisplacedSideCorners(level, segment, side, c);
  out[0] = {c[0], c[1], c[3], side, nullptr};
  out[1] = {c[1], c[2], c[3], side, nullptr};
}

void SideTrianglesFromCorners(const SEGMENT& segment, const VECTOR3D* corners, int side, SIDETRIANGLE out[2]) {
  VECTOR3D c[4];
  for (int i = 0; i < 4; ++i) c[i] = corners[sideCorners[side][i]];
  DisplaceDoorCorners(segment, side, c);
  out[0] = {c[0], c[1], c[3], side, nullptr};
  out[1] = {c[1], c[2], c[3], side, nullptr};
}

bool ForEachSideTriangle(const ORVLEVEL& level, const SEGMENT& segment, SIDETRIANGLECALLBACK callback,
                         void* data, int& out) {
  for (int side = 0; side < SIDE_COUNT; ++side) {
    SIDETRIANGLE triangles[2];
    SideTriangles(level, segment, side, triangles);
    for (SIDETRIANGLE& triangle : triangles) {
      triangle.data = data;
      if (callback(triangle, out)) return true;
    }
  }
  out = -1;
  return false;
}

bool ForEachSideTriangle(const ORVLEVEL& level, int segmentIndex, SIDETRIANGLECALLBACK callback, void* data,
                         int& out) {
  const SEGMENT* const segment = SegmentAt(level, segmentIndex);
  if (!segment) {
    out = -1;
    return false;
  }
  return ForEachSideTriangle(level, *segment, callback, data, out);
}

int FirstExitSide(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex) {
  const VECTOR3D direction = b - a;
  EXITRAY ray{a, direction, PluckerLine(a, a + direction)};
  int side = -1;
  ForEachSideTriangle(level, segmentIndex, LeavesThrough, &ray, side);
  return side;
}

namespace {

// The 28 pairs of the eight corner slots, numbered; an edge (i, j) of a side triangle is the
// pair's line taken as it is for i < j and turned round otherwise.
constexpr int CORNER_PAIRS = CORNER_COUNT * (CORNER_COUNT - 1) / 2;
struct PAIRNUMBERS {
  int of[CORNER_COUNT][CORNER_COUNT] = {};
  int first[CORNER_PAIRS] = {};
  int second[CORNER_PAIRS] = {};
  constexpr PAIRNUMBERS() {
    int n = 0;
    for (int i = 0; i < CORNER_COUNT; ++i) {
      for (int j = i + 1; j < CORNER_COUNT; ++j) {
        of[i][j] = of[j][i] = n;
        first[n] = i;
        second[n] = j;
        ++n;
      }
    }
  }
};
constexpr PAIRNUMBERS PAIRS;

// The side of the ray on which each corner pair's line passes, made when first asked. A
// line turned round gives the same products with their signs turned, and so the same sum
// with its sign turned (a zero may change its sign): "turned >= 0" is "this <= 0".
class PAIRSIDES {
 public:
  PAIRSIDES(const PLUCKERLINE& ray, const VECTOR3D* corners) : ray(ray), corners(corners) {}
  // Whether the edge from corner slot i to corner slot j lets the ray cross against the
  // triangle's normal, as PluckerSide(ray, PluckerLine(ci, cj)) >= 0 tells.
  bool Crosses(int i, int j) {
    const int n = PAIRS.of[i][j];
    if (!(known & (1u << n))) {
      side[n] = PluckerSide(ray, PluckerLine(corners[PAIRS.first[n]], corners[PAIRS.second[n]]));
      known |= 1u << n;
    }
    return i < j ? side[n] >= 0.0f : side[n] <= 0.0f;
  }

 private:
  const PLUCKERLINE& ray;
  const VECTOR3D* corners;
  uint32_t known = 0;
  float side[CORNER_PAIRS];
};

// FirstExitSide from the grid's corners. A door side stands where its panel has slid to, so
// it keeps its own triangles; the other sides share their corner pairs.
int FirstExitSideIndexed(const ORVLEVEL&, const SEGMENT& segment, const VECTOR3D* corners,
                         const VECTOR3D& a, const VECTOR3D& b) {
  const VECTOR3D direction = b - a;
  const PLUCKERLINE line = PluckerLine(a, a + direction);
  PAIRSIDES sides(line, corners);
  for (int k = 0; k < SIDE_COUNT; ++k) {
    const int* q = sideCorners[k];
    float t, u, v;
    if (segment.side[k].wallType == WALL_DOOR) {
      SIDETRIANGLE triangles[2];
      SideTrianglesFromCorners(segment, corners, k, triangles);
      for (const SIDETRIANGLE& tri : triangles) {
        if (RayTriangle(line, tri.V0, tri.V1, tri.V2, a, direction, t, u, v) && t < 1.0f) return k;
      }
      continue;
    }
    // (q0, q1, q3) and (q1, q2, q3), as SideTriangles makes them.
    if (sides.Crosses(q[0], q[1]) && sides.Crosses(q[1], q[3]) && sides.Crosses(q[3], q[0]) &&
        RayTriangle(corners[q[0]], corners[q[1]], corners[q[3]], a, direction, t, u, v, false) && t < 1.0f)
      return k;
    if (sides.Crosses(q[1], q[2]) && sides.Crosses(q[2], q[3]) && sides.Crosses(q[3], q[1]) &&
        RayTriangle(corners[q[1]], corners[q[2]], corners[q[3]], a, direction, t, u, v, false) && t < 1.0f)
      return k;
  }
  return -1;
}

template <typename EXIT>
int Trace(const ORVLEVEL& level, int segmentIndex, EXIT exitSide) {
  int s = segmentIndex;
  int side = -1;
  // Each exit leads into the next segment along the line. In a sound level the chain ends;
  // overlapping or non-convex segments could make it circle, so it is cut off after as many
  // visits as there are segment slots and counted as blocked.
  for (int visits = 0; visits < MAX_SEGMENTS; ++visits) {
    const SEGMENT* const segment = SegmentAt(level, s);
    if (!segment) return -1;
    side = exitSide(*segment, s);
    if (side == -1) return -1;  // b lies within this segment
    const int next = segment->neighbour[side];
    if (!SegmentAt(level, next) || !SightPasses(segment->side[side].wallType)) return side;
    s = next;
  }
  return side;
}

}  // namespace

int TraceSight(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex) {
  const SEGMENTGRID* grid = level.segmentGrid;
  if (!grid || grid->trust <= 0) return TraceSightScan(level, a, b, segmentIndex);
  return Trace(level, segmentIndex, [&](const SEGMENT& segment, int s) {
    return FirstExitSideIndexed(level, segment, grid->Corners(s), a, b);
  });
}

int TraceSightScan(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex) {
  return Trace(level, segmentIndex,
               [&](const SEGMENT&, int s) { return FirstExitSide(level, a, b, s); });
}

bool LineOfSight(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, const SEGMENT* hint) {
  int s;
  if (hint) {
    s = level.SegmentIndex(hint);
  } else {
    s = FindSegment(level, a, nullptr);
    if (s < 0) return false;
  }
  return TraceSight(level, a, b, s) == -1;
}

bool LineOfSightFromSlot(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int hintSlot) {
  if (!SegmentAt(level, hintSlot)) return LineOfSight(level, a, b, nullptr);
  return TraceSight(level, a, b, hintSlot) == -1;
}

VECTOR3D RandomPointInSegment(const ORVLEVEL& level, const SEGMENT& segment) {
  const float r0 = Random() * RANDOM_UNIT;
  const float r1 = Random() * RANDOM_UNIT;
  const float r2 = Random() * RANDOM_UNIT;
  VECTOR3D p[CORNER_COUNT];
  for (int k = 0; k < CORNER_COUNT; ++k) p[k] = CornerSlot(level, segment, k);
  const VECTOR3D q0 = p[0] + (p[1] - p[0]) * r0;
  const VECTOR3D q1 = p[2] + (p[3] - p[2]) * r0;
  const VECTOR3D q2 = p[4] + (p[5] - p[4]) * r0;
  const VECTOR3D q3 = p[6] + (p[7] - p[6]) * r0;
  const VECTOR3D r0Mix = q0 + (q1 - q0) * r1;
  const VECTOR3D r1Mix = q2 + (q3 - q2) * r1;
  return r0Mix + (r1Mix - r0Mix) * r2;
}
