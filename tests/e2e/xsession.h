// What the game's end-to-end tests add to the shared support: programs started with an
// environment made before fork (the test process runs Mesa's threads), xdotool, the focus,
// comparisons of screenshots with pictures of the same level drawn by the engine itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "orv/vector3d.h"

// The game's end-to-end helpers keep to a namespace of their own beside the editor's.
namespace gamesession {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// Every wait for a condition gives up after this long.
constexpr int WAIT_MS = 45000;
constexpr double WAIT_SECONDS = WAIT_MS / 1000.0;

using IMAGE = SCREENSHOT;

// Polls the condition until it holds or WAIT_MS have passed.
inline bool WaitFor(const std::function<bool()>& condition) {
  return WaitUntil(condition, WAIT_MS);
}

// A program started on the server; killed at the end of the scope if it still runs.
class CHILD {
 public:
  CHILD(const XSERVER& x, const std::vector<std::string>& argv);
  ~CHILD();
  CHILD(const CHILD&) = delete;
  CHILD& operator=(const CHILD&) = delete;
  // True once the program has ended within the time; status is its exit status, or
  // 128 + the signal that ended it.
  bool WaitExit(int& status, double seconds = WAIT_SECONDS);
  bool Running();
  std::string Output() const;  // stdout and stderr so far

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string outputPath_;
};

// Runs a command on the server to its end; returns its stdout. status gets the exit status.
std::string RunOn(const XSERVER& x, const std::vector<std::string>& argv, int* status = nullptr);

// The X window id of the first mapped window with the name, waiting for it to appear; "" if none.
std::string WaitForWindow(const XSERVER& x, const std::string& name);
// Gives the window the keyboard focus, waiting until the server takes it.
bool Focus(const XSERVER& x, const std::string& window);
// xdotool with the arguments; true on success.
bool XDo(const XSERVER& x, const std::vector<std::string>& args);
void MouseLocation(const XSERVER& x, int& mx, int& my);
inline IMAGE Screenshot(const XSERVER& x) {
  return TakeScreenshot(x);
}

// Share of the pixels of the screen's part that agree (each channel within 24 levels) with
// the picture placed on the screen at (offsetX, 0); the part is x in [x0, x1), y in [y0, y1)
// of the screen.
double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX, int x0, int y0, int x1, int y1);
double Agreement(const IMAGE& screen, const IMAGE& picture, int offsetX);
// Share of identical pixels in a part of two screenshots.
double Sameness(const IMAGE& a, const IMAGE& b, int x0, int y0, int x1, int y1);

// The game's view of a level from a camera frame, drawn by the engine offscreen.
class LEVELPICTURES {
 public:
  explicit LEVELPICTURES(const std::string& levelPath);
  ~LEVELPICTURES();
  IMAGE View(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up, const VECTOR3D& right);

 private:
  struct IMPL;
  std::unique_ptr<IMPL> impl_;
};

}  // namespace gamesession
