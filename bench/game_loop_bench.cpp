// The game's loop on the real clock: the steps and frames a second that Large gives while
// the player turns, with frames paced as the game paces them and with no limit at all.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/glsurface.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/services.h"
#include "orv/thingmodels.h"

using namespace game;

namespace {

// The game's window as far as drawing goes: a swap and nothing else. The window's swap
// copies the finished picture to the screen, so the next frame starts only when this one
// is drawn; the offscreen swap does not wait, and llvmpipe would queue frame after frame,
// ever more memory, until a wait of a second or two drops the steps due meanwhile.
class SWAPSURFACE : public GLSURFACE {
 public:
  explicit SWAPSURFACE(TestGLContext& gl) : gl_(gl) {}
  void MakeCurrent() override {}
  void SwapBuffers() override {
    gl_.Swap();
    glFinish();
  }
  void ClientSize(int& width, int& height) const override {
    width = gl_.width();
    height = gl_.height();
  }

 private:
  TestGLContext& gl_;
};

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

constexpr uint32_t PLAY_MS = 4000;

void BM_PlayLarge(benchmark::State& state, bool paced) {
  TestGLContext gl(1024, 768);
  SWAPSURFACE surface(gl);
  LoadThingModels();
  ORVRENDER renderer(&surface);
  Renderer = &renderer;
  if (!paced) renderer.SetVsync(false);
  FRONTHOST host;
  // Every repetition plays the same game, whatever the others drew.
  SeedRandom(1);
  auto kernel = std::make_unique<GAMEKERNEL>(host, renderer, "Large.ORVLevel");
  renderer.SetScene(kernel.get());
  kernel->input.ActionKeys[MOTION_TURN_LEFT] = 1;  // as a player looks round
  for (auto _ : state) {
    const uint32_t start = TickCount();
    const uint32_t steps = kernel->StepsRun();
    const uint32_t frames = renderer.framesDrawn;
    while (TickCount() - start < PLAY_MS) {
      kernel->Run();
      renderer.Render();
      // Sleeps as the paint loop does, until the next step or frame falls due.
      uint32_t next = kernel->StepClock().NextDue();
      uint32_t frameDue = 0;
      if (renderer.NextFrameDue(frameDue) && static_cast<int32_t>(frameDue - next) < 0) next = frameDue;
      const int32_t wait = static_cast<int32_t>(next - TickCount());
      if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    const double seconds = (TickCount() - start) / 1000.0;
    state.counters["steps_per_second"] = (kernel->StepsRun() - steps) / seconds;
    state.counters["frames_per_second"] = (renderer.framesDrawn - frames) / seconds;
  }
  renderer.SetScene(nullptr);
  kernel.reset();
  Renderer = nullptr;
}
BENCHMARK_CAPTURE(BM_PlayLarge, paced, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlayLarge, unlimited, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
