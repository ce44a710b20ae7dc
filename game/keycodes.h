// The game's keyboard: the code each key handler computes from the keystroke flags word,
// and the table of keys bound to the twelve control actions.
#pragma once

#include <cstdint>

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
constexpr int32_t CODE_TOGGLE_SHIP_CONTROL = 31;   // S
constexpr int32_t CODE_TOGGLE_CAMERA_FOLLOW = 47;  // V
constexpr int32_t CODE_MISSILE_SIDE = 74;          // keypad -
constexpr int32_t CODE_SUPPLY_MENU = 48;           // B
constexpr int32_t CODE_MENU_FIRST = 1;             // Esc; 1..9 follow as 2..10
constexpr int32_t CODE_MENU_LAST = 10;

struct ACTIONBINDING {
  int32_t code;
  int action;
};

inline constexpr ACTIONBINDING ACTION_BINDINGS[ACTION_COUNT] = {
    {72, 0},   // keypad 8: forward
    {76, 1},   // keypad 5: backward
    {75, 2},   // keypad 4: slide left
    {77, 3},   // keypad 6: slide right
    {78, 4},   // keypad +: up
    {29, 5},   // left Ctrl: down
    {79, 6},   // keypad 1: turn left
    {81, 7},   // keypad 3: turn right
    {71, 8},   // keypad 7: nose down
    {73, 9},   // keypad 9: nose up
    {82, 10},  // keypad 0: roll left
    {83, 11},  // keypad decimal point: roll right
};

// The action bound to a code, or -1.
constexpr int ActionOfCode(int32_t code) {
  for (const ACTIONBINDING& b : ACTION_BINDINGS) {
    if (b.code == code) return b.action;
  }
  return -1;
}
