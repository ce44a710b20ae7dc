#include "orv/edit/transform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "orv/encoding.h"
#include "orv/levelcheck.h"
#include "orv/thing.h"

namespace {

constexpr float PI = 3.14159265358979f;

// Adding +0 turns a -0 into +0: a mirror and its inverse must give back the same bits,
// and the sign of a zero is a bit of the saved file.
VECTOR3D PositiveZeros(const VECTOR3D& v) {
  return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}

VECTOR3D Apply(const float m[3][3], const VECTOR3D& v) {
  return PositiveZeros({m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z});
}

float Determinant(const float m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The two axes a turn about axis moves, in right-handed order.
void OtherAxes(AXIS axis, int& a, int& b) {
  a = (axis + 1) % 3;
  b = (axis + 2) % 3;
}

GROUPTRANSFORM Turn(AXIS axis, float c, float s) {
  GROUPTRANSFORM t;
  int a, b;
  OtherAxes(axis, a, b);
  t.matrix[a][a] = c;
  t.matrix[a][b] = -s;
  t.matrix[b][a] = s;
  t.matrix[b][b] = c;
  return t;
}

// A mirror turns every segment inside out; taking each corner slot from its twin across
// the mirrored axis (slot bit 0 is x, bit 1 y, bit 2 z) turns it right side out again.
// The sides move with their corners, each corner's texture coordinates and colour too.
void Rewind(SEGMENT& segment, int bit) {
  const SEGMENT old = segment;
  for (int k = 0; k < CORNER_COUNT; ++k) segment.vertex[k] = old.vertex[k ^ bit];
  for (int s = 0; s < SIDE_COUNT; ++s) {
    for (int from = 0; from < SIDE_COUNT; ++from) {
      int cornerOf[SIDE_CORNER_COUNT];
      bool same = true;
      for (int j = 0; j < SIDE_CORNER_COUNT && same; ++j) {
        const int slot = sideCorners[s][j] ^ bit;
        const int* at = std::find(sideCorners[from], sideCorners[from] + SIDE_CORNER_COUNT, slot);
        same = at != sideCorners[from] + SIDE_CORNER_COUNT;
        cornerOf[j] = static_cast<int>(at - sideCorners[from]);
      }
      if (!same) continue;
      SIDE side = old.side[from];
      for (int j = 0; j < SIDE_CORNER_COUNT; ++j) {
        side.texCoord[j] = old.side[from].texCoord[cornerOf[j]];
        side.cornerColour[j] = old.side[from].cornerColour[cornerOf[j]];
        if (cornerOf[j] == old.side[from].doorCorner) side.doorCorner = j;
      }
      segment.side[s] = side;
      segment.neighbour[s] = old.neighbour[from];
      break;
    }
  }
}

// Every side of the segment wound so that the segment's middle lies inside it, and no side
// flat: what a turn or a scale keeps, and what rounding could break.
bool RightSideOut(const ORVLEVEL& level, const SEGMENT& segment) {
  VECTOR3D middle;
  for (const int32_t v : segment.vertex) middle += *level.vertices[v];
  middle = middle / static_cast<float>(CORNER_COUNT);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    VECTOR3D c[SIDE_CORNER_COUNT];
    for (int i = 0; i < SIDE_CORNER_COUNT; ++i) c[i] = *level.vertices[segment.vertex[sideCorners[s][i]]];
    const VECTOR3D inward = Cross(c[0] - c[1], c[0] - c[2]);
    if (!(Dot(inward, middle - c[0]) > 0.0f)) return false;
  }
  return true;
}

}  // namespace

GROUPTRANSFORM MoveBy(const VECTOR3D& shift) {
  GROUPTRANSFORM t;
  t.shift = shift;
  return t;
}

GROUPTRANSFORM TurnQuarters(AXIS axis, int quarters) {
  static constexpr float COS[4] = {1, 0, -1, 0};
  static constexpr float SIN[4] = {0, 1, 0, -1};
  const int q = ((quarters % 4) + 4) % 4;
  return Turn(axis, COS[q], SIN[q]);
}

GROUPTRANSFORM TurnDegrees(AXIS axis, float degrees) {
  const float r = degrees * PI / 180.0f;
  return Turn(axis, std::cos(r), std::sin(r));
}

GROUPTRANSFORM MirrorAlong(AXIS axis) {
  GROUPTRANSFORM t;
  t.matrix[axis][axis] = -1.0f;
  return t;
}

GROUPTRANSFORM ScaleBy(float factor) {
  GROUPTRANSFORM t;
  for (int i = 0; i < 3; ++i) t.matrix[i][i] = factor;
  return t;
}

