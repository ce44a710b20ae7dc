/*
 * Answers whether rays, segments and oriented boxes meet, and pushes a point away from an edge.
 * Both ray entry points end in the same triangle solver, differing in how they reject lines first.
 * Segment against box runs that solver over the box's faces, and box against box runs the segment
 * test over the edges of both, after cheaper sphere and centre checks. Nothing is kept between
 * calls; results come back through the return value and reference parameters.
 */
#include "orv/intersect.h"

#include <algorithm>
#include <cmath>

namespace {

// Rejects lines that do not cross the triangle against its normal, before any division.
bool CrossesAgainstNormal(const PLUCKERLINE& ray, const VECTOR3D& v0, const VECTOR3D& v1,
                          const VECTOR3D& v2) {
  // Zero counts as crossing, so a line through an edge shared by two triangles is not lost between
  // them.
  return PluckerSide(ray, PluckerLine(v0, v1)) >= 0.0f && PluckerSide(ray, PluckerLine(v1, v2)) >= 0.0f &&
         PluckerSide(ray, PluckerLine(v2, v0)) >= 0.0f;
}

VECTOR3D BoxPoint(const ORIENTEDBOX& box, float a, float b, float c) {
  return box.C + box.U * a + box.V * b + box.W * c;
}

// The three edges of `from` selected by the signs s1, s2, one along each half-axis.
bool EdgesHitBox(const ORIENTEDBOX& from, float s1, float s2, const ORIENTEDBOX& box) {
  return SegmentHitsBox(BoxPoint(from, -1, s1, s2), BoxPoint(from, 1, s1, s2), box) ||
         SegmentHitsBox(BoxPoint(from, s1, -1, s2), BoxPoint(from, s1, 1, s2), box) ||
         SegmentHitsBox(BoxPoint(from, s1, s2, -1), BoxPoint(from, s1, s2, 1), box);
}

// What follows the one-sided rejection.
bool RayHitsTriangle(const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2, const VECTOR3D& origin,
                     const VECTOR3D& direction, float& t, float& u, float& v);

}  // namespace

bool RayTriangle(const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2, const VECTOR3D& origin,
                 const VECTOR3D& direction, float& t, float& u, float& v, bool oneSided) {
  if (oneSided && !CrossesAgainstNormal(PluckerLine(origin, origin + direction), v0, v1, v2)) return false;
  return RayHitsTriangle(v0, v1, v2, origin, direction, t, u, v);
}

// rayLine must be the line through origin and origin + direction; a caller testing many triangles
// then builds it once. This form is always one-sided.
bool RayTriangle(const PLUCKERLINE& rayLine, const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2,
                 const VECTOR3D& origin, const VECTOR3D& direction, float& t, float& u, float& v) {
  if (!CrossesAgainstNormal(rayLine, v0, v1, v2)) return false;
  return RayHitsTriangle(v0, v1, v2, origin, direction, t, u, v);
}

namespace {

// Möller-Trumbore: the hit is v0 + u * e1 + v * e2, and t counts in lengths of direction, which
// need not be a unit vector. The outputs mean something only when true is returned.
bool RayHitsTriangle(const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2, const VECTOR3D& origin,
                     const VECTOR3D& direction, float& t, float& u, float& v) {
  if (v1 == v0 || v2 == v0 || v1 == v2) return false;
  const VECTOR3D e1 = v1 - v0;
  const VECTOR3D e2 = v2 - v0;
  const VECTOR3D p = Cross(direction, e2);
  float det = Dot(e1, p);
  VECTOR3D toOrigin;
  if (det > 0.0f) {
    toOrigin = origin - v0;
  } else {
    // Flipping both toOrigin and det leaves t, u and v unchanged, so one set of range checks
    // against a positive det serves both faces.
    toOrigin = v0 - origin;
    det = -det;
  }
  // A ray parallel to the triangle has det near zero; leaving here also protects the division
  // below.
  if (det < 0.0001f) return false;
  const float uu = Dot(toOrigin, p);
  if (uu < 0.0f || uu > det) return false;
  const VECTOR3D q = Cross(toOrigin, e1);
  const float vv = Dot(direction, q);
  if (vv < 0.0f || uu + vv > det) return false;
  const float inverse = 1.0f / det;
  t = Dot(e2, q) * inverse;
  u = uu * inverse;
  v = vv * inverse;
  return t > 0.0f;
}

}  // namespace

