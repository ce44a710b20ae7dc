// The editor's operations on a level at the limits.
#ifdef ORV_BENCH_EDITOR
#include <benchmark/benchmark.h>

#include <random>

#include "bench_levels.h"
#include "builder/kernel.h"
#include "orv/orvlevel.h"

namespace {

// A click: a ray from inside the level in a random direction, as the view's picking casts it.
void BM_Pick(benchmark::State& state) {
  const auto level = LimitLevel();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  VECTOR3D directions[256];
  for (VECTOR3D& d : directions) d = VECTOR3D{unit(random), unit(random), unit(random)};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PickRay(*level, {1250.0f, 1000.0f, 500.0f}, directions[i++ % 256]));
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
