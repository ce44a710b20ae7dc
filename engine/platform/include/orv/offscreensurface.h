// A GL surface with no window on screen, for tools that render pictures of a level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orv/glsurface.h"

class OFFSCREENSURFACE : public GLSURFACE {
 public:
  // Null, with the reason in error, when no OpenGL context can be made.
  static std::unique_ptr<OFFSCREENSURFACE> Create(int width, int height, std::string& error);
  ~OFFSCREENSURFACE() override;

  void MakeCurrent() override;
  // Keeps a copy of the finished frame, then swaps.
  void SwapBuffers() override;
  void ClientSize(int& width, int& height) const override;

  // The frame of the last swap: rows from the top, 3 bytes a pixel.
  const std::vector<uint8_t>& LastFrame() const { return lastFrame_; }

 private:
  OFFSCREENSURFACE() = default;
  int width_ = 0;
  int height_ = 0;
  void* window_ = nullptr;
  void* context_ = nullptr;
  std::vector<uint8_t> lastFrame_;
};
