// ComputeLighting side by side against the light-by-light scan it must equal to the bit: many
// random levels and lights, among them lights on a corner, behind sides, of negative or NaN
// brightness, and corners that saturate.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "orv/edit/lighting.h"
#include "orv/orvlevel.h"
#include "orv/topology.h"
#include "random_level.h"

namespace {

void AddLights(ORVLEVEL& level, std::mt19937& random, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int l = 0; l < count; ++l) {
    STATICLIGHT light;
    light.position = {unit(random) * 600.0f - 50.0f, unit(random) * 500.0f - 50.0f,
                      unit(random) * 400.0f - 50.0f};
    light.colour = {unit(random), unit(random), unit(random)};
    light.brightness = unit(random) * 40000.0f;
    switch (random() % 12) {
      case 0: {  // on a corner of some segment
        const SEGMENT* s = nullptr;
        while (!s) s = level.segments[random() % MAX_SEGMENTS];
        light.position = SegmentCorner(level, *s, static_cast<int>(random() % 8));
        break;
      }
      case 1:
        light.brightness = -light.brightness;
        break;
      case 2:
        light.colour.y = std::numeric_limits<float>::quiet_NaN();
        break;
      case 3:
        light.brightness = 1e12f;
        break;
      default:
        break;
    }
    level.Add(light);
  }
}

TEST(ComputeLighting, EqualsTheLightByLightScan) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL side;
    ORVLEVEL scan;
    std::mt19937 a(seed), b(seed);
    const LATTICE shape{5, 4, 3, 100.0f, 0.2f, 0.1f, true};
    BuildLattice(side, shape, a);
    BuildLattice(scan, shape, b);
    for (ORVLEVEL* level : {&side, &scan}) {
      std::mt19937 textures(seed);
      for (int s = 0; s < MAX_SEGMENTS; ++s) {
        if (!level->segments[s]) continue;
        for (SIDE& k : level->segments[s]->side) {
          k.texture = textures() % 4 == 0 ? -1 : 0;
          k.cornerColour[1] = {0.25f, 0.5f, 0.75f};
        }
      }
    }
    const int lights = seed == 1 ? 0 : static_cast<int>(seed) * 12;
    AddLights(side, a, lights);
    AddLights(scan, b, lights);
    ComputeLighting(side);
    ComputeLightingScan(scan);
    int white = 0;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (!side.segments[s]) continue;
      for (int k = 0; k < 6; ++k) {
        const SIDE& x = side.segments[s]->side[k];
        const SIDE& y = scan.segments[s]->side[k];
        ASSERT_EQ(std::memcmp(x.cornerColour, y.cornerColour, sizeof x.cornerColour), 0)
            << "segment " << s << " side " << k;
        for (const VECTOR3D& c : x.cornerColour) white += c.x == 1.0f && c.y == 1.0f && c.z == 1.0f;
      }
    }
    if (lights > 60) {
      EXPECT_GT(white, 0) << "some corners saturate";
    }
  }
}

}  // namespace
