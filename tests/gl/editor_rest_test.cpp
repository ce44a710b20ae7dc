// The editor's view draws only when what it shows changed: a camera step that moved the
// camera, an edit, the blink of a selected side. The clock is frozen and moved by hand, so
// that every frame drawn is counted against the time that passed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/orvlevel.h"

using namespace builder;

namespace {

class EditorRest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(std::begin(ActionKeys), std::end(ActionKeys), 0);
    MouseLook = 0;
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    now = TickCount();
    SetTickCount(now);
    // What the window's opening asked for is drawn.
    Run(500);
  }
  void TearDown() override {
    ReleaseTickCount();
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
    CurrentLevel = nullptr;
    std::fill(std::begin(ActionKeys), std::end(ActionKeys), 0);
    MouseLook = 0;
  }

  // Passes of the loop over the milliseconds given, one every 10 ms; the frames drawn.
  uint32_t Run(int ms) {
    const uint32_t before = Renderer->framesDrawn;
    for (int t = 0; t < ms; t += 10) {
      now += 10;
      SetTickCount(now);
      RunPass();
    }
    return Renderer->framesDrawn - before;
  }

  void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }

  ORVEWINDOW window;
  Uint32 id = 0;
  uint32_t now = 0;
};

}  // namespace

TEST_F(EditorRest, NothingChangingDrawsNothing) {
  EXPECT_EQ(Run(3000), 0u);
}

// Keypad 8 held flies 25 steps a second, each shown by a frame of its own; once it is let
// go, the view rests again.
TEST_F(EditorRest, AHeldKeyMovesTheCameraEveryStepAndEachStepIsDrawn) {
  const VECTOR3D start = Renderer->eye;
  Key(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  const uint32_t frames = Run(1000);
  const float flown = Length(Renderer->eye - start);
  EXPECT_NEAR(flown, 25 * CAMERA_MOVE_STEP, CAMERA_MOVE_STEP);
  EXPECT_NEAR(static_cast<float>(frames), 25.0f, 1.0f);
  Key(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
  Run(100);
  EXPECT_EQ(Run(2000), 0u);
}

// A selected side blinks twice a second: that is all the view draws at rest.
TEST_F(EditorRest, ASelectedSideDrawsOnlyItsBlinks) {
  Kernel->selection = {0, 2, 0};
  // The command that would have selected it asks for its frame.
  Renderer->RequestFrame();
  Run(100);
  const uint32_t frames = Run(3000);
  EXPECT_GE(frames, 5u);
  EXPECT_LE(frames, 7u);
}

// An edit is shown at once, by one frame.
TEST_F(EditorRest, AnEditIsDrawnOnce) {
  window.PostCommand(CM_PLACESTARTPOINT);
  EXPECT_EQ(Run(100), 1u);
  EXPECT_NE(CurrentLevel->specPoints[0], nullptr);
  EXPECT_EQ(Run(2000), 0u);
}
