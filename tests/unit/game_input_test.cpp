// The game's key handling from an SDL key event to the input state the step reads.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>

#include "game/gamekernel.h"
#include "orv/keys.h"

namespace {

uint32_t Flags(SDL_Scancode key, bool down, bool repeat) {
  return MakeKeystroke(key, 0, 0, down, repeat).flags;
}
int32_t DownCode(SDL_Scancode key) {
  return KeyDownCode(Flags(key, true, false));
}
int32_t RepeatCode(SDL_Scancode key) {
  return KeyDownCode(Flags(key, true, true));
}
int32_t UpCode(SDL_Scancode key) {
  return KeyUpCode(Flags(key, false, false));
}

TEST(GameKeyCodes, FirstKeyDownAndKeyUpGiveTheScanCodeAndARepeatGivesSixtyFourMore) {
  struct CASE {
    SDL_Scancode key;
    int32_t code;
  };
  const CASE cases[] = {
      {SDL_SCANCODE_KP_8, 72},
      {SDL_SCANCODE_KP_5, 76},
      {SDL_SCANCODE_S, 31},
      {SDL_SCANCODE_V, 47},
      {SDL_SCANCODE_B, 48},
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_9, 10},
      {SDL_SCANCODE_KP_MINUS, 74},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_KP_PERIOD, 83},
      // Extended keys: the flag adds one on the way down and up alike.
      {SDL_SCANCODE_UP, 73},
      {SDL_SCANCODE_RCTRL, 30},
      {SDL_SCANCODE_KP_ENTER, 29},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE("scan code " + std::to_string(c.code));
    EXPECT_EQ(DownCode(c.key), c.code);
    EXPECT_EQ(UpCode(c.key), c.code);
    EXPECT_EQ(RepeatCode(c.key), (c.code + 64) % 255);
  }
}

TEST(GameKeyCodes, EveryActionHasOneKeyAndNoOneShotCodeMovesAnything) {
  bool bound[ACTION_COUNT] = {};
  for (const ACTIONBINDING& b : ACTION_BINDINGS) {
    ASSERT_GE(b.action, 0);
    ASSERT_LT(b.action, ACTION_COUNT);
    EXPECT_FALSE(bound[b.action]) << "action " << b.action;
    bound[b.action] = true;
    EXPECT_EQ(ActionOfCode(b.code), b.action);
  }
  for (const int32_t code : {CODE_TOGGLE_SHIP_CONTROL, CODE_TOGGLE_CAMERA_FOLLOW, CODE_MISSILE_SIDE,
                             CODE_SUPPLY_MENU, 1, 2, 10, 30}) {
    EXPECT_EQ(ActionOfCode(code), -1) << code;
  }
}

TEST(GameInput, KeypadEightSetsAndClearsForwardTheUpArrowNoseUp) {
  GAMEINPUT input;
  input.KeyDown(DownCode(SDL_SCANCODE_KP_8));
  EXPECT_EQ(input.ActionKeys[0], 1);
  // Auto-repeats neither clear the flag nor count as a new key.
  input.KeyDown(RepeatCode(SDL_SCANCODE_KP_8));
  EXPECT_EQ(input.ActionKeys[0], 1);
  input.KeyUp(UpCode(SDL_SCANCODE_KP_8));
  EXPECT_EQ(input.ActionKeys[0], 0);

  input.KeyDown(DownCode(SDL_SCANCODE_UP));
  EXPECT_EQ(input.ActionKeys[9], 1);
  for (int i = 0; i < ACTION_COUNT; ++i) {
    if (i != 9) {
      EXPECT_EQ(input.ActionKeys[i], 0) << i;
    }
  }
  input.KeyUp(UpCode(SDL_SCANCODE_UP));
  EXPECT_EQ(input.ActionKeys[9], 0);
}

TEST(GameInput, RightCtrlArrivesAsThirtyAndDoesNotMoveDown) {
  GAMEINPUT input;
  input.KeyDown(DownCode(SDL_SCANCODE_RCTRL));
  EXPECT_EQ(input.LastKeyCode, 30);
  EXPECT_EQ(input.ActionKeys[5], 0);
  input.KeyDown(DownCode(SDL_SCANCODE_LCTRL));
  EXPECT_EQ(input.ActionKeys[5], 1);
}

TEST(GameInput, EveryKeyDownReplacesTheLastCode) {
  GAMEINPUT input;
  input.KeyDown(DownCode(SDL_SCANCODE_B));
  EXPECT_EQ(input.LastKeyCode, 48);
  // A, bound to nothing, still cancels the pending B.
  input.KeyDown(DownCode(SDL_SCANCODE_A));
  EXPECT_EQ(input.LastKeyCode, 30);
  // A key-up leaves it.
  input.KeyUp(UpCode(SDL_SCANCODE_KP_8));
  EXPECT_EQ(input.LastKeyCode, 30);
  // Held, a one-shot key gives another code, so its effect does not repeat.
  input.KeyDown(RepeatCode(SDL_SCANCODE_B));
  EXPECT_EQ(input.LastKeyCode, 48 + 64);
}

}  // namespace
