#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "orv/moveframe.h"
#include "orv/render.h"
#include "orv/text.h"
#include "orv/texture.h"
#include "orv/thing.h"
#include "orv/thingdraw.h"
#include "orv/thingpainter.h"

GLRENDERINGCONTEXT* Renderer = nullptr;

GLRENDERINGCONTEXT::GLRENDERINGCONTEXT(GLSURFACE* w) : window(w) {
  window->MakeCurrent();
  // A new context has nothing bound, whatever an earlier one had.
  lastBoundTexture = 0;
  SetTextureUploads(true);
  // The painter stays after the context: it draws only what a later frame asks of it.
  SetThingPainter(&GlThingPainter());
  SetVsync(true);
}

// Texture names die with the context; later textures must not try to upload.
GLRENDERINGCONTEXT::~GLRENDERINGCONTEXT() {
  SetTextureUploads(false);
}

void GLRENDERINGCONTEXT::Render() {
  if (secondTimer.Expired()) {
    framesPerSecond = framesThisSecond;
    framesThisSecond = 0;
    secondTimer.Start(1000);
  }
  // A request is taken whether the context rests or not: the next frame drawn answers it.
  const bool repaint = window->TakeRepaintRequest() || repaintWanted;
  if (Resting() ? !repaint : !frameClock.TakeDue()) return;
  repaintWanted = false;
  ++framesThisSecond;
  ++framesDrawn;
  window->MakeCurrent();
  const uint32_t simulationRandom = RandomState();
  SeedRandom(drawingRandomState);
  Draw();
  drawingRandomState = RandomState();
  SeedRandom(simulationRandom);
  window->SwapBuffers();
}

bool GLRENDERINGCONTEXT::NextFrameDue(uint32_t& tick) const {
  if (Resting()) return false;
  tick = frameClock.NextDue();
  return true;
}

void GLRENDERINGCONTEXT::SetVsync(bool on) {
  vsync = on;
  window->MakeCurrent();
  swapWaits = window->SetSwapInterval(on ? 1 : 0) && on;
  PaceFrames();
}

void GLRENDERINGCONTEXT::SetFrameCap(int framesPerSecond) {
  frameCap = framesPerSecond > 0 ? framesPerSecond : 0;
  PaceFrames();
}

void GLRENDERINGCONTEXT::PaceFrames() {
  int rate = 0;
  if (vsync) {
    const int refresh = window->RefreshRate();
    rate = refresh > 0 ? refresh : ASSUMED_REFRESH_HZ;
    // Where the swap waits for the refresh, the clock only stands behind it, so that a
    // driver that takes the interval but does not wait cannot spin the processor.
    if (swapWaits) rate *= 2;
  }
  if (frameCap > 0 && (rate == 0 || frameCap < rate)) rate = frameCap;
  if (rate > 0) rate = std::max(1, rate / STEPS_PER_SECOND) * STEPS_PER_SECOND;
  frameClock.SetRate(rate);
}

void GLRENDERINGCONTEXT::SetPaused(bool on) {
  // The frame that shows the pause is drawn although the rest has begun.
  if (on && !paused) RequestFrame();
  paused = on;
}

void GLRENDERINGCONTEXT::SetRestUntilAsked(bool on) {
  if (on && !restUntilAsked) RequestFrame();
  restUntilAsked = on;
}

bool GLRENDERINGCONTEXT::Resting() const {
  return paused || restUntilAsked || (restWhenBehind && !window->InFront());
}

ORVRENDER::ORVRENDER(GLSURFACE* w) : GLRENDERINGCONTEXT(w) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Colour-keyed texels have alpha 0: they neither show nor hide what lies behind.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  BuildFontLists(FONT_LIST_BASE);
}

ORVRENDER::~ORVRENDER() {
  DeleteFontLists(FONT_LIST_BASE);
}

double ViewportAspect() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return VIEW_ASPECT;
  return static_cast<double>(viewport[2]) / static_cast<double>(viewport[3]);
}

namespace {
float hudSize = 1.0f;
}  // namespace

void SetHudSize(float factor) {
  hudSize = factor > 0.0f ? factor : 1.0f;
}

float HudSize() {
  return hudSize;
}

float HudScale(int viewportHeight) {
  return (viewportHeight > 0 ? static_cast<float>(viewportHeight) / HUD_DESIGN_HEIGHT : 1.0f) * hudSize;
}

void ORVRENDER::FitFontToViewport(int viewportHeight) {
  // Never below the nominal size: smaller glyphs of this font no longer read.
  const int wanted = std::max(FONT_PIXEL_HEIGHT,
                              static_cast<int>(std::lround(FONT_PIXEL_HEIGHT * HudScale(viewportHeight))));
  if (wanted == fontPixelHeight) return;
  DeleteFontLists(FONT_LIST_BASE);
  BuildFontLists(FONT_LIST_BASE, wanted);
  fontPixelHeight = wanted;
}

void ORVRENDER::Draw() {
  if (scene) scene->BeginFrame();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  FitFontToViewport(viewport[3]);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fieldOfView, ViewportAspect(), VIEW_NEAR, VIEW_FAR);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const VECTOR3D centre = eye + forward;
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
  if (scene) {
    scene->DrawWorld();
    scene->EndFrame();
  }
  if (brightness != 1.0f) ApplyBrightness(viewport);
}

// The finished view read back, mapped through a table of out = in ^ (1 / brightness) and
// drawn over itself. The buffer grows with the viewport only, not every frame.
void ORVRENDER::ApplyBrightness(const int viewport[4]) {
  if (viewport[2] <= 0 || viewport[3] <= 0) return;
  if (gammaMapFor != brightness) {
    for (int i = 0; i < 256; ++i) {
      const float v = std::pow(static_cast<float>(i) / 255.0f, 1.0f / brightness);
      gammaMap[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    gammaMapFor = brightness;
  }
  const size_t bytes = static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 4;
  if (frameCopy.size() < bytes) frameCopy.resize(bytes);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, frameCopy.data());
  uint8_t* const p = frameCopy.data();
  for (size_t i = 0; i < bytes; i += 4) {
    p[i] = gammaMap[p[i]];
    p[i + 1] = gammaMap[p[i + 1]];
    p[i + 2] = gammaMap[p[i + 2]];
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2i(0, 0);
  glDrawPixels(viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, frameCopy.data());
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

void GLRENDERINGCONTEXT::MoveCamera(unsigned action, float amount) {
  MoveFrame(action, amount, eye, forward, up, right);
}

void ORVRENDER::SetCamera(const THING* thing) {
  if (!thing) return;
  eye = thing->position;
  forward = thing->forward;
  up = thing->up;
  right = thing->right;
}
