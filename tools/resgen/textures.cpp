// The textures of the game and the editor: the default wall, the editor's marker for
// sides without a texture, the explosion sprite, and a set of walls for level designers.
// Every one is painted from seeded noise, so each build writes the same bytes.
#include <cmath>
#include <string>
#include <vector>

#include "bmp.h"
#include "noise.h"
#include "paint.h"
#include "resgen.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rect {
  float x0, y0, x1, y1;
};

// One plate of a wall: where it is, how it is finished.
struct Plate {
  Rect rect;
  bool rivets;
  bool innerGroove;
};

// A panelled metal surface: plates separated by seams, bevelled edges, rivets along the
// edges, brushed grain and grime that gathers in seams and along the lower edges.
struct MetalLook {
  Color base;
  float tintSpread;
  float grime;
  uint32_t seed;
};

float InsideDistance(const Rect& r, float x, float y, float radius) {
  return -RoundRectDistance(x, y, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, radius);
}

void PaintPlates(Surface& s, const std::vector<Plate>& plates, const MetalLook& look) {
  const int w = s.width(), h = s.height_px();
  for (size_t i = 0; i < plates.size(); ++i) {
    const Plate& p = plates[i];
    const float tint = (Hash01(static_cast<int>(i), 3, look.seed) - 0.5f) * look.tintSpread;
    const float warm = (Hash01(static_cast<int>(i), 5, look.seed) - 0.5f) * look.tintSpread * 0.5f;
    for (int y = static_cast<int>(p.rect.y0); y < static_cast<int>(p.rect.y1); ++y) {
      for (int x = static_cast<int>(p.rect.x0); x < static_cast<int>(p.rect.x1); ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float u = px / w, v = py / h;
        const float d = InsideDistance(p.rect, px, py, 3.0f);
        float height = Bevel(d, 3.0f, 3.0f);
        if (p.innerGroove) {
          const Rect inner{p.rect.x0 + 12, p.rect.y0 + 12, p.rect.x1 - 12, p.rect.y1 - 12};
          const float g = std::abs(RoundRectDistance(px, py, inner.x0, inner.y0, inner.x1, inner.y1, 5.0f));
          height -= 1.4f * (1.0f - SmoothStep(0.4f, 1.6f, g));
        }
        const float brushed = TileNoise(u, v, 6, 128, look.seed + 1) * 0.6f + TileNoise(u, v, 16, 256, look.seed + 2) * 0.4f;
        const float grain = Hash01(x, y, look.seed + 3);
        Color c = look.base * (1.0f + tint + (brushed - 0.5f) * 0.12f + (grain - 0.5f) * 0.05f);
        c = c + Color{warm, warm * 0.4f, -warm * 0.6f};
        // Grime: blotches of dirt, thicker along the lower edge of each plate and in the seams.
        const float blotch = SmoothStep(0.5f, 0.85f, TileFbm(u, v, 4, 5, look.seed + 4));
        const float lowerEdge = 1.0f - SmoothStep(0.0f, 14.0f, p.rect.y1 - 1 - py);
        const float streak = TileNoise(u, v, 48, 3, look.seed + 5);
        const float dirt = look.grime * (0.45f * blotch + 0.5f * lowerEdge * streak + 0.5f * (1.0f - SmoothStep(0.0f, 3.0f, d)));
        c = Mix(c, Color{0.16f, 0.14f, 0.11f}, Clamp01(dirt));
        if (d < 0) c = Color{0.10f, 0.10f, 0.11f};
        s.albedo.at(x, y) = c;
        s.height.at(x, y) = d < 0 ? 0.0f : height;
        s.gloss.at(x, y) = 0.35f * (1.0f - Clamp01(dirt)) + 0.1f * brushed;
      }
    }
    if (!p.rivets) continue;
    const float inset = 6.5f;
    const auto rivetRow = [&](float ax, float ay, float bx, float by) {
      const float len = std::hypot(bx - ax, by - ay);
      const int n = std::max(1, static_cast<int>(len / 20.0f));
      for (int k = 0; k <= n; ++k) AddRivet(s, Lerp(ax, bx, k / float(n)), Lerp(ay, by, k / float(n)), 2.1f);
    };
    const Rect& r = p.rect;
    rivetRow(r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y0 + inset);
    rivetRow(r.x0 + inset, r.y1 - inset, r.x1 - inset, r.y1 - inset);
    const float len = r.y1 - r.y0 - 2 * inset;
    const int n = std::max(1, static_cast<int>(len / 20.0f));
    for (int k = 1; k < n; ++k) {
      AddRivet(s, r.x0 + inset, r.y0 + inset + len * k / n, 2.1f);
      AddRivet(s, r.x1 - inset, r.y0 + inset + len * k / n, 2.1f);
    }
  }
}

