// SDL scancodes (USB usage positions) to PC set-1 scan codes: the keys keep their
// physical place whatever the layout, as the game's bindings expect.
#include "sdl_keys.h"

#include <SDL.h>
#include <strings.h>

#include <array>

namespace {

// The code leaves out the E0 prefix, so code and extended flag only name a key together: 0x48
// alone is keypad 8, 0x48 with the flag is the Up arrow.
struct KEYROW {
  SDL_Scancode sdl;
  uint8_t code;
  bool extended;
  int32_t virtualKey;
};

// Each scancode, and each pair of code and extended flag, has one row only, so the order of rows
// carries no meaning. Keep both unique: a repeated scancode would replace the earlier row in the
// index, and a repeated pair would make KeyIdName answer with the first.
constexpr KEYROW KEY_TABLE[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, KEY_ESCAPE},
    {SDL_SCANCODE_1, 0x02, false, '1'},
    {SDL_SCANCODE_2, 0x03, false, '2'},
    {SDL_SCANCODE_3, 0x04, false, '3'},
    {SDL_SCANCODE_4, 0x05, false, '4'},
    {SDL_SCANCODE_5, 0x06, false, '5'},
    {SDL_SCANCODE_6, 0x07, false, '6'},
    {SDL_SCANCODE_7, 0x08, false, '7'},
    {SDL_SCANCODE_8, 0x09, false, '8'},
    {SDL_SCANCODE_9, 0x0A, false, '9'},
    {SDL_SCANCODE_0, 0x0B, false, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, false, KEY_OEM},
    {SDL_SCANCODE_EQUALS, 0x0D, false, KEY_OEM},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, 0x0F, false, KEY_TAB},
    {SDL_SCANCODE_Q, 0x10, false, 'Q'},
    {SDL_SCANCODE_W, 0x11, false, 'W'},
    {SDL_SCANCODE_E, 0x12, false, 'E'},
    {SDL_SCANCODE_R, 0x13, false, 'R'},
    {SDL_SCANCODE_T, 0x14, false, 'T'},
    {SDL_SCANCODE_Y, 0x15, false, 'Y'},
    {SDL_SCANCODE_U, 0x16, false, 'U'},
    {SDL_SCANCODE_I, 0x17, false, 'I'},
    {SDL_SCANCODE_O, 0x18, false, 'O'},
    {SDL_SCANCODE_P, 0x19, false, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, KEY_LEFTBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, KEY_RIGHTBRACKET},
    {SDL_SCANCODE_RETURN, 0x1C, false, KEY_RETURN},
    {SDL_SCANCODE_LCTRL, 0x1D, false, KEY_CTRL},
    {SDL_SCANCODE_A, 0x1E, false, 'A'},
    {SDL_SCANCODE_S, 0x1F, false, 'S'},
    {SDL_SCANCODE_D, 0x20, false, 'D'},
    {SDL_SCANCODE_F, 0x21, false, 'F'},
    {SDL_SCANCODE_G, 0x22, false, 'G'},
    {SDL_SCANCODE_H, 0x23, false, 'H'},
    {SDL_SCANCODE_J, 0x24, false, 'J'},
    {SDL_SCANCODE_K, 0x25, false, 'K'},
    {SDL_SCANCODE_L, 0x26, false, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, KEY_OEM},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, KEY_OEM},
    {SDL_SCANCODE_GRAVE, 0x29, false, KEY_OEM},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, KEY_SHIFT},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, KEY_OEM},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z'},
    {SDL_SCANCODE_X, 0x2D, false, 'X'},
    {SDL_SCANCODE_C, 0x2E, false, 'C'},
    {SDL_SCANCODE_V, 0x2F, false, 'V'},
    {SDL_SCANCODE_B, 0x30, false, 'B'},
    {SDL_SCANCODE_N, 0x31, false, 'N'},
    {SDL_SCANCODE_M, 0x32, false, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, false, KEY_OEM},
    {SDL_SCANCODE_PERIOD, 0x34, false, KEY_OEM},
    {SDL_SCANCODE_SLASH, 0x35, false, KEY_OEM},
    {SDL_SCANCODE_RSHIFT, 0x36, false, KEY_SHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, KEY_MULTIPLY},
    {SDL_SCANCODE_LALT, 0x38, false, KEY_ALT},
    {SDL_SCANCODE_SPACE, 0x39, false, KEY_SPACE},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, KEY_CAPSLOCK},
    {SDL_SCANCODE_F1, 0x3B, false, KEY_F1},
    {SDL_SCANCODE_F2, 0x3C, false, KEY_F1 + 1},
    {SDL_SCANCODE_F3, 0x3D, false, KEY_F1 + 2},
    {SDL_SCANCODE_F4, 0x3E, false, KEY_F1 + 3},
    {SDL_SCANCODE_F5, 0x3F, false, KEY_F1 + 4},
    {SDL_SCANCODE_F6, 0x40, false, KEY_F1 + 5},
    {SDL_SCANCODE_F7, 0x41, false, KEY_F1 + 6},
    {SDL_SCANCODE_F8, 0x42, false, KEY_F1 + 7},
    {SDL_SCANCODE_F9, 0x43, false, KEY_F1 + 8},
    {SDL_SCANCODE_F10, 0x44, false, KEY_F1 + 9},
    // NumLock carries the extended flag and Pause does not: the reverse of their prefixes,
    // but how the desktop's keyboard driver has always reported them.
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, KEY_NUMLOCK},
    {SDL_SCANCODE_PAUSE, 0x45, false, KEY_PAUSE},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, KEY_SCROLLLOCK},
    {SDL_SCANCODE_KP_7, 0x47, false, KEY_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, false, KEY_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, false, KEY_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, KEY_SUBTRACT},
    {SDL_SCANCODE_KP_4, 0x4B, false, KEY_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, false, KEY_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, false, KEY_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, KEY_ADD},
    {SDL_SCANCODE_KP_1, 0x4F, false, KEY_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, false, KEY_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, false, KEY_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, false, KEY_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, KEY_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, KEY_OEM},
    {SDL_SCANCODE_F11, 0x57, false, KEY_F1 + 10},
    {SDL_SCANCODE_F12, 0x58, false, KEY_F1 + 11},
    // The E0-prefixed keys: the cursor block shares its codes with the keypad.
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, KEY_RETURN},
    {SDL_SCANCODE_RCTRL, 0x1D, true, KEY_CTRL},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, KEY_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true, KEY_PRINTSCREEN},
    {SDL_SCANCODE_RALT, 0x38, true, KEY_ALT},
    {SDL_SCANCODE_HOME, 0x47, true, KEY_HOME},
    {SDL_SCANCODE_UP, 0x48, true, KEY_UP},
    {SDL_SCANCODE_PAGEUP, 0x49, true, KEY_PAGEUP},
    {SDL_SCANCODE_LEFT, 0x4B, true, KEY_LEFT},
    {SDL_SCANCODE_RIGHT, 0x4D, true, KEY_RIGHT},
    {SDL_SCANCODE_END, 0x4F, true, KEY_END},
    {SDL_SCANCODE_DOWN, 0x50, true, KEY_DOWN},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, KEY_PAGEDOWN},
    {SDL_SCANCODE_INSERT, 0x52, true, KEY_INSERT},
    {SDL_SCANCODE_DELETE, 0x53, true, KEY_DELETE},
    {SDL_SCANCODE_LGUI, 0x5B, true, KEY_OEM},
    {SDL_SCANCODE_RGUI, 0x5C, true, KEY_OEM},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, KEY_OEM},
};

