// What the rendering context needs of the window it draws into. The platform layer's
// windows implement it; drawing tests implement it over an offscreen context.
#pragma once

#include <cstdint>

// Names the OpenGL context current on this thread, never the same for two contexts of one
// run; 0 when none is current. Display lists and texture names are the context's own: a
// holder that finds another number made them in a context that is gone or elsewhere.
uint32_t CurrentGLContextId();
// Whoever makes a context announces it (the desktop's handle), so that one made where an
// old one was is not taken for it.
void NoteNewGLContext(void* context);

class GLSURFACE {
 public:
  virtual ~GLSURFACE() = default;
  // Makes the surface's OpenGL context current on this thread.
  virtual void MakeCurrent() = 0;
  virtual void SwapBuffers() = 0;
  // The drawable area in pixels.
  virtual void ClientSize(int& width, int& height) const = 0;
  // Whether swaps wait for that many of the display's refreshes from now on (0: none);
  // false when the driver cannot do it.
  virtual bool SetSwapInterval(int) { return false; }
  // The display's refresh rate in hertz, 0 when it is not known.
  virtual int RefreshRate() const { return 0; }
  // Whether the window is in front: it has the focus and is not minimised.
  virtual bool InFront() const { return true; }
  // Whether the desktop has asked for the window's content since the last call.
  virtual bool TakeRepaintRequest() { return false; }
};
