// The editor's operations on a level at the limits.
#ifdef ORV_BENCH_EDITOR
#include <benchmark/benchmark.h>

#include <random>

#include "bench_levels.h"
#include "builder/kernel.h"
#include "orv/edit/journal.h"
#include "orv/edit/lighting.h"
#include "orv/edit/segments.h"
#include "orv/orvlevel.h"
#include "plain_scans.h"

using namespace builder;

namespace {

// A click: a ray from inside the level in a random direction, as the view's picking casts it.
void BM_Pick(benchmark::State& state) {
  const auto level = LimitLevel();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  VECTOR3D directions[256];
  for (VECTOR3D& d : directions) d = VECTOR3D{unit(random), unit(random), unit(random)};
  SELECTION selection;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PickRay(*level, selection, {1250.0f, 1000.0f, 500.0f}, directions[i++ % 256]));
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMillisecond);

// A full vertex table of which the segments name about 6000: the rest are removed.
void RemoveUnusedCase(benchmark::State& state, void (*remove)(ORVLEVEL&)) {
  const auto level = LimitLevel();
  for (auto _ : state) {
    state.PauseTiming();
    while (level->Add(VECTOR3D{1.0f, 2.0f, 3.0f}) >= 0) {
    }
    state.ResumeTiming();
    remove(*level);
  }
}
void BM_RemoveUnusedVertices(benchmark::State& state) {
  RemoveUnusedCase(state, RemoveUnusedVertices);
}
void BM_RemoveUnusedVerticesScan(benchmark::State& state) {
  RemoveUnusedCase(state, RemoveUnusedVerticesScan);
}
BENCHMARK(BM_RemoveUnusedVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveUnusedVerticesScan)->Unit(benchmark::kMillisecond);

// 128 lights over 5000 segments whose every side is textured.
void BM_ComputeLighting(benchmark::State& state) {
  const auto level = FullLevel();
  for (auto _ : state) ComputeLighting(*level);
}
void BM_ComputeLightingScan(benchmark::State& state) {
  const auto level = FullLevel();
  for (auto _ : state) ComputeLightingScan(*level);
}
BENCHMARK(BM_ComputeLighting)->Unit(benchmark::kMillisecond);

// An undo and its redo on a level whose every table is full, of one corner move (the
// journal still compares the whole level first) and of a lighting run (every side of
// 5000 segments changed). Each must stay well inside one 16 ms frame.
void UndoCase(benchmark::State& state, void (*edit)(ORVLEVEL&, const SELECTION&)) {
  const auto level = FullLevel();
  SELECTION selection{0, 0, 0};
  EDITJOURNAL journal;
  journal.Reset(*level, selection);
  edit(*level, selection);
  journal.Commit(*level, selection);
  for (auto _ : state) {
    journal.Undo(*level, selection);
    journal.Redo(*level, selection);
  }
}
void BM_UndoRedoCornerMove(benchmark::State& state) {
  UndoCase(state, [](ORVLEVEL& level, const SELECTION& selection) {
    MoveSelectedCorner(level, selection, 1.0f, 0.0f, 0.0f);
  });
}
void BM_UndoRedoLighting(benchmark::State& state) {
  UndoCase(state, [](ORVLEVEL& level, const SELECTION&) { ComputeLighting(level); });
}
BENCHMARK(BM_UndoRedoCornerMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoLighting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeLightingScan)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
