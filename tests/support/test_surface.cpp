/*
 * Keeps a copy of each swapped frame, from which ShownPixel and SaveShownPng answer after the back
 * buffer has moved on.
 */
#include "test_surface.h"

void TestSurface::SwapBuffers() {
  shown = gl_.ReadBack();
  ++swaps;
  gl_.Swap();
}

void TestSurface::ClientSize(int& width, int& height) const {
  width = gl_.width();
  height = gl_.height();
}

RGB8 TestSurface::ShownPixel(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * gl_.width() + x) * 3;
  // Before the first swap there is no frame, and the answer is black.
  if (i + 2 >= shown.size()) return {0, 0, 0};
  return {shown[i], shown[i + 1], shown[i + 2]};
}

bool TestSurface::SaveShownPng(const std::string& path) const {
  return WritePng(path, gl_.width(), gl_.height(), shown.data());
}
