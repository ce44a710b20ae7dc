#include "orv/vector3d.h"

#include <cmath>
#include <cstdint>

#include "orv/check.h"
#include "orv/services.h"

namespace {

constexpr int SIN_ENTRIES = 3601;
constexpr int ASIN_HALF = 10000;
constexpr float HALF_PI = 1.570796326f;
constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.28318531f;

float g_sinTable[SIN_ENTRIES];
float g_asinTable[2 * ASIN_HALF + 1];

// Runs before the initialisers of every other module, so that code running at static
// initialisation time elsewhere already sees filled tables.
struct TRIGTABLES {
  TRIGTABLES() {
    for (int i = 0; i < SIN_ENTRIES; ++i) g_sinTable[i] = static_cast<float>(std::sin(i * 0.001745329251));
    for (int i = -ASIN_HALF; i <= ASIN_HALF; ++i)
      g_asinTable[i + ASIN_HALF] = static_cast<float>(std::asin(i * 0.0001));
  }
};
__attribute__((init_priority(101))) const TRIGTABLES g_trigTables;

// Truncation towards zero, then the remainder with the sign of the dividend, wrapped into
// 0..3599. Angles too large for an int (and NaN) would make the conversion undefined, so
// they take the exact floating-point path (NaN reads entry 0).
int SinIndex(float x) {
  const float scaled = x * TRIG_INDEX_SCALE;
  int i;
  if (std::fabs(scaled) < 2.0e9f) {
    i = static_cast<int>(scaled) % 3600;
  } else if (std::isfinite(scaled)) {
    i = static_cast<int>(std::fmod(std::trunc(static_cast<double>(scaled)), 3600.0));
  } else {
    i = 0;
  }
  if (i < 0) i += 3600;
  return i;
}

float Det3(double a, double b, double c, double d, double e, double f, double g, double h, double k) {
  return static_cast<float>(a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g));
}

}  // namespace

const float* const SIN_TABLE = g_sinTable;
const float* const ASIN_TABLE = g_asinTable + ASIN_HALF;

VECTOR3D PlaneNormal(const VECTOR3D& p1, const VECTOR3D& p2, const VECTOR3D& p3) {
  const VECTOR3D n = Cross(p1 - p2, p1 - p3);
  const float length = Length(n);
  if (std::fabs(length) >= 1e-6f) return n / length;
  return {1.0f, 0.0f, 0.0f};
}

float CosAngle(const VECTOR3D& a, const VECTOR3D& b) {
  const float lengths = Length(a) * Length(b);
  if (lengths != 0.0f) return Dot(a, b) / lengths;
  return 2.0f;
}

void RotateAboutAxis(VECTOR3D& v, VECTOR3D axis, float angle) {
  RotateAboutAxis(v, axis, FastCos(angle), FastSin(angle));
}

void RotateAboutAxis(VECTOR3D& v, VECTOR3D axis, float c, float s) {
  const VECTOR3D u = axis / Length(axis);
  const float k = 1.0f - c;
  const VECTOR3D r{
      (c + k * u.x * u.x) * v.x + (k * u.x * u.y + s * u.z) * v.y + (k * u.x * u.z - s * u.y) * v.z,
      (k * u.x * u.y - s * u.z) * v.x + (c + k * u.y * u.y) * v.y + (k * u.y * u.z + s * u.x) * v.z,
      (k * u.x * u.z + s * u.y) * v.x + (k * u.y * u.z - s * u.x) * v.y + (c + k * u.z * u.z) * v.z};
  v = r;
}

namespace {

// v without its parts along the unit vectors a and b, made unit; false when nothing is left.
bool UnitRemainder(VECTOR3D& v, const VECTOR3D& a, const VECTOR3D& b) {
  const VECTOR3D rest = v - a * Dot(v, a) - b * Dot(v, b);
  const float length = Length(rest);
  if (!(length > 1e-6f)) return false;
  v = rest / length;
  return true;
}

}  // namespace

