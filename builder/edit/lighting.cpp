#include "orv/edit/lighting.h"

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

// A light whose every term is a finite amount of at least zero, however near the corner.
bool Tame(const STATICLIGHT& light) {
  constexpr float LIMIT = 1e30f;
  const float values[4] = {light.colour.x, light.colour.y, light.colour.z, light.brightness};
  for (const float v : values) {
    if (!(v >= 0.0f && v <= LIMIT)) return false;
  }
  return true;
}

// Beyond this squared distance a tame light's brightness / q stays finite.
constexpr float TAME_DISTANCE2 = 1e-7f;

bool IsWhite(const VECTOR3D& c) {
  return c.x == 1.0f && c.y == 1.0f && c.z == 1.0f;
}

}  // namespace

// Side by side, each corner taking the lights in ascending slots exactly as the scan adds
// them. Two kinds of term are skipped because they change no bit: a tame light on a corner
// that is already white (the sum is clamped back to 1), and a tame light that does not
// face the side (its cosine is below zero, or zero and the term is a zero).
void ComputeLighting(ORVLEVEL& level) {
  const STATICLIGHT* lights[MAX_STATICLIGHTS];
  bool tame[MAX_STATICLIGHTS];
  int lightCount = 0;
  for (int l = 0; l < MAX_STATICLIGHTS; ++l) {
    if (!level.staticLights[l]) continue;
    tame[lightCount] = Tame(*level.staticLights[l]);
    lights[lightCount++] = level.staticLights[l];
  }
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (int s = 0; s < 6; ++s) {
      SIDE& side = segment->side[s];
      if (side.texture == -1) continue;
      for (VECTOR3D& colour : side.cornerColour) colour = ZERO_VECTOR;
      const VECTOR3D* corners = level.SideCornerPoints(i, s);
      if (!corners || lightCount == 0) continue;
      const VECTOR3D normal = PlaneNormal(corners[0], corners[1], corners[2]);
      const float normalLength = Length(normal);
      for (int j = 0; j < 4; ++j) {
        VECTOR3D& colour = side.cornerColour[j];
        for (int l = 0; l < lightCount; ++l) {
          const STATICLIGHT& light = *lights[l];
          const VECTOR3D m = light.position - corners[j];
          const float q = m.x * m.x + m.y * m.y + m.z * m.z;
          if (q == 0.0f) {
            colour = WHITE;
            continue;
          }
          const float dot = Dot(m, normal);
          if (tame[l] && q >= TAME_DISTANCE2 && (IsWhite(colour) || !(dot > 0.0f))) continue;
          // CosAngle(m, normal) with the normal's length taken once per side.
          const float lengths = Length(m) * normalLength;
          const float c = lengths != 0.0f ? dot / lengths : 2.0f;
          if (!(c >= 0.0f)) continue;
          colour += light.colour * (light.brightness / q * c);
          Clamp(colour);
        }
      }
    }
  }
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
      for (int s = 0; s < 6; ++s) {
        if (segment->side[s].texture == -1) continue;
        const VECTOR3D* corners = level.SideCornerPoints(i, s);
        if (corners) LightSide(*light, corners, segment->side[s]);
      }
    }
  }
}

void DeleteNearestLight(ORVLEVEL& level, const VECTOR3D& eye) {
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
  if (nearest < 0) return;
  delete level.staticLights[nearest];
  level.staticLights[nearest] = nullptr;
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
