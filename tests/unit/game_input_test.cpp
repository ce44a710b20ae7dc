// The game's key handling from an SDL key event to the input state the step reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/gamekernel.h"
#include "orv/keys.h"
#include "sdl_keys.h"

using namespace game;

namespace {

// Only the flags word matters to these tests, so the key code and the modifiers are passed as 0.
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
    // The held flag leaves 64 when divided by 255, so keypad 8 goes from 72 to 136. The largest
    // code in the table, 83, gives 147, so the modulo does not wrap for these keys.
    EXPECT_EQ(RepeatCode(c.key), (c.code + 64) % 255);
  }
}

// The keypad column is the one the game was always flown with; the second column must
// leave every key with a meaning of its own alone.
TEST(GameKeyBindings, TwoLayoutsBindEveryActionAndClashWithNoOneShotKey) {
  for (int b = 0; b < BINDING_COUNT; ++b) {
    for (const uint32_t key : DEFAULT_BINDINGS.keys[b]) {
      // Id 0 is what a failed name lookup returns, so an action with a 0 here would have a layout
      // without a key.
      ASSERT_NE(key, 0u) << BINDING_NAMES[b];
      // The reverse lookup gives one action per key, so a key bound to two actions fails here for
      // one of them.
      EXPECT_EQ(DEFAULT_BINDINGS.BindingOf(key), b) << BINDING_NAMES[b] << " " << KeyIdName(key);
    }
  }
  // These keys must stay unbound, which the lookup reports as -1. Right Ctrl and Page Up are the
  // delicate ones: they share scan codes with left Ctrl and keypad 9, which are bound, and only
  // the extended flag kept in the key id tells them apart.
  for (const SDL_Scancode key :
       {SDL_SCANCODE_B, SDL_SCANCODE_S, SDL_SCANCODE_V, SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1,
        SDL_SCANCODE_5, SDL_SCANCODE_9, SDL_SCANCODE_PAUSE, SDL_SCANCODE_RCTRL, SDL_SCANCODE_HOME,
        SDL_SCANCODE_PAGEUP}) {
    EXPECT_EQ(DEFAULT_BINDINGS.BindingOf(KeyIdOf(Flags(key, true, false))), -1) << SDL_GetScancodeName(key);
  }
}

TEST(GameInput, BothLayoutsSetAndClearTheirActionsAndRepeatsChangeNothing) {
  struct CASE {
    SDL_Scancode key;
    int action;
  };
  const CASE cases[] = {
      {SDL_SCANCODE_KP_8, MOTION_FORWARD},   {SDL_SCANCODE_W, MOTION_FORWARD},
      {SDL_SCANCODE_X, MOTION_BACKWARD},     {SDL_SCANCODE_A, MOTION_SLIDE_LEFT},
      {SDL_SCANCODE_D, MOTION_SLIDE_RIGHT},  {SDL_SCANCODE_R, MOTION_UP},
      {SDL_SCANCODE_LCTRL, MOTION_DOWN},     {SDL_SCANCODE_F, MOTION_DOWN},
      {SDL_SCANCODE_LEFT, MOTION_TURN_LEFT}, {SDL_SCANCODE_RIGHT, MOTION_TURN_RIGHT},
      {SDL_SCANCODE_DOWN, MOTION_NOSE_DOWN}, {SDL_SCANCODE_UP, MOTION_NOSE_UP},
      {SDL_SCANCODE_KP_9, MOTION_NOSE_UP},   {SDL_SCANCODE_Q, MOTION_ROLL_LEFT},
      {SDL_SCANCODE_E, MOTION_ROLL_RIGHT},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    // A fresh input for each case, so that no action set by an earlier key is still on.
    GAMEINPUT input;
    input.KeyDown(Flags(c.key, true, false));
    input.KeyDown(Flags(c.key, true, true));
    // The action must read 1 after two key-downs, so it is a state and not a count, and the other
    // actions must stay 0.
    for (int i = 0; i < MOTION_COUNT; ++i) EXPECT_EQ(input.ActionKeys[i], i == c.action ? 1 : 0) << i;
    // The repeat was the last key-down, so its shifted code is the one left behind, although it
    // changed no action.
    EXPECT_EQ(input.LastKeyCode, RepeatCode(c.key));
    input.KeyUp(Flags(c.key, false, false));
    EXPECT_EQ(input.ActionKeys[c.action], 0);
  }
}

