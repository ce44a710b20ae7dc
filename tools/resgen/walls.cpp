/*
 * Paints nine wall textures in code, pixel by pixel, with no input files. A painter fills a
 * Surface of its own with albedo, height and gloss, and some add glow, then hands it to Shade,
 * which turns those layers into the final Image. Rivets and lamps go on after the main pixel loop,
 * because that loop assigns the layers outright and would wipe them out. The seeds are constants
 * and no state passes between painters, so their call order does not matter. Grate alone goes on
 * to edit the image after shading.
 */
#include "walls.h"

#include <cmath>

#include "noise.h"
#include "paint.h"

namespace {

// Light a surface gives off around a spot, falling off with distance.
void AddHalo(Surface& s, float cx, float cy, float radius, Color colour, float strength) {
  // At three radii exp(-3) leaves about 5% of the strength, so the square can stop there without a
  // visible edge. The loops do no clipping of their own, so a spot needs that much room around it:
  // radius 2.7 gives a reach of 8 pixels.
  const int reach = static_cast<int>(radius * 3);
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      // The half moves the sample to the pixel's centre, so a spot at a whole coordinate comes out
      // symmetrical.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Adding instead of assigning lets neighbouring halos overlap and keeps glow that is already
      // there.
      s.glow.at(x, y) = s.glow.at(x, y) + colour * (strength * std::exp(-d / radius));
    }
}

// A small lamp: a domed lens of the given colour that glows.
void AddLamp(Surface& s, float cx, float cy, float r, Color colour, float brightness) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Coverage of the lens with a soft rim: for r = 3 it is full up to 2.2 pixels from the
      // centre and gone at 3.4.
      const float inside = 1.0f - SmoothStep(r - 0.8f, r + 0.4f, d);
      if (inside <= 0) continue;
      // Falls from 1 at the centre to 0.4 at radius r. The white term below subtracts the same
      // 0.4, so the centre looks bleached while the rim keeps the pure lamp colour.
      const float hot = 1.0f - SmoothStep(0.0f, r, d) * 0.6f;
      // The lens itself is painted dark, so nearly all of its brightness comes from glow and a dim
      // lamp really looks switched off.
      s.albedo.at(x, y) = Mix(s.albedo.at(x, y), colour * 0.3f, inside);
      s.glow.at(x, y) = s.glow.at(x, y) +
                        (colour * hot + Color{0.25f, 0.25f, 0.25f} * (hot - 0.4f)) * (brightness * inside);
      // The dome is added to the height already there, so the lamp sits on whatever surface was
      // painted before it.
      s.height.at(x, y) += 0.8f * inside;
      s.gloss.at(x, y) = 0.8f;
    }
  // The halo also covers the lens, on top of the glow set above, and scales with brightness so
  // that a dim lamp spills little light.
  AddHalo(s, cx, cy, r * 0.9f, colour, 0.12f * brightness);
}

// Colour of one pixel of diagonal warning stripes. It depends on px + py alone, so separate panels
// that use it share one continuous pattern, and the 32-pixel period divides 256, so the stripes
// meet across the texture's edges.
Color HazardStripe(float px, float py, uint32_t seed) {
  // The 1024 is a multiple of 32: it leaves the phase unchanged but keeps fmod from going negative
  // for small negative coordinates. A sum of 40 gives phase 8, which is yellow; 60 gives 28, which
  // is dark.
  const float phase = std::fmod(px + py + 1024.0f, 32.0f);
  const float yellow = SmoothStep(0.0f, 1.0f, phase) * (1.0f - SmoothStep(16.0f, 17.0f, phase));
  Color c = Mix(Rgb(34, 33, 36), Rgb(226, 176, 34), yellow);
  // Scuffs wear the paint through to the metal.
  const float scuff = SmoothStep(0.68f, 0.8f, TileFbm(px / 256.0f, py / 256.0f, 16, 3, seed));
  return Mix(c, Rgb(120, 122, 124), scuff * 0.7f);
}

}  // namespace

