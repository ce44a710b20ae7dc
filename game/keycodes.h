// The game's keyboard: the code each key handler computes from the keystroke flags word,
// and the keys bound to the twelve motions and the missile launcher.
#pragma once

#include <cstdint>

#include "orv/keys.h"
#include "orv/moveframe.h"

namespace game {

// A first key-down and its key-up both give the scan code (256 mod 255 = 1 folds the
// extended flag into +1); an auto-repeat gives the code + 64, so held keys never repeat a
// one-shot action.
constexpr int32_t KeyDownCode(uint32_t flags) {
  return static_cast<int32_t>(flags % 255u);
}
constexpr int32_t KeyUpCode(uint32_t flags) {
  return static_cast<int32_t>((flags + 63u) % 255u);
}

// Key codes with an effect of their own. None of these keys is extended, so a key-down's
// code is its scan code.
constexpr int32_t CODE_MENU_BACK = SCAN_ESCAPE;
constexpr int32_t CODE_TOGGLE_SHIP_CONTROL = SCAN_S;
constexpr int32_t CODE_TOGGLE_CAMERA_FOLLOW = SCAN_V;
constexpr int32_t CODE_MISSILE_SIDE = SCAN_KEYPAD_MINUS;
constexpr int32_t CODE_SUPPLY_MENU = SCAN_B;
constexpr int32_t CODE_PAUSE = SCAN_P;
constexpr int32_t CODE_PAUSE_KEY = SCAN_PAUSE;
// A playback's speed: [ slower, ] faster.
constexpr int32_t CODE_PLAYBACK_SLOWER = 0x1A;
constexpr int32_t CODE_PLAYBACK_FASTER = 0x1B;
// The level map: Tab opens and closes it; while it is open Space centres it on the ship
// and + and - (on the keypad, or - and = of the main block) zoom.
constexpr int32_t CODE_MAP = 0x0F;
constexpr int32_t CODE_MAP_CENTRE = 0x39;
constexpr int32_t CODE_MAP_ZOOM_IN[2] = {SCAN_KEYPAD_PLUS, 0x0D};
constexpr int32_t CODE_MAP_ZOOM_OUT[2] = {SCAN_KEYPAD_MINUS, 0x0C};

// The open supply menu takes Esc, which goes back, and the digits 1..9, which choose its
// entries 0..8.
constexpr int32_t CODE_MENU_FIRST = SCAN_ESCAPE;
constexpr int32_t CODE_MENU_LAST = SCAN_9;
// The entry a menu code chooses: Esc's is -1, the way back.
constexpr int SupplyMenuEntry(int32_t code) {
  return code - SCAN_1;
}
constexpr int32_t SupplyMenuEntryCode(int entry) {
  return SCAN_1 + entry;
}

// What a key can be bound to: the twelve motions, then the missile launcher's side.
constexpr int BINDING_MISSILE_SIDE = MOTION_COUNT;
constexpr int BINDING_COUNT = MOTION_COUNT + 1;
constexpr int KEYS_PER_BINDING = 2;

// Keys by their place (KeyIdOf): the cursor block is told apart from the keypad, which
// the handlers' codes fold together.
struct KEYBINDINGS {
  uint32_t keys[BINDING_COUNT][KEYS_PER_BINDING];

  // The binding a key serves, or -1.
  constexpr int BindingOf(uint32_t keyId) const {
    if (keyId == 0) return -1;
    for (int b = 0; b < BINDING_COUNT; ++b) {
      for (const uint32_t key : keys[b]) {
        if (key == keyId) return b;
      }
    }
    return -1;
  }
};

// A binding and its two keys: the keypad layout's and the other one's.
struct BINDINGROW {
  int binding;
  uint32_t first, second;
};

constexpr KEYBINDINGS BindingTable(const BINDINGROW (&rows)[BINDING_COUNT]) {
  KEYBINDINGS table{};
  for (const BINDINGROW& row : rows) {
    table.keys[row.binding][0] = row.first;
    table.keys[row.binding][1] = row.second;
  }
  return table;
}

// The keypad keeps the keys the game was always flown with; the second column flies it
// from the letters and the cursor keys, away from B, S, V, P, the digits and Esc.
inline constexpr KEYBINDINGS DEFAULT_BINDINGS = BindingTable({
    {MOTION_FORWARD, SCAN_KEYPAD_8, SCAN_W},
    {MOTION_BACKWARD, SCAN_KEYPAD_5, SCAN_X},
    {MOTION_SLIDE_LEFT, SCAN_KEYPAD_4, SCAN_A},
    {MOTION_SLIDE_RIGHT, SCAN_KEYPAD_6, SCAN_D},
    {MOTION_UP, SCAN_KEYPAD_PLUS, SCAN_R},
    {MOTION_DOWN, SCAN_LEFT_CTRL, SCAN_F},
    {MOTION_TURN_LEFT, SCAN_KEYPAD_1, KEYID_LEFT},
    {MOTION_TURN_RIGHT, SCAN_KEYPAD_3, KEYID_RIGHT},
    {MOTION_NOSE_DOWN, SCAN_KEYPAD_7, KEYID_DOWN},
    {MOTION_NOSE_UP, SCAN_KEYPAD_9, KEYID_UP},
    {MOTION_ROLL_LEFT, SCAN_KEYPAD_0, SCAN_Q},
    {MOTION_ROLL_RIGHT, SCAN_KEYPAD_DECIMAL, SCAN_E},
    {BINDING_MISSILE_SIDE, SCAN_KEYPAD_MINUS, SCAN_C},
});

// The names the settings file and menu give the bindings.
inline constexpr const char* BINDING_NAMES[BINDING_COUNT] = {
    "forward",    "backward",  "slide_left", "slide_right", "up",         "down",         "turn_left",
    "turn_right", "nose_down", "nose_up",    "roll_left",   "roll_right", "missile_side",
};

}  // namespace game
