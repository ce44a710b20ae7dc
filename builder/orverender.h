// The editor's view: the free camera the user flies through the level, and a frame of the
// level with every editor option on.
#pragma once

#include <cstdint>
#include <vector>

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
// The view is drawn afresh, every side of it, in each frame that shows a change: at most 25
// frames a second, one for each camera step, and none while nothing changes.
constexpr int EDITOR_FRAMES_PER_SECOND = 25;
// The status line's bar across the bottom of the view: three lines of the bitmap font.
constexpr int STATUS_BAR_HEIGHT = 3 * 16 + 4;
// Colour-keyed texels drop out a little earlier than in the game.
constexpr float EDITOR_ALPHA_CUTOFF = 0.4f;

class ORVERENDER : public GLRENDERINGCONTEXT {
 public:
  explicit ORVERENDER(GLSURFACE* window);
  ~ORVERENDER() override;

  void Draw() override;

  // The selected side's blink asks for its frames here. A blink changes nothing but that
  // side's shade, so while nothing else changes, each of its two pictures is kept from the
  // frame that drew it and shown again as it is: a side blinking at rest costs a copy of
  // the window rather than the whole level. Any other request for a frame (RequestFrame),
  // a new size or camera, and every frame under an open menu or dialog, where edits ask
  // for none, make the kept pictures stale.
  void RequestBlinkFrame();
  // Frames shown from a kept picture, since the view was made.
  uint32_t keptFramesShown = 0;

  // Client height over client width at the last frame. Before the first frame a click
  // reads the shape the window opens with.
  float aspect = 0.75f;

 private:
  struct KEPTPICTURE {
    bool valid = false;
    uint32_t changes = 0;
    int width = 0;
    int height = 0;
    VECTOR3D eye, up, forward, right;
    std::vector<uint8_t> rgba;  // rows from the bottom
  };

  void DrawStatusLine(int width, int height);
  uint32_t Changes() const { return framesRequested - blinkFramesRequested; }
  bool Matches(const KEPTPICTURE& picture, int width, int height) const;
  bool ShowKeptPicture(int width, int height, bool dimmed);
  void KeepPicture(int width, int height, bool dimmed);

  // One for each blink phase: the side at its own colours, and dimmed.
  KEPTPICTURE kept[2];
  uint32_t blinkFramesRequested = 0;
  // Changes() when the last frame was drawn; none before the first.
  uint32_t changesAtLastFrame = ~0u;
};

// The editor's Renderer is always its view.
inline ORVERENDER* EditorView() {
  return static_cast<ORVERENDER*>(Renderer);
}

}  // namespace builder
