// Hit tests of points, rays, segments and boxes on which point location, sight,
// movement and thing collision rest. Pure functions of values; nothing allocates.
#pragma once

#include "orv/vector3d.h"

// The points C + a U + b V + c W with |a|, |b|, |c| <= 1; the half-axes are mutually
// perpendicular in every use.
struct ORIENTEDBOX {
  VECTOR3D C;
  VECTOR3D U;
  VECTOR3D V;
  VECTOR3D W;
};

// The line through A and B: direction d = A - B, moment m = A x B.
struct PLUCKERLINE {
  VECTOR3D d;
  VECTOR3D m;
};

// Both are inline: the hit tests ask them for every edge they meet.
constexpr PLUCKERLINE PluckerLine(const VECTOR3D& a, const VECTOR3D& b) {
  return {a - b, Cross(a, b)};
}
// Permuted inner product; its sign tells on which side one line passes the other.
constexpr float PluckerSide(const PLUCKERLINE& l1, const PLUCKERLINE& l2) {
  return Dot(l1.d, l2.m) + Dot(l1.m, l2.d);
}

// Two-sided ray/triangle test; t, u, v are in units of D and written whenever the ray
// meets the triangle's plane inside it. With oneSided only rays that cross the triangle
// against its normal (from the side the normal points to) can hit. True when t > 0.
bool RayTriangle(const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2, const VECTOR3D& origin,
                 const VECTOR3D& direction, float& t, float& u, float& v, bool oneSided);
// The one-sided test with the ray's line, PluckerLine(origin, origin + direction), made by
// the caller once for many triangles.
bool RayTriangle(const PLUCKERLINE& rayLine, const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2,
                 const VECTOR3D& origin, const VECTOR3D& direction, float& t, float& u, float& v);

bool PointInBox(const VECTOR3D& p, const ORIENTEDBOX& box);
// True when the segment from p1 to p2 crosses the surface of the box; a segment wholly
// inside does not count, a zero-length one counts when its point is inside.
bool SegmentHitsBox(const VECTOR3D& p1, const VECTOR3D& p2, const ORIENTEDBOX& box);
bool BoxesOverlap(const ORIENTEDBOX& a, const ORIENTEDBOX& b);

// True when x lies within radius of the edge e1-e2, measured perpendicular to it with the
// foot on the edge; with move, x is then pushed out to exactly radius along that perpendicular.
bool EdgePush(const VECTOR3D& e1, const VECTOR3D& e2, VECTOR3D& x, float radius, bool move);
