// The desktop icons of the two programs: the game's fighter on a starfield, and for the
// editor the same fighter over a construction grid with a wrench.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "noise.h"
#include "resgen.h"

namespace {

// The coordinates below are written for a 256-unit drawing with its centre at 128, so this size
// cannot change alone.
constexpr int kSize = 256;

struct Point {
  float x, y;
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
 public:
  Canvas() : px_(kSize * kSize) {}
  // Lays a colour over the pixel with the given coverage (0..1), as a painter would.
  void Over(int x, int y, Color c, float alpha) {
    Rgba& p = px_[y * kSize + x];
    // Half-opaque paint over a half-opaque pixel gives a = 0.5 + 0.5 * 0.5 = 0.75, in which the
    // new colour weighs 0.5 / 0.75, two thirds.
    const float a = alpha + p.a * (1 - alpha);
    if (a <= 0) return;
    p.r = (c.r * alpha + p.r * p.a * (1 - alpha)) / a;
    p.g = (c.g * alpha + p.g * p.a * (1 - alpha)) / a;
    p.b = (c.b * alpha + p.b * p.a * (1 - alpha)) / a;
    // Set last, because the three colour lines need the old coverage.
    p.a = a;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    for (const Rgba& p : px_)
      for (float v : {p.r, p.g, p.b, p.a}) out.push_back(ToByte(v));
    return out;
  }

 private:
  std::vector<Rgba> px_;
};

using Sdf = std::function<float(Point)>;
using Paint = std::function<Color(Point)>;

// Fills the shape (negative distance inside) with the paint, one pixel of soft edge.
void Fill(Canvas& canvas, const Sdf& shape, const Paint& paint, float opacity = 1.0f) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Point p{x + 0.5f, y + 0.5f};
      // On the outline the distance is 0 and the coverage one half; half a pixel inside it is
      // full, half a pixel outside it is none.
      const float coverage = Clamp01(0.5f - shape(p)) * opacity;
      if (coverage > 0) canvas.Over(x, y, paint(p), coverage);
    }
}
Paint Solid(Color c) {
  return [c](Point) { return c; };
}

// The size is the distance to the nearest edge; the sign comes from counting the edges that a ray
// towards +x crosses, an odd count meaning inside. j starts at the last point so that the closing
// edge is included. Consecutive points must differ, or the projection divides by zero.
float PolygonSdf(const std::vector<Point>& poly, Point p) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[j], b = poly[i];
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float t = Clamp01(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey));
    d = std::min(d, std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -d : d;
}
Sdf Polygon(std::vector<Point> poly) {
  return [poly](Point p) { return PolygonSdf(poly, p); };
}
// The polygon and its mirror image about x = 128.
Sdf Mirrored(std::vector<Point> poly) {
  std::vector<Point> mirror;
  for (const Point& p : poly) mirror.push_back({kSize - p.x, p.y});
  return [poly, mirror](Point p) { return std::min(PolygonSdf(poly, p), PolygonSdf(mirror, p)); };
}
Sdf Ellipse(Point c, float rx, float ry) {
  return [=](Point p) {
    // k is 1 on the outline. The result is an exact distance for a circle only: with radii 9 and
    // 24, a point 24 beyond the long end gets 9, which widens the soft edge there.
    const float k = std::hypot((p.x - c.x) / rx, (p.y - c.y) / ry);
    return (k - 1.0f) * std::min(rx, ry);
  };
}
Sdf Capsule(Point a, Point b, float r) {
  return [=](Point p) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float t = Clamp01(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey));
    return std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t) - r;
  };
}
Sdf Grow(Sdf s, float by) {
  return [=](Point p) { return s(p) - by; };
}
// The drawing placed at `at`, scaled by `scale` about the icon's centre.
Sdf Placed(Sdf s, Point at, float scale) {
  // Maps the pixel back into the drawing and scales the distance forward, so the soft edge stays
  // one pixel wide whatever the scale. With at = (108, 106) and scale 0.7, pixel (143, 106) reads
  // the drawing at (178, 128).
  return [=](Point p) {
    return s({(p.x - at.x) / scale + kSize / 2, (p.y - at.y) / scale + kSize / 2}) * scale;
  };
}

