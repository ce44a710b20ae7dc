#include "orv/edit/lighting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float NO_DISTANCE = 1e30f;
constexpr VECTOR3D WHITE{1.0f, 1.0f, 1.0f};

void Clamp(VECTOR3D& colour) {
  if (colour.x > 1.0f) colour.x = 1.0f;
  if (colour.y > 1.0f) colour.y = 1.0f;
  if (colour.z > 1.0f) colour.z = 1.0f;
}

void LightSide(const STATICLIGHT& light, const VECTOR3D* corners, SIDE& side) {
  const VECTOR3D normal = PlaneNormal(corners[0], corners[1], corners[2]);
  for (int j = 0; j < 4; ++j) {
    const VECTOR3D m = light.position - corners[j];
    const float q = m.x * m.x + m.y * m.y + m.z * m.z;
    if (q == 0.0f) {
      // A light sitting on the corner: infinitely bright there.
      side.cornerColour[j] = WHITE;
      continue;
    }
    const float c = CosAngle(m, normal);
    if (!(c >= 0.0f)) continue;
    side.cornerColour[j] += light.colour * (light.brightness / q * c);
    Clamp(side.cornerColour[j]);
  }
}

// The lights in slot order, one array per value, so that every corner reads them alike.
struct LIGHTTABLE {
  int count = 0;
  float x[MAX_STATICLIGHTS], y[MAX_STATICLIGHTS], z[MAX_STATICLIGHTS];
  float red[MAX_STATICLIGHTS], green[MAX_STATICLIGHTS], blue[MAX_STATICLIGHTS];
  float brightness[MAX_STATICLIGHTS];
};

// Every corner of every textured side, one array per value (its side's normal repeated
// at each corner), so that consecutive corners load straight into vector lanes whichever
// side they belong to.
struct CORNERTABLE {
  std::vector<float> x, y, z;
  std::vector<float> normalX, normalY, normalZ, normalLength;
  std::vector<VECTOR3D*> colour;  // where the corner's result goes
  size_t Size() const { return colour.size(); }
};

LIGHTTABLE GatherLights(const ORVLEVEL& level) {
  LIGHTTABLE t;
  for (int l = 0; l < MAX_STATICLIGHTS; ++l) {
    const STATICLIGHT* light = level.staticLights[l];
    if (!light) continue;
    t.x[t.count] = light->position.x;
    t.y[t.count] = light->position.y;
    t.z[t.count] = light->position.z;
    t.red[t.count] = light->colour.x;
    t.green[t.count] = light->colour.y;
    t.blue[t.count] = light->colour.z;
    t.brightness[t.count] = light->brightness;
    ++t.count;
  }
  return t;
}

// Resets every textured side and lists the corners that lights can reach.
CORNERTABLE GatherCorners(ORVLEVEL& level) {
  CORNERTABLE t;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      SIDE& side = segment->side[s];
      if (side.texture == -1) continue;
      for (VECTOR3D& colour : side.cornerColour) colour = ZERO_VECTOR;
      VECTOR3D corners[4];
      if (!level.SideCornerPoints(i, s, corners)) continue;
      const VECTOR3D normal = PlaneNormal(corners[0], corners[1], corners[2]);
      // The scan's CosAngle takes this length afresh for every light: the same value.
      const float normalLength = Length(normal);
      for (int j = 0; j < 4; ++j) {
        t.x.push_back(corners[j].x);
        t.y.push_back(corners[j].y);
        t.z.push_back(corners[j].z);
        t.normalX.push_back(normal.x);
        t.normalY.push_back(normal.y);
        t.normalZ.push_back(normal.z);
        t.normalLength.push_back(normalLength);
        t.colour.push_back(&side.cornerColour[j]);
      }
    }
  }
  return t;
}

// One light added to one corner with the scan's own float operations in the scan's order:
// q, the dot product, the lengths and the two divisions, then the clamp.
void AddLightToCorner(const LIGHTTABLE& lights, int l, const CORNERTABLE& corners, size_t k,
                      VECTOR3D& colour) {
  const float mx = lights.x[l] - corners.x[k];
  const float my = lights.y[l] - corners.y[k];
  const float mz = lights.z[l] - corners.z[k];
  const float q = mx * mx + my * my + mz * mz;
  if (q == 0.0f) {
    colour = WHITE;
    return;
  }
  const float dot = mx * corners.normalX[k] + my * corners.normalY[k] + mz * corners.normalZ[k];
  const float lengths = std::sqrt(q) * corners.normalLength[k];
  const float c = lengths != 0.0f ? dot / lengths : 2.0f;
  if (!(c >= 0.0f)) return;
  const float s = lights.brightness[l] / q * c;
  colour.x += lights.red[l] * s;
  colour.y += lights.green[l] * s;
  colour.z += lights.blue[l] * s;
  Clamp(colour);
}

