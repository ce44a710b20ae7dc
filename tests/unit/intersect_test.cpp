/*
 * Checks geometric tests (a ray against a triangle; a point, a segment and a box against an
 * oriented box) and a function that pushes a point away from an edge. The shapes are small enough
 * for the answers to be worked out by hand. Boundary, degenerate and near-miss inputs get the most
 * attention, because they settle how each function answers when a shape only just touches or has
 * no size.
 */
#include "orv/intersect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const VECTOR3D T0{0, 0, 0}, T1{1, 0, 0}, T2{0, 1, 0};  // normal +z

// A box is its centre followed by three half-axes, so this one runs from -1 to 1 on each axis.
constexpr ORIENTEDBOX UNIT_BOX{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A box turned 45 degrees about z, centred away from the origin.
ORIENTEDBOX TurnedBox() {
  // With h about 0.707, the first half-axis is (1.41, 1.41, 0), of length 2, and the second has
  // length 1.
  const float h = std::sqrt(0.5f);
  return {{10, 0, 0}, {2 * h, 2 * h, 0}, {-h, h, 0}, {0, 0, 1}};
}

}  // namespace

TEST(RayTriangle, OneSidedPreTestPassesOnlyAgainstTheNormal) {
  float t = -1, u = -1, v = -1;
  // The plane is 1 away and the direction is 2 long, so the hit comes at t = 0.5. The weights u
  // and v belong to the second and third corners.
  ASSERT_TRUE(RayTriangle(T0, T1, T2, {0.2f, 0.2f, 1}, {0, 0, -2}, t, u, v, true));
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_FLOAT_EQ(u, 0.2f);
  EXPECT_FLOAT_EQ(v, 0.2f);

  // From behind, the same triangle is missed with the one-sided flag and hit without it.
  EXPECT_FALSE(RayTriangle(T0, T1, T2, {0.2f, 0.2f, -1}, {0, 0, 2}, t, u, v, true));
  ASSERT_TRUE(RayTriangle(T0, T1, T2, {0.2f, 0.2f, -1}, {0, 0, 2}, t, u, v, false));
  EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST(RayTriangle, MissesAndDegenerateInput) {
  struct Case {
    const char* what;
    VECTOR3D v0, v1, v2, origin, direction;
  };
  // The last case does pass through its triangle, at u = v = 0.2. It is refused because the
  // determinant, 0.005 * 0.005 = 0.000025, is small enough to be treated as a parallel ray, so
  // very small triangles can be missed.
  const Case cases[] = {
      {"starts on the plane", T0, T1, T2, {0.2f, 0.2f, 0}, {0, 0, -1}},
      {"points away", T0, T1, T2, {0.2f, 0.2f, 1}, {0, 0, 1}},
      {"parallel to the plane", T0, T1, T2, {0.2f, 0.2f, 1}, {1, 0, 0}},
      {"beyond the hypotenuse", T0, T1, T2, {0.6f, 0.6f, 1}, {0, 0, -1}},
      {"left of the triangle", T0, T1, T2, {-0.1f, 0.2f, 1}, {0, 0, -1}},
      {"below the triangle", T0, T1, T2, {0.2f, -0.1f, 1}, {0, 0, -1}},
      {"two equal corners", T0, T0, T2, {0.0f, 0.2f, 1}, {0, 0, -1}},
      {"corner 1 equals corner 2", T0, T1, T1, {0.5f, 0.0f, 1}, {0, 0, -1}},
      {"tiny determinant", {0, 0, 0}, {0.005f, 0, 0}, {0, 0.005f, 0}, {0.001f, 0.001f, 1}, {0, 0, -1}},
  };
  // The one-sided flag is off, so that a miss comes from the named reason and not from the side
  // the ray starts on.
  for (const Case& c : cases) {
    float t, u, v;
    EXPECT_FALSE(RayTriangle(c.v0, c.v1, c.v2, c.origin, c.direction, t, u, v, false)) << c.what;
  }
}

TEST(RayTriangle, EdgesAndCornersCountAsInside) {
  float t, u, v;
  // This point lies on the hypotenuse, where u + v is exactly 1; the next lies on corner 0, where
  // both are 0.
  EXPECT_TRUE(RayTriangle(T0, T1, T2, {0.5f, 0.5f, 1}, {0, 0, -1}, t, u, v, false));
  EXPECT_TRUE(RayTriangle(T0, T1, T2, {0, 0, 1}, {0, 0, -1}, t, u, v, false));
  // Oblique and long direction: t is in units of D.
  ASSERT_TRUE(RayTriangle(T0, T1, T2, {-1, 0.25f, 4}, {2, 0, -8}, t, u, v, true));
  // Half the direction leads from (-1, 0.25, 4) to (0, 0.25, 0), a point on the edge where u is 0.
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_FLOAT_EQ(u, 0.0f);
  EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(PointInBox, FacesCornersAndOutside) {
  struct Case {
    VECTOR3D p;
    bool inside;
  };
  const Case unit[] = {
      {{0, 0, 0}, true},       {{1, 1, 1}, true},       {{-1, 1, -1}, true},      {{1, 0, 0}, true},
      {{1.001f, 0, 0}, false}, {{0, 0, -1.01f}, false}, {{1, 1, 1.0001f}, false},
  };
  for (const Case& c : unit) EXPECT_EQ(PointInBox(c.p, UNIT_BOX), c.inside) << c.p.x << c.p.y << c.p.z;
  const ORIENTEDBOX turned = TurnedBox();
  EXPECT_TRUE(PointInBox(turned.C + turned.U * 0.95f - turned.V * 0.95f, turned));
  // The offset of 2 along x is 1.41 along the first axis, within its 2, but -1.41 along the
  // second, beyond its 1.
  EXPECT_FALSE(PointInBox({12, 0, 0}, turned));  // inside the unturned box of the same size
  EXPECT_TRUE(PointInBox({11.4f, 1.4f, 0.9f}, turned));
  const ORIENTEDBOX flat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  // With one half-axis of zero length, even the box's own centre counts as outside.
  EXPECT_FALSE(PointInBox({0, 0, 0}, flat));
}

TEST(SegmentHitsBox, CrossingTheSurfaceIsAHit) {
  struct Case {
    const char* what;
    VECTOR3D p1, p2;
    bool hit;
  };
  // A segment that stays wholly inside crosses no face and is no hit, while one of zero length
  // inside is. A caller that also wants containment has to ask PointInBox.
  const Case cases[] = {
      {"wholly inside", {-0.5f, 0, 0}, {0.5f, 0.2f, -0.3f}, false},
      {"zero length inside", {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, true},
      {"zero length outside", {3, 0, 0}, {3, 0, 0}, false},
      {"from inside out through +x", {0, 0, 0}, {2, 0, 0}, true},
      {"from outside in through -y", {0.2f, -3, 0.1f}, {0.2f, 0, 0.1f}, true},
      {"through and out again", {-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, true},
      {"through each face pair", {0.1f, 0.2f, -4}, {0.1f, 0.2f, 4}, true},
      {"stops short of the box", {-5, 0, 0}, {-1.5f, 0, 0}, false},
      {"passes beside", {-5, 1.5f, 0}, {5, 1.5f, 0}, false},
      {"through a face diagonal region", {0.9f, -0.9f, 3}, {0.9f, -0.9f, 0.5f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentHitsBox(c.p1, c.p2, UNIT_BOX), c.hit) << c.what;
  const ORIENTEDBOX turned = TurnedBox();
  EXPECT_TRUE(SegmentHitsBox({10, 0, 5}, {10, 0, -5}, turned));
  EXPECT_FALSE(SegmentHitsBox({12, 0, 5}, {12, 0, -5}, turned));
}

TEST(BoxesOverlap, SpheresCentresAndEdges) {
  EXPECT_TRUE(BoxesOverlap(UNIT_BOX, UNIT_BOX));
  const ORIENTEDBOX far{{5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The corners lie 1.73 from the centre, so the two bounding spheres reach 3.46 together, short
  // of the 5 between the centres.
  EXPECT_FALSE(BoxesOverlap(UNIT_BOX, far));
  // Spheres that only touch are not rejected: a point-sized box on a corner overlaps.
  const ORIENTEDBOX point{{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_TRUE(BoxesOverlap(UNIT_BOX, point));
  EXPECT_TRUE(BoxesOverlap(point, UNIT_BOX));

  // Two long bars crossing, neither centre inside the other: only the edges find it.
  const ORIENTEDBOX barX{{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // This bar spans z from 0.5 to 2.5 and the other from -1 to 1, so they share the layer from 0.5
  // to 1.
  const ORIENTEDBOX barY{{0, 0, 1.5f}, {0, 10, 0}, {1, 0, 0}, {0, 0, 1}};
  ASSERT_FALSE(PointInBox(barX.C, barY));
  ASSERT_FALSE(PointInBox(barY.C, barX));
  EXPECT_TRUE(BoxesOverlap(barX, barY));
  EXPECT_TRUE(BoxesOverlap(barY, barX));
  // Raised by 1, the bar starts at z = 1.5 and clears the other by 0.5.
  const ORIENTEDBOX barYAbove{{0, 0, 2.5f}, {0, 10, 0}, {1, 0, 0}, {0, 0, 1}};
  EXPECT_FALSE(BoxesOverlap(barX, barYAbove));

  // A turned box whose corner pokes into the unit box, and one just clear of it.
  const float h = std::sqrt(0.5f);
  // The turned box reaches 1.41 along x, so its corner is at 2.3 - 1.41 = 0.89, inside the face at
  // 1. From 2.5 it is at 1.09, just clear, though the bounding spheres still meet.
  const ORIENTEDBOX diamond{{2.3f, 0, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1}};
  EXPECT_TRUE(BoxesOverlap(UNIT_BOX, diamond));
  const ORIENTEDBOX diamondClear{{2.5f, 0, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1}};
  EXPECT_FALSE(BoxesOverlap(UNIT_BOX, diamondClear));
}

TEST(EdgePush, PushesOutAlongThePerpendicular) {
  const VECTOR3D e1{-10, 0, 0}, e2{10, 0, 0};
  VECTOR3D x{2, 3, 0};
  // The nearest point of the edge is (2, 0, 0), at distance 3. The push keeps that foot and
  // lengthens the distance to the radius, 5.
  ASSERT_TRUE(EdgePush(e1, e2, x, 5.0f, true));
  EXPECT_NEAR(x.x, 2.0f, 1e-5f);
  EXPECT_NEAR(x.y, 5.0f, 1e-5f);
  EXPECT_NEAR(x.z, 0.0f, 1e-5f);

  VECTOR3D still{0, 0, -3};
  // With the last argument false the contact is reported but the point is not moved.
  ASSERT_TRUE(EdgePush(e1, e2, still, 5.0f, false));
  EXPECT_EQ(still, VECTOR3D(0, 0, -3));

  struct Case {
    const char* what;
    VECTOR3D e1, e2, x;
  };
  // A point exactly on the edge counts as a miss, since it has no perpendicular to be pushed
  // along.
  const Case misses[] = {
      {"beyond the far end", e1, e2, {11, 1, 0}},
      {"before the near end", e1, e2, {-10.5f, 1, 0}},
      {"farther than the radius", e1, e2, {0, 5.5f, 0}},
      {"on the edge line", e1, e2, {3, 0, 0}},
      {"on an end point", e1, e2, e2},
      {"zero-length edge", e1, e1, {-10, 1, 0}},
  };
  for (const Case& c : misses) {
    VECTOR3D p = c.x;
    EXPECT_FALSE(EdgePush(c.e1, c.e2, p, 5.0f, true)) << c.what;
    // A miss must leave the caller's point untouched, bit for bit in value.
    EXPECT_EQ(p, c.x) << c.what;
  }
}

TEST(EdgePush, PointsOnAnObliqueEdgeNeverBecomeNaN) {
  const VECTOR3D e1{0.1f, 0.2f, 0.3f}, e2{17.7f, -2.9f, 31.1f};
  for (int i = 1; i < 200; ++i) {
    const VECTOR3D start = e1 + (e2 - e1) * (i / 200.0f);
    VECTOR3D x = start;
    const bool pushed = EdgePush(e1, e2, x, 5.0f, true);
    ASSERT_TRUE(std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z)) << i;
    // Rounding may put a computed point slightly off the edge, so either answer is accepted. If it
    // was pushed, though, it must have gone the full radius and not been thrown far away by a
    // division by nearly nothing.
    if (pushed) {
      EXPECT_NEAR(Length(x - start), 5.0f, 0.05f) << i;
    }
  }
}
