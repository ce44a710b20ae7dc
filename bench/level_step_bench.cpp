// The level step's indexed questions beside the plain scans they replace, in one run:
// point location, the thing pairs with the movement, and a whole game step.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_levels.h"
#include "orv/levelindex.h"
#include "orv/orvlevel.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace {

// Points where things are: in the level's cells, on their sides and a few outside.
struct PROBES {
  static constexpr int COUNT = 4096;
  VECTOR3D at[COUNT];
  explicit PROBES(const ORVLEVEL& level) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-0.05f, 1.05f);
    for (VECTOR3D& p : at) p = {across(random) * 2500.0f, across(random) * 2000.0f, across(random) * 1000.0f};
    (void)level;
  }
};

void BM_FindSegment(benchmark::State& state) {
  const auto level = LimitLevel();
  const PROBES probes(*level);
  const FIXEDGEOMETRY fixed(*level);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSegment(*level, probes.at[i++ % PROBES::COUNT], nullptr));
  }
}
BENCHMARK(BM_FindSegment)->Unit(benchmark::kMicrosecond);

void BM_FindSegmentScan(benchmark::State& state) {
  const auto level = LimitLevel();
  const PROBES probes(*level);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSegmentScan(*level, probes.at[i++ % PROBES::COUNT], nullptr));
  }
}
BENCHMARK(BM_FindSegmentScan)->Unit(benchmark::kMicrosecond);

// 1000 live non-ghost things: ships and items only, since shots are ghosts.
void AddSolidThings(ORVLEVEL& level) {
  AddGameThings(level, MAX_THINGS);
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i]) level.things[i]->ghost = 0;
  }
}

void StepCollideCase(benchmark::State& state, bool plain) {
  const auto level = LimitLevel();
  AddSolidThings(*level);
  level->plainScans = plain;
  int step = 0;
  level->StepCollide();  // things learn their segments, the grid is built
  for (auto _ : state) {
    StirThings(*level, step++);
    level->StepCollide();
  }
  state.SetItemsProcessed(state.iterations() * MAX_THINGS);
}
void BM_StepCollide(benchmark::State& state) {
  StepCollideCase(state, false);
}
void BM_StepCollideScan(benchmark::State& state) {
  StepCollideCase(state, true);
}
BENCHMARK(BM_StepCollide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepCollideScan)->Unit(benchmark::kMillisecond);

// The three level steps of one game step: the player's ship and 999 things of every kind.
void GameStepCase(benchmark::State& state, bool plain) {
  const auto level = LimitLevel();
  CurrentLevel = level.get();
  AddGameThings(*level, MAX_THINGS);
  level->plainScans = plain;
  level->sparkCountdown = 1 << 30;  // sparks would fill the free slots
  int step = 0;
  level->StepCollide();
  for (auto _ : state) {
    StirThings(*level, step++);
    level->StepCollide();
    level->StepUpdate();
    level->StepDoors();
  }
  CurrentLevel = nullptr;
  state.SetItemsProcessed(state.iterations() * MAX_THINGS);
}
void BM_GameStep(benchmark::State& state) {
  GameStepCase(state, false);
}
void BM_GameStepScan(benchmark::State& state) {
  GameStepCase(state, true);
}
BENCHMARK(BM_GameStep)->Unit(benchmark::kMillisecond);

// 300 ships of team 0, every one the enemy of all the others: they hunt, fire and die.
// Shown for what it costs; it has no plain-scan twin.
void BM_AllAgainstAll(benchmark::State& state) {
  const auto level = LimitLevel();
  CurrentLevel = level.get();
  AddTeamZeroShips(*level, 300);
  level->sparkCountdown = 1 << 30;
  level->StepCollide();
  for (auto _ : state) {
    level->StepCollide();
    level->StepUpdate();
    level->StepDoors();
  }
  CurrentLevel = nullptr;
}
BENCHMARK(BM_AllAgainstAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStepScan)->Unit(benchmark::kMillisecond);

}  // namespace
