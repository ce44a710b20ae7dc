// The game's keyboard: the code each key handler computes from the keystroke flags word,
// and the keys bound to the twelve control actions and the missile launcher.
#pragma once

#include <cstdint>

#include "orv/keys.h"

namespace game {

constexpr int ACTION_COUNT = 12;

// A first key-down and its key-up both give the scan code (256 mod 255 = 1 folds the
// extended flag into +1); an auto-repeat gives the code + 64, so held keys never repeat a
// one-shot action.
constexpr int32_t KeyDownCode(uint32_t flags) {
  return static_cast<int32_t>(flags % 255u);
}
constexpr int32_t KeyUpCode(uint32_t flags) {
  return static_cast<int32_t>((flags + 63u) % 255u);
}

// Key codes with an effect of their own.
constexpr int32_t CODE_MENU_BACK = 1;              // Esc
constexpr int32_t CODE_TOGGLE_SHIP_CONTROL = 31;   // S
constexpr int32_t CODE_TOGGLE_CAMERA_FOLLOW = 47;  // V
constexpr int32_t CODE_MISSILE_SIDE = 74;          // keypad -
constexpr int32_t CODE_SUPPLY_MENU = 48;           // B
constexpr int32_t CODE_MENU_FIRST = 1;             // Esc; 1..9 follow as 2..10
constexpr int32_t CODE_MENU_LAST = 10;
constexpr int32_t CODE_PAUSE = 25;      // P
constexpr int32_t CODE_PAUSE_KEY = 69;  // Pause

// What a key can be bound to: the twelve actions, then the missile launcher's side.
constexpr int BINDING_MISSILE_SIDE = ACTION_COUNT;
constexpr int BINDING_COUNT = ACTION_COUNT + 1;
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

constexpr uint32_t EXTENDED_KEY = KEYFLAG_EXTENDED;

// The keypad keeps the keys the game was always flown with; the second column flies it
// from the letters and the cursor keys, away from B, S, V, P, the digits and Esc.
inline constexpr KEYBINDINGS DEFAULT_BINDINGS = {{
    {0x48, 0x11},                 // forward: keypad 8, W
    {0x4C, 0x2D},                 // backward: keypad 5, X
    {0x4B, 0x1E},                 // slide left: keypad 4, A
    {0x4D, 0x20},                 // slide right: keypad 6, D
    {0x4E, 0x13},                 // up: keypad +, R
    {0x1D, 0x21},                 // down: left Ctrl, F
    {0x4F, 0x4B | EXTENDED_KEY},  // turn left: keypad 1, Left
    {0x51, 0x4D | EXTENDED_KEY},  // turn right: keypad 3, Right
    {0x47, 0x50 | EXTENDED_KEY},  // nose down: keypad 7, Down
    {0x49, 0x48 | EXTENDED_KEY},  // nose up: keypad 9, Up
    {0x52, 0x10},                 // roll left: keypad 0, Q
    {0x53, 0x12},                 // roll right: keypad decimal point, E
    {0x4A, 0x2E},                 // missile launcher: keypad -, C
}};

// The names the settings file and menu give the bindings.
inline constexpr const char* BINDING_NAMES[BINDING_COUNT] = {
    "forward",    "backward",  "slide_left", "slide_right", "up",         "down",         "turn_left",
    "turn_right", "nose_down", "nose_up",    "roll_left",   "roll_right", "missile_side",
};

}  // namespace game
