/*
 * Provides an OpenGL 2.1 context on a hidden window and keeps a copy of each finished frame in
 * memory. Create sets up video, window and context in that order, and the destructor undoes them
 * in reverse. SwapBuffers captures the picture before it swaps, and reads from whichever context
 * is current, so this surface's must be.
 */
#include "orv/offscreensurface.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>

std::unique_ptr<OFFSCREENSURFACE> OFFSCREENSURFACE::Create(int width, int height, std::string& error) {
  // A picture needs no display: SDL's offscreen driver draws through EGL without one.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  std::unique_ptr<OFFSCREENSURFACE> surface(new OFFSCREENSURFACE());
  surface->width_ = width;
  surface->height_ = height;
  SDL_Window* window = SDL_CreateWindow("orvane", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    // Copied before the shutdown, which could replace SDL's message. No window is stored yet, so
    // the destructor would not balance the video start.
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  surface->window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  surface->context_ = context;
  // A driver may reuse a deleted context's address; registering gives this one a fresh id.
  NoteNewGLContext(context);
  SDL_GL_MakeCurrent(window, context);
  glViewport(0, 0, width, height);
  return surface;
}

OFFSCREENSURFACE::~OFFSCREENSURFACE() {
  if (context_) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void OFFSCREENSURFACE::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void OFFSCREENSURFACE::SwapBuffers() {
  const size_t row = static_cast<size_t>(width_) * 3;
  std::vector<uint8_t> bottomUp(row * height_);
  // Rows are packed without padding: at width 5 a row is 15 bytes, but the default alignment of 4
  // would write 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  lastFrame_.resize(bottomUp.size());
  for (int y = 0; y < height_; ++y) {
    // OpenGL delivers the bottom row first, so rows are reversed: with height 3, row 0 comes from
    // row 2.
    std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &lastFrame_[y * row]);
  }
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void OFFSCREENSURFACE::ClientSize(int& width, int& height) const {
  width = width_;
  height = height_;
}
