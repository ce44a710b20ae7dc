// Levels at the tables' limits for the benchmarks, built from the same random lattices as
// the differential tests.
#pragma once

#include <memory>

#include "orv/orvlevel.h"

// 25 x 20 x 10 jittered cells of 100 units: MAX_SEGMENTS segments.
std::unique_ptr<ORVLEVEL> LimitLevel();

// The same level with every other table full as well: MAX_VERTICES vertices (the unused
// ones spread through the level), MAX_TEXTURES texture names, MAX_STATICLIGHTS lights,
// MAX_SPECPOINTS special points, MAX_THINGS things.
std::unique_ptr<ORVLEVEL> FullLevel();

// Fills the thing table of a LimitLevel: the player's ship in slot 0, enemy ships of team 3,
// items, laser shots and missiles in flight, each in a random segment, moving.
void AddGameThings(ORVLEVEL& level, int count);

// Ships of team 0 only, each the enemy of every other, in random segments of a LimitLevel.
void AddTeamZeroShips(ORVLEVEL& level, int count);

// Moves every thing along its own course, back and forth, as its update would.
void StirThings(ORVLEVEL& level, int step);