// Indexed by SDL scancode, built once from the table above.
const std::array<const KEYROW*, SDL_NUM_SCANCODES>& RowsByScancode() {
  // The static is filled on the first call, and C++ makes other threads wait for that; later calls
  // only return the reference.
  static const std::array<const KEYROW*, SDL_NUM_SCANCODES> rows = [] {
    // The empty braces set every slot to null, which marks a scancode without a row. The stored
    // pointers stay valid because KEY_TABLE has static storage.
    std::array<const KEYROW*, SDL_NUM_SCANCODES> r{};
    for (const KEYROW& row : KEY_TABLE) r[row.sdl] = &row;
    return r;
  }();
  return rows;
}

const KEYROW* RowOf(int sdlScancode) {
  // The array's operator[] checks no bounds, so a number outside SDL's range must stop here;
  // callers see the same null as for a key without a row.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return nullptr;
  return RowsByScancode()[sdlScancode];
}

// Letters and digits follow the keyboard layout, as accelerators do on every desktop;
// everything else keeps its physical place.
int32_t VirtualKeyOf(const KEYROW* row, int32_t sdlKeycode) {
  // SDL gives letters in lower case. Where the layout puts A at the table's Q position, the key
  // code 'a' (97) becomes 'A' (65), not the row's 'Q'.
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z') return sdlKeycode - 'a' + 'A';
  if (sdlKeycode >= '0' && sdlKeycode <= '9') return sdlKeycode;  // keypad digits have codes of their own
  // On a layout whose unshifted 1 key types '&', the key ends here and the row still answers '1'.
  // A key without a row gives KEY_NONE, unless its key code was already answered above.
  return row ? row->virtualKey : KEY_NONE;
}

}  // namespace