// Four plates of 128 pixels, each with a raised tread that stops short of the seams. The tread
// height is computed first because colour, dirt and gloss all depend on it.
Image FloorPlate() {
  Surface s(256, 256);
  const uint32_t seed = 4001;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 256, v = py / 256;
      // Rounding down to a multiple of 128 finds the plate under the pixel: px = 200.5 gives the
      // plate from 128 to 256.
      const Rect plate{std::floor(px / 128) * 128, std::floor(py / 128) * 128,
                       std::floor(px / 128) * 128 + 128, std::floor(py / 128) * 128 + 128};
      // Distance in from the plate's edge; below zero the pixel lies in the seam, which is painted
      // dark and flat further down.
      const float d = InsideDistance(plate, px, py, 2.0f);
      // Diamond tread: short lozenges, turned one way and the other in a checker board.
      const int cx = static_cast<int>(px / 16), cy = static_cast<int>(py / 16);
      const float lx = std::fmod(px, 16.0f) - 8, ly = std::fmod(py, 16.0f) - 8;
      // There are 16 cells to a side, an even number, so the checker board continues correctly
      // when the texture repeats.
      const float sign = ((cx + cy) & 1) ? 1.0f : -1.0f;
      // Turns the cell coordinates by 45 degrees, 0.7071 being one over the square root of two. a
      // runs along the lozenge and b across it; the sign picks which diagonal it follows.
      const float a = (lx + sign * ly) * 0.7071f, b = (-sign * lx + ly) * 0.7071f;
      // Distance to a line reaching 4 pixels either way from the cell's centre, less a radius of
      // 1.9. It is negative inside the lozenge and reaches -1.9 on its axis.
      const float lozenge = std::hypot(std::max(std::abs(a) - 4.0f, 0.0f), b) - 1.9f;
      // The square root gives a rounded top: 1.4 on the axis, 0 at the outline. The test on d
      // keeps a flat margin of 7 pixels around each plate.
      const float tread = (d > 7.0f) ? 1.4f * std::sqrt(Clamp01(-lozenge / 1.9f)) : 0.0f;
      const float grain = TileNoise(u, v, 64, seed) * 0.5f + Hash01(x, y, seed + 1) * 0.5f;
      Color c = Rgb(104, 108, 112) * (0.9f + 0.15f * grain);
      // Boots polish the tops of the tread; dirt settles between them and in the seams.
      c = c + Color{0.14f, 0.14f, 0.13f} * (tread / 1.4f);
      // The two parts can add up to 1.1 in a seam, hence the clamp before mixing. The first part
      // vanishes on the crest of the tread, where tread / 1.4 is 1.
      const float dirt =
          0.5f * SmoothStep(0.45f, 0.8f, TileFbm(u, v, 4, 5, seed + 2)) * (1.0f - tread / 1.4f) +
          0.6f * (1.0f - SmoothStep(0.0f, 3.0f, d));
      c = Mix(c, Rgb(46, 40, 32), Clamp01(dirt));
      if (d < 0) c = Rgb(22, 22, 24);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = d < 0 ? 0.0f : Bevel(d, 2.0f, 2.0f) + tread;
      s.gloss.at(x, y) = 0.25f + 0.5f * tread / 1.4f;
    }
  }
  // Rivets sit 7 pixels in from the plate corners, 121 being 128 - 7.
  for (float ox : {0.0f, 128.0f})
    for (float oy : {0.0f, 128.0f})
      for (float cx : {7.0f, 121.0f})
        for (float cy : {7.0f, 121.0f}) AddRivet(s, ox + cx, oy + cy, 3.0f, 2.0f);
  return Shade(s);
}

