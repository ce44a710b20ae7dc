/*
 * Feeds made-up desktop input to the program by filling SDL events and pushing them onto SDL's
 * queue, where they wait until RunPasses runs the loop. Pushed events don't alter SDL's own
 * keyboard or mouse state, so modifiers travel inside the key event.
 */
#include "window_events.h"

#include <SDL.h>

#include <cstring>

#include "orv/window.h"

void QueueKey(int scancode, int32_t keycode, bool down, uint16_t modifiers, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = modifiers;
  SDL_PushEvent(&e);
}

void QueueKeyTap(int scancode, int32_t keycode, uint16_t modifiers) {
  QueueKey(scancode, keycode, true, modifiers);
  QueueKey(scancode, keycode, false, modifiers);
}

void QueueText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Stopping one byte short keeps the terminating zero from the cleared event; longer text is cut,
  // possibly inside a UTF-8 character.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void QueueMouseButton(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Only the position is filled in; the relative motion stays zero.
void QueueMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void QueueWindowEvent(int event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(event);
  SDL_PushEvent(&e);
}

void RunPasses(int count) {
  for (int i = 0; i < count; ++i) RunPass();
}
