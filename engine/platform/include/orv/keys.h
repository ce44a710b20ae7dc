// Keystrokes as the programs' handlers see them. Every key event carries the keystroke
// flags word (PC set-1 scan code, extended flag, previous state, transition), which the
// game and the editor camera do their arithmetic on, and a layout-aware virtual key with
// the modifiers held, which the editor's accelerators match.
#pragma once

#include <cstdint>

// Bits of the keystroke flags word.
constexpr uint32_t KEYFLAG_SCANCODE = 0x00FF;
constexpr uint32_t KEYFLAG_EXTENDED = 0x0100;
constexpr uint32_t KEYFLAG_PREVIOUS = 0x4000;    // the key was down before this event
constexpr uint32_t KEYFLAG_TRANSITION = 0x8000;  // set on key-up

// Modifier bits of KEYSTROKE::modifiers (either side of the keyboard).
constexpr uint32_t KEYMOD_SHIFT = 1;
constexpr uint32_t KEYMOD_CTRL = 2;
constexpr uint32_t KEYMOD_ALT = 4;

// Virtual keys: letters are their upper-case ASCII code ('A'..'Z'), digits of the main
// block their ASCII code ('0'..'9'); the rest are these.
enum VIRTUALKEY : int32_t {
  KEY_NONE = 0,
  KEY_BACKSPACE = 0x100,
  KEY_TAB,
  KEY_RETURN,
  KEY_ESCAPE,
  KEY_SPACE,
  KEY_SHIFT,
  KEY_CTRL,
  KEY_ALT,
  KEY_PAUSE,
  KEY_CAPSLOCK,
  KEY_PAGEUP,
  KEY_PAGEDOWN,
  KEY_END,
  KEY_HOME,
  KEY_LEFT,
  KEY_UP,
  KEY_RIGHT,
  KEY_DOWN,
  KEY_PRINTSCREEN,
  KEY_INSERT,
  KEY_DELETE,
  KEY_NUMPAD0,  // KEY_NUMPAD0 + n is keypad n
  KEY_NUMPAD9 = KEY_NUMPAD0 + 9,
  KEY_MULTIPLY,
  KEY_ADD,
  KEY_SUBTRACT,
  KEY_DECIMAL,
  KEY_DIVIDE,
  KEY_F1,  // KEY_F1 + n - 1 is Fn
  KEY_F12 = KEY_F1 + 11,
  KEY_NUMLOCK,
  KEY_SCROLLLOCK,
  KEY_OEM,  // punctuation and the other keys of the main block
  // The two keys right of P, by their place: on a US keyboard [ and ].
  KEY_LEFTBRACKET,
  KEY_RIGHTBRACKET,
};

// The set-1 scan codes that the programs' key tables name. The cursor block shares its codes
// with the keypad and sets the extended flag: Up is SCAN_KEYPAD_8 extended, Left
// SCAN_KEYPAD_4, Right SCAN_KEYPAD_6, Down SCAN_KEYPAD_2, Home SCAN_KEYPAD_7, Page Up
// SCAN_KEYPAD_9, End SCAN_KEYPAD_1, Page Down SCAN_KEYPAD_3, Insert SCAN_KEYPAD_0, Delete
// SCAN_KEYPAD_DECIMAL; the keypad's Enter is SCAN_ENTER extended.
enum SETONECODE : uint32_t {
  SCAN_ESCAPE = 0x01,
  SCAN_1 = 0x02,  // the digits of the main block follow in order
  SCAN_9 = 0x0A,
  SCAN_Q = 0x10,
  SCAN_W = 0x11,
  SCAN_E = 0x12,
  SCAN_R = 0x13,
  SCAN_P = 0x19,
  SCAN_ENTER = 0x1C,
  SCAN_LEFT_CTRL = 0x1D,
  SCAN_A = 0x1E,
  SCAN_S = 0x1F,
  SCAN_D = 0x20,
  SCAN_F = 0x21,
  SCAN_X = 0x2D,
  SCAN_C = 0x2E,
  SCAN_V = 0x2F,
  SCAN_B = 0x30,
  SCAN_PAUSE = 0x45,
  SCAN_KEYPAD_7 = 0x47,
  SCAN_KEYPAD_8 = 0x48,
  SCAN_KEYPAD_9 = 0x49,
  SCAN_KEYPAD_MINUS = 0x4A,
  SCAN_KEYPAD_4 = 0x4B,
  SCAN_KEYPAD_5 = 0x4C,
  SCAN_KEYPAD_6 = 0x4D,
  SCAN_KEYPAD_PLUS = 0x4E,
  SCAN_KEYPAD_1 = 0x4F,
  SCAN_KEYPAD_2 = 0x50,
  SCAN_KEYPAD_3 = 0x51,
  SCAN_KEYPAD_0 = 0x52,
  SCAN_KEYPAD_DECIMAL = 0x53,
};

// A PC set-1 scan code with its extended (E0-prefixed) flag.
struct SCANCODE {
  uint8_t code;
  bool extended;
};

struct KEYSTROKE {
  uint32_t flags;      // the keystroke flags word
  int32_t virtualKey;  // VIRTUALKEY or a letter/digit
  uint32_t modifiers;  // KEYMOD_* held when the key changed
  bool down;
  bool repeat;  // an auto-repeated key-down
};

// The KEYMOD_* held now, as the keyboard last told them: clicks carry no modifiers.
uint32_t HeldModifiers();

// The flags word: first key-down has neither state bit, an auto-repeat has the
// previous-state bit, a key-up has both.
uint32_t KeystrokeFlags(SCANCODE scan, bool down, bool repeat);

// The place of a key on the keyboard as one number: its set-1 scan code in bits 0..7 and
// the extended flag in bit 8, the low bits of the flags word. Unlike the handlers' codes
// it keeps the cursor block apart from the keypad. 0 is no key.
constexpr uint32_t KeyIdOf(uint32_t flags) {
  return flags & (KEYFLAG_SCANCODE | KEYFLAG_EXTENDED);
}

// The ids of the cursor keys, which the handlers' codes fold into their keypad twins.
constexpr uint32_t KEYID_UP = SCAN_KEYPAD_8 | KEYFLAG_EXTENDED;
constexpr uint32_t KEYID_DOWN = SCAN_KEYPAD_2 | KEYFLAG_EXTENDED;
constexpr uint32_t KEYID_LEFT = SCAN_KEYPAD_4 | KEYFLAG_EXTENDED;
constexpr uint32_t KEYID_RIGHT = SCAN_KEYPAD_6 | KEYFLAG_EXTENDED;

// The key's name as the desktop prints it in English ("Keypad 8", "W", "Up"), for
// settings files and menus; empty for an id without a key.
const char* KeyIdName(uint32_t keyId);
// The id of a key named as KeyIdName names it (letter case aside); 0 when none is.
uint32_t KeyIdFromName(const char* name);
