// The editor's view draws only when what it shows changed: a camera step that moved the
// camera, an edit, the blink of a selected side, whose frames show pictures drawn before.
// The clock is frozen and moved by hand, so that every frame drawn is counted against the
// time that passed.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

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

  // The next blink falls due and asks for its frame, as the loop does.
  void Blink() {
    now += BLINK_INTERVAL_MS + 1;
    SetTickCount(now);
    EditorView()->RequestBlinkFrame();
  }

  // A frame of the view as Render would draw it, and the view's pixels it left.
  std::vector<uint8_t> Frame() {
    EditorView()->Draw();
    const RECT client = window.GetClientRect();
    std::vector<uint8_t> rgb(static_cast<size_t>(client.right) * client.bottom * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, client.right, client.bottom, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  }

  // A redraw of everything, as any change asks for it.
  std::vector<uint8_t> FullFrame() {
    Renderer->RequestFrame();
    return Frame();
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
  const uint32_t shownBefore = EditorView()->keptFramesShown;
  const uint32_t frames = Run(3000);
  EXPECT_GE(frames, 5u);
  EXPECT_LE(frames, 7u);
  // Only the first blink of each phase draws the level; the others show what it drew.
  EXPECT_GE(EditorView()->keptFramesShown - shownBefore, frames - 2);
}

// An edit is shown at once, by one frame.
TEST_F(EditorRest, AnEditIsDrawnOnce) {
  window.PostCommand(CM_PLACESTARTPOINT);
  EXPECT_EQ(Run(100), 1u);
  EXPECT_NE(CurrentLevel->specPoints[0], nullptr);
  EXPECT_EQ(Run(2000), 0u);
}

// The blink's frames at rest show a picture kept from the frame that drew it: the same
// pixels as drawing the whole level again, in both phases.
TEST_F(EditorRest, ABlinkShowsThePictureOfAFullRedrawInBothPhases) {
  ORVERENDER& view = *EditorView();
  Kernel->selection = {0, 2, 0};
  FullFrame();
  // The first blink of each phase draws everything and keeps it; the next ones show it.
  Blink();
  Frame();
  Blink();
  Frame();
  const uint32_t keptBefore = view.keptFramesShown;
  std::vector<uint8_t> kept[2];
  bool dimmed[2];
  for (int i = 0; i < 2; ++i) {
    Blink();
    kept[i] = Frame();
    dimmed[i] = Kernel->Blink();
  }
  ASSERT_EQ(view.keptFramesShown, keptBefore + 2);
  ASSERT_NE(dimmed[0], dimmed[1]);
  EXPECT_TRUE(kept[0] != kept[1]) << "the selected side does not blink";

  EXPECT_TRUE(FullFrame() == kept[1]) << "phase dimmed=" << dimmed[1];
  // The redraw asked for a change: the next blink draws everything again.
  Blink();
  EXPECT_TRUE(Frame() == kept[0]) << "phase dimmed=" << dimmed[0];
  EXPECT_EQ(view.keptFramesShown, keptBefore + 2);
}

// Whatever changes what the view shows makes the kept pictures stale: the next blink
// shows the change, never the picture from before it.
TEST_F(EditorRest, AChangeIsNeverHiddenByAKeptPicture) {
  struct CASE {
    const char* change;
    std::function<void()> make;
  };
  const CASE cases[] = {
      // Commands edit the level or the selection and ask for their frames; camera and
      // size stay.
      {"a corner moved",
       [this] {
         window.PostCommand(CM_POINTXPLUS);
         Run(10);
       }},
      {"the next corner",
       [this] {
         window.PostCommand(CM_NEXTCORNER);
         Run(10);
       }},
      // The desktop's resize asks for a repaint, not for a change.
      {"a wider window",
       [this] {
         window.SetWindowPos(0, 0, EDITOR_WIDTH + 64, EDITOR_HEIGHT);
         Run(10);
       }},
  };
  ORVERENDER& view = *EditorView();
  Kernel->selection = {0, 2, 0};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.change);
    FullFrame();
    // Both phases kept, then the one shown next taken from its kept picture.
    Blink();
    Frame();
    Blink();
    Frame();
    Blink();
    const uint32_t keptBefore = view.keptFramesShown;
    const std::vector<uint8_t> before = Frame();
    ASSERT_EQ(view.keptFramesShown, keptBefore + 1);

    c.make();
    // Back to the phase of the picture from before, two blinks on; a frame the change
    // itself brought may have been kept by then, drawn afresh.
    Blink();
    Frame();
    Blink();
    const std::vector<uint8_t> after = Frame();
    EXPECT_TRUE(after != before);
    EXPECT_TRUE(after == FullFrame());
  }
}
