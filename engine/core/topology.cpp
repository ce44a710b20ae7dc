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

void DisplacedSideCorners(const ORVLEVEL& level, const SEGMENT& segment, int side, VECTOR3D out[4]) {
  SideCornerPositions(level, segment, side, out);
  const SIDE& record = segment.side[side];
  if (record.wallType != WALL_DOOR) return;
  const int d = DoorCornerOf(level, segment, side);
  const VECTOR3D offset = DoorOffsetOf(record, d, out);
  out[(d + 1) % 4] += offset;
  out[(d + 2) % 4] += offset;
}

VECTOR3D DoorOffset(const ORVLEVEL& level, const SEGMENT& segment, int side) {
  const SIDE& record = segment.side[side];
  if (record.wallType != WALL_DOOR) return ZERO_VECTOR;
  VECTOR3D corners[4];
  SideCornerPositions(level, segment, side, corners);
  return DoorOffsetOf(record, DoorCornerOf(level, segment, side), corners);
}

int DoorCornerOf(const ORVLEVEL&, const SEGMENT& segment, int side) {
  // A damaged file can hold any value here; it must still name one of the four corners.
  return ((segment.side[side].doorCorner % 4) + 4) % 4;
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

bool ForEachSideTriangle(const ORVLEVEL& level, const SEGMENT& segment, SIDETRIANGLECALLBACK callback,
                         void* data, int& out) {
  for (int side = 0; side < 6; ++side) {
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

int TraceSight(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex) {
  int s = segmentIndex;
  int side = -1;
  // Each exit leads into the next segment along the line. In a sound level the chain ends;
  // overlapping or non-convex segments could make it circle, so it is cut off after as many
  // visits as there are segment slots and counted as blocked.
  for (int visits = 0; visits < MAX_SEGMENTS; ++visits) {
    const SEGMENT* const segment = SegmentAt(level, s);
    if (!segment) return -1;
    side = FirstExitSide(level, a, b, s);
    if (side == -1) return -1;  // b lies within this segment
    const int next = segment->neighbour[side];
    if (!SegmentAt(level, next) || !SightPasses(segment->side[side].wallType)) return side;
    s = next;
  }
  return side;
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

VECTOR3D RandomPointInSegment(const ORVLEVEL& level, const SEGMENT& segment) {
  const float r0 = Random() * RANDOM_UNIT;
  const float r1 = Random() * RANDOM_UNIT;
  const float r2 = Random() * RANDOM_UNIT;
  VECTOR3D p[8];
  for (int k = 0; k < 8; ++k) p[k] = CornerSlot(level, segment, k);
  const VECTOR3D q0 = p[0] + (p[1] - p[0]) * r0;
  const VECTOR3D q1 = p[2] + (p[3] - p[2]) * r0;
  const VECTOR3D q2 = p[4] + (p[5] - p[4]) * r0;
  const VECTOR3D q3 = p[6] + (p[7] - p[6]) * r0;
  const VECTOR3D r0Mix = q0 + (q1 - q0) * r1;
  const VECTOR3D r1Mix = q2 + (q3 - q2) * r1;
  return r0Mix + (r1Mix - r0Mix) * r2;
}