bool TransformGroup(ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current,
                    const GROUPTRANSFORM& transform, std::string& reason) {
  const std::set<int> segments = SegmentsToWorkOn(level, group, current);
  const GROUPCONTENTS contents = ContentsOf(level, segments, group);
  if (segments.empty() && contents.things.empty() && contents.lights.empty() && contents.points.empty()) {
    reason = "Nincs kijelölve semmi."_cp1250;
    return false;
  }
  const float det = Determinant(transform.matrix);
  if (!(std::fabs(det) > 1e-6f) || !std::isfinite(det)) {
    reason = "A szorzó túl kicsi: a szegmensek laposak lennének."_cp1250;
    return false;
  }
  std::set<int> vertices;
  for (const int i : segments) {
    for (const int32_t v : level.segments[i]->vertex) vertices.insert(v);
  }
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s || segments.count(i)) continue;
    for (const int32_t v : s->vertex) {
      if (vertices.count(v)) {
        reason = "A kijelölés egy csúcsa kijelöletlen szegmenshez is tartozik, az eltorzulna. "
                 "Vedd fel azt is a kijelölésbe, vagy válaszd le előbb."_cp1250;
        return false;
      }
    }
  }
  VECTOR3D low, high;
  bool any = false;
  const auto take = [&](const VECTOR3D& p) {
    low = any ? VECTOR3D{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)} : p;
    high = any ? VECTOR3D{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)} : p;
    any = true;
  };
  for (const int v : vertices) take(*level.vertices[v]);
  if (!any) {
    for (const int i : contents.things) take(level.things[i]->position);
    for (const int i : contents.lights) take(level.staticLights[i]->position);
    for (const int i : contents.points) take(level.specPoints[i]->position);
  }
  const VECTOR3D centre = (low + high) * 0.5f;
  const auto place = [&](const VECTOR3D& p) { return centre + Apply(transform.matrix, p - centre) + transform.shift; };

  // Only a fault the transform brings is a reason to refuse: a segment that was concave
  // before may still be moved out of the way.
  std::map<int, SEGMENTSHAPE> shapeBefore;
  for (const int i : segments) shapeBefore.emplace(i, ShapeOfSegment(level, *level.segments[i]));

  std::map<int, VECTOR3D> before;
  for (const int v : vertices) {
    before.emplace(v, *level.vertices[v]);
    *level.vertices[v] = place(*level.vertices[v]);
  }
  int mirroredAxis = -1;
  if (det < 0.0f) {
    for (int a = 0; a < 3; ++a) {
      if (transform.matrix[a][a] < 0.0f) mirroredAxis = a;
    }
  }
  const std::map<int, SEGMENT> oldSegments = [&] {
    std::map<int, SEGMENT> m;
    for (const int i : segments) m.emplace(i, *level.segments[i]);
    return m;
  }();
  if (mirroredAxis >= 0) {
    for (const int i : segments) Rewind(*level.segments[i], 1 << mirroredAxis);
  }
  const auto undo = [&] {
    for (const auto& [v, p] : before) *level.vertices[v] = p;
    for (const auto& [k, s] : oldSegments) *level.segments[k] = s;
  };
  // Rounding far from the origin or by an odd angle can bend a side; the designer reads
  // the words the check would show afterwards. Overlaps are no reason: a move by grid
  // steps passes other segments on its way.
  for (const int i : segments) {
    int side = -1, corner = -1;
    const SEGMENTSHAPE shape = ShapeOfSegment(level, *level.segments[i], &side, &corner);
    LEVELPROBLEM problem;
    if (shape == shapeBefore[i] || !ShapeProblem(shape, i, side, corner, problem)) continue;
    undo();
    reason = ProblemLine(problem);
    return false;
  }
  for (const int i : segments) {
    if (RightSideOut(level, *level.segments[i])) continue;
    undo();
    reason = "Az átalakítás után egy szegmens kifordulna vagy lapos lenne."_cp1250;
    return false;
  }
  // Directions turn and mirror but do not grow: the matrix divided by its scale.
  const float scale = std::cbrt(std::fabs(det));
  const auto turn = [&](const VECTOR3D& d) { return PositiveZeros(Apply(transform.matrix, d) / scale); };
  for (const int i : contents.things) {
    THING& t = *level.things[i];
    t.position = place(t.position);
    t.forward = turn(t.forward);
    t.up = turn(t.up);
    // A mirrored frame would be left-handed: its right flips back.
    t.right = det < 0.0f ? PositiveZeros(-turn(t.right)) : turn(t.right);
    t.prevPosition = t.position;
    t.prevForward = t.forward;
    t.prevUp = t.up;
    t.prevRight = t.right;
  }
  for (const int i : contents.lights) level.staticLights[i]->position = place(level.staticLights[i]->position);
  for (const int i : contents.points) level.specPoints[i]->position = place(level.specPoints[i]->position);
  return true;
}
