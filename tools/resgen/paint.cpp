#include "paint.h"

#include <cmath>

Image Shade(const Surface& s, bool keepBlack) {
  const int w = s.width(), h = s.height_px();
  Image out(w, h);
  // Light from the upper left and in front; image y runs downwards.
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (s.height.at(x + 1, y) - s.height.at(x - 1, y)) * 0.5f;
      const float dy = (s.height.at(x, y + 1) - s.height.at(x, y - 1)) * 0.5f;
      const float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
      const float nx = -dx / nl, ny = -dy / nl, nz = 1.0f / nl;
      const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
      const float nh = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl);
      const float gloss = s.gloss.at(x, y);
      const float spec = gloss * std::pow(nh, 8.0f + 40.0f * gloss) * 0.55f;
      // The flat plate comes out at about its albedo: walls are multiplied by the level's light.
      const float light = 0.35f + 0.9f * diffuse;
      Color c = s.albedo.at(x, y) * light + Color{spec, spec, spec} + s.glow.at(x, y);
      c = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
      if (!keepBlack && ToRgb8(c) == Rgb8{0, 0, 0}) c = Rgb(1, 1, 1);
      out.at(x, y) = c;
    }
  }
  return out;
}

float RoundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0 ? Clamp01(((x - ax) * vx + (y - ay) * vy) / len2) : 0.0f;
  return std::hypot(x - (ax + vx * t), y - (ay + vy * t));
}

void AddRivet(Surface& s, float cx, float cy, float r, float height) {
  const int x0 = static_cast<int>(std::floor(cx - r - 2)), x1 = static_cast<int>(std::ceil(cx + r + 2));
  const int y0 = static_cast<int>(std::floor(cy - r - 2)), y1 = static_cast<int>(std::ceil(cy + r + 2));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d < r) {
        const float k = d / r;
        s.height.at(x, y) += height * std::sqrt(1.0f - k * k);
        s.gloss.at(x, y) = std::max(s.gloss.at(x, y), 0.6f);
      }
      const float ring = 1.0f - SmoothStep(0.0f, 1.2f, std::abs(d - r));
      s.albedo.at(x, y) = s.albedo.at(x, y) * (1.0f - 0.35f * ring);
    }
  }
}

void RaiseTo(Field& f, int x, int y, float h) { f.at(x, y) = std::max(f.at(x, y), h); }
