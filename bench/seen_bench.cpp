// What marking the seen segments adds to a game step: the walk from the ship's pose over the
// Large level, from poses inside it, with the level's data alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "orv/datadir.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/seensegments.h"
#include "orv/texture.h"
#include "orv/topology.h"
#include "random_level.h"

namespace {

void BM_MarkSeenLarge(benchmark::State& state) {
  EnterDataDirectoryFrom(ExecutableDirectory(), nullptr);
  // No GL context is created here, so uploads are off while the level loads; the switch is global
  // and goes back on straight afterwards.
  SetTextureUploads(false);
  auto level = std::make_unique<ORVLEVEL>("Large.ORVLevel");
  SetTextureUploads(true);
  constexpr int POSES = 64;
  struct POSE {
    VECTOR3D eye, forward, up, right;
  } poses[POSES];
  std::mt19937 random(7);
  // The segment table can have empty slots, so the occupied ones are gathered first and every
  // random pick finds a segment. The level needs at least one.
  std::vector<int> slots;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (level->segments[i]) slots.push_back(i);
  }
  std::uniform_real_distribution<float> inside(0.2f, 0.8f);
  for (POSE& pose : poses) {
    const SEGMENT& segment = *level->segments[slots[random() % slots.size()]];
    const float a = inside(random), b = inside(random), c = inside(random);
    pose.eye = {};
    for (int k = 0; k < CORNER_COUNT; ++k) {
      // Trilinear weights: bits 0, 1 and 2 of k choose a or 1 - a, b or 1 - b, c or 1 - c. With a
      // = 0.2 and b = c = 0.5, corner 0 weighs 0.8 * 0.5 * 0.5 = 0.2 and corner 1 weighs 0.05.
      // Over eight corners they sum to 1, which keeps the eye among the corners.
      const float w = ((k & 1) ? a : 1 - a) * ((k & 2) ? b : 1 - b) * ((k & 4) ? c : 1 - c);
      pose.eye += SegmentCorner(*level, segment, k) * w;
    }
    RandomFrame(random, pose.right, pose.up, pose.forward);
  }
  auto walk = std::make_unique<VISIBLESEGMENTS>();
  auto seen = std::make_unique<SEENSEGMENTS>();
  int i = 0;
  for (auto _ : state) {
    const POSE& pose = poses[i++ % POSES];
    seen->Mark(*level, *walk, pose.eye, pose.forward, pose.up);
  }
  benchmark::DoNotOptimize(seen->Count());
}
BENCHMARK(BM_MarkSeenLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
