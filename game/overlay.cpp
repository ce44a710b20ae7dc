// What the game draws over the view besides the ship's own display: the flash of a hit
// taken, the mark of a hit made, the level's name and goal at its start, the dimmed
// pause with its sign and the frame counter.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/gamekernel.h"
#include "orv/encoding.h"
#include "orv/render.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/text.h"

namespace game {

namespace {

constexpr const char* PAUSE_TEXT = "Szünet"_cp1250;
constexpr const char* PLAYBACK_SPEED_NAMES[PLAYBACK_SPEED_COUNT] = {"×1/4", "×1/2", "×1", "×2", "×4", "×8"};
constexpr const char* GOAL_ENEMIES_TEXT = "Pusztítsd el mind az %d ellenséges hajót."_cp1250;
constexpr const char* GOAL_EXPLORE_TEXT = "Fedezd fel a pályát."_cp1250;
// The paused scene shows through at this share of its brightness.
constexpr float PAUSE_DIM_ALPHA = 0.55f;
// The large font of the pause sign and the level's name, in heights of the HUD's.
constexpr float LARGE_FONT_FACTOR = 3.0f;
constexpr float FLASH_ALPHA = 0.55f;
// The mark of a hit made: four short strokes between the crosshair's arms.
constexpr float MARK_INNER = 6.0f, MARK_OUTER = 14.0f;

// A band along one edge, solid at the edge and clear toward the middle.
void EdgeBand(float x0, float y0, float x1, float y1, bool fadeAlongX, bool solidAtStart, float alpha) {
  const float a0 = solidAtStart ? alpha : 0.0f, a1 = solidAtStart ? 0.0f : alpha;
  glBegin(GL_QUADS);
  if (fadeAlongX) {
    glColor4f(1.0f, 0.1f, 0.0f, a0);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glColor4f(1.0f, 0.1f, 0.0f, a1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
  } else {
    glColor4f(1.0f, 0.1f, 0.0f, a0);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glColor4f(1.0f, 0.1f, 0.0f, a1);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
  }
  glEnd();
}

// The width in window pixels the text takes, measured by drawing it nowhere.
float TextWidth(const char* text, unsigned base) {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // A raster position inside the view, or glBitmap moves nothing.
  GLfloat from[4], to[4];
  DrawText2D(static_cast<float>(viewport[2] / 2), static_cast<float>(viewport[3] / 2), "", base);
  glGetFloatv(GL_CURRENT_RASTER_POSITION, from);
  DrawText2D(static_cast<float>(viewport[2] / 2), static_cast<float>(viewport[3] / 2), text, base);
  glGetFloatv(GL_CURRENT_RASTER_POSITION, to);
  glPopAttrib();
  return to[0] - from[0];
}

// The text with its middle at x.
void CentredText(float x, float y, const char* text, unsigned base) {
  DrawText2D(std::floor(x - TextWidth(text, base) / 2.0f), y, text, base);
}

}  // namespace

int LargeFontHeight(int viewportHeight) {
  return std::max(2 * FONT_PIXEL_HEIGHT,
                  static_cast<int>(std::lround(FONT_PIXEL_HEIGHT * HudScale(viewportHeight) * LARGE_FONT_FACTOR)));
}

float LargeTextBaseline(float cy, int viewportHeight) {
  return cy - std::min(3.0f * static_cast<float>(LargeFontHeight(viewportHeight)), 0.6f * cy);
}

float GoalTextBaseline(float cy, int viewportHeight) {
  const float normal = std::max(static_cast<float>(FONT_PIXEL_HEIGHT), FONT_PIXEL_HEIGHT * HudScale(viewportHeight));
  return LargeTextBaseline(cy, viewportHeight) + 0.3f * static_cast<float>(LargeFontHeight(viewportHeight)) +
         1.3f * normal;
}

unsigned GAMEKERNEL::LargeFont(int viewportHeight) {
  const int height = LargeFontHeight(viewportHeight);
  if (largeFontBase != 0 && height == largeFontHeight) return largeFontBase;
  if (largeFontBase == 0) largeFontBase = glGenLists(256);
  if (largeFontBase == 0) return FONT_LIST_BASE;
  BuildFontLists(largeFontBase, height);
  largeFontHeight = height;
  return largeFontBase;
}

void GAMEKERNEL::DrawGoal(float cx, float cy, int viewportHeight) {
  const unsigned large = LargeFont(viewportHeight);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // A name read from a file need not end inside its field.
  char name[sizeof sim.level.name + 1] = {};
  std::memcpy(name, sim.level.name, strnlen(sim.level.name, sizeof sim.level.name));
  CentredText(cx, LargeTextBaseline(cy, viewportHeight), name, large);
  char goal[96];
  if (hadEnemies) {
    std::snprintf(goal, sizeof goal, GOAL_ENEMIES_TEXT, enemiesAtStart);
  } else {
    std::snprintf(goal, sizeof goal, "%s", GOAL_EXPLORE_TEXT);
  }
  glColor4f(1.0f, 0.9f, 0.3f, 1.0f);
  CentredText(cx, GoalTextBaseline(cy, viewportHeight), goal, FONT_LIST_BASE);
}

void GAMEKERNEL::DrawOverlay() {
  const SPACESHIP* const playerShip = sim.playerShip;
  const bool riding = playerShip && Viewer() == static_cast<const THING*>(playerShip);
  const bool flash = riding && hitFlashSteps > 0 && hitEdges != 0 && !mapOpen;
  const bool mark = riding && shotHitSteps > 0 && !mapOpen;
  const bool sign = paused && pauseSign;
  const bool goal = sim.stepsRun < GOAL_STEPS && outcome == LEVEL_PLAYING && !mapOpen;
  const bool demoLine = (run || recorder.IsOpen()) && !mapOpen;
  const bool noticeLine = !notice.empty() && static_cast<int32_t>(noticeUntil - TickCount()) > 0;
  if (!flash && !mark && !sign && !goal && !showFps && !demoLine && !noticeLine) return;
  int w = 0, h = 0;
  window.GetClientRect(w, h);
  if (w <= 0 || h <= 0) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, fw, fh, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  if (flash) {
    const float alpha = FLASH_ALPHA * static_cast<float>(hitFlashSteps) / static_cast<float>(HIT_FLASH_STEPS);
    const float band = std::max(8.0f, std::min(fw, fh) / 8.0f);
    if (hitEdges & EDGE_LEFT) EdgeBand(0.0f, 0.0f, band, fh, true, true, alpha);
    if (hitEdges & EDGE_RIGHT) EdgeBand(fw - band, 0.0f, fw, fh, true, false, alpha);
    if (hitEdges & EDGE_TOP) EdgeBand(0.0f, 0.0f, fw, band, false, true, alpha);
    if (hitEdges & EDGE_BOTTOM) EdgeBand(0.0f, fh - band, fw, fh, false, false, alpha);
  }
  const float cx = static_cast<float>(w / 2), cy = static_cast<float>(h / 2);
  if (mark) {
    glColor4f(1.0f, 1.0f, 0.2f, 1.0f);
    glBegin(GL_LINES);
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float sy : {-1.0f, 1.0f}) {
        glVertex2f(cx + sx * MARK_INNER, cy + sy * MARK_INNER);
        glVertex2f(cx + sx * MARK_OUTER, cy + sy * MARK_OUTER);
      }
    }
    glEnd();
  }
  if (goal && !sign) DrawGoal(cx, cy, h);
  if (sign) {
    glColor4f(0.0f, 0.0f, 0.0f, PAUSE_DIM_ALPHA);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(fw, 0.0f);
    glVertex2f(fw, fh);
    glVertex2f(0.0f, fh);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    CentredText(cx, LargeTextBaseline(cy, h), PAUSE_TEXT, LargeFont(h));
  }
  if (demoLine) {
    // Where the playback stands, or that the game is being recorded.
    std::string line;
    if (recorder.IsOpen()) {
      line = "Felvétel";
    } else if (run->Desynced()) {
      line = "Eltérés a(z) " + std::to_string(run->DesyncStep()) + ". lépésnél.";
    } else if (run->Done()) {
      line = "A felvétel véget ért.";
    } else {
      line = std::string("Lejátszás ") + PLAYBACK_SPEED_NAMES[playbackSpeed];
    }
    glColor4f(1.0f, recorder.IsOpen() ? 0.3f : 1.0f, recorder.IsOpen() ? 0.3f : 1.0f, 1.0f);
    DrawText2D(8.0f, 2.0f * FONT_PIXEL_HEIGHT + 8.0f, Utf8ToCp1250(line).c_str(), FONT_LIST_BASE);
  }
  if (noticeLine) {
    glColor4f(0.6f, 1.0f, 0.6f, 1.0f);
    DrawText2D(8.0f, 3.0f * FONT_PIXEL_HEIGHT + 12.0f, Utf8ToCp1250(notice).c_str(), FONT_LIST_BASE);
  }
  if (showFps) {
    char text[32];
    std::snprintf(text, sizeof text, "%d FPS", static_cast<int>(renderer.framesPerSecond));
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    DrawText2D(8.0f, static_cast<float>(FONT_PIXEL_HEIGHT) + 4.0f, text, FONT_LIST_BASE);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

}  // namespace game
