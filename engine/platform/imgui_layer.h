// Dear ImGui on one window: its own context, the SDL2 and OpenGL2 backends, and a
// TrueType font that holds the Hungarian letters.
#pragma once

#include <SDL.h>

struct ImGuiContext;

class IMGUILAYER {
 public:
  IMGUILAYER(SDL_Window* window, SDL_GLContext context);
  ~IMGUILAYER();
  IMGUILAYER(const IMGUILAYER&) = delete;
  IMGUILAYER& operator=(const IMGUILAYER&) = delete;

  // Makes this window's ImGui context the current one; every other call does it too.
  void Select() const;
  void ProcessEvent(const SDL_Event& event);
  // A menu of the menu bar is open now, as the last frame left it: menus close in the
  // frame that takes their item, so this is never stale.
  bool MenuOpen() const;
  // Height of a menu bar in pixels with the loaded font.
  int MenuBarHeight() const;

  // One ImGui frame, with the window's GL context current: widgets go between the two.
  void BeginFrame();
  // Draws the frame over whatever the program drew, leaving its GL state as it was.
  void EndFrame();

 private:
  ImGuiContext* context_ = nullptr;
  SDL_Window* window_ = nullptr;
};
