/*
 * Pins the numeric behaviour of the table-driven trigonometry and the vector helpers built around
 * VECTOR3D: which table entry an angle selects, which way rotations turn and what degenerate input
 * returns. Results that come straight from a table or from exactly representable arithmetic are
 * compared with strict equality, while a tolerance is used where table steps or rounding enter.
 * The tests are independent of each other; the one that draws random vectors seeds the generator
 * first, so its result does not depend on earlier draws.
 */
#include "orv/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv/platform.h"

namespace {

// The tolerance applies to each axis separately, so the distance between the two vectors may be up
// to about 1.73 times larger.
void ExpectNear(const VECTOR3D& actual, const VECTOR3D& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(FastTrig, TablesHoldLibraryValuesAtTheirSteps) {
  EXPECT_EQ(SIN_TABLE[0], 0.0f);
  EXPECT_EQ(SIN_TABLE[900], 1.0f);
  EXPECT_EQ(SIN_TABLE[2700], -1.0f);
  // A full turn in the rounded step is not exactly 2 pi, so this entry need not be exactly zero
  // and is compared with the same expression instead.
  EXPECT_EQ(SIN_TABLE[3600], static_cast<float>(std::sin(3600 * 0.001745329251)));
  EXPECT_EQ(ASIN_TABLE[0], 0.0f);
  EXPECT_EQ(ASIN_TABLE[10000], static_cast<float>(std::asin(1.0)));
  // The arcsine table is indexed from -10000 to 10000 in steps of 1/10000, so negative subscripts
  // must be valid.
  EXPECT_EQ(ASIN_TABLE[-10000], static_cast<float>(std::asin(-1.0)));
  EXPECT_EQ(ASIN_TABLE[5000], static_cast<float>(std::asin(0.5)));
}

TEST(FastTrig, SineTruncatesTowardsZeroAndWrapsNegativeIndices) {
  struct Case {
    float angle;
    int index;
  };
  const Case cases[] = {
      {0.0f, 0},           {-0.0001f, 0},        // -0.057 truncates to 0, not -1
      {0.0017f, 0},                              // 0.974 truncates down
      {0.00175f, 1},       {-1.5707963f, 2700},  // -900 wraps to 2700
      {3.0f, 1718},        {-3.0f, 3600 - 1718},
      {6.2831853f, 0},  // 3600.04 -> 3600 -> 0: the scale is 572.97, not 1800/pi
      {7.0f, 4010 - 3600}, {-20.0f, 3600 - (11459 % 3600)},
  };
  for (const Case& c : cases) {
    // Reading the expected value from the table tests the choice of index alone; for -20 the index
    // is 3600 - 659 = 2941.
    EXPECT_EQ(FastSin(c.angle), SIN_TABLE[c.index]) << c.angle;
  }
  EXPECT_EQ(FastSin(-1.5707963f), -1.0f);
}

TEST(FastTrig, CosineTangentAndArcsFollowFromTheTables) {
  EXPECT_EQ(FastCos(0.0f), SIN_TABLE[900]);
  EXPECT_EQ(FastCos(0.0f), 1.0f);
  // Exact equality holds only if the cosine goes through the sine lookup with this same
  // quarter-turn constant; a separate cosine table could differ in the last digits.
  EXPECT_EQ(FastCos(0.3f), FastSin(1.570796326f - 0.3f));
  EXPECT_EQ(FastTan(0.4f), FastSin(0.4f) / FastCos(0.4f));
  EXPECT_EQ(FastCot(0.4f), FastCos(0.4f) / FastSin(0.4f));
  // Arguments beyond 1 in size are clamped to the end entries rather than indexing past them.
  EXPECT_EQ(FastAsin(1.5f), ASIN_TABLE[10000]);
  EXPECT_EQ(FastAsin(1.0f), ASIN_TABLE[10000]);
  EXPECT_EQ(FastAsin(-7.0f), ASIN_TABLE[-10000]);
  // 0.49999 scales to 4999.9 and truncates to 4999; the negative case goes to -4999, towards zero,
  // not down to -5000.
  EXPECT_EQ(FastAsin(0.49999f), ASIN_TABLE[4999]);
  EXPECT_EQ(FastAsin(-0.49999f), ASIN_TABLE[-4999]);
  EXPECT_EQ(FastAcos(0.5f), 1.570796326f - ASIN_TABLE[5000]);
  EXPECT_EQ(FastAtan(0.0f), 0.0f);
  EXPECT_NEAR(FastAtan(1.0f), 0.7853982f, 1e-3f);
  EXPECT_NEAR(FastAtan(-1.0f), -0.7853982f, 1e-3f);
}

TEST(FastTrig, AnglesOutsideTheIntegerRangeStayInsideTheTables) {
  const float huge[] = {1e10f, -1e10f, 3e38f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};
  for (const float angle : huge) {
    const float s = FastSin(angle);
    // Converting such floats to int directly is undefined in C++. The value returned is left open,
    // but a NaN result fails because both comparisons are false.
    EXPECT_TRUE(s >= -1.0f && s <= 1.0f) << angle;
  }
  EXPECT_EQ(FastAsin(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(FastTrig, Atan2SpecialCasesAndQuadrants) {
  struct Case {
    float y, x, expected;
  };
  const Case exact[] = {
      {0, 0, 0.0f}, {0, 5, 0.0f}, {0, -1, 3.1415927f}, {1, 0, 1.5707964f}, {-2, 0, -1.5707964f},
  };
  for (const Case& c : exact) EXPECT_EQ(FastAtan2(c.y, c.x), c.expected) << c.y << "," << c.x;
  // The last case has a ratio of -6: the arctangent is about -1.40565, and adding pi for the
  // negative x gives 1.735945.
  const Case quadrants[] = {{1, 1, 0.785398f},
                            {1, -1, 2.356194f},
                            {-1, 1, -0.785398f},
                            {-1, -1, -2.356194f},
                            {3, -0.5f, 1.735945f}};
  for (const Case& c : quadrants) EXPECT_NEAR(FastAtan2(c.y, c.x), c.expected, 2e-3f) << c.y << "," << c.x;
}

TEST(FastTrig, AngleDifferenceTakesTheShortWayRound) {
  // The raw difference of 6 exceeds pi, so a full turn is taken off, leaving about -0.2832. A
  // difference of 3.1 is still below pi and stays as it is.
  EXPECT_NEAR(AngleDifference(3.0f, -3.0f), 6.0f - 6.2831853f, 1e-5f);
  EXPECT_NEAR(AngleDifference(-3.0f, 3.0f), -6.0f + 6.2831853f, 1e-5f);
  EXPECT_EQ(AngleDifference(1.0f, 0.5f), 0.5f);
  EXPECT_EQ(AngleDifference(3.1f, 0.0f), 3.1f);
}

TEST(Vector, CrossDotLengthAndOperators) {
  EXPECT_EQ(Cross({1, 0, 0}, {0, 1, 0}), VECTOR3D(0, 0, 1));
  EXPECT_EQ(Cross({0, 1, 0}, {1, 0, 0}), VECTOR3D(0, 0, -1));
  VECTOR3D a{1, 0, 0};
  // The result must be built from the old components: writing x = 0 first would turn z = 1*1 - 0*0
  // into 0.
  CrossInPlace(a, {0, 1, 0});
  EXPECT_EQ(a, VECTOR3D(0, 0, 1));
  EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(Length({3, 4, 12}), 13.0f);
  VECTOR3D b{1, 2, 3};
  EXPECT_EQ((b += VECTOR3D(1, 1, 1)), VECTOR3D(2, 3, 4));
  EXPECT_EQ((b *= 2.0f), VECTOR3D(4, 6, 8));
  EXPECT_EQ((b /= 4.0f), VECTOR3D(1, 1.5f, 2));
  EXPECT_EQ(-b, VECTOR3D(-1, -1.5f, -2));
  EXPECT_TRUE(VECTOR3D(1, 2, 3) != VECTOR3D(1, 2, 4));
  EXPECT_EQ(VECTOR3D(), ZERO_VECTOR);
}

TEST(Vector, PlaneNormalAndCosAngleDegenerateCases) {
  EXPECT_EQ(PlaneNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), VECTOR3D(0, 0, 1));
  EXPECT_EQ(PlaneNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), VECTOR3D(0, 0, -1));
  // Points that span no plane give the fixed unit vector +x instead of a division by zero length.
  EXPECT_EQ(PlaneNormal({5, 5, 5}, {5, 5, 5}, {5, 5, 5}), VECTOR3D(1, 0, 0));
  EXPECT_EQ(PlaneNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), VECTOR3D(1, 0, 0));  // collinear
  ExpectNear(PlaneNormal({0, 0, 0}, {0, 0, 40}, {0, 30, 0}), {-1, 0, 0}, 1e-6f);
  // A cosine never exceeds 1, so 2 marks a zero-length argument without being mistaken for an
  // angle.
  EXPECT_EQ(CosAngle({0, 0, 0}, {1, 0, 0}), 2.0f);
  EXPECT_EQ(CosAngle({1, 0, 0}, {0, 0, 0}), 2.0f);
  EXPECT_EQ(CosAngle({2, 0, 0}, {0, 3, 0}), 0.0f);
  EXPECT_EQ(CosAngle({2, 0, 0}, {-3, 0, 0}), -1.0f);
}

TEST(Vector, RotationsTurnTheWrittenWay) {
  // Clockwise seen from the tip of the axis: +x about +z goes to -y.
  VECTOR3D v{1, 0, 0};
  RotateAboutAxis(v, {0, 0, 1}, 1.5707963f);
  ExpectNear(v, {0, -1, 0}, 1e-3f);
  // The axis length does not matter.
  VECTOR3D a{0.3f, -0.7f, 2.0f}, b = a;
  RotateAboutAxis(a, {1, 2, 3}, 0.8f);
  RotateAboutAxis(b, {10, 20, 30}, 0.8f);
  ExpectNear(a, b, 1e-5f);
  // Sine and cosine come from different table steps, so lengths hold only roughly.
  EXPECT_NEAR(Length(a), Length(VECTOR3D(0.3f, -0.7f, 2.0f)), 5e-3f);
  float x = 1, y = 0;
  // This is the opposite sense to RotateAboutAxis about +z, which took +x to -y above.
  Rotate2D(x, y, 1.5707963f);  // counter-clockwise
  EXPECT_NEAR(x, 0.0f, 1e-3f);
  EXPECT_NEAR(y, 1.0f, 1e-3f);
}

TEST(Vector, SolveLinear3AndDecomposeInBasis) {
  // x + 2y - z = 3, 2x - y + z = 5, x + y + z = 6, checked by substitution
  const float rows[3][4] = {{1, 2, -1, -3}, {2, -1, 1, -5}, {1, 1, 1, -6}};
  VECTOR3D s;
  ASSERT_TRUE(SolveLinear3(rows, s));
  // Each row holds a, b, c, d for ax + by + cz + d = 0, which is why the constants are negated.
  // The solution is 15/7, 11/7, 16/7.
  for (const auto& r : rows) EXPECT_NEAR(r[0] * s.x + r[1] * s.y + r[2] * s.z + r[3], 0.0f, 1e-5f);

  // Each system repeats the three coefficients of one pair of rows, covering all three pairs.
  // Failure is required whether the constants agree, as in the first, or contradict each other.
  const float equalRows[][3][4] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 5, 2}},
      {{1, 2, 3, 4}, {7, 1, 5, 2}, {7, 1, 5, 9}},
      {{2, 9, 1, 4}, {7, 1, 5, 2}, {2, 9, 1, 3}},
  };
  for (const auto& m : equalRows) EXPECT_FALSE(SolveLinear3(m, s));

  VECTOR3D pqr;
  // The fourth vector is the one taken apart: 2*(2,0,0) + 2*(0,0,4) - 3*(0,-1,0) = (4,3,8).
  ASSERT_TRUE(DecomposeInBasis({2, 0, 0}, {0, 0, 4}, {0, -1, 0}, {4, 3, 8}, pqr));
  EXPECT_EQ(pqr, VECTOR3D(2, 2, -3));
  EXPECT_FALSE(DecomposeInBasis({1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, pqr));
}

TEST(Vector, RandomVectorInBallStaysInsideAndFillsIt) {
  SeedRandom(12345);
  float longest = 0.0f;
  bool octants[8] = {};
  for (int i = 0; i < 20000; ++i) {
    const VECTOR3D v = RandomVectorInBall(30.0f);
    ASSERT_LE(Length(v), 30.0f);
    longest = std::max(longest, Length(v));
    // The signs of x, y and z form bits 0, 1 and 2, so (1, -1, 1) marks octant 5.
    octants[(v.x > 0) | (v.y > 0) << 1 | (v.z > 0) << 2] = true;
  }
  EXPECT_GT(longest, 29.0f);
  for (const bool hit : octants) EXPECT_TRUE(hit);
  EXPECT_EQ(RandomVectorInBall(0.0f), ZERO_VECTOR);
}
