// Dear ImGui on one window: its own context, the SDL2 and OpenGL2 backends, and a
// TrueType font that holds the Hungarian letters.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

struct ImGuiContext;

class IMGUILAYER {
 public:
  IMGUILAYER(SDL_Window* window, SDL_GLContext context);
  ~IMGUILAYER();
  IMGUILAYER(const IMGUILAYER&) = delete;
  IMGUILAYER& operator=(const IMGUILAYER&) = delete;

  // Makes this window's ImGui context the current one; every other call does it too.
  void Select() const;
  // Keys and text wait for the next frame, which takes them in order, at most one editing
  // key a frame: ImGui 1.86 reads only whether a key is down when a frame starts, so a key
  // pressed and released between two frames would be lost, and a field takes one editing
  // key a frame.
  // The pointer's moves and buttons wait as well and come in order, one button change a
  // frame at the place where it happened: ImGui 1.86 takes the pointer where it is when a
  // frame starts, so a press followed at once by a move, or a release followed at once by
  // the next press, would be seen elsewhere or not at all.
  void ProcessEvent(const SDL_Event& event);
  // Counts of the keys and texts queued and taken by frames so far: what was queued up to
  // a point has reached the widgets once the second count reaches the first's value then.
  uint64_t KeysQueued() const { return keysQueued_; }
  uint64_t KeysFed() const { return keysFed_; }
  // Pointer moves or button changes wait for a later frame.
  bool PointerQueued() const { return !pointerQueue_.empty(); }
  // Drops the text that waits for the next frame: a dialog that opens takes only what is
  // typed from then on (the text of the key that opened it belonged to the window).
  void DropQueuedText();
  // A menu of the menu bar is open now, as the last frame left it: menus close in the
  // frame that takes their item, so this is never stale.
  bool MenuOpen() const;
  // Whether the dialogs' font draws the character itself, not a stand-in.
  bool HasGlyph(uint32_t codePoint) const;
  // Height of a menu bar in pixels with the loaded font.
  int MenuBarHeight() const;

  // One ImGui frame, with the window's GL context current: widgets go between the two.
  void BeginFrame();
  // Draws the frame over whatever the program drew, leaving its GL state as it was.
  void EndFrame();

 private:
  void FeedKeys();
  void FeedPointer();

  ImGuiContext* context_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::vector<SDL_Event> keyQueue_;
  std::array<bool, SDL_NUM_SCANCODES> pressedThisFrame_{};
  uint64_t keysQueued_ = 0;
  uint64_t keysFed_ = 0;
  std::vector<SDL_Event> pointerQueue_;
  // The pointer as the events fed so far left it (in window pixels), and whether any has.
  int pointerX_ = 0, pointerY_ = 0;
  bool pointerKnown_ = false;
  std::array<bool, 3> buttonDown_{};
  // The text given to this frame, and text that reached a frame while a field was still on
  // its way to the keyboard (one asked for in code takes it two frames later, and drops the
  // text of the frame it takes it in), which the next frame gives again.
  std::vector<uint32_t> frameText_;
  std::vector<uint32_t> heldText_;
};