SCANCODE ScanCodeOf(int sdlScancode) {
  const KEYROW* row = RowOf(sdlScancode);
  if (!row) return {0, false};
  return {row->code, row->extended};
}

// The scan code fills the low eight bits and the flags are added to it. Both keystrokes and the
// ids of KeyIdFromName are built here, so a change in the bits affects both.
uint32_t KeystrokeFlags(SCANCODE scan, bool down, bool repeat) {
  uint32_t flags = scan.code;
  if (scan.extended) flags |= KEYFLAG_EXTENDED;
  // A release sets both flags whatever repeat says. A first press sets neither, and a repeated
  // press only KEYFLAG_PREVIOUS.
  if (!down) return flags | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION;
  if (repeat) flags |= KEYFLAG_PREVIOUS;
  return flags;
}

KEYSTROKE MakeKeystroke(int sdlScancode, int32_t sdlKeycode, uint32_t sdlModifiers, bool down, bool repeat) {
  const KEYROW* row = RowOf(sdlScancode);
  KEYSTROKE k{};
  // A release never counts as a repeat, whatever the caller passes; k.repeat below is masked the
  // same way, so that it agrees.
  k.flags = KeystrokeFlags(ScanCodeOf(sdlScancode), down, repeat && down);
  k.virtualKey = VirtualKeyOf(row, sdlKeycode);
  // Each KMOD mask covers the left and the right key, so either one sets the single KEYMOD flag.
  if (sdlModifiers & KMOD_SHIFT) k.modifiers |= KEYMOD_SHIFT;
  if (sdlModifiers & KMOD_CTRL) k.modifiers |= KEYMOD_CTRL;
  if (sdlModifiers & KMOD_ALT) k.modifiers |= KEYMOD_ALT;
  k.down = down;
  k.repeat = repeat && down;
  return k;
}

// Asks SDL for the modifier state at the time of the call, where MakeKeystroke takes the state it
// is given. The mapping is the same in both, so a new modifier has to be added twice.
uint32_t HeldModifiers() {
  const SDL_Keymod held = SDL_GetModState();
  uint32_t modifiers = 0;
  if (held & KMOD_SHIFT) modifiers |= KEYMOD_SHIFT;
  if (held & KMOD_CTRL) modifiers |= KEYMOD_CTRL;
  if (held & KMOD_ALT) modifiers |= KEYMOD_ALT;
  return modifiers;
}

// Walks the table, since the index runs the other way, from scancode to row. An id that matches no
// row gives an empty string, never null.
const char* KeyIdName(uint32_t keyId) {
  if (keyId == 0) return "";
  for (const KEYROW& row : KEY_TABLE) {
    // Only the code and the extended flag count, so the flags of a release or a repeat find the
    // same row as a first press.
    if (row.code == (keyId & KEYFLAG_SCANCODE) && row.extended == ((keyId & KEYFLAG_EXTENDED) != 0))
      return SDL_GetScancodeName(row.sdl);
  }
  return "";
}

uint32_t KeyIdFromName(const char* name) {
  // SDL returns an empty string for a scancode it has no name for, so an empty name must not reach
  // the comparison, where it could match such a row.
  if (!name || !*name) return 0;
  for (const KEYROW& row : KEY_TABLE) {
    // Case is ignored. The id is built as a first press, which leaves the state flags clear: "Up"
    // gives 0x48 with KEYFLAG_EXTENDED, "Keypad 8" plain 0x48.
    if (strcasecmp(SDL_GetScancodeName(row.sdl), name) == 0)
      return KeystrokeFlags({row.code, row.extended}, true, false);
  }
  return 0;
}