// The panel is built in layers, and later ones win: housing and slits adjust the height, while the
// lens replaces both height and colour. The light it throws on the panel is added in a second
// pass.
Image CeilingLight() {
  Surface s(128, 128);
  const uint32_t seed = 4101;
  const Rect light{22, 46, 106, 82};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 128, v = py / 128;
      const float d = InsideDistance({0, 0, 128, 128}, px, py, 3.0f);
      // RoundRectDistance is positive outside the shape, so the minus sign makes housing and lens
      // positive inside, as Bevel is used here.
      const float housing =
          -RoundRectDistance(px, py, light.x0 - 5, light.y0 - 5, light.x1 + 5, light.y1 + 5, 5);
      const float lens = -RoundRectDistance(px, py, light.x0, light.y0, light.x1, light.y1, 3);
      float height = Bevel(d, 3.0f, 3.0f);
      Color c = Rgb(150, 152, 150) * (0.94f + 0.08f * TileNoise(u, v, 32, seed));
      c = Mix(c, Rgb(60, 58, 52), 0.35f * SmoothStep(0.55f, 0.85f, TileFbm(u, v, 4, 4, seed + 1)));
      if (housing > 0) height += Bevel(housing, 2.0f, 1.5f);
      // Ventilation slits in the four corners of the panel.
      const float sx = std::fmod(px, 6.0f);
      const bool slitArea =
          ((px > 12 && px < 40) || (px > 88 && px < 116)) && ((py > 12 && py < 30) || (py > 98 && py < 116));
      // Pixel centres fall on halves, so only 2.5 and 3.5 pass: each slit is two pixels wide in
      // every six.
      if (slitArea && sx > 1.5f && sx < 4.0f) {
        height -= 1.5f;
        c = Rgb(28, 28, 30);
      }
      if (lens > 0) {
        // Diffuser bars across the tube; the lens glows warm white.
        const float bar =
            1.0f - SmoothStep(0.3f, 1.0f, std::abs(std::fmod(px - light.x0, 12.0f) - 6.0f) - 4.5f);
        c = Rgb(200, 196, 180) * (0.85f + 0.15f * bar);
        // Assigned, not added, so the lens ignores the housing's bevel. It lies at 1.0 and rises
        // to 1.6 in the thin strips every 12 pixels where bar drops to 0.
        height = 1.0f + 0.6f * (1.0f - bar);
        const float core = SmoothStep(0.0f, 6.0f, lens);
        // The glow is weakest at the lens's rim and reaches its full 0.6 six pixels in.
        s.glow.at(x, y) = Rgb(255, 240, 205) * (0.3f + 0.3f * core) * (0.7f + 0.3f * bar);
      }
      if (d < 0) c = Rgb(26, 26, 28);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = d < 0 ? 0.0f : height;
      s.gloss.at(x, y) = lens > 0 ? 0.6f : 0.25f;
    }
  }
  // The lamp lights the panel around it.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Only pixels outside the lens are touched, so its own glow stays as set above. The spill
      // starts at 0.22 and drops to about a third of that every 9 pixels.
      const float dl = RoundRectDistance(x + 0.5f, y + 0.5f, light.x0, light.y0, light.x1, light.y1, 3);
      if (dl > 0) s.glow.at(x, y) = s.glow.at(x, y) + Rgb(255, 236, 200) * (0.22f * std::exp(-dl / 9.0f));
    }
  for (float cx : {7.0f, 121.0f})
    for (float cy : {7.0f, 121.0f}) AddRivet(s, cx, cy, 2.4f);
  return Shade(s);
}

