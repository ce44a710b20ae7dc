// Loading and saving a level whose every table is full, and drawing a large level through
// its display list and immediately, on Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_levels.h"
#include "orv/glsurface.h"
#include "orv/offscreensurface.h"
#include "orv/orvlevel.h"
#include "orv/render.h"

namespace {

std::string BenchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SaveLevel(benchmark::State& state) {
  const auto level = FullLevel();
  const std::string path = BenchFile("orv_bench_save.lvl");
  for (auto _ : state) {
    if (!level->SaveLevel(path.c_str())) state.SkipWithError("SaveLevel failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
  const std::string path = BenchFile("orv_bench_load.lvl");
  {
    const auto full = FullLevel();
    if (!full->SaveLevel(path.c_str())) state.SkipWithError("SaveLevel failed");
  }
  ORVLEVEL level;
  CurrentLevel = &level;
  for (auto _ : state) {
    if (!level.LoadLevel(path.c_str())) state.SkipWithError("LoadLevel failed");
  }
  CurrentLevel = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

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
  if (!surface) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  ORVRENDER renderer(surface.get());
  const auto level = FullLevel();
  CurrentLevel = level.get();
  Renderer = &renderer;
  if (!displayList) level->DisableDisplayList();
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

}  // namespace
