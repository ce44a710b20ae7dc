/*
 * Paints metal plates, ribs and rivets into the fields of a Surface, then lights them into a
 * finished image. Shapes are signed distances that become relief, colour and gloss per pixel;
 * Shade derives the light from the relief alone, so it has to run after all painting. Plates and
 * ribs overwrite the pixels they cover, while rivets add to what is there and must therefore
 * follow the plate beneath them.
 */
#include "paint.h"

#include <cmath>

#include "noise.h"

Image Shade(const Surface& s, bool keepBlack) {
  const int w = s.width(), h = s.height_px();
  Image out(w, h);
  // Light from the upper left and in front; image y runs downwards.
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  // Halfway vector between the light and a viewer straight in front (0, 0, 1); its length is
  // divided out where nh is computed.
  const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Slope from the neighbours on both sides, in pixels of height per pixel. At the borders
      // this reads x = -1 and x = w, so at() has to accept coordinates one step outside.
      const float dx = (s.height.at(x + 1, y) - s.height.at(x - 1, y)) * 0.5f;
      const float dy = (s.height.at(x, y + 1) - s.height.at(x, y - 1)) * 0.5f;
      const float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
      const float nx = -dx / nl, ny = -dy / nl, nz = 1.0f / nl;
      const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / ll);
      const float nh = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl);
      const float gloss = s.gloss.at(x, y);
      // Gloss raises both strength and exponent (8 when dull, 48 when polished), so shinier spots
      // get a brighter but smaller highlight.
      const float specular = gloss * std::pow(nh, 8.0f + 40.0f * gloss) * 0.55f;
      // The flat plate comes out at about its albedo: walls are multiplied by the level's light.
      const float light = 0.35f + 0.9f * diffuse;
      // On flat ground diffuse is about 0.70, so light is 0.35 + 0.9 * 0.70 = 0.98. Glow is added
      // after the multiplication and so shows in shadow too.
      Color c = s.albedo.at(x, y) * light + Color{specular, specular, specular} + s.glow.at(x, y);
      c = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
      // Compared as 8-bit values, because a tiny non-zero colour can also end up as 0, 0, 0.
      if (!keepBlack && ToRgb8(c) == Rgb8{0, 0, 0}) c = Rgb(1, 1, 1);
      out.at(x, y) = c;
    }
  }
  return out;
}

float RoundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half sizes of the core rectangle left after taking the radius off each side; subtracting the
  // radius at the end grows it back with round corners.
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // The first term counts outside the core, the second inside. At the centre of a 10 by 10 square
  // with radius 2, qx = qy = -3, giving 0 - 3 - 2 = -5.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float len2 = vx * vx + vy * vy;
  // Clamping t makes points beyond an end measure to that end; a segment of zero length counts as
  // the point (ax, ay).
  const float t = len2 > 0 ? Clamp01(((x - ax) * vx + (y - ay) * vy) / len2) : 0.0f;
  return std::hypot(x - (ax + vx * t), y - (ay + vy * t));
}

void AddRivet(Surface& s, float cx, float cy, float r, float height) {
  // The 2 pixel margin leaves room for the dark ring, which reaches 1.2 pixels beyond r.
  const int x0 = static_cast<int>(std::floor(cx - r - 2)), x1 = static_cast<int>(std::ceil(cx + r + 2));
  const int y0 = static_cast<int>(std::floor(cy - r - 2)), y1 = static_cast<int>(std::ceil(cy + r + 2));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d < r) {
        const float k = d / r;
        // Half-sphere profile: full height in the middle, 0 at the rim. It is added, so the dome
        // sits on the plate's own relief.
        s.height.at(x, y) += height * std::sqrt(1.0f - k * k);
        s.gloss.at(x, y) = std::max(s.gloss.at(x, y), 0.6f);
      }
      const float ring = 1.0f - SmoothStep(0.0f, 1.2f, std::abs(d - r));
      s.albedo.at(x, y) = s.albedo.at(x, y) * (1.0f - 0.35f * ring);
    }
  }
}

void RaiseTo(Field& f, int x, int y, float h) {
  f.at(x, y) = std::max(f.at(x, y), h);
}

float InsideDistance(const Rect& r, float x, float y, float radius) {
  // The rectangle is inset by 1 pixel, so the outermost pixel centres, 0.5 in, get -0.5 and count
  // as seam. Two plates sharing an edge thus leave a 2 pixel gap.
  return -RoundRectDistance(x, y, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, radius);
}

