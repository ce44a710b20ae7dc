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
#include "walls.h"

namespace {

constexpr float kPi = 3.14159265f;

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
  static const Stop stops[] = {{0.00f, Rgb(110, 18, 4)},    {0.18f, Rgb(190, 40, 6)},
                               {0.38f, Rgb(238, 98, 12)},   {0.60f, Rgb(255, 170, 40)},
                               {0.80f, Rgb(255, 226, 120)}, {1.00f, Rgb(255, 252, 235)}};
  heat = Clamp01(heat);
  for (size_t i = 1; i < std::size(stops); ++i)
    if (heat <= stops[i].at)
      return Mix(stops[i - 1].c, stops[i].c, (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops[std::size(stops) - 1].c;
}

// A burst of flame on pure black: the black is cut out, so the sprite is a round,
// billowing fireball and the corners of the square never show.
Image SmallExplosion() {
  const int n = 128;
  const uint32_t seed = 3001;
  // Billows: a central ball and a ring of smaller puffs pushing out of it.
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs{{0, 0, 0.62f}};
  Rng rng(seed);
  for (int i = 0; i < 11; ++i) {
    const float ang = (i + rng.Uniform(-0.3f, 0.3f)) * 2 * kPi / 11, dist = rng.Uniform(0.5f, 0.62f);
    puffs.push_back({std::cos(ang) * dist, std::sin(ang) * dist, rng.Uniform(0.22f, 0.32f)});
  }
  Image img(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float turbulence = TileFbm(u, v, 6, 4, seed + 1) - 0.5f;
      const float veins = TileFbm(u, v, 12, 3, seed + 2) - 0.5f;
      float shape = -1;
      for (const Puff& p : puffs) shape = std::max(shape, 1.0f - std::hypot(dx - p.x, dy - p.y) / p.r);
      shape += turbulence * 0.6f;
      const float r = std::hypot(dx, dy);
      if (shape <= 0 || r > 0.97f) {
        img.at(x, y) = Color{};
        continue;
      }
      // Each billow is hottest inside and glows dark red at its rim; the core burns white.
      const float core = 1.0f - SmoothStep(0.0f, 0.48f, r + turbulence * 0.3f);
      const float heat = Clamp01(0.02f + 0.7f * SmoothStep(0.0f, 0.5f, shape) * (1.0f - 0.45f * r) +
                                 0.7f * core + veins * 0.7f);
      img.at(x, y) = FireRamp(heat);
    }
  }
  // Embers thrown clear of the ball.
  for (int i = 0; i < 14; ++i) {
    const float ang = rng.Uniform(0, 2 * kPi), dist = rng.Uniform(0.8f, 0.92f) * n / 2;
    const float cx = n / 2 + std::cos(ang) * dist, cy = n / 2 + std::sin(ang) * dist;
    const float rad = rng.Uniform(0.8f, 1.7f);
    for (int y = static_cast<int>(cy - 3); y <= static_cast<int>(cy + 3); ++y)
      for (int x = static_cast<int>(cx - 3); x <= static_cast<int>(cx + 3); ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d < rad && x > 0 && y > 0 && x < n - 1 && y < n - 1)
          img.at(x, y) = FireRamp(0.75f - d / rad * 0.4f);
      }
  }
  return img;
}

void WriteTextures(const std::string& dir) {
  WriteBmp24(dir + "/WallTex.bmp", WallTex());
  WriteBmp8(dir + "/InvSide.bmp", InvSide());
  WriteBmp24(dir + "/SmallExplosion.bmp", SmallExplosion());
  WriteBmp24(dir + "/FloorPlate.bmp", FloorPlate());
  WriteBmp24(dir + "/CeilingLight.bmp", CeilingLight());
  WriteBmp24(dir + "/Door.bmp", Door());
  WriteBmp8(dir + "/Grate.bmp", Grate());
  WriteBmp24(dir + "/Recharger.bmp", Recharger());
  WriteBmp8(dir + "/SupportBay.bmp", SupportBay());
  WriteBmp24(dir + "/TechPanel.bmp", TechPanel());
  WriteBmp8(dir + "/Rock.bmp", Rock());
  WriteBmp24(dir + "/Hull.bmp", Hull());
}

}  // namespace

ORV_RESOURCE_WRITER(t10_textures, WriteTextures);
