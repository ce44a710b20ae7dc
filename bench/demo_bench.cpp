// The bundled demos as benchmarks: played in the game's kernel and drawn offscreen, one
// frame a step and no pacing (as `orv --timedemo` plays them), and checked without a
// window (as `orv --verifydemo`), where only the simulation's own speed counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/demo.h"
#include "orv/glsurface.h"
#include "orv/render.h"
#include "orv/thingmodels.h"

using namespace game;

namespace {

// Stands in for the game's window. It keeps only a reference, so the TestGLContext has to outlive
// it, and MakeCurrent does nothing, so drawing relies on that context being current already.
class SWAPSURFACE : public GLSURFACE {
 public:
  explicit SWAPSURFACE(TestGLContext& gl) : gl_(gl) {}
  void MakeCurrent() override {}
  void SwapBuffers() override { gl_.Swap(); }
  void ClientSize(int& width, int& height) const override {
    width = gl_.width();
    height = gl_.height();
  }

 private:
  TestGLContext& gl_;
};

// A window that is always in front, with the same 1024 x 768 size as the GL context below. The
// cursor is reported at its centre, 512 = 1024 / 2 and 384 = 768 / 2, and SetCursorPos is ignored,
// so the reported position never changes.
class FRONTHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return true; }
  void GetClientRect(int& r, int& b) const override {
    r = 1024;
    b = 768;
  }
  void GetCursorPos(int& x, int& y) const override {
    x = 512;
    y = 384;
  }
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}
};

// The reason for a failure is dropped here; callers learn only that opening failed.
bool OpenBundledDemo(const std::string& name, DEMO& demo, std::string& levelPath) {
  const std::string path = std::string(ORV_DEMO_DIR) + "/" + name + "." + DEMO_EXTENSION;
  std::string reason;
  return OpenDemo(path, demo, levelPath, reason);
}

void BM_Timedemo(benchmark::State& state, const char* name) {
  DEMO demo;
  std::string levelPath;
  if (!OpenBundledDemo(name, demo, levelPath)) {
    state.SkipWithError("the demo or its level is missing");
    return;
  }
  TestGLContext gl(1024, 768);
  SWAPSURFACE surface(gl);
  LoadThingModels();
  ORVRENDER renderer(&surface);
  Renderer = &renderer;
  // With either limit left on, frames_per_second could measure the waiting instead of the drawing.
  renderer.SetVsync(false);
  renderer.SetFrameCap(0);
  FRONTHOST host;
  for (auto _ : state) {
    // A new kernel for each iteration starts the demo from its beginning; the demo itself is
    // opened once and must outlive the kernel that points to it.
    DEMOMODE mode;
    mode.playback = &demo;
    GAMEKERNEL kernel(host, renderer, levelPath.c_str(), DIFFICULTY_NORMAL, mode);
    renderer.SetScene(&kernel);
    // framesDrawn is a running total, so the count before playback is subtracted. The clock also
    // starts only now, which keeps building the kernel out of frames_per_second, though the
    // benchmark's own time includes it.
    const uint32_t frames = renderer.framesDrawn;
    const auto start = std::chrono::steady_clock::now();
    while (!kernel.PlaybackEnded()) {
      kernel.Tick();
      renderer.Render();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (kernel.PlaybackDesynced()) state.SkipWithError("the demo parted from its recording");
    state.counters["steps"] = kernel.StepsRun();
    state.counters["frames_per_second"] = (renderer.framesDrawn - frames) / seconds;
    // The kernel dies at the end of this loop body, so the renderer must let go of it first.
    renderer.SetScene(nullptr);
  }
  // The global must not outlast the local renderer it points to.
  Renderer = nullptr;
}

void BM_VerifyDemo(benchmark::State& state, const char* name) {
  DEMO demo;
  std::string levelPath;
  if (!OpenBundledDemo(name, demo, levelPath)) {
    state.SkipWithError("the demo or its level is missing");
    return;
  }
  LoadThingModels();
  for (auto _ : state) {
    SIMULATION sim;
    StartDemo(sim, demo, levelPath);
    DEMORUN run(demo, sim);
    // Next does the work in the condition: it advances the run until it returns false.
    while (run.Next()) {
    }
    if (run.Desynced()) state.SkipWithError("the demo parted from its recording");
    // kIsRate divides the value by the elapsed time: 6000 steps in 2 s show as 3000. The counter
    // is overwritten, not summed, so the rate holds because each run is registered with
    // Iterations(1).
    state.counters["steps_per_second"] = benchmark::Counter(run.StepsRun(), benchmark::Counter::kIsRate);
  }
}

BENCHMARK_CAPTURE(BM_Timedemo, Training, "Training")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Timedemo, Arena, "Arena")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Timedemo, Large, "Large")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Timedemo, Demo, "Demo")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VerifyDemo, Training, "Training")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VerifyDemo, Arena, "Arena")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VerifyDemo, Large, "Large")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_VerifyDemo, Demo, "Demo")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
