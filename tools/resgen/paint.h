// The painter's tools the textures share: a surface with colour, relief, shine and glow,
// lit once from the upper left so seams, rivets and plates read as depth on the walls.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

struct Surface {
  Surface(int w, int h) : albedo(w, h), height(w, h), gloss(w, h, 0.2f), glow(w, h) {}
  int width() const { return albedo.width(); }
  int height_px() const { return albedo.height(); }
  Image albedo;  // surface colour
  Field height;  // relief in pixels
  Field gloss;   // 0 = dull, 1 = polished
  Image glow;    // light the surface gives off itself, added after shading
};

// Lights the surface: diffuse light with a soft ambient floor, a highlight where gloss
// is high, and the glow on top. Pure black results are lifted to (1, 1, 1) unless
// `keepBlack` holds, so opaque textures never get transparent texels by accident.
Image Shade(const Surface& surface, bool keepBlack = false);

// Signed distance from (x, y) to a rectangle with rounded corners (negative inside).
float RoundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);

// The profile of a raised plate: 0 at the seam, rising over `bevel` pixels to `top`.
inline float Bevel(float insideDistance, float bevel, float top) {
  return top * SmoothStep(0.0f, bevel, insideDistance);
}

// Adds a dome of radius r at (cx, cy) to the height field, and darkens a thin ring of
// colour around it where the rivet sits in the plate.
void AddRivet(Surface& s, float cx, float cy, float r, float height = 1.6f);

// Keeps the lightest of each pair of values: used to lay one plate over another.
void RaiseTo(Field& f, int x, int y, float h);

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

// Distance from (x, y) into the plate at r (negative in the seam around it).
float InsideDistance(const Rect& r, float x, float y, float radius);
void PaintPlates(Surface& s, const std::vector<Plate>& plates, const MetalLook& look);
// A horizontal rib: a raised band with grooves along it and vent slots.
void PaintRib(Surface& s, const Rect& r, Color base, uint32_t seed);