// Two striped panels with a recessed field between them. The three rectangles do not overlap, so a
// pixel belongs to one of them at most, and the layout mirrors about y = 128.
Image Door() {
  Surface s(256, 256);
  const uint32_t seed = 4201;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 256, v = py / 256;
      const float d = InsideDistance({0, 0, 256, 256}, px, py, 4.0f);
      float height = Bevel(d, 4.0f, 4.0f);
      Color c = Rgb(120, 128, 138) * (0.93f + 0.1f * TileNoise(u, v, 8, 128, seed));
      const float top = -RoundRectDistance(px, py, 12, 12, 244, 50, 3);
      const float bottom = -RoundRectDistance(px, py, 12, 206, 244, 244, 3);
      const float inner = -RoundRectDistance(px, py, 24, 62, 232, 194, 6);
      if (top > 0 || bottom > 0) {
        c = HazardStripe(px, py, seed + 1);
        // At most one of the two distances is positive, so the larger is the one for the panel
        // this pixel is in.
        height += Bevel(std::max(top, bottom), 2.0f, 1.5f);
      } else if (inner > 0) {
        // A recessed middle with horizontal stiffening ribs and a vertical spine.
        height -= Bevel(inner, 3.0f, 2.0f);
        // Distance from the middle of a 22-pixel bay, so 11 lies on a rib's centre line. py = 84
        // gives 11, a full rib; py = 73 gives 0, the flat between ribs. The field is 132 high,
        // exactly six bays, so half a rib closes each end.
        const float rib = std::abs(std::fmod(py - 62, 22.0f) - 11.0f);
        height += 1.6f * SmoothStep(7.5f, 9.0f, rib);
        const float spine = -RoundRectDistance(px, py, 118, 66, 138, 190, 4);
        if (spine > 0) height += Bevel(spine, 3.0f, 3.5f);
        c = c * 0.92f;
      }
      const float wear = SmoothStep(0.55f, 0.85f, TileFbm(u, v, 4, 5, seed + 2));
      c = Mix(c, Rgb(50, 46, 40), 0.35f * wear + 0.5f * (1.0f - SmoothStep(0.0f, 4.0f, d)));
      if (d < 0) c = Rgb(20, 20, 22);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = d < 0 ? 0.0f : height;
      s.gloss.at(x, y) = 0.3f;
    }
  }
  for (float cx : {16.0f, 240.0f})
    for (float cy : {62.0f, 100.0f, 156.0f, 194.0f}) AddRivet(s, cx, cy, 2.4f);
  // The lamps are centred in the 12-pixel gaps between the striped panels and the recess: 50 to 62
  // here, 194 to 206 below.
  AddLamp(s, 128, 56, 3.0f, Rgb(255, 150, 30), 1.0f);
  AddLamp(s, 128, 200, 3.0f, Rgb(255, 150, 30), 1.0f);
  return Shade(s);
}

Image Grate() {
  Surface s(128, 128);
  const uint32_t seed = 4301;
  // Holes are noted here and cut after shading, so that lighting cannot leave them anything but
  // exact black.
  Field hole(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 128, v = py / 128;
      // Square openings between bars; every fourth bar is a heavier support.
      const float lx = std::fmod(px, 16.0f), ly = std::fmod(py, 16.0f);
      const bool heavyX = std::fmod(px, 64.0f) < 16.0f, heavyY = std::fmod(py, 64.0f) < 16.0f;
      // Openings end at 14 in every cell, so the start sets the bar's width: 2 gives a bar of 4
      // pixels across the cell border, 5 gives a heavy one of 7.
      const float x0 = heavyX ? 5.0f : 2.0f, y0 = heavyY ? 5.0f : 2.0f;
      const float open = RoundRectDistance(lx, ly, x0, y0, 14.0f, 14.0f, 1.5f);
      // Full at 2 pixels from an opening, which is just the middle of a thin bar. It darkens the
      // bar's sides and, through the square root below, rounds its profile.
      const float bar = Clamp01(open / 2.0f);
      const float rust = SmoothStep(0.55f, 0.8f, TileFbm(u, v, 4, 5, seed));
      Color c = Rgb(96, 100, 104) * (0.9f + 0.15f * Hash01(x, y, seed + 1));
      c = Mix(c, Rgb(120, 70, 36), 0.6f * rust);
      c = c * (0.6f + 0.4f * bar);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = 2.5f * std::sqrt(bar);
      s.gloss.at(x, y) = 0.4f * (1.0f - rust);
      hole.at(x, y) = open < 0 ? 1.0f : 0.0f;
    }
  }
  Image out = Shade(s);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if (hole.at(x, y) > 0) out.at(x, y) = Color{};
  return out;
}