void LightCornersOneByOne(const LIGHTTABLE& lights, const CORNERTABLE& corners, size_t first, size_t last) {
  for (size_t k = first; k < last; ++k) {
    VECTOR3D colour = ZERO_VECTOR;
    for (int l = 0; l < lights.count; ++l) AddLightToCorner(lights, l, corners, k, colour);
    *corners.colour[k] = colour;
  }
}

#ifdef __SSE2__
// Four corners side by side. Every lane does exactly the scalar AddLightToCorner: SSE's add, mul,
// div and sqrt round as the scalar ones do, and the build does not contract a * b + c into
// an FMA, so each lane's bits are the scan's. Its branches become masks.
struct LANES {
  __m128 x, y, z;
  __m128 normalX, normalY, normalZ, normalLength;
  __m128 red, green, blue;
};

__m128 Select(const __m128 mask, const __m128 ifSet, const __m128 ifClear) {
  return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

// min(1, v) with 1 first: a NaN stays NaN, as the scalar clamp (v > 1 ? 1 : v) leaves it.
__m128 ClampLanes(const __m128 v) {
  return _mm_min_ps(_mm_set1_ps(1.0f), v);
}

void AddLightLanes(const LIGHTTABLE& lights, int l, LANES& c) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 mx = _mm_sub_ps(_mm_set1_ps(lights.x[l]), c.x);
  const __m128 my = _mm_sub_ps(_mm_set1_ps(lights.y[l]), c.y);
  const __m128 mz = _mm_sub_ps(_mm_set1_ps(lights.z[l]), c.z);
  const __m128 q = _mm_add_ps(_mm_add_ps(_mm_mul_ps(mx, mx), _mm_mul_ps(my, my)), _mm_mul_ps(mz, mz));
  const __m128 dot =
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(mx, c.normalX), _mm_mul_ps(my, c.normalY)), _mm_mul_ps(mz, c.normalZ));
  const __m128 lengths = _mm_mul_ps(_mm_sqrt_ps(q), c.normalLength);
  // != is unordered like the scalar one (true for NaN); >= is ordered (false for NaN).
  const __m128 cosine = Select(_mm_cmpneq_ps(lengths, zero), _mm_div_ps(dot, lengths), _mm_set1_ps(2.0f));
  const __m128 lit = _mm_cmpge_ps(cosine, zero);
  const __m128 onCorner = _mm_cmpeq_ps(q, zero);
  // The lanes masked off may divide by zero; their values are dropped.
  const __m128 s = _mm_mul_ps(_mm_div_ps(_mm_set1_ps(lights.brightness[l]), q), cosine);
  const __m128 one = _mm_set1_ps(1.0f);
  const auto step = [&](const __m128 colour, const float lightColour) {
    const __m128 sum = ClampLanes(_mm_add_ps(colour, _mm_mul_ps(_mm_set1_ps(lightColour), s)));
    return Select(onCorner, one, Select(lit, sum, colour));
  };
  c.red = step(c.red, lights.red[l]);
  c.green = step(c.green, lights.green[l]);
  c.blue = step(c.blue, lights.blue[l]);
}

void LightCorners(const LIGHTTABLE& lights, const CORNERTABLE& corners, size_t first, size_t last) {
  size_t k = first;
  for (; k + 4 <= last; k += 4) {
    LANES c{_mm_loadu_ps(&corners.x[k]),
            _mm_loadu_ps(&corners.y[k]),
            _mm_loadu_ps(&corners.z[k]),
            _mm_loadu_ps(&corners.normalX[k]),
            _mm_loadu_ps(&corners.normalY[k]),
            _mm_loadu_ps(&corners.normalZ[k]),
            _mm_loadu_ps(&corners.normalLength[k]),
            _mm_setzero_ps(),
            _mm_setzero_ps(),
            _mm_setzero_ps()};
    for (int l = 0; l < lights.count; ++l) AddLightLanes(lights, l, c);
    alignas(16) float red[4], green[4], blue[4];
    _mm_store_ps(red, c.red);
    _mm_store_ps(green, c.green);
    _mm_store_ps(blue, c.blue);
    for (int j = 0; j < 4; ++j) *corners.colour[k + j] = {red[j], green[j], blue[j]};
  }
  LightCornersOneByOne(lights, corners, k, last);
}
#else
void LightCorners(const LIGHTTABLE& lights, const CORNERTABLE& corners, size_t first, size_t last) {
  LightCornersOneByOne(lights, corners, first, last);
}
#endif

}  // namespace

