// The programs as a user meets them: each under an X server of its own, driven through
// XTest and watched through XGetImage from this process, so that waiting on the screen
// costs no process start per look. Every wait is for a condition, with a generous timeout.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "orv/vector3d.h"

// Every wait for a condition gives up after this long: far beyond what a loaded machine
// with two cores needs, so that only a consequence that never comes runs it out.
constexpr int WAIT_MS = 45000;

// The settings, state and data folders of the programs a test starts (XDG_CONFIG_HOME,
// XDG_STATE_HOME and XDG_DATA_HOME): this test process's own, empty at first, the same
// for every program it starts.
const std::string& ProgramConfigHome();
const std::string& ProgramStateHome();
const std::string& ProgramDataHome();

// Polls the condition every pollMs until it holds; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = WAIT_MS, int pollMs = 20);

// A picture of the screen, rows from the top, 3 bytes a pixel.
struct SCREENSHOT {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  bool Empty() const { return rgb.empty(); }
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // Mean of r, g and b over the rectangle [x0, x1) x [y0, y1).
  double MeanBrightness(int x0, int y0, int x1, int y1) const;
  // Whether the rectangle looks the same in both pictures.
  bool SameIn(const SCREENSHOT& other, int x0, int y0, int x1, int y1) const;
  bool SavePng(const std::string& path) const;
};
using IMAGE = SCREENSHOT;

// An X window's id; 0 is none.
using XWINDOW = unsigned long;

// An Xvfb server on a free display, stopped with the object, and this process's connection
// to it, through which the tests type, click and look.
class XSERVER {
 public:
  explicit XSERVER(int width = 1024, int height = 768);
  ~XSERVER();
  XSERVER(const XSERVER&) = delete;
  XSERVER& operator=(const XSERVER&) = delete;

  bool Ok() const { return pid_ > 0 && connection_ != nullptr; }
  const std::string& Display() const { return display_; }

  // Runs a shell command with this server as its display; its standard output, trimmed.
  // status receives the exit status (-1 when it could not run).
  std::string Run(const std::string& command, int* status = nullptr) const;

  // Input, each event handed to the server before the call returns. Key codes are X key
  // codes (evdev code + 8), which name the keypad keys whatever NumLock says.
  void KeyDown(int code) const;
  void KeyUp(int code) const;
  void Key(int code) const;
  // A key with modifiers held around it.
  void Chord(std::initializer_list<int> modifiers, int code) const;
  // A key by its X name ("Return", "Escape", "Down"), optionally with "alt+", "ctrl+",
  // "shift+" before it.
  void Key(const std::string& name) const;
  // Types printable ASCII text, with Shift where the keyboard needs it.
  void Type(const std::string& text) const;
  void MoveTo(int x, int y) const;
  // A motion as a mouse makes it: by so many pixels, whole even where the screen's edge
  // stops the pointer.
  void MoveBy(int dx, int dy) const;
  void ButtonDown(int button) const;
  void ButtonUp(int button) const;
  void Click(int x, int y, int button = 1) const;
  void Pointer(int& x, int& y) const;

  SCREENSHOT Screenshot() const;

  // Offers one more display mode (RandR) for as long as this server runs; the screen
  // itself stays as large as the server started. False when it could not be added.
  bool AddScreenMode(int width, int height) const;
  // The size of the mode the display shows now.
  bool ScreenMode(int& width, int& height) const;

  // The first viewable window whose name is exactly this one (0 if none).
  XWINDOW FindWindow(const std::string& name) const;
  // Waits for such a window to be shown; 0 if none came.
  XWINDOW WaitForWindow(const std::string& name) const;
  std::string WindowName(XWINDOW window) const;
  // Position on the screen and size; false if it cannot be read.
  bool WindowGeometry(XWINDOW window, int& x, int& y, int& width, int& height) const;
  int WindowBorder(XWINDOW window) const;
  void ResizeWindow(XWINDOW window, int width, int height) const;
  // What a window manager's close box sends (WM_DELETE_WINDOW), and a destroy from outside
  // that asks nobody.
  void AskToClose(XWINDOW window) const;
  void DestroyWindow(XWINDOW window) const;
  // Breaks the connection of the program that made the window, as xkill does.
  void KillClient(XWINDOW window) const;
  // Gives the window the keyboard focus and waits until the server has given it.
  bool Focus(XWINDOW window) const;

 private:
  struct CONNECTION;
  pid_t pid_ = -1;
  std::string display_;
  CONNECTION* connection_ = nullptr;
};

// A program started on a server, with its output in a file of its own; killed with its
// process group at the end of the scope if it still runs.
class PROGRAM {
 public:
  PROGRAM(const XSERVER& server, const std::vector<std::string>& argv);
  ~PROGRAM();
  PROGRAM(const PROGRAM&) = delete;
  PROGRAM& operator=(const PROGRAM&) = delete;

  bool Running();
  void Signal(int signal) const;
  // Waits for the end; false on timeout. status receives the exit status, or 128 + the
  // signal that ended the program.
  bool WaitForExit(int& status, int timeoutMs = WAIT_MS);
  std::string Log() const;  // stdout and stderr so far

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  std::string logFile_;
};

// Runs a program with the server as its display to its end; returns its stdout.
std::string RunOn(const XSERVER& x, const std::vector<std::string>& argv, int* status = nullptr);

// Saves the screen for a failing test beside the build's other output; the path, for the
// failure message.
std::string SaveFailureScreenshot(const XSERVER& x, const std::string& name);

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
  LEVELPICTURES(const std::string& levelPath, int width, int height);
  ~LEVELPICTURES();
  IMAGE View(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up, const VECTOR3D& right);

 private:
  struct IMPL;
  std::unique_ptr<IMPL> impl_;
};