void PaintPlates(Surface& s, const std::vector<Plate>& plates, const MetalLook& look) {
  const int w = s.width(), h = s.height_px();
  for (size_t i = 0; i < plates.size(); ++i) {
    const Plate& p = plates[i];
    // Tint depends on the plate's index, so reordering the list recolours the wall. The 3 and 5
    // only keep the two hashes apart.
    const float tint = (Hash01(static_cast<int>(i), 3, look.seed) - 0.5f) * look.tintSpread;
    const float warm = (Hash01(static_cast<int>(i), 5, look.seed) - 0.5f) * look.tintSpread * 0.5f;
    for (int y = static_cast<int>(p.rect.y0); y < static_cast<int>(p.rect.y1); ++y) {
      for (int x = static_cast<int>(p.rect.x0); x < static_cast<int>(p.rect.x1); ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // u and v span the whole surface, not the plate, so the noise tiles with the texture.
        const float u = px / w, v = py / h;
        const float d = InsideDistance(p.rect, px, py, 3.0f);
        float height = Bevel(d, 3.0f, 3.0f);
        if (p.innerGroove) {
          const Rect inner{p.rect.x0 + 12, p.rect.y0 + 12, p.rect.x1 - 12, p.rect.y1 - 12};
          // The absolute value gives the distance to the outline itself, so the groove is cut
          // evenly on both sides of it.
          const float g = std::abs(RoundRectDistance(px, py, inner.x0, inner.y0, inner.x1, inner.y1, 5.0f));
          height -= 1.4f * (1.0f - SmoothStep(0.4f, 1.6f, g));
        }
        // Few cells across and many down stretch the noise into horizontal brush marks; the
        // streaks and runs below swap the ratio to run vertically.
        const float brushed =
            TileNoise(u, v, 6, 128, look.seed + 1) * 0.6f + TileNoise(u, v, 16, 256, look.seed + 2) * 0.4f;
        const float grain = Hash01(x, y, look.seed + 3);
        Color c = look.base * (1.0f + tint + (brushed - 0.5f) * 0.12f + (grain - 0.5f) * 0.05f);
        c = c + Color{warm, warm * 0.4f, -warm * 0.6f};
        // Grime: blotches of dirt, thicker along the lower edge of each plate and in the seams.
        const float blotch = SmoothStep(0.5f, 0.85f, TileFbm(u, v, 4, 5, look.seed + 4));
        const float lowerEdge = 1.0f - SmoothStep(0.0f, 14.0f, p.rect.y1 - 1 - py);
        const float streak = TileNoise(u, v, 48, 3, look.seed + 5);
        // Runs of dirty water down the plate, fading out towards its lower part.
        const float runs = SmoothStep(0.62f, 0.85f, TileNoise(u, v, 64, 2, look.seed + 6)) *
                           (1.0f - SmoothStep(0.0f, 0.8f, (py - p.rect.y0) / (p.rect.y1 - p.rect.y0)));
        // The weights add up to 1.7 before grime scales them, hence the clamps where dirt is used.
        const float dirt = look.grime * (0.4f * blotch + 0.5f * lowerEdge * streak + 0.3f * runs +
                                         0.5f * (1.0f - SmoothStep(0.0f, 3.0f, d)));
        c = Mix(c, Color{0.16f, 0.14f, 0.11f}, Clamp01(dirt));
        if (d < 0) c = Color{0.10f, 0.10f, 0.11f};
        s.albedo.at(x, y) = c;
        s.height.at(x, y) = d < 0 ? 0.0f : height;
        s.gloss.at(x, y) = 0.35f * (1.0f - Clamp01(dirt)) + 0.1f * brushed;
      }
    }
    // Rivets wait until the plate's pixels are done, since the loop above assigns the fields and
    // would wipe them out.
    if (!p.rivets) continue;
    const float inset = 6.5f;
    const auto rivetRow = [&](float ax, float ay, float bx, float by) {
      const float len = std::hypot(bx - ax, by - ay);
      // n counts gaps, not rivets: a length of 115 gives 5 gaps of 23 pixels and 6 rivets. The
      // minimum of 1 also avoids dividing by zero.
      const int n = std::max(1, static_cast<int>(len / 20.0f));
      for (int k = 0; k <= n; ++k) AddRivet(s, Lerp(ax, bx, k / float(n)), Lerp(ay, by, k / float(n)), 2.1f);
    };
    const Rect& r = p.rect;
    rivetRow(r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y0 + inset);
    rivetRow(r.x0 + inset, r.y1 - inset, r.x1 - inset, r.y1 - inset);
    const float len = r.y1 - r.y0 - 2 * inset;
    const int n = std::max(1, static_cast<int>(len / 20.0f));
    // The ends are skipped because the rows already put rivets in the corners, and a second dome
    // there would double the height.
    for (int k = 1; k < n; ++k) {
      AddRivet(s, r.x0 + inset, r.y0 + inset + len * k / n, 2.1f);
      AddRivet(s, r.x1 - inset, r.y0 + inset + len * k / n, 2.1f);
    }
  }
}

void PaintRib(Surface& s, const Rect& r, Color base, uint32_t seed) {
  for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y) {
    for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = InsideDistance(r, px, py, 1.5f);
      const float local = py - r.y0;
      float height = Bevel(d, 2.0f, 4.0f);
      // Distance to the nearest groove centre; these lie 5.5, 12.5, 19.5 and so on below the top
      // edge, 7 pixels apart.
      const float groove = std::abs(std::fmod(local - 2.0f, 7.0f) - 3.5f);
      height -= 0.8f * (1.0f - SmoothStep(0.5f, 1.5f, groove));
      const float grain = Hash01(x, y, seed);
      Color c = base * (0.95f + 0.06f * grain);
      // Vent slots every 32 pixels across the middle of the band.
      const float slotX = std::fmod(px, 32.0f);
      // Slots are 20 pixels wide and 8 high. slotX counts from the surface's left edge, not the
      // rib's, so the pattern tiles only when the width is a multiple of 32.
      const float slot =
          RoundRectDistance(slotX, local, 6, (r.y1 - r.y0) * 0.5f - 4, 26, (r.y1 - r.y0) * 0.5f + 4, 3);
      if (slot < 0) {
        // Far below the band's 4, so shading draws the slot's rim as a step.
        height = 0.5f;
        c = Color{0.07f, 0.07f, 0.08f} * (1.0f + 0.4f * std::abs(std::fmod(slotX, 4.0f) - 2.0f) / 2.0f);
      }
      // Comes last so the seam wins over slots and grooves.
      if (d < 0) {
        c = Color{0.10f, 0.10f, 0.11f};
        height = 0;
      }
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = height;
      s.gloss.at(x, y) = 0.3f;
    }
  }
}
