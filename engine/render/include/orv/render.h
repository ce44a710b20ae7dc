// The OpenGL side of a window: the paced frame step with the camera both programs fly,
// and the game's renderer with its fixed drawing state and projection.
#pragma once

#include <cstdint>
#include <vector>

#include "orv/glsurface.h"
#include "orv/stepclock.h"
#include "orv/text.h"
#include "orv/timer.h"
#include "orv/vector3d.h"

class THING;

// The rate taken for a display that neither waits for its refresh nor tells its rate (a
// virtual screen): three frames to a step.
constexpr int ASSUMED_REFRESH_HZ = 75;
// Both programs step 25 times a second. Paced frames come a whole number of times per
// step, the first at the step itself: every step is shown as it left things, and the
// frames between fall evenly.
constexpr int STEPS_PER_SECOND = 25;

// The game's view: a vertical field (60 degrees unless the player sets another), as wide as the viewport's shape makes it (4:3,
// the shape of an empty viewport, when there is nothing to measure).
constexpr double VIEW_FOV_DEGREES = 60.0;
constexpr double VIEW_ASPECT = 1.3333333;
constexpr double VIEW_NEAR = 1.0;
constexpr double VIEW_FAR = 10000.0;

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
  // When the next frame falls due, for a loop that sleeps until then; false while the
  // context rests and only the desktop's repaint requests bring frames.
  bool NextFrameDue(uint32_t& tick) const;

  // Frame pacing. With vsync on (the default) frames keep to the display's refresh: the
  // swap waits for it (and frames are held to twice the display's rate besides), or, where
  // the driver cannot wait (a virtual screen), frames are paced to the display's rate. A cap above 0 limits
  // frames to that many a second whether vsync is on or off; 0 lifts the limit. Paced frames keep to a whole
  // number of frames per step (60 a second become 50) and start again with each step.
  void SetVsync(bool on);
  void SetFrameCap(int framesPerSecond);
  bool Vsync() const { return vsync; }
  int FrameCap() const { return frameCap; }
  // Frames a second that the pacing allows, 0 for no limit of its own.
  int PacedRate() const { return frameClock.rate; }
  // A step has just been taken: its frame is due at once.
  void StepTaken() { frameClock.Restart(); }
  // A context that rests draws only when the desktop asks for the window's content, and
  // once when it is paused, so that the pause shows. Programs rest when paused, and those
  // that ask for it also while their window is not in front.
  void SetRestWhenBehind(bool on) { restWhenBehind = on; }
  void SetPaused(bool paused);
  // A view that changes only when its user does something rests until asked: it draws
  // the frames RequestFrame and the desktop ask for, and the one that shows the rest begun.
  void SetRestUntilAsked(bool on);
  // One frame at the next Render, resting or not: for what changes while the program
  // rests (a menu over the paused game answering a key).
  void RequestFrame() {
    repaintWanted = true;
    ++framesRequested;
  }
  bool Resting() const;

  // One of the twelve frame motions applied to the camera.
  void MoveCamera(unsigned action, float amount);

  int32_t framesThisSecond = 0;
  int32_t framesPerSecond = 0;
  uint32_t framesDrawn = 0;  // since the context was made
  // Since the context was made: a view that keeps what it drew tells from this whether
  // anything asked for a change since.
  uint32_t framesRequested = 0;

  // The camera. Both programs' renderers fly one; drawing, the sound listener and the
  // editor's searches read it through Renderer.
  VECTOR3D eye{0.0f, 0.0f, 0.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};

 protected:
  GLSURFACE* window;  // not owned
  TIMER secondTimer;

 private:
  void PaceFrames();

  FRAMECLOCK frameClock;
  bool vsync = true;
  bool swapWaits = false;  // the driver took the swap interval
  int frameCap = 0;
  bool restWhenBehind = false;
  bool paused = false;
  bool restUntilAsked = false;
  bool repaintWanted = false;
  // Decorations that flicker at random draw from a sequence of their own, so that the
  // simulation's random numbers never depend on how many frames were drawn.
  uint32_t drawingRandomState = 1;
};

// Width over height of the current viewport; VIEW_ASPECT for an empty one.
double ViewportAspect();
// The head-up display's units per pixel are fixed at 600 pixels of viewport height: a
// taller screen shows the same layout larger. 1 for an empty viewport.
constexpr float HUD_DESIGN_HEIGHT = 600.0f;
// The player's HUD size setting multiplies it (1: as designed).
float HudScale(int viewportHeight);
void SetHudSize(float factor);
float HudSize();

// What the game's frame shows once projection and camera are set; the game kernel is one.
// Around each frame the scene may put in place the poses it wants drawn (the camera's
// among them) and take them back afterwards.
class SCENE {
 public:
  virtual ~SCENE() = default;
  virtual void BeginFrame() {}
  virtual void DrawWorld() = 0;
  virtual void EndFrame() {}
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

  // The vertical angle of the view, in degrees.
  double fieldOfView = VIEW_FOV_DEGREES;
  // A gamma over the finished view (1: the picture as drawn; above 1 brighter). It is the
  // renderer's own, so the desktop's other windows keep theirs.
  float brightness = 1.0f;

 protected:
  // Rebuilds the font lists when the viewport's height asks for another glyph size: the
  // head-up display's scale, never below the nominal size.
  void FitFontToViewport(int viewportHeight);
  int fontPixelHeight = FONT_PIXEL_HEIGHT;
  SCENE* scene = nullptr;  // not owned

 private:
  void ApplyBrightness(const int viewport[4]);
  uint8_t gammaMap[256] = {};
  float gammaMapFor = 0.0f;  // the brightness gammaMap was made for
  std::vector<uint8_t> frameCopy;
};

// The program's one renderer (the game's or the editor's); null before its window exists.
extern GLRENDERINGCONTEXT* Renderer;