void Orthonormalise(VECTOR3D& forward, VECTOR3D& up, VECTOR3D& right) {
  const float length = Length(forward);
  if (!(length > 1e-6f)) return;  // no direction to keep: leave the frame as it is
  forward = forward / length;
  const VECTOR3D none{0.0f, 0.0f, 0.0f};
  // Gram-Schmidt keeps the frame's handedness; a collapsed axis is rebuilt from the others.
  if (!UnitRemainder(up, forward, none)) {
    up = Cross(right, forward);
    if (!UnitRemainder(up, forward, none)) {
      up = std::fabs(forward.y) < 0.9f ? VECTOR3D{0.0f, 1.0f, 0.0f} : VECTOR3D{1.0f, 0.0f, 0.0f};
      UnitRemainder(up, forward, none);
    }
  }
  if (!UnitRemainder(right, forward, up)) {
    right = Cross(forward, up);
  }
}

void Rotate2D(float& x, float& y, float angle) {
  const float c = FastCos(angle);
  const float s = FastSin(angle);
  const float rx = x * c - y * s;
  const float ry = x * s + y * c;
  x = rx;
  y = ry;
}

bool SolveLinear3(const float rows[3][4], VECTOR3D& out) {
  const float(*r)[4] = rows;
  const float det = Det3(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
  if (det == 0.0f) return false;
  // The constants move to the right-hand side: A (x, y, z) = -k.
  const float k0 = -r[0][3], k1 = -r[1][3], k2 = -r[2][3];
  const float dx = Det3(k0, r[0][1], r[0][2], k1, r[1][1], r[1][2], k2, r[2][1], r[2][2]);
  const float dy = Det3(r[0][0], k0, r[0][2], r[1][0], k1, r[1][2], r[2][0], k2, r[2][2]);
  const float dz = Det3(r[0][0], r[0][1], k0, r[1][0], r[1][1], k1, r[2][0], r[2][1], k2);
  out = {dx / det, dy / det, dz / det};
  return true;
}

bool DecomposeInBasis(const VECTOR3D& u, const VECTOR3D& v, const VECTOR3D& w, const VECTOR3D& d,
                      VECTOR3D& out) {
  const float rows[3][4] = {{u.x, v.x, w.x, -d.x}, {u.y, v.y, w.y, -d.y}, {u.z, v.z, w.z, -d.z}};
  return SolveLinear3(rows, out);
}

VECTOR3D RandomVectorInBall(float r) {
  // A negative radius has no point inside it and would never leave the loop.
  ORV_ASSERT(!(r < 0.0f));
  constexpr float UNIT = 1.0f / 32767.0f;
  VECTOR3D v;
  do {
    v.x = Random() * UNIT * 2.0f * r - r;
    v.y = Random() * UNIT * 2.0f * r - r;
    v.z = Random() * UNIT * 2.0f * r - r;
  } while (Length(v) > r);
  return v;
}

float FastSin(float x) {
  return SIN_TABLE[SinIndex(x)];
}

float FastCos(float x) {
  return FastSin(HALF_PI - x);
}

float FastTan(float x) {
  return FastSin(x) / FastCos(x);
}

float FastCot(float x) {
  return FastCos(x) / FastSin(x);
}

float FastAsin(float x) {
  if (x > 1.0f) {
    x = 1.0f;
  } else if (x < -1.0f) {
    x = -1.0f;
  } else if (std::isnan(x)) {
    x = 0.0f;  // would otherwise index far outside the table
  }
  return ASIN_TABLE[static_cast<int>(x * 10000.0f)];
}

float FastAcos(float x) {
  return HALF_PI - FastAsin(x);
}

float FastAtan(float x) {
  const float sign = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
  return sign * (HALF_PI - FastAsin(std::sqrt(1.0f / (x * x + 1.0f))));
}

float FastAtan2(float y, float x) {
  if (y == 0.0f && x == 0.0f) return 0.0f;
  if (y == 0.0f && x > 0.0f) return 0.0f;
  if (y == 0.0f && x < 0.0f) return 3.1415927f;
  if (x == 0.0f && y > 0.0f) return 1.5707964f;
  if (x == 0.0f && y < 0.0f) return -1.5707964f;
  const float r = FastAtan(y / x);
  if (y > 0.0f && x < 0.0f) return r + 3.1415926536f;
  if (y < 0.0f && x < 0.0f) return r - 3.1415926536f;
  return r;
}

float AngleDifference(float a, float b) {
  const float d = a - b;
  if (d > PI) return d - TWO_PI;
  if (d < -PI) return d + TWO_PI;
  return d;
}
