/*
 * Turns integer lattice coordinates and a seed into repeatable pseudo-random values and builds
 * tiling patterns from them. The noise functions scale u and v to cells, wrap the cell numbers and
 * hash those, so no table or shared state is involved and calls may come in any order. Rng
 * differs: it carries state, so its results depend on the order of calls.
 */
#include "noise.h"

#include <cmath>

uint32_t Hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t Hash2(int x, int y, uint32_t seed) {
  return Hash32(static_cast<uint32_t>(x) * 0x9e3779b1u ^
                Hash32(static_cast<uint32_t>(y) + seed * 0x85ebca6bu));
}

float Hash01(int x, int y, uint32_t seed) {
  // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just below 1.
  return (Hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

namespace {

int Wrap(int i, int period) {
  // % keeps the sign of i, hence the second step: for i = -1 and period 8, -1 + 8 gives 7.
  return ((i % period) + period) % period;
}
float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

float TileNoise(float u, float v, int period, uint32_t seed) {
  return TileNoise(u, v, period, period, seed);
}

float TileNoise(float u, float v, int periodU, int periodV, uint32_t seed) {
  const float x = u * periodU, y = v * periodV;
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  const auto corner = [&](int dx, int dy) {
    return Hash01(Wrap(x0 + dx, periodU), Wrap(y0 + dy, periodV), seed);
  };
  const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
  const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
  return top + (bottom - top) * ty;
}

float TileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Doubling keeps the period whole, so each octave still tiles.
    sum += weight * TileNoise(u, v, period << i, seed + 101u * i);
    total += weight;
    weight *= gain;
  }
  return sum / total;
}

CellDistances TileCells(float u, float v, int period, uint32_t seed) {
  const float x = u * period, y = v * period;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  CellDistances best{1e9f, 1e9f, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // The hash takes the wrapped cell, but the point is placed from the unwrapped one, so
      // distances stay right across the tile's edge.
      const int gx = Wrap(cx + dx, period), gy = Wrap(cy + dy, period);
      const float px = cx + dx + Hash01(gx, gy, seed), py = cy + dy + Hash01(gx, gy, seed + 7u);
      const float d = std::hypot(px - x, py - y);
      if (d < best.f1) {
        best.f2 = best.f1;
        best.f1 = d;
        best.id = Hash2(gx, gy, seed + 13u);
      } else if (d < best.f2) {
        best.f2 = d;
      }
    }
  }
  return best;
}

uint32_t Rng::Next() {
  // Zero would stay zero for ever; the constructor's | 1u rules it out, and these steps never turn
  // a non-zero state into zero.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Rng::Uniform(float lo, float hi) {
  return lo + (hi - lo) * ((Next() >> 8) * (1.0f / 16777216.0f));
}
