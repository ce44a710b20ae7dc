// Loading and saving a level whose every table is full, and drawing a large level through
// its display list and immediately, on Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_levels.h"
#include "orv/datadir.h"
#include "orv/glsurface.h"
#include "orv/offscreensurface.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/thingmodels.h"
#include "orv/topology.h"
#include "random_level.h"

namespace {

// The names are fixed, so each benchmark passes its own and removes the file when it is done.
std::string BenchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SaveLevel(benchmark::State& state) {
  const auto level = FullLevel();
  const std::string path = BenchFile("orv_bench_save.lvl");
  for (auto _ : state) {
    if (!level->SaveLevel(path.c_str())) state.SkipWithError("SaveLevel failed");
  }
  // The size is read once the loop has written the file and before the file is removed.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
  const std::string path = BenchFile("orv_bench_load.lvl");
  {
    // The inner scope frees the source level as soon as it is saved, before the timed loads begin.
    const auto full = FullLevel();
    if (!full->SaveLevel(path.c_str())) state.SkipWithError("SaveLevel failed");
  }
  // One level takes all the loads, so from the second on each load also has to replace what the
  // one before left.
  ORVLEVEL level;
  CurrentLevel = &level;
  for (auto _ : state) {
    if (!level.LoadLevel(path.c_str())) state.SkipWithError("LoadLevel failed");
  }
  // The global points at a local, so it is cleared before the function returns.
  CurrentLevel = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// Lets the renderer draw a bare level without a game around it. It keeps only a reference, so the
// level must outlive the scene.
class LEVELSCENE : public SCENE {
 public:
  explicit LEVELSCENE(ORVLEVEL& level) : level_(level) {}
  void DrawWorld() override { level_.DrawLevel(false, false, nullptr); }

 private:
  ORVLEVEL& level_;
};

// One frame of the level from inside it, looking along its length.
void DrawLevelCase(benchmark::State& state, bool displayList) {
  std::string error;
  const auto surface = OFFSCREENSURFACE::Create(640, 480, error);
  // Without an OpenGL context the case is reported as skipped, with the reason, and nothing is
  // drawn.
  if (!surface) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  // The renderer borrows the surface by raw pointer. Locals are destroyed in reverse order, so the
  // surface, declared first, outlives it.
  ORVRENDER renderer(surface.get());
  const auto level = FullLevel();
  CurrentLevel = level.get();
  Renderer = &renderer;
  if (!displayList) level->DisableDisplayList();
  level->visibilityCulling = false;  // the plain draw of every side
  // Half a cell in from the x = 0 end and in the middle of the 2000 by 1000 cross-section, so the
  // view runs down the 2500 units of length.
  renderer.eye = {50.0f, 1000.0f, 500.0f};
  renderer.forward = {1.0f, 0.0f, 0.0f};
  renderer.up = {0.0f, 1.0f, 0.0f};
  renderer.right = {0.0f, 0.0f, -1.0f};
  LEVELSCENE scene(*level);
  renderer.SetScene(&scene);
  renderer.Draw();  // builds the display list
  for (auto _ : state) {
    renderer.Draw();
    surface->SwapBuffers();
  }
  CurrentLevel = nullptr;
  Renderer = nullptr;
}
void BM_DrawLevel(benchmark::State& state) {
  DrawLevelCase(state, true);
}
void BM_DrawLevelImmediate(benchmark::State& state) {
  DrawLevelCase(state, false);
}
BENCHMARK(BM_DrawLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevelImmediate)->Unit(benchmark::kMillisecond);

// Frames of the Large demo level from poses inside it, in turn, with the walk that finds
// what the camera can see, or drawing everything.
void DrawLargeCase(benchmark::State& state, bool culling) {
  std::string error;
  const auto surface = OFFSCREENSURFACE::Create(640, 480, error);
  if (!surface) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  // The models and the level are found through the data folder, so it is entered before either is
  // loaded.
  EnterDataDirectoryFrom(ExecutableDirectory(), nullptr);
  ORVRENDER renderer(surface.get());
  LoadThingModels();
  ORVLEVEL level("Large.ORVLevel");
  CurrentLevel = &level;
  Renderer = &renderer;
  level.visibilityCulling = culling;
  LEVELSCENE scene(level);
  renderer.SetScene(&scene);

  constexpr int POSES = 32;
  struct POSE {
    VECTOR3D eye, forward, up, right;
  } poses[POSES];
  // The poses are drawn before timing starts, and from a fixed seed, so the runs with and without
  // culling see the same 32 views.
  std::mt19937 random(5);
  std::vector<int> slots;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (level.segments[i]) slots.push_back(i);
  }
  // Staying between 0.2 and 0.8 keeps the eye off the segment's sides.
  std::uniform_real_distribution<float> inside(0.2f, 0.8f);
  for (POSE& pose : poses) {
    const SEGMENT& segment = *level.segments[slots[random() % slots.size()]];
    const float a = inside(random), b = inside(random), c = inside(random);
    pose.eye = {};
    for (int k = 0; k < CORNER_COUNT; ++k) {
      // Each bit of k picks a or 1 - a, b or 1 - b, c or 1 - c, so the eight weights add up to 1.
      // With a = 0.2 and b = c = 0.5, the four corners with bit 0 set weigh 0.05 each and the
      // other four 0.2.
      const float w = ((k & 1) ? a : 1 - a) * ((k & 2) ? b : 1 - b) * ((k & 4) ? c : 1 - c);
      pose.eye += SegmentCorner(level, segment, k) * w;
    }
    RandomFrame(random, pose.right, pose.up, pose.forward);
  }
  renderer.Draw();  // builds the display lists
  int i = 0;
  for (auto _ : state) {
    const POSE& pose = poses[i++ % POSES];
    renderer.eye = pose.eye;
    renderer.forward = pose.forward;
    renderer.up = pose.up;
    renderer.right = pose.right;
    renderer.Draw();
    surface->SwapBuffers();
  }
  // Both globals point at locals of this function and must not outlast them.
  CurrentLevel = nullptr;
  Renderer = nullptr;
}
void BM_DrawLevelVisible(benchmark::State& state) {
  DrawLargeCase(state, true);
}
void BM_DrawLevelLarge(benchmark::State& state) {
  DrawLargeCase(state, false);
}
BENCHMARK(BM_DrawLevelVisible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevelLarge)->Unit(benchmark::kMillisecond);

}  // namespace
