// What the rendering context needs of the window it draws into. The platform layer's
// windows implement it; drawing tests implement it over an offscreen context.
#pragma once

class GLSURFACE {
 public:
  virtual ~GLSURFACE() = default;
  // Makes the surface's OpenGL context current on this thread.
  virtual void MakeCurrent() = 0;
  virtual void SwapBuffers() = 0;
  // The drawable area in pixels.
  virtual void ClientSize(int& width, int& height) const = 0;
};