// The rounded square every icon sits on.
float TileSdf(Point p) {
  // 82 + 38 = 120, so the tile runs from 8 to 248 with corners of radius 38. Taking absolute
  // offsets folds the four quadrants into one.
  const float qx = std::abs(p.x - 128) - 82, qy = std::abs(p.y - 128) - 82;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 38;
}

void Background(Canvas& canvas) {
  Fill(canvas, TileSdf, [](Point p) {
    const float t = p.y / kSize;
    return Mix(Rgb(28, 40, 84), Rgb(6, 10, 26), t) +
           Rgb(30, 20, 60) * (0.5f * std::exp(-std::hypot(p.x - 190, p.y - 60) / 60));
  });
  Rng rng(77);
  for (int i = 0; i < 60; ++i) {
    const Point c{rng.Uniform(24, 232), rng.Uniform(24, 232)};
    const float r = rng.Uniform(0.5f, 1.6f);
    Fill(canvas, Ellipse(c, r, r), Solid(Rgb(200, 215, 255)), rng.Uniform(0.4f, 1.0f));
  }
}

// The fighter, nose up, drawn with its centre at `at`.
void Ship(Canvas& canvas, Point at, float scale) {
  const auto place = [&](Sdf s) { return Placed(std::move(s), at, scale); };
  // Paints receive canvas pixels, so they need this way back to the drawing's coordinates. It must
  // agree with Placed, or the shading would slide off the shapes.
  const auto local = [&](Point p) { return Point{(p.x - at.x) / scale + 128, (p.y - at.y) / scale + 128}; };
  const Sdf fuselage =
      Polygon({{128, 26}, {145, 88}, {150, 168}, {141, 206}, {115, 206}, {106, 168}, {111, 88}});
  const Sdf wings = Mirrored({{112, 108}, {34, 182}, {36, 200}, {110, 178}});
  const Sdf fins = Mirrored({{116, 170}, {92, 222}, {108, 220}, {122, 196}});
  const Sdf hull = [=](Point p) { return std::min(fuselage(p), std::min(wings(p), fins(p))); };
  // The engines' flame first, so the hull sits on it.
  Fill(
      canvas, place(Polygon({{112, 204}, {144, 204}, {128, 250}})),
      [=](Point p) {
        const float t = Clamp01((local(p).y - 204) / 46);
        return Mix(Rgb(255, 240, 180), Rgb(255, 90, 20), t);
      },
      0.9f);
  // Later fills cover earlier ones. The grown hull goes beneath the parts and leaves a dark rim of
  // 3 drawing units, about 2.1 pixels at scale 0.7.
  Fill(canvas, place(Grow(hull, 3.0f)), Solid(Rgb(8, 10, 18)));
  Fill(canvas, place(wings), [=](Point p) {
    const Point q = local(p);
    return Mix(Rgb(120, 136, 160), Rgb(70, 82, 104), Clamp01((q.y - 110) / 90));
  });
  // Orange leading stripes on the wings.
  Fill(canvas, place(Mirrored({{104, 122}, {44, 178}, {40, 186}, {104, 132}})), Solid(Rgb(240, 130, 30)));
  Fill(canvas, place(fins), Solid(Rgb(96, 108, 130)));
  Fill(canvas, place(fuselage), [=](Point p) {
    const Point q = local(p);
    const float across = (q.x - 128) / 22;
    return Mix(Rgb(236, 240, 246), Rgb(130, 140, 156), Clamp01(0.5f + across)) *
           (1.0f - 0.15f * Clamp01((q.y - 120) / 90));
  });
  Fill(canvas, place(Capsule({128, 120}, {128, 190}, 1.2f)), Solid(Rgb(90, 98, 112)));
  Fill(canvas, place(Ellipse({128, 96}, 9, 24)), [=](Point p) {
    const Point q = local(p);
    return Mix(Rgb(170, 240, 255), Rgb(20, 70, 130), Clamp01((q.y - 74) / 44 + (q.x - 124) / 30));
  });
  for (float ex : {119.0f, 137.0f}) Fill(canvas, place(Ellipse({ex, 207}, 6, 4)), Solid(Rgb(255, 200, 90)));
}

