// The OpenGL side of a window: the paced frame step with the camera both programs fly,
// and the game's renderer with its fixed drawing state and projection.
#pragma once

#include <cstdint>

#include "orv/glsurface.h"
#include "orv/text.h"
#include "orv/timer.h"
#include "orv/vector3d.h"

class THING;

// Frames are at least this far apart, measured from the end of the previous one.
constexpr uint32_t FRAME_INTERVAL_MS = 40;

class GLRENDERINGCONTEXT {
 public:
  // Makes the window's context current on this thread; it stays current for the life of
  // the object, and textures upload from here on.
  explicit GLRENDERINGCONTEXT(GLSURFACE* window);
  virtual ~GLRENDERINGCONTEXT();
  GLRENDERINGCONTEXT(const GLRENDERINGCONTEXT&) = delete;
  GLRENDERINGCONTEXT& operator=(const GLRENDERINGCONTEXT&) = delete;

  // Call as often as the program likes: draws and swaps only when a frame is due.
  void Render();
  // One frame's content, with the context current, before the swap.
  virtual void Draw() {}
  // When the next frame falls due, for a loop that sleeps until then.
  const TIMER& FrameTimer() const { return frameTimer; }

  // One of the twelve frame motions applied to the camera.
  void MoveCamera(unsigned action, float amount);

  int32_t framesThisSecond = 0;
  int32_t framesPerSecond = 0;

  // The camera. Both programs' renderers fly one; drawing, the sound listener and the
  // editor's searches read it through Renderer.
  VECTOR3D eye{0.0f, 0.0f, 0.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};

 protected:
  GLSURFACE* window;  // not owned
  TIMER frameTimer;
  TIMER secondTimer;
};

// Width over height of the current viewport; VIEW_ASPECT for an empty one.
double ViewportAspect();
// The head-up display's units per pixel are fixed at 600 pixels of viewport height: a
// taller screen shows the same layout larger. 1 for an empty viewport.
constexpr float HUD_DESIGN_HEIGHT = 600.0f;
float HudScale(int viewportHeight);

// What the game's frame shows once projection and camera are set; the game kernel is one.
class SCENE {
 public:
  virtual ~SCENE() = default;
  virtual void DrawWorld() = 0;
};

class ORVRENDER : public GLRENDERINGCONTEXT {
 public:
  // Sets the drawing state every later drawing relies on and builds the font lists.
  explicit ORVRENDER(GLSURFACE* window);
  ~ORVRENDER() override;

  void Draw() override;
  // Takes the thing's position and frame; a null thing changes nothing.
  void SetCamera(const THING* thing);
  void SetScene(SCENE* s) { scene = s; }

 protected:
  // Rebuilds the font lists when the viewport's height asks for another glyph size: the
  // head-up display's scale, never below the nominal size.
  void FitFontToViewport(int viewportHeight);
  int fontPixelHeight = FONT_PIXEL_HEIGHT;
  SCENE* scene = nullptr;  // not owned
};

// The program's one renderer (the game's or the editor's); null before its window exists.
extern GLRENDERINGCONTEXT* Renderer;

// The game's view: a fixed vertical field, as wide as the viewport's shape makes it (4:3,
// the shape of an empty viewport, when there is nothing to measure).
constexpr double VIEW_FOV_DEGREES = 60.0;
constexpr double VIEW_ASPECT = 1.3333333;
constexpr double VIEW_NEAR = 1.0;
constexpr double VIEW_FAR = 10000.0;