bool PointInBox(const VECTOR3D& p, const ORIENTEDBOX& box) {
  VECTOR3D abc;
  // The coordinates are in half-axes: with U of length 3, a point 1.5 along it gives 0.5, inside.
  // The surface itself, at 1, counts as inside.
  if (!DecomposeInBasis(box.U, box.V, box.W, p - box.C, abc)) return false;
  return std::fabs(abc.x) <= 1.0f && std::fabs(abc.y) <= 1.0f && std::fabs(abc.z) <= 1.0f;
}

// For distinct ends only the surface is tested: a segment wholly inside crosses no face and gives
// false.
bool SegmentHitsBox(const VECTOR3D& p1, const VECTOR3D& p2, const ORIENTEDBOX& box) {
  if (p1 == p2) return PointInBox(p1, box);
  const VECTOR3D d = p2 - p1;
  // Four corners, no two sharing an edge; the three faces at each are split along the
  // diagonals through the corner, which covers all six faces with twelve triangles.
  static constexpr float SIGNS[4][3] = {{-1, 1, 1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, 1}};
  for (const auto& s : SIGNS) {
    const VECTOR3D x0 = BoxPoint(box, s[0], s[1], s[2]);
    const VECTOR3D x1 = BoxPoint(box, -s[0], s[1], s[2]);
    const VECTOR3D x2 = BoxPoint(box, s[0], -s[1], s[2]);
    const VECTOR3D x3 = BoxPoint(box, s[0], s[1], -s[2]);
    const VECTOR3D triangles[3][3] = {{x0, x1, x2}, {x0, x1, x3}, {x0, x2, x3}};
    for (const auto& tri : triangles) {
      float t, u, v;
      // Two-sided, because the triangles' windings differ and p1 may lie inside. As d spans the
      // whole segment, t = 1 is p2.
      if (RayTriangle(tri[0], tri[1], tri[2], p1, d, t, u, v, false) && t < 1.0f) return true;
    }
  }
  return false;
}

bool BoxesOverlap(const ORIENTEDBOX& a, const ORIENTEDBOX& b) {
  // Bounding spheres: perpendicular half-axes of lengths 1, 2 and 2 give radius 3, so two such
  // boxes more than 6 apart cannot meet.
  if (Length(a.U + a.V + a.W) + Length(b.U + b.V + b.W) < Length(a.C - b.C)) return false;
  // Must accompany the edge tests, which miss a box lying wholly inside the other.
  if (PointInBox(a.C, b) || PointInBox(b.C, a)) return true;
  for (int i = 0; i < 4; ++i) {
    const float s1 = (i & 1) ? 1.0f : -1.0f;
    const float s2 = (i & 2) ? 1.0f : -1.0f;
    // Four sign pairs times three edges cover all twelve edges of each box. Both directions are
    // needed, since one box's edge can pierce a face that none of the other's edges reach.
    if (EdgesHitBox(a, s1, s2, b) || EdgesHitBox(b, s1, s2, a)) return true;
  }
  return false;
}

// Returns true when x is within radius of the edge, and with move set puts it exactly at radius.
// For an edge from (0,0,0) to (10,0,0), x = (4,3,0) and radius 5, along is 4, dist is 3 and x
// becomes (4,5,0).
bool EdgePush(const VECTOR3D& e1, const VECTOR3D& e2, VECTOR3D& x, float radius, bool move) {
  const VECTOR3D a = x - e1;
  const VECTOR3D b = x - e2;
  const VECTOR3D e = e2 - e1;
  const float lengthA = Length(a);
  const float lengthE = Length(e);
  if (Length(b) < 1e-6f || lengthA < 1e-6f || lengthE < 1e-6f) return false;
  const float cosA = CosAngle(a, e);
  // Both angles must be at most 90 degrees, so the foot of the perpendicular lies between the
  // ends.
  if (cosA < 0.0f || CosAngle(b, e1 - e2) < 0.0f) return false;
  const float along = cosA * lengthA;
  // Rounding can make along a hair longer than a itself for a point on the edge line;
  // the distance is then zero, not the root of a negative number.
  const float dist = std::sqrt(std::max(0.0f, Square(lengthA) - Square(along)));
  if (dist > radius) return false;
  // On the edge line there is no direction to push in, and dist divides below.
  if (dist < 1e-6f) return false;
  if (!move) return true;
  const VECTOR3D foot = e1 + e * along / lengthE;
  x = foot + (x - foot) * radius / dist;
  return true;
}
