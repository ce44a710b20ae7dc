// A GLSURFACE over the offscreen test context. The test context is the only one, so it is
// always current; a swap keeps a copy of what the frame showed before the buffers turn.
#pragma once

#include <cstdint>
#include <vector>

#include "gl_context.h"
#include "orv/glsurface.h"

class TestSurface : public GLSURFACE {
 public:
  explicit TestSurface(TestGLContext& gl) : gl_(gl) {}
  void MakeCurrent() override { ++makeCurrentCalls; }
  void SwapBuffers() override;
  void ClientSize(int& width, int& height) const override;
  bool SetSwapInterval(int) override { return swapWaits; }
  bool InFront() const override { return inFront; }
  bool TakeRepaintRequest() override {
    const bool asked = repaintRequested;
    repaintRequested = false;
    return asked;
  }

  // The desktop's side, set by the test.
  bool swapWaits = false;
  bool inFront = true;
  bool repaintRequested = false;
  int swaps = 0;
  int makeCurrentCalls = 0;
  // The last swapped frame, rows from the top, 3 bytes a pixel.
  std::vector<uint8_t> shown;
  RGB8 ShownPixel(int x, int y) const;
  bool SaveShownPng(const std::string& path) const;

 private:
  TestGLContext& gl_;
};
