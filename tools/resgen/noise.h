// Seeded, repeatable noise of our own. Every pattern tiles: lattice coordinates wrap at
// the period, so a texture generated from them repeats without seams.
#pragma once

#include <cstdint>

uint32_t Hash32(uint32_t x);
uint32_t Hash2(int x, int y, uint32_t seed);
float Hash01(int x, int y, uint32_t seed);

// Value noise over the unit square with `period` cells per side, in 0..1.
float TileNoise(float u, float v, int period, uint32_t seed);
// The same with different cell counts across and down, for brushed and streaked looks.
float TileNoise(float u, float v, int periodU, int periodV, uint32_t seed);
// Sum of octaves of TileNoise, each twice the frequency and `gain` times the weight of
// the one before; normalised to 0..1.
float TileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f);
// Distances to the nearest and second-nearest feature point of a tiling cell pattern
// (one jittered point per cell), in cell units.
struct CellDistances {
  float f1, f2;
  uint32_t id;
};
CellDistances TileCells(float u, float v, int period, uint32_t seed);

// A small generator for layout choices (rivet positions, light colours).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(Hash32(seed) | 1u) {}
  uint32_t Next();
  float Uniform(float lo = 0.0f, float hi = 1.0f);
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};