// Height starts at zero and is overwritten by conduits and then by clamps; what is still zero at
// the end is bare back plate. The order matters, since clamps must cover the glass and dim its
// light.
Image Recharger() {
  Surface s(128, 128);
  const uint32_t seed = 4401;
  const Color energy = Rgb(70, 210, 255);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 128, v = py / 128;
      float height = 0;
      Color c = Rgb(54, 60, 72) * (0.9f + 0.15f * TileNoise(u, v, 32, seed));
      Color glow{};
      // Three glass conduits carry the charge from floor to ceiling.
      for (float tx : {22.0f, 64.0f, 106.0f}) {
        const float dx = std::abs(px - tx);
        const float tube = 1.0f - dx / 8.0f;
        if (tube > 0) {
          height = 4.0f * std::sqrt(tube);
          c = Rgb(30, 70, 90);
          // Four whole waves fit in the 128 pixels, so the pulse joins up from bottom to top when
          // repeated. Adding tx shifts the phase so the conduits do not pulse in step.
          const float pulse = 0.5f + 0.5f * std::sin((py / 128.0f) * 2 * 3.14159265f * 4 + tx);
          const float flow = TileNoise(u, v, 4, 16, seed + static_cast<uint32_t>(tx));
          const float core = 1.0f - dx / 8.0f;
          // The glow falls with the square of the distance to the axis, plus a narrow white core:
          // the sixth power leaves under 2% of it halfway out.
          glow = energy * (0.35f + 0.45f * core * core + 0.25f * pulse * flow) +
                 Color{0.3f, 0.3f, 0.3f} * std::pow(core, 6.0f);
        } else {
          // Light spilled on the wall adds up over the conduits, starting at 0.3 beside the glass.
          glow = glow + energy * (0.3f * std::exp(-(dx - 8.0f) / 5.0f));
        }
      }
      // Clamps hold the conduits to the wall.
      const float clamp = std::abs(std::fmod(py + 16.0f, 64.0f) - 32.0f);
      if (clamp > 27.0f) {
        height = std::max(height, 5.0f) + (clamp - 27.0f) * 0.3f;
        c = Rgb(96, 102, 112);
        glow = glow * 0.15f;
      }
      // Horizontal grooves across the back plate.
      if (height == 0)
        height = -0.8f * (1.0f - SmoothStep(0.3f, 1.2f, std::abs(std::fmod(py, 16.0f) - 8.0f) - 6.0f));
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = height;
      s.glow.at(x, y) = glow;
      s.gloss.at(x, y) = 0.6f;
    }
  }
  return Shade(s);
}

