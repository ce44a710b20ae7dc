// The programs as a user meets them: each under an X server of its own, driven with
// xdotool, watched through screenshots and window names. Every wait is for a condition,
// with a generous timeout.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An Xvfb server on a free display, stopped with the object.
class XSERVER {
 public:
  explicit XSERVER(int width = 1024, int height = 768);
  ~XSERVER();
  XSERVER(const XSERVER&) = delete;
  XSERVER& operator=(const XSERVER&) = delete;

  bool Ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }

  // Runs a shell command with this server as its display; its standard output, trimmed.
  // status receives the exit status (-1 when it could not run).
  std::string Run(const std::string& command, int* status = nullptr) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A program started on a server, with its output in a log file; ended with the object.
class PROGRAM {
 public:
  PROGRAM(const XSERVER& server, const std::string& executable, const std::vector<std::string>& arguments,
          const std::string& logFile);
  ~PROGRAM();
  PROGRAM(const PROGRAM&) = delete;
  PROGRAM& operator=(const PROGRAM&) = delete;

  bool Running();
  // Waits for the end; false on timeout. status receives the exit status.
  bool WaitForExit(int timeoutMs, int& status);
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string logFile_;
};

// Polls the condition every pollMs until it holds; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs = 40);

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

SCREENSHOT TakeScreenshot(const XSERVER& server);

// The first top-level window whose name matches the regular expression exactly ("" if none).
std::string FindWindow(const XSERVER& server, const std::string& namePattern);
std::string WindowName(const XSERVER& server, const std::string& window);
// Position and size of a window; false if it cannot be read.
bool WindowGeometry(const XSERVER& server, const std::string& window, int& x, int& y, int& width,
                    int& height);
