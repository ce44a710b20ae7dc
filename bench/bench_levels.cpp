/*
 * Builds the levels the benchmarks run on and sets their things moving. FullLevel starts from the
 * lattice of LimitLevel and then fills the other tables. AddGameThings and AddTeamZeroShips note a
 * course for each slot they fill, and StirThings reads it back by the same slot. The courses table
 * is shared by the whole program, so it describes the level filled last. The generators have fixed
 * seeds, so repeated calls draw the same numbers.
 */
#include "bench_levels.h"

#include <cstdio>
#include <random>

#include "orv/lasershot.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/tempest.h"
#include "orv/thing.h"
#include "orv/topology.h"
#include "random_level.h"

namespace {

const LATTICE LIMIT_SHAPE{25, 20, 10, 100.0f, 0.15f, 0.0f, true};

// The weight 0.125 is one eighth, so the sum is the mean of the corners only while CORNER_COUNT is
// 8.
VECTOR3D CentreOf(const ORVLEVEL& level, const SEGMENT& segment) {
  VECTOR3D sum{};
  for (int k = 0; k < CORNER_COUNT; ++k) sum += SegmentCorner(level, segment, k) * 0.125f;
  return sum;
}

void SetBox(THING& t, float half) {
  // With half = 10 the box corners lie 17.3 from the centre and the radius is 18, so the outer
  // sphere encloses the box, while the inner one just touches its faces.
  t.boxMinX = t.boxMinY = t.boxMinZ = -half;
  t.boxMaxX = t.boxMaxY = t.boxMaxZ = half;
  t.radius = half * 1.8f;
  t.innerRadius = half;
}

// Each thing's course per step, by slot.
VECTOR3D courses[MAX_THINGS];

}  // namespace

std::unique_ptr<ORVLEVEL> LimitLevel() {
  auto level = std::make_unique<ORVLEVEL>();
  std::mt19937 random(2024);
  BuildLattice(*level, LIMIT_SHAPE, random);
  return level;
}

std::unique_ptr<ORVLEVEL> FullLevel() {
  auto level = LimitLevel();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(0.0f, 1.0f);
  while (level->Add(VECTOR3D{across(random) * 2500.0f, across(random) * 2000.0f, across(random) * 1000.0f}) >=
         0) {
  }
  static const char* const NAMES[] = {"WallTex.bmp", "Door.bmp",       "Hull.bmp",      "Rock.bmp",
                                      "Grate.bmp",   "FloorPlate.bmp", "TechPanel.bmp", "SupportBay.bmp"};
  char name[64];
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    std::snprintf(name, sizeof name, "%s", NAMES[i % 8]);
    level->Add(name);
  }
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level->segments[i]) continue;
    for (SIDE& side : level->segments[i]->side) side.texture = static_cast<int32_t>(random() % MAX_TEXTURES);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    STATICLIGHT light;
    light.position = {across(random) * 2500.0f, across(random) * 2000.0f, across(random) * 1000.0f};
    light.colour = {1.0f, 0.9f, 0.8f};
    light.brightness = DEFAULT_LIGHT_BRIGHTNESS;
    level->Add(light);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    SPECPOINT point;
    point.position = {across(random) * 2500.0f, across(random) * 2000.0f, across(random) * 1000.0f};
    level->Add(point);
  }
  AddGameThings(*level, MAX_THINGS);
  return level;
}

void AddGameThings(ORVLEVEL& level, int count) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int slots[MAX_SEGMENTS];
  int segmentCount = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (level.segments[i]) slots[segmentCount++] = i;
  }
  for (int i = 0; i < count; ++i) {
    // Of every ten things, five are ships, three are items, one is a laser shot and one a TEMPEST.
    const int kind = i == 0 ? 0 : i % 10;
    THING* t = nullptr;
    float speed = 4.0f;
    if (kind < 5) {
      SPACESHIP* ship = new SPACESHIP;
      ship->playerControlled = i == 0;
      ship->team = i == 0 ? 0 : 3;
      SetBox(*ship, 10.0f);
      t = ship;
    } else if (kind < 8) {
      t = new P_SHIELD;
      SetBox(*t, 5.0f);
      speed = 0.0f;
    } else if (kind == 8) {
      t = new LASERSHOT(false, 0.0f, 0.0f, 0.0f);
      SetBox(*t, 1.0f);
      speed = 30.0f;
    } else {
      t = new TEMPEST(false, 0.0f, 0.0f, 0.0f);
      SetBox(*t, 2.0f);
      speed = 15.0f;
    }
    const SEGMENT& segment = *level.segments[slots[random() % segmentCount]];
    // Braces evaluate their elements from left to right, which fixes the order of the three draws.
    t->position = CentreOf(level, segment) + VECTOR3D{unit(random), unit(random), unit(random)} * 20.0f;
    const int slot = level.Add(t);
    // A negative slot means the level did not take the thing, so it is still ours to delete.
    if (slot < 0) {
      delete t;
      return;
    }
    courses[slot] = VECTOR3D{unit(random), unit(random), unit(random)} * speed;
  }
}

void AddTeamZeroShips(ORVLEVEL& level, int count) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    SPACESHIP* ship = new SPACESHIP;
    ship->team = 0;
    SetBox(*ship, 10.0f);
    // Draws slots until one holds a segment, so the level needs at least one.
    const SEGMENT* segment = nullptr;
    while (!segment) segment = level.segments[random() % MAX_SEGMENTS];
    ship->position = CentreOf(level, *segment) + VECTOR3D{unit(random), unit(random), unit(random)} * 20.0f;
    const int slot = level.Add(ship);
    if (slot < 0) {
      delete ship;
      return;
    }
    courses[slot] = ZERO_VECTOR;
  }
}

void StirThings(ORVLEVEL& level, int step) {
  // Steps 0 to 3 go forward and 4 to 7 back, so eight steps cancel out.
  const float sign = (step / 4) % 2 ? -1.0f : 1.0f;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i]) level.things[i]->position += courses[i] * sign;
  }
}
