// The level step's plain scans: every pair of things, every thing's sweep through its
// segment and neighbours, and the touch query that shots and pickups ask every step.
#include <benchmark/benchmark.h>

#include <memory>

#include "orv/orvlevel.h"
#include "orv/thing.h"

namespace {

// count things of box +-5 on a grid through the default cube, each moving a little, about
// a tenth of them touching a wall.
std::unique_ptr<ORVLEVEL> LevelWithThings(int count) {
  auto level = std::make_unique<ORVLEVEL>();
  for (int i = 0; i < count; ++i) {
    THING* t = new THING;
    t->position = {static_cast<float>(i % 10) * 19.0f - 88.0f,
                   static_cast<float>(i / 10 % 10) * 19.0f - 88.0f,
                   static_cast<float>(i / 100) * 19.0f - 88.0f};
    t->boxMinX = t->boxMinY = t->boxMinZ = -5.0f;
    t->boxMaxX = t->boxMaxY = t->boxMaxZ = 5.0f;
    t->radius = 9.0f;
    t->innerRadius = 5.0f;
    t->pushDistance = 0.5f;
    level->Add(t);
  }
  return level;
}

// Moves every thing back and forth so that each step has movement to correct.
void Stir(ORVLEVEL& level, int step) {
  const float d = (step & 1) ? 2.0f : -2.0f;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i]) level.things[i]->position += VECTOR3D{d, d, 0.0f};
  }
}

void BM_StepCollide(benchmark::State& state) {
  const auto level = LevelWithThings(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    Stir(*level, step++);
    level->StepCollide();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepCollide)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FindTouchingThing(benchmark::State& state) {
  const auto level = LevelWithThings(static_cast<int>(state.range(0)));
  // A thing at rest that touches nothing: the query scans the whole table.
  const THING& asker = *level->things[0];
  for (auto _ : state) {
    benchmark::DoNotOptimize(level->FindTouchingThing(asker, asker.position, nullptr, 0));
  }
}
BENCHMARK(BM_FindTouchingThing)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
