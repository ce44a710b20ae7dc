// Input for the programs' windows in tests: events queued as the desktop would send them,
// delivered to the main window by the next pass of the loop. Key events take SDL
// scancodes and key codes (SDL_SCANCODE_KP_8, SDLK_KP_8); positions are window pixels.
#pragma once

#include <cstdint>

void QueueKey(int scancode, int32_t keycode, bool down, uint16_t modifiers = 0, bool repeat = false);
// A press and its release, as a quick tap of the key.
void QueueKeyTap(int scancode, int32_t keycode, uint16_t modifiers = 0);
void QueueText(const char* utf8);
// button: 1 left, 2 middle, 3 right.
void QueueMouseButton(int button, bool down, int x, int y);
void QueueMouseMotion(int x, int y);
// SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_FOCUS_GAINED, ...
void QueueWindowEvent(int event);
void RunPasses(int count);
