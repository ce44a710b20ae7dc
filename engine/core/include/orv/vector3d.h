// The one geometric value type: positions, directions, vertices and colours.
#pragma once

#include <cmath>

struct VECTOR3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr VECTOR3D() = default;
  constexpr VECTOR3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr VECTOR3D operator+(const VECTOR3D& b) const { return {x + b.x, y + b.y, z + b.z}; }
  constexpr VECTOR3D operator-(const VECTOR3D& b) const { return {x - b.x, y - b.y, z - b.z}; }
  constexpr VECTOR3D operator-() const { return {-x, -y, -z}; }
  constexpr VECTOR3D operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr VECTOR3D operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr VECTOR3D& operator+=(const VECTOR3D& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr VECTOR3D& operator-=(const VECTOR3D& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  constexpr VECTOR3D& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr VECTOR3D& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const VECTOR3D& b) const { return x == b.x && y == b.y && z == b.z; }
  constexpr bool operator!=(const VECTOR3D& b) const { return !(*this == b); }
};
static_assert(sizeof(VECTOR3D) == 12, "VECTOR3D is stored as three floats");

inline constexpr VECTOR3D ZERO_VECTOR{0.0f, 0.0f, 0.0f};

// A texture coordinate pair, copied as a unit.
struct TEXCOORD {
  float s = 0.0f;
  float t = 0.0f;
};
static_assert(sizeof(TEXCOORD) == 8);

constexpr float Square(float v) { return v * v; }
constexpr float Dot(const VECTOR3D& a, const VECTOR3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr VECTOR3D Cross(const VECTOR3D& a, const VECTOR3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a = a x b
inline void CrossInPlace(VECTOR3D& a, const VECTOR3D& b) { a = Cross(a, b); }
inline float Length(const VECTOR3D& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Unit normal of the plane through three points, along (p1 - p2) x (p1 - p3);
// (1, 0, 0) when the points are (nearly) collinear.
VECTOR3D PlaneNormal(const VECTOR3D& p1, const VECTOR3D& p2, const VECTOR3D& p3);
// Cosine of the angle between a and b; 2.0 ("undefined", larger than any cosine) when
// either is the zero vector.
float CosAngle(const VECTOR3D& a, const VECTOR3D& b);
// Rotates v in place about axis (not zero) by angle, clockwise seen from the axis tip.
void RotateAboutAxis(VECTOR3D& v, VECTOR3D axis, float angle);
// The same rotation by the angle whose cosine and sine are given.
void RotateAboutAxis(VECTOR3D& v, VECTOR3D axis, float cosine, float sine);
// Makes forward, up and right unit and perpendicular again, keeping forward's direction, then
// up's plane with it; rounding in long chains of turns would otherwise shrink and skew them.
void Orthonormalise(VECTOR3D& forward, VECTOR3D& up, VECTOR3D& right);
// Counter-clockwise rotation of (x, y) in place.
void Rotate2D(float& x, float& y, float angle);
// Solves a1 x + a2 y + a3 z + k = 0 for three rows (a1, a2, a3, k) by Cramer's rule;
// false when the determinant is exactly zero.
bool SolveLinear3(const float rows[3][4], VECTOR3D& out);
// (p, q, r) with p u + q v + r w = d; false when u, v, w are linearly dependent.
bool DecomposeInBasis(const VECTOR3D& u, const VECTOR3D& v, const VECTOR3D& w, const VECTOR3D& d,
                      VECTOR3D& out);

// Uniform in the ball of radius r, drawn from the program's random generator.
VECTOR3D RandomVectorInBall(float r);

// Table-driven trigonometry; every angle in the system is quantised by these tables.
constexpr float TRIG_INDEX_SCALE = 572.97f;
float FastSin(float x);
float FastCos(float x);
float FastTan(float x);
float FastCot(float x);
float FastAsin(float x);
float FastAcos(float x);
float FastAtan(float x);
float FastAtan2(float y, float x);
float AngleDifference(float a, float b);

extern const float* const SIN_TABLE;   // 3601 entries, steps of 0.1 degree
extern const float* const ASIN_TABLE;  // indexed -10000..10000 (points at entry 0)
