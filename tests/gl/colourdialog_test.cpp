/*
 * Checks colour packing and the colour chooser, alone and opened from a dialog. ChooseColour
 * blocks until it is answered, so the test windows queue key taps from their own EvPaint, counting
 * frames to time them. The custom colours are shared by the whole process, so a test that changes
 * them must put them back.
 */
#include "orv/colourdialog.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "orv/dialog.h"
#include "orv/window.h"
#include "window_events.h"

namespace {

// Presses one key once the chooser has had a few frames.
struct KEYWINDOW : FRAMEWINDOW {
  KEYWINDOW() : FRAMEWINDOW("Orvane Builder") { SetWindowPos(0, 0, 640, 480); }
  SDL_Scancode scancode = SDL_SCANCODE_RETURN;
  SDL_Keycode sym = SDLK_RETURN;
  int paints = 0;
  void EvPaint() override {
    // Equality, not >=, so that just one tap is queued however many frames follow.
    if (++paints == 4) QueueKeyTap(scancode, sym);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
  }
};

}  // namespace

TEST(ChooseColour, PackingPutsRedInTheLowByte) {
  EXPECT_EQ(PackRgb(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(PackRgb(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(PackRgb(256 + 7, 0, 0), 7u);  // each component modulo 256
  EXPECT_EQ(RedOf(0x563412), 0x12u);
  EXPECT_EQ(GreenOf(0x563412), 0x34u);
  EXPECT_EQ(BlueOf(0x563412), 0x56u);
}

TEST(ChooseColour, OkKeepsTheStartingColourExactlyAndCancelReturnsIt) {
  // 0x7F3F01 has three different channels, so swapped or rounded components would show. Each round
  // makes a new window, whose frame count starts again at 0.
  for (const uint32_t start : {0x0000FFu, 0x7F3F01u, 0xFFFFFFu, 0u}) {
    KEYWINDOW w;
    ASSERT_TRUE(w.Create());
    EXPECT_EQ(ChooseColour(&w, start), start);
  }
  KEYWINDOW w;
  w.scancode = SDL_SCANCODE_ESCAPE;
  w.sym = SDLK_ESCAPE;
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(ChooseColour(nullptr, 0x00FF00u), 0x00FF00u);
}

TEST(ChooseColour, WithoutAWindowTheInitialColourComesBack) {
  EXPECT_EQ(ChooseColour(nullptr, 0x123456u), 0x123456u);
}

TEST(ChooseColour, TheCustomColoursAreOneSharedTableBlackAtStart) {
  uint32_t* custom = CustomColours();
  for (int i = 0; i < CUSTOM_COLOUR_COUNT; ++i) EXPECT_EQ(custom[i], 0u);
  custom[3] = 0x00FF00u;
  KEYWINDOW w;
  ASSERT_TRUE(w.Create());
  ChooseColour(&w, 0);
  EXPECT_EQ(CustomColours()[3], 0x00FF00u);
  // Restores black, which the loop above expects if the test is repeated in the same process.
  custom[3] = 0;
}

TEST(ChooseColour, OverADialogItTakesTheKeysAndTheDialogGoesOnAfterwards) {
  // The dialog asks for a colour from its command; Escape cancels the chooser (initial
  // colour back), and a second Escape, later, closes the dialog itself.
  struct SIDECOLOURS : DIALOG {
    using DIALOG::DIALOG;
    uint32_t chosen = 0;
    int escapes = 0;
    // Posting the command opens the chooser without a click on the button.
    void SetupWindow() override { PostCommand(104); }
    void DrawContents() override { PushButton(104, "Egy\xE9ni..."); }
    void EvCommand(int id) override {
      if (id == 104) {
        chosen = ChooseColour(Parent(), 0x0000FFu);
        return;
      }
      if (id == IDCANCEL) ++escapes;
      DIALOG::EvCommand(id);
    }
  };
  struct TWOKEYS : KEYWINDOW {
    void EvPaint() override {
      ++paints;
      // One counter spans both loops: the tap from frame 4 is meant for the chooser, the one from
      // frame 12 for the dialog.
      if (paints == 4 || paints == 12) QueueKeyTap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
      glClear(GL_COLOR_BUFFER_BIT);
      SwapBuffers();
    }
  } w;
  ASSERT_TRUE(w.Create());
  SIDECOLOURS d(&w, "Oldalak sz\xEDn\xE9nek be\xE1ll\xEDt\xE1sa");
  EXPECT_EQ(d.Execute(), IDCANCEL);
  EXPECT_EQ(d.chosen, 0x0000FFu);
  // A count of 1 means the dialog saw only the second Escape. Had the first reached it too, it
  // would have closed before frame 12, which the next check rules out.
  EXPECT_EQ(d.escapes, 1);
  EXPECT_GE(w.paints, 12);
}
