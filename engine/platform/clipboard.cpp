/*
 * Moves text between std::string and SDL's clipboard, copying fetched text before freeing SDL's
 * buffer.
 */
#include "orv/clipboard.h"

#include <SDL.h>

bool SetClipboardText(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out = text;
  SDL_free(text);
  return out;
}