Image SupportBay() {
  Surface s(128, 128);
  const uint32_t seed = 4501;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 128, v = py / 128;
      const float d = InsideDistance({0, 0, 128, 128}, px, py, 3.0f);
      Color c = Rgb(56, 124, 98) * (0.92f + 0.1f * TileNoise(u, v, 16, seed));
      // The supply emblem: a ring with a cross in it, painted white.
      const float r = std::hypot(px - 64, py - 64);
      // Negative within 3.5 pixels of a circle of radius 31, so the ring runs from 27.5 to 34.5.
      // The cross ends 22 from the centre and stays clear of it.
      const float ring = std::abs(r - 31.0f) - 3.5f;
      const float cross = std::min(RoundRectDistance(px, py, 58, 42, 70, 86, 1),
                                   RoundRectDistance(px, py, 42, 58, 86, 70, 1));
      // The smaller of two distances joins the shapes into one, and the edge is softened over 1.2
      // pixels.
      const float paint = 1.0f - SmoothStep(-0.6f, 0.6f, std::min(ring, cross));
      const float chips = SmoothStep(0.7f, 0.74f, TileFbm(u, v, 16, 4, seed + 1));
      // A full chip still leaves 40% of the white, so the emblem stays readable.
      c = Mix(c, Rgb(226, 230, 222), paint * (1.0f - 0.6f * chips));
      // Yellow border strips at top and bottom.
      if ((py > 8 && py < 14) || (py > 114 && py < 120)) c = Mix(c, Rgb(220, 180, 40), 0.9f);
      c = Mix(c, Rgb(40, 44, 36), 0.3f * SmoothStep(0.55f, 0.85f, TileFbm(u, v, 4, 4, seed + 2)));
      if (d < 0) c = Rgb(24, 26, 26);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = d < 0 ? 0.0f : Bevel(d, 3.0f, 3.0f) + 0.3f * paint;
      s.gloss.at(x, y) = 0.3f;
    }
  }
  for (float cx : {8.0f, 120.0f})
    for (float cy : {24.0f, 104.0f}) AddRivet(s, cx, cy, 2.2f);
  AddLamp(s, 20, 20, 2.2f, Rgb(80, 255, 120), 0.9f);
  AddLamp(s, 108, 20, 2.2f, Rgb(80, 255, 120), 0.9f);
  return Shade(s);
}

// Later features override earlier ones: the glass replaces the bezel's height and colour. Buttons,
// vents and port lie in separate areas, so their order among themselves is free.
Image TechPanel() {
  Surface s(128, 128);
  const uint32_t seed = 4601;
  const Rect screen{12, 12, 76, 56};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 128, v = py / 128;
      const float d = InsideDistance({0, 0, 128, 128}, px, py, 3.0f);
      float height = Bevel(d, 3.0f, 3.0f);
      Color c = Rgb(82, 88, 96) * (0.93f + 0.1f * TileNoise(u, v, 32, seed));
      const float bezel =
          -RoundRectDistance(px, py, screen.x0 - 4, screen.y0 - 4, screen.x1 + 4, screen.y1 + 4, 4);
      const float glass = -RoundRectDistance(px, py, screen.x0, screen.y0, screen.x1, screen.y1, 2);
      if (bezel > 0) {
        height += Bevel(bezel, 2.0f, 1.5f);
        c = Rgb(58, 62, 68);
      }
      if (glass > 0) {
        // A trace on a grid, as instruments show it, with scan lines.
        const float gx = std::abs(std::fmod(px - screen.x0, 8.0f) - 4.0f),
                    gy = std::abs(std::fmod(py - screen.y0, 8.0f) - 4.0f);
        const float grid = (gx > 3.5f || gy > 3.5f) ? 0.25f : 0.0f;
        // Centred on 34, the middle of the screen, with a swing of at most 10, so the trace stays
        // between 24 and 44, inside the glass. The slower cosine makes the swing swell and shrink.
        const float wave = 34 + 10 * std::sin((px - screen.x0) * 0.2f) * std::cos((px - screen.x0) * 0.045f);
        const float trace = 1.0f - SmoothStep(0.5f, 1.8f, std::abs(py - wave));
        const float scan = 0.85f + 0.15f * (static_cast<int>(py) % 2);
        c = Rgb(12, 36, 24);
        height = 1.0f;
        s.glow.at(x, y) = Rgb(60, 255, 140) * ((0.12f + grid * 0.6f + trace * 0.9f) * scan);
      }
      // Rows of push buttons below the screen.
      const float bx = std::fmod(px - 12, 18.0f), by = py - 68;
      if (px > 12 && px < 116 && by > 0 && by < 12) {
        const float button = -RoundRectDistance(bx, by, 1, 1, 15, 11, 2);
        if (button > 0) {
          height += Bevel(button, 2.0f, 2.0f);
          // The button at index 2, from px = 48 to 66, is red and the others grey.
          c = (static_cast<int>((px - 12) / 18.0f) == 2) ? Rgb(170, 50, 40) : Rgb(150, 154, 160);
        }
      }
      // Vents along the bottom, a cable port on the right.
      const float vx = std::fmod(px, 5.0f);
      // With pixel centres on halves only 2.5 passes the last two tests, so each vent is one
      // column in five.
      if (px > 12 && px < 80 && py > 92 && py < 116 && vx > 1.5f && vx < 3.5f) {
        height -= 1.2f;
        c = Rgb(24, 24, 26);
      }
      const float port = std::hypot(px - 100, py - 104);
      if (port < 9) {
        height += port < 6 ? -1.0f : 1.5f;
        c = port < 6 ? Rgb(30, 30, 32) : Rgb(140, 120, 60);
      }
      if (d < 0) c = Rgb(22, 22, 24);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = d < 0 ? 0.0f : height;
      s.gloss.at(x, y) = glass > 0 ? 0.9f : 0.3f;
    }
  }
  // Status lights beside the screen.
  Rng rng(seed + 3);
  const Color colours[] = {Rgb(255, 60, 40), Rgb(70, 255, 90), Rgb(255, 180, 40), Rgb(60, 160, 255)};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      // Three lamps in four are lit on average. The colour is drawn for unlit lamps too, so each
      // lamp takes two numbers; changing the number or order of draws would change the lamps that
      // follow.
      const bool on = rng.Below(4) != 0;
      const Color colour = colours[rng.Below(4)];
      // Unlit lamps keep a quarter of their colour and a faint glow, so they still show as lenses.
      AddLamp(s, 90 + col * 12.0f, 16 + row * 11.0f, 2.6f, on ? colour : colour * 0.25f, on ? 1.0f : 0.1f);
    }
  return Shade(s);
}

