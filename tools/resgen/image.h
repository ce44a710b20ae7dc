// Pictures as the generators paint them: float colours, rows from the top of the picture
// down. The file writers turn them into the byte layouts the programs read.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Color {
  float r = 0, g = 0, b = 0;
};

inline Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Color operator*(Color a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Color Mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}
inline float Luma(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A colour from 0..255 components, as the palettes below are written.
inline Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

template <typename T>
class Grid {
 public:
  Grid(int width, int height, T fill = T{}) : width_(width), height_(height), cells_(width * height, fill) {}
  int width() const { return width_; }
  int height() const { return height_; }
  T& at(int x, int y) { return cells_[Index(x, y)]; }
  const T& at(int x, int y) const { return cells_[Index(x, y)]; }

 private:
  // Textures repeat on the walls, so every look-up wraps around the edges.
  int Index(int x, int y) const {
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return y * width_ + x;
  }
  int width_, height_;
  std::vector<T> cells_;
};

using Image = Grid<Color>;
using Field = Grid<float>;

// 8-bit components of a painted colour; pure black stays black only where a generator
// painted it exactly, every other colour is rounded and clamped.
struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};
inline uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
inline Rgb8 ToRgb8(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b)};
}