void Grid(Canvas& canvas) {
  // A construction grid receding towards the top, faint at the horizon.
  const Sdf lines = [](Point p) {
    // Keeps depth away from zero, which it would reach at y = 96, and leaves the area outside the
    // floor uncovered.
    if (p.y < 120 || p.y > 236 || p.x < 20 || p.x > 236) return 1e9f;
    const float depth = (p.y - 96) / 140;  // 0.17 at the top, 1 at the bottom
    const float gx = (p.x - 128) / depth;
    // Adding 1200 keeps the argument of fmod positive, as gx goes down to about -630 at the far
    // left. cellX is 16 on a line, and x = 128 falls midway between two lines.
    const float cellX = std::abs(std::fmod(gx + 1200, 32.0f) - 16.0f);
    const float row = 1.0f / depth;
    const float cellY = std::abs(std::fmod(row * 40, 8.0f) - 4.0f) * depth * depth * 6;
    // min joins the two sets of lines, 0.6 is half their thickness, and max trims them 4 pixels
    // inside the tile's edge.
    return std::max(std::min((16.0f - cellX) * depth, cellY) - 0.6f, TileSdf(p) + 4);
  };
  Fill(
      canvas, lines,
      [](Point p) { return Mix(Rgb(40, 120, 150), Rgb(90, 230, 255), Clamp01((p.y - 120) / 110)); }, 0.8f);
}

void Wrench(Canvas& canvas) {
  const Point head{190, 186}, tail{126, 236};
  const Sdf handle = Capsule({176, 197}, tail, 8);
  const Sdf ring = Ellipse(head, 22, 22);
  const Sdf jaw = Capsule({head.x + 10, head.y - 12}, {head.x + 40, head.y - 40}, 9);
  // max with the negated jaw cuts the slot out of the joined handle and disc, so the outline grown
  // from this shape follows the slot as well.
  const Sdf wrench = [=](Point p) { return std::max(std::min(handle(p), ring(p)), -jaw(p)); };
  Fill(canvas, Grow(wrench, 3.0f), Solid(Rgb(8, 10, 18)));
  Fill(canvas, wrench,
       [](Point p) { return Mix(Rgb(255, 200, 70), Rgb(210, 120, 20), Clamp01((p.y - 160) / 80)); });
  Fill(canvas, Capsule({168, 204}, {136, 228}, 2), Solid(Rgb(150, 80, 10)));
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "orvresgen: %s\n", what.c_str());
  std::exit(1);
}

void WritePng(const std::string& path, const Canvas& canvas) {
  // libpng requires the structure to be zeroed, with the version set, before the call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSize;
  image.height = kSize;
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint8_t> bytes = canvas.Bytes();
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr))
    Fail("cannot write " + path + ": " + image.message);
}

// Layers are painted back to front. The editor's ship is smaller and sits up to the left, leaving
// the lower right for the wrench.
void WriteIcons(const std::string& dir) {
  Canvas game;
  Background(game);
  Ship(game, {128, 124}, 0.92f);
  WritePng(dir + "/orv.png", game);

  Canvas editor;
  Background(editor);
  Grid(editor);
  Ship(editor, {108, 106}, 0.7f);
  Wrench(editor);
  WritePng(dir + "/orvbuilder.png", editor);
}

}  // namespace

ORV_RESOURCE_WRITER(t12_icons, WriteIcons);