// Relief, cracks and tone are worked out first and then feed both colour and height, so what looks
// raised or split is also lit that way.
Image Rock() {
  Surface s(256, 256);
  const uint32_t seed = 4701;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 256, v = py / 256;
      float ridged = 0, weight = 0.5f;
      for (int o = 0; o < 6; ++o) {
        // Folding the noise about its middle makes ridges: 0.5 gives 1, while 0 and 1 give 0.
        // Squaring n narrows the crests. Cell counts run from 4 to 128, and the weights sum to
        // about 1.08.
        const float n = 1.0f - std::abs(2.0f * TileNoise(u, v, 4 << o, seed + o) - 1.0f);
        ridged += weight * n * n;
        weight *= 0.55f;
      }
      // Fractures: the edges of a warped cell pattern, broken up so they wander and fade.
      const float wu = u + 0.06f * (TileFbm(u, v, 4, 3, seed + 40) - 0.5f);
      const float wv = v + 0.06f * (TileFbm(u, v, 4, 3, seed + 41) - 0.5f);
      // The warp moves a point by up to 0.03 of the texture, possibly over its border; subtracting
      // the floor brings it back into 0 to 1, so the cells still tile.
      const CellDistances cells = TileCells(wu - std::floor(wu), wv - std::floor(wv), 5, seed + 10);
      const float fade = SmoothStep(0.35f, 0.6f, TileFbm(u, v, 8, 3, seed + 42));
      // The nearest and second nearest distances are equal on a cell border, so a small difference
      // marks a crack.
      const float crack = (1.0f - SmoothStep(0.0f, 0.035f, cells.f2 - cells.f1)) * fade;
      const float tone = TileFbm(u, v, 3, 5, seed + 20);
      Color c = Mix(Rgb(78, 72, 66), Rgb(150, 138, 122), SmoothStep(0.25f, 0.75f, tone));
      c = c * (0.75f + 0.4f * ridged) * (0.94f + 0.12f * Hash01(x, y, seed + 30));
      // Pale mineral speckles.
      c = Mix(c, Rgb(176, 170, 160), 0.6f * SmoothStep(0.82f, 0.9f, TileNoise(u, v, 96, seed + 50)));
      c = Mix(c, Rgb(34, 30, 26), crack * 0.85f);
      s.albedo.at(x, y) = c;
      s.height.at(x, y) = 10.0f * ridged - 2.5f * crack + 6.0f * tone;
      s.gloss.at(x, y) = 0.08f;
    }
  }
  return Shade(s);
}

