/*
 * Opens a hidden SDL window with an OpenGL 2.1 context and reads its back buffer with
 * glReadPixels, turning OpenGL's bottom-up rows into top-down ones. The constructor leaves the
 * context current, and the reading methods work on whatever context is current. ReadBack and Pixel
 * have to run before Swap, since a swap leaves the back buffer's contents undefined.
 */
#include "gl_context.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "orv/glsurface.h"

TestGLContext::TestGLContext(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) throw std::runtime_error(SDL_GetError());
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) throw std::runtime_error(SDL_GetError());
  NoteNewGLContext(c);
  SDL_GL_MakeCurrent(w, c);
  window_ = w;
  context_ = c;
  glViewport(0, 0, width, height);
}

TestGLContext::~TestGLContext() {
  // The context is let go before it is deleted, and the window it drew on is destroyed after it.
  SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> TestGLContext::ReadBack() const {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 3);
  // Rows must be packed without padding: under the default alignment of 4, a 5 pixel row of 15
  // bytes would take 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y) {
    // With a height of 4, the top row 0 is copied from OpenGL's row 3.
    std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &topDown[y * row]);
  }
  return topDown;
}

RGB8 TestGLContext::Pixel(int x, int y) const {
  uint8_t p[3] = {0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

bool TestGLContext::SavePng(const std::string& path) const {
  const std::vector<uint8_t> rgb = ReadBack();
  return WritePng(path, width_, height_, rgb.data());
}

void TestGLContext::Swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}
