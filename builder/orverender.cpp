#include "builder/orverender.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "orv/orvlevel.h"
#include "orv/text.h"
#include "orv/texture.h"

ORVERENDER::ORVERENDER(GLSURFACE* w) : GLRENDERINGCONTEXT(w) {
  SetFrameCap(EDITOR_FRAMES_PER_SECOND);
  eye = {0.0f, 0.0f, 0.0f};
  up = {0.0f, 1.0f, 0.0f};
  forward = {0.0f, 0.0f, -1.0f};
  right = {1.0f, 0.0f, 0.0f};
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, EDITOR_ALPHA_CUTOFF);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  eye = EDITOR_START_EYE;
  MoveCamera(6, EDITOR_START_TURN);
  MoveCamera(8, EDITOR_START_TURN);
  glEnable(GL_CULL_FACE);
  BuildFontLists(FONT_LIST_BASE);
}

ORVERENDER::~ORVERENDER() {
  DeleteFontLists(FONT_LIST_BASE);
}

namespace {

void DrawAxes() {
  const float l = AXIS_HALF_LENGTH;
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3f(-l, 0.0f, 0.0f);
  glVertex3f(l, 0.0f, 0.0f);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3f(0.0f, -l, 0.0f);
  glVertex3f(0.0f, l, 0.0f);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex3f(0.0f, 0.0f, -l);
  glVertex3f(0.0f, 0.0f, l);
  glEnd();
}

}  // namespace

void ORVERENDER::Draw() {
  int w = 0, h = 0;
  window->ClientSize(w, h);
  // A minimised window has no width: keep the last shape rather than divide by zero.
  if (w != 0) aspect = static_cast<float>(h) / static_cast<float>(w);
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -aspect, aspect, EDITOR_NEAR, EDITOR_FAR);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const VECTOR3D centre = eye + forward;
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
  BindTexture(0);
  DrawAxes();
  if (CurrentLevel) CurrentLevel->DrawLevel(true, true, nullptr);
}