// Hull plates are laid like bricks by PaintPlates, then aged and marked in a second pass that
// reads back the albedo and height it wrote, so that call must come first.
Image Hull() {
  Surface s(256, 256);
  const uint32_t seed = 4801;
  std::vector<Plate> plates;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      // Odd rows shift by half a plate, so their last plate runs from 192 to 320, past the
      // surface's right edge.
      const float x0 = col * 128.0f + (row % 2) * 64.0f, y0 = row * 64.0f;
      plates.push_back({{x0, y0, x0 + 128, y0 + 64}, (row + col) % 2 == 0, false});
    }
  PaintPlates(s, plates, {Rgb(182, 184, 178), 0.06f, 0.35f, seed});
  const auto plateAt = [](float px, float py) {
    const int row = static_cast<int>(py / 64);
    // Must match the layout above. At px = 30 in row 1 the floor gives -1, so the plate starts at
    // -64: the left-hand half of the one crossing the border.
    const float x0 = std::floor((px - (row % 2) * 64) / 128) * 128 + (row % 2) * 64;
    return Rect{x0, row * 64.0f, x0 + 128, row * 64.0f + 64};
  };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, u = px / 256, v = py / 256;
      // Pixels without height, such as seams, keep what PaintPlates gave them and take no wear or
      // markings.
      if (s.height.at(x, y) <= 0) continue;
      // Chipped paint shows the dark metal under it.
      const float nearEdge = 1.0f - SmoothStep(2.0f, 16.0f, InsideDistance(plateAt(px, py), px, py, 3.0f));
      const float worn = SmoothStep(0.5f, 0.65f, TileFbm(u, v, 3, 3, seed + 2));
      // The edge bonus tips noise over the threshold: 0.62 becomes 0.72 at a plate's edge and
      // chips, but stays whole in the middle. Multiplying by worn confines chips to patches.
      const float chips = SmoothStep(0.7f, 0.73f, TileFbm(u, v, 16, 4, seed + 1) + 0.1f * nearEdge) * worn;
      Color c = Mix(s.albedo.at(x, y), Rgb(84, 86, 92), chips);
      // A red marker band on one row of plates and stencilled plate numbers on others.
      if (py > 140 && py < 150) c = Mix(c, Rgb(170, 40, 32), 0.85f * (1.0f - chips));
      // Position within the plate; the 256 keeps it positive in shifted rows. px = 30 in row 1
      // gives 222, hence 94, which is its distance from the plate's start at -64.
      const float lx = std::fmod(px + 256 - (static_cast<int>(py / 64) % 2) * 64, 128.0f),
                  ly = std::fmod(py, 64.0f);
      // A stencilled service plate in the corner of each plate: a dark frame with a bar.
      const float tag = RoundRectDistance(lx, ly, 98, 44, 118, 54, 1);
      const float bar = RoundRectDistance(lx, ly, 102, 48, 114, 50, 0.5f);
      // Near zero tag is the outline only, which draws the frame, while the bar is filled.
      if (std::abs(tag) < 0.8f || bar < 0) c = Mix(c, Rgb(50, 54, 60), 0.75f);
      s.albedo.at(x, y) = c;
      s.gloss.at(x, y) = 0.2f + 0.3f * chips;
      // Lowers chipped spots by the paint's thickness, so that Shade sees an edge around them.
      s.height.at(x, y) -= 0.3f * chips;
    }
  return Shade(s);
}
