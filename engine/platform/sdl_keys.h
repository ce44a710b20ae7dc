// SDL's key events turned into the programs' keystrokes. Only the platform layer (and its
// tests, which press keys by SDL's names) sees SDL's numbers; everything above it gets
// KEYSTROKE with set-1 scan codes and our own virtual keys.
#pragma once

#include <cstdint>

#include "orv/keys.h"

// The set-1 scan code of an SDL scancode; keys without one give code 0.
SCANCODE ScanCodeOf(int sdlScancode);

// A whole keystroke from the parts of an SDL key event (scancode, key code, modifier state).
KEYSTROKE MakeKeystroke(int sdlScancode, int32_t sdlKeycode, uint32_t sdlModifiers, bool down, bool repeat);
