// A real Mesa OpenGL context for drawing tests: an offscreen SDL window (run with
// SDL_VIDEODRIVER=offscreen, as the gl suite does) and helpers to read pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orv/png.h"

struct RGB8 {
  uint8_t r, g, b;
};

class TestGLContext {
 public:
  TestGLContext(int width = 256, int height = 256);
  ~TestGLContext();
  TestGLContext(const TestGLContext&) = delete;
  TestGLContext& operator=(const TestGLContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel (x, y) of the back buffer with y counted from the top, as on screen.
  RGB8 Pixel(int x, int y) const;
  // The whole back buffer, rows from the top, 3 bytes a pixel.
  std::vector<uint8_t> ReadBack() const;
  bool SavePng(const std::string& path) const;
  void Swap();

 private:
  int width_, height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};