// Corner by corner rather than light by light: a corner's colour depends on no other
// corner, only on its own lights taken in slot order with a clamp after each, so the
// corners can be shared out among vector lanes and worker threads and still come out
// as the scan's bits.
void ComputeLighting(ORVLEVEL& level, int workers) {
  const LIGHTTABLE lights = GatherLights(level);
  const CORNERTABLE corners = GatherCorners(level);
  if (lights.count == 0) return;  // the reset has already made them black
  const size_t count = corners.Size();
  const size_t parts = std::max<size_t>(1, std::min<size_t>(std::max(workers, 1), count));
  // Boundaries need not fall on a vector: each part lights its last few corners singly.
  const auto bound = [&](size_t p) { return count * p / parts; };
  std::vector<std::thread> threads;
  threads.reserve(parts);
  size_t p = 1;
  for (; p < parts; ++p) {
    try {
      threads.emplace_back(LightCorners, std::cref(lights), std::cref(corners), bound(p), bound(p + 1));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: this thread lights the rest
    }
  }
  LightCorners(lights, corners, bound(0), bound(1));
  LightCorners(lights, corners, bound(p), bound(parts));
  for (std::thread& t : threads) t.join();
}

void ComputeLighting(ORVLEVEL& level) {
  // Beyond a few workers the gathering, done on this thread alone, outweighs what more save.
  constexpr int MAX_WORKERS = 8;
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  ComputeLighting(level, std::clamp(hardware, 1, MAX_WORKERS));
}

void ComputeLightingScan(ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (SIDE& side : segment->side) {
      if (side.texture == -1) continue;
      for (VECTOR3D& colour : side.cornerColour) colour = ZERO_VECTOR;
    }
  }
  for (int l = 0; l < MAX_STATICLIGHTS; ++l) {
    const STATICLIGHT* light = level.staticLights[l];
    if (!light) continue;
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      SEGMENT* segment = level.segments[i];
      if (!segment) continue;
      for (int s = 0; s < SIDE_COUNT; ++s) {
        if (segment->side[s].texture == -1) continue;
        VECTOR3D corners[4];
        if (level.SideCornerPoints(i, s, corners)) LightSide(*light, corners, segment->side[s]);
      }
    }
  }
}

int NearestLight(const ORVLEVEL& level, const VECTOR3D& eye) {
  int nearest = -1;
  float best = NO_DISTANCE;
  for (int l = 0; l < MAX_STATICLIGHTS; ++l) {
    if (!level.staticLights[l]) continue;
    const float d = Length(level.staticLights[l]->position - eye);
    if (d < best) {
      best = d;
      nearest = l;
    }
  }
  return nearest;
}

void DeleteNearestLight(ORVLEVEL& level, const VECTOR3D& eye) {
  const int nearest = NearestLight(level, eye);
  if (nearest < 0) return;
  level.staticLights.Remove(nearest);
}

void FullLighting(ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (SIDE& side : segment->side) {
      for (VECTOR3D& colour : side.cornerColour) colour = WHITE;
    }
  }
}

int AddLight(ORVLEVEL& level, const VECTOR3D& eye, float red255, float green255, float blue255,
             float brightness) {
  constexpr float toUnit = 1.0f / 255.0f;
  STATICLIGHT light;
  light.position = eye;
  light.colour = {red255 * toUnit, green255 * toUnit, blue255 * toUnit};
  light.brightness = brightness;
  return level.Add(light);
}

void SetLight(ORVLEVEL& level, int slot, float red255, float green255, float blue255, float brightness) {
  if (slot < 0 || slot >= MAX_STATICLIGHTS || !level.staticLights[slot]) return;
  STATICLIGHT& light = *level.staticLights[slot];
  light.colour = VECTOR3D(red255, green255, blue255) * (1.0f / 255.0f);
  light.brightness = brightness;
}