// Both Ctrl keys have scan code 29; the extended flag makes the right one 30. An action lookup
// that dropped the flag would take it for left Ctrl and move the ship down.
TEST(GameInput, RightCtrlArrivesAsThirtyAndDoesNotMoveDown) {
  GAMEINPUT input;
  input.KeyDown(Flags(SDL_SCANCODE_RCTRL, true, false));
  EXPECT_EQ(input.LastKeyCode, 30);
  for (int i = 0; i < MOTION_COUNT; ++i) EXPECT_EQ(input.ActionKeys[i], 0) << i;
  // Left Ctrl on the same input shows that the action can be set, so the zeros above are not due
  // to a dead input.
  input.KeyDown(Flags(SDL_SCANCODE_LCTRL, true, false));
  EXPECT_EQ(input.ActionKeys[MOTION_DOWN], 1);
}

// There is one slot for the last code and no queue: a later key-down overwrites a code that has
// not been read yet.
TEST(GameInput, EveryKeyDownReplacesTheLastCodeAndCGivesTheLauncherCode) {
  GAMEINPUT input;
  input.KeyDown(Flags(SDL_SCANCODE_B, true, false));
  EXPECT_EQ(input.LastKeyCode, 48);
  // G, bound to nothing, still cancels the pending B.
  input.KeyDown(Flags(SDL_SCANCODE_G, true, false));
  EXPECT_EQ(input.LastKeyCode, 34);
  // A key-up leaves it.
  input.KeyUp(Flags(SDL_SCANCODE_KP_8, false, false));
  EXPECT_EQ(input.LastKeyCode, 34);
  // Held, a one-shot key gives another code, so its effect does not repeat.
  input.KeyDown(Flags(SDL_SCANCODE_B, true, true));
  EXPECT_EQ(input.LastKeyCode, 48 + 64);
  input.KeyDown(Flags(SDL_SCANCODE_C, true, false));
  EXPECT_EQ(input.LastKeyCode, CODE_MISSILE_SIDE);
  input.KeyDown(Flags(SDL_SCANCODE_C, true, true));
  EXPECT_NE(input.LastKeyCode, CODE_MISSILE_SIDE);
}

// A binding the player moved follows the new key only.
TEST(GameInput, RebindingMovesAnActionToAnotherKey) {
  GAMEINPUT input;
  // The first index is the action and the second the layout, so this replaces W, the second key of
  // action 0, and leaves the keypad key in place.
  input.bindings.keys[0][1] = KeyIdOf(Flags(SDL_SCANCODE_T, true, false));
  input.KeyDown(Flags(SDL_SCANCODE_W, true, false));
  EXPECT_EQ(input.ActionKeys[0], 0);
  input.KeyDown(Flags(SDL_SCANCODE_T, true, false));
  EXPECT_EQ(input.ActionKeys[0], 1);
}

TEST(KeyNames, EveryBoundKeyHasANameThatLeadsBackToIt) {
  for (const auto& keys : DEFAULT_BINDINGS.keys) {
    for (const uint32_t key : keys) {
      const std::string name = KeyIdName(key);
      ASSERT_FALSE(name.empty()) << key;
      // Going from id to name and back catches two keys that share a name, since one of them would
      // come back as the other.
      EXPECT_EQ(KeyIdFromName(name.c_str()), key) << name;
    }
  }
  EXPECT_EQ(KeyIdFromName("keypad 8"), 0x48u);  // letter case aside
  // Keypad 8 and the Up arrow share scan code 0x48; the extra 0x100 marks the extended key and
  // keeps the two ids apart.
  EXPECT_EQ(KeyIdFromName("Up"), 0x148u);
  EXPECT_EQ(KeyIdFromName("no such key"), 0u);
  EXPECT_STREQ(KeyIdName(0), "");
}

}  // namespace
