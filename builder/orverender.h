// The editor's view: the free camera the user flies through the level, and a frame of the
// level with every editor option on.
#pragma once

#include "orv/render.h"

namespace builder {

// The view's frustum: 90 degrees across at any window shape, so pixels stay square.
constexpr double EDITOR_NEAR = 1.0;
constexpr double EDITOR_FAR = 10000000.0;
// Half the length of each drawn coordinate axis.
constexpr float AXIS_HALF_LENGTH = 10000.0f;
// The start camera: here, turned by a quarter turn's half about up and then about right,
// so that it looks at the default cube from a corner.
constexpr VECTOR3D EDITOR_START_EYE{100.0f, 100.0f, 100.0f};
constexpr float EDITOR_START_TURN = 0.7853982f;
// The view is drawn afresh, every side of it, in each frame: at most 25 frames a second,
// one for each camera step, and none while nothing changes.
constexpr int EDITOR_FRAMES_PER_SECOND = 25;
// The status line's bar across the bottom of the view: two lines of the bitmap font.
constexpr int STATUS_BAR_HEIGHT = 2 * 16 + 4;
// Colour-keyed texels drop out a little earlier than in the game.
constexpr float EDITOR_ALPHA_CUTOFF = 0.4f;

class ORVERENDER : public GLRENDERINGCONTEXT {
 public:
  explicit ORVERENDER(GLSURFACE* window);
  ~ORVERENDER() override;

  void Draw() override;

  // Client height over client width at the last frame. Before the first frame a click
  // reads the shape the window opens with.
  float aspect = 0.75f;

 private:
  void DrawStatusLine(int width, int height);
};

// The editor's Renderer is always its view.
inline ORVERENDER* EditorView() {
  return static_cast<ORVERENDER*>(Renderer);
}

}  // namespace builder
