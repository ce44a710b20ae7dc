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

// The set-1 scan code of an SDL scancode; keys without one give code 0.
SCANCODE ScanCodeOf(int sdlScancode);

// The flags word: first key-down has neither state bit, an auto-repeat has the
// previous-state bit, a key-up has both.
uint32_t KeystrokeFlags(SCANCODE scan, bool down, bool repeat);

// A whole keystroke from the parts of an SDL key event (scancode, key code, modifier state).
KEYSTROKE MakeKeystroke(int sdlScancode, int32_t sdlKeycode, uint32_t sdlModifiers, bool down, bool repeat);

// The place of a key on the keyboard as one number: its set-1 scan code in bits 0..7 and
// the extended flag in bit 8, the low bits of the flags word. Unlike the handlers' codes
// it keeps the cursor block apart from the keypad. 0 is no key.
constexpr uint32_t KeyIdOf(uint32_t flags) {
  return flags & (KEYFLAG_SCANCODE | KEYFLAG_EXTENDED);
}

// The key's name as the desktop prints it in English ("Keypad 8", "W", "Up"), for
// settings files and menus; empty for an id without a key.
const char* KeyIdName(uint32_t keyId);
// The id of a key named as KeyIdName names it (letter case aside); 0 when none is.
uint32_t KeyIdFromName(const char* name);