// A horizontal rib: a raised band with grooves along it and vent slots.
void PaintRib(Surface& s, const Rect& r, Color base, uint32_t seed) {
  for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y) {
    for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = InsideDistance(r, px, py, 1.5f);
      const float local = py - r.y0;
      float height = Bevel(d, 2.0f, 4.0f);
      const float groove = std::abs(std::fmod(local - 2.0f, 7.0f) - 3.5f);
      height -= 0.8f * (1.0f - SmoothStep(0.5f, 1.5f, groove));
      const float grain = Hash01(x, y, seed);
      Color c = base * (0.95f + 0.06f * grain);
      // Vent slots every 32 pixels across the middle of the band.
      const float slotX = std::fmod(px, 32.0f);
      const float slot = RoundRectDistance(slotX, local, 6, (r.y1 - r.y0) * 0.5f - 4, 26, (r.y1 - r.y0) * 0.5f + 4, 3);
      if (slot < 0) {
        height = 0.5f;
        c = Color{0.07f, 0.07f, 0.08f} * (1.0f + 0.4f * std::abs(std::fmod(slotX, 4.0f) - 2.0f) / 2.0f);
      }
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

Image WallTex() {
  Surface s(256, 256);
  const MetalLook look{Rgb(138, 146, 156), 0.10f, 0.55f, 1001};
  PaintPlates(s,
              {{{0, 0, 160, 96}, true, true},
               {{160, 0, 256, 96}, true, false},
               {{0, 128, 96, 256}, true, false},
               {{96, 128, 256, 256}, true, true}},
              look);
  PaintRib(s, {0, 96, 256, 128}, Rgb(120, 126, 134), 1002);
  return Shade(s);
}

// The editor shows this on sides that have no texture: impossible to mistake for a wall,
// calm enough to look at for hours.
Image InvSide() {
  Image img(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float diag = std::fmod(px + py, 16.0f);
      const float stripe = SmoothStep(0.0f, 1.0f, diag - 1.0f) * (1.0f - SmoothStep(6.0f, 7.0f, diag));
      Color c = Mix(Rgb(46, 40, 62), Rgb(196, 70, 160), stripe * 0.85f);
      const float edge = std::min(std::min(px, 128 - px), std::min(py, 128 - py));
      const float mid = std::min(std::abs(px - 64), std::abs(py - 64));
      c = Mix(c, Rgb(120, 220, 230), 1.0f - SmoothStep(1.0f, 2.0f, edge));
      c = Mix(c, Rgb(120, 220, 230), 0.6f * (1.0f - SmoothStep(0.3f, 1.0f, mid)));
      img.at(x, y) = c;
    }
  }
  return img;
}

// Heat 0..1 as fire: dark red at the fringe through orange and yellow to a white core.
Color FireRamp(float heat) {
  struct Stop {
    float at;
    Color c;
  };
  static const Stop stops[] = {{0.00f, Rgb(110, 18, 4)},   {0.18f, Rgb(190, 40, 6)},   {0.38f, Rgb(238, 98, 12)},
                               {0.60f, Rgb(255, 170, 40)}, {0.80f, Rgb(255, 226, 120)}, {1.00f, Rgb(255, 252, 235)}};
  heat = Clamp01(heat);
  for (size_t i = 1; i < std::size(stops); ++i)
    if (heat <= stops[i].at)
      return Mix(stops[i - 1].c, stops[i].c, (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops[std::size(stops) - 1].c;
}

// A burst of flame on pure black: the black is cut out, so the sprite is round with
// ragged tongues of fire, and the corners of the square never show.
Image SmallExplosion() {
  const int n = 128;
  Image img(n, n);
  const uint32_t seed = 3001;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
      const float r = std::hypot(dx, dy);
      const float a = (std::atan2(dy, dx) + kPi) / (2 * kPi);
      // The outline: tongues of flame around the rim, longer and shorter.
      const float tongues = TileFbm(a, 0.0f, 9, 3, seed, 0.55f);
      const float rim = 0.62f + 0.32f * tongues;
      // Billows inside the ball, pulled outwards along the radius.
      const float billow = TileFbm(a, Clamp01(r * 0.5f), 12, 4, seed + 1);
      const float t = r / rim + (billow - 0.5f) * 0.35f;
      if (t >= 1.0f) {
        img.at(x, y) = Color{};
        continue;
      }
      const float core = 1.0f - SmoothStep(0.0f, 0.45f, r);
      const float heat = Clamp01((1.0f - t) * 0.95f + core * 0.5f + (billow - 0.5f) * 0.4f);
      img.at(x, y) = FireRamp(heat);
    }
  }
  // Embers thrown clear of the ball.
  Rng rng(seed + 2);
  for (int i = 0; i < 14; ++i) {
    const float ang = rng.Uniform(0, 2 * kPi), dist = rng.Uniform(0.78f, 0.94f) * n / 2;
    const float cx = n / 2 + std::cos(ang) * dist, cy = n / 2 + std::sin(ang) * dist;
    const float rad = rng.Uniform(0.8f, 1.7f);
    for (int y = static_cast<int>(cy - 3); y <= static_cast<int>(cy + 3); ++y)
      for (int x = static_cast<int>(cx - 3); x <= static_cast<int>(cx + 3); ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d < rad && x > 0 && y > 0 && x < n - 1 && y < n - 1) img.at(x, y) = FireRamp(0.75f - d / rad * 0.4f);
      }
  }
  return img;
}

void WriteTextures(const std::string& dir) {
  WriteBmp24(dir + "/WallTex.bmp", WallTex());
  WriteBmp8(dir + "/InvSide.bmp", InvSide());
  WriteBmp24(dir + "/SmallExplosion.bmp", SmallExplosion());
}

}  // namespace

ORV_RESOURCE_WRITER(t10_textures, WriteTextures);
