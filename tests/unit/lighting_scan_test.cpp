// ComputeLighting side by side against the light-by-light scan it must equal to the bit: many
// random levels and lights, among them lights on a corner, behind sides, of negative or NaN
// brightness, at a NaN place, and corners that saturate, shared among any number of workers.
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
      case 4:  // its distance and cosine are NaN: it lights nothing
        light.position.x = std::numeric_limits<float>::quiet_NaN();
        break;
      default:
        break;
    }
    level.Add(light);
  }
}

// Twin levels built from one seed: the same lattice, the same sides textured (every
// fourth one left bare, or only the first side of the first segment when `oneSide`),
// and one corner of each side given a colour the reset must clear.
void BuildTwins(ORVLEVEL& a, ORVLEVEL& b, uint32_t seed, bool oneSide) {
  std::mt19937 ra(seed), rb(seed);
  const LATTICE shape{5, 4, 3, 100.0f, 0.2f, 0.1f, true};
  BuildLattice(a, shape, ra);
  BuildLattice(b, shape, rb);
  for (ORVLEVEL* level : {&a, &b}) {
    std::mt19937 textures(seed);
    bool first = true;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (!level->segments[s]) continue;
      for (SIDE& k : level->segments[s]->side) {
        k.texture = oneSide ? (first ? 0 : -1) : (textures() % 4 == 0 ? -1 : 0);
        first = false;
        k.cornerColour[1] = {0.25f, 0.5f, 0.75f};
      }
    }
  }
}

// Every corner of every side the same bits in both; returns how many came out white.
int ExpectSameColours(const ORVLEVEL& side, const ORVLEVEL& scan) {
  int white = 0;
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    if (!side.segments[s]) continue;
    for (int k = 0; k < 6; ++k) {
      const SIDE& x = side.segments[s]->side[k];
      const SIDE& y = scan.segments[s]->side[k];
      EXPECT_EQ(std::memcmp(x.cornerColour, y.cornerColour, sizeof x.cornerColour), 0)
          << "segment " << s << " side " << k;
      for (const VECTOR3D& c : x.cornerColour) white += c.x == 1.0f && c.y == 1.0f && c.z == 1.0f;
    }
  }
  return white;
}

// Worker counts that cut the corners off the four-lane groups (3, 7), more workers than
// corners, and nonsense counts that must fall back to one.
constexpr int WORKER_COUNTS[] = {1, 2, 3, 7, 16, 0, -4};

TEST(ComputeLighting, EqualsTheLightByLightScan) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL side;
    ORVLEVEL scan;
    BuildTwins(side, scan, seed, false);
    std::mt19937 a(seed), b(seed);
    const int lights = seed == 1 ? 0 : static_cast<int>(seed) * 12;
    AddLights(side, a, lights);
    AddLights(scan, b, lights);
    ComputeLightingScan(scan);
    ComputeLighting(side);
    const int white = ExpectSameColours(side, scan);
    if (lights > 60) {
      EXPECT_GT(white, 0) << "some corners saturate";
    }
    for (const int workers : WORKER_COUNTS) {
      SCOPED_TRACE(workers);
      ComputeLighting(side, workers);
      ExpectSameColours(side, scan);
    }
  }
}

// Four corners shared among three workers light every one singly, outside the lanes.
TEST(ComputeLighting, OneSideAmongMoreWorkersThanLanes) {
  for (uint32_t seed = 11; seed <= 14; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL side;
    ORVLEVEL scan;
    BuildTwins(side, scan, seed, true);
    std::mt19937 a(seed), b(seed);
    AddLights(side, a, 40);
    AddLights(scan, b, 40);
    ComputeLightingScan(scan);
    for (const int workers : WORKER_COUNTS) {
      SCOPED_TRACE(workers);
      ComputeLighting(side, workers);
      ExpectSameColours(side, scan);
    }
  }
}

// A dark light on a corner: that corner (wherever it appears, in a lane or alone) turns
// white and every other corner stays black, although its lane divides by zero.
TEST(ComputeLighting, LightOnACornerWhitensOnlyThatCorner) {
  ORVLEVEL side;
  ORVLEVEL scan;
  BuildTwins(side, scan, 21, false);
  const SEGMENT* segment = nullptr;
  for (int s = 0; !segment; ++s) segment = side.segments[s];
  STATICLIGHT light;
  light.position = SegmentCorner(side, *segment, 0);
  light.colour = {1.0f, 1.0f, 1.0f};
  light.brightness = 0.0f;
  side.Add(light);
  scan.Add(light);
  ComputeLightingScan(scan);
  for (const int workers : WORKER_COUNTS) {
    SCOPED_TRACE(workers);
    ComputeLighting(side, workers);
    ExpectSameColours(side, scan);
    int white = 0;
    for (int s = 0; s < MAX_SEGMENTS; ++s) {
      if (!side.segments[s]) continue;
      for (int k = 0; k < 6; ++k) {
        if (side.segments[s]->side[k].texture == -1) continue;
        VECTOR3D corners[4];
        side.SideCornerPoints(s, k, corners);
        for (int j = 0; j < 4; ++j) {
          const VECTOR3D& c = side.segments[s]->side[k].cornerColour[j];
          if (corners[j] == light.position) {
            EXPECT_EQ(c, (VECTOR3D{1.0f, 1.0f, 1.0f}));
            ++white;
          } else {
            EXPECT_EQ(c, ZERO_VECTOR);
          }
        }
      }
    }
    EXPECT_GT(white, 0);
  }
}

}  // namespace
