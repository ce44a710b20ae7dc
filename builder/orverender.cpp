#include "builder/orverender.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "builder/kernel.h"
#include "builder/mapview.h"
#include "builder/statusline.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/text.h"
#include "orv/texture.h"
#include "orv/thing.h"

namespace builder {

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
  MoveCamera(MOTION_TURN_LEFT, EDITOR_START_TURN);
  MoveCamera(MOTION_NOSE_DOWN, EDITOR_START_TURN);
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

// The side the next join click would take, outlined over everything, with its corner
// numbers: the join dialog asks for one of them.
void DrawJoinTarget() {
  if (!Kernel || !CurrentLevel || !Kernel->JoinMode() || Kernel->hoverSegment < 0) return;
  VECTOR3D c[4];
  if (!CurrentLevel->SideCornerPoints(Kernel->hoverSegment, Kernel->hoverSide, c)) return;
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glLineWidth(3.0f);
  glColor3f(1.0f, 1.0f, 0.0f);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 4; ++i) glVertex3f(c[i].x, c[i].y, c[i].z);
  glEnd();
  // Each number a little inside its corner, so that the numbers of neighbouring sides
  // sharing the corner do not sit on one another.
  const VECTOR3D middle = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  for (int i = 0; i < 4; ++i) {
    const VECTOR3D at = c[i] + (middle - c[i]) * 0.15f;
    const char number[2] = {static_cast<char>('0' + i), '\0'};
    DrawText3D(at.x, at.y, at.z, number, FONT_LIST_BASE);
  }
  glPopAttrib();
}

void BoxLines(const VECTOR3D& c, float h) {
  for (int a = 0; a < 3; ++a) {
    for (int k = 0; k < 4; ++k) {
      float p[3] = {(k & 1) ? h : -h, (k & 2) ? h : -h, 0.0f};
      // The edge along axis a through the corner given by the other two signs.
      float from[3], to[3];
      from[a] = -h;
      to[a] = h;
      from[(a + 1) % 3] = to[(a + 1) % 3] = p[0];
      from[(a + 2) % 3] = to[(a + 2) % 3] = p[1];
      glVertex3f(c.x + from[0], c.y + from[1], c.z + from[2]);
      glVertex3f(c.x + to[0], c.y + to[1], c.z + to[2]);
    }
  }
}

// The group over everything, in a colour of its own: segments by their edges, sides by
// their outline, lights, points and things by a box.
void DrawGroup() {
  if (!Kernel || !CurrentLevel || Kernel->group.Empty()) return;
  const ORVLEVEL& level = *CurrentLevel;
  const GROUPSELECTION& group = Kernel->group;
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glLineWidth(2.0f);
  glColor3f(0.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  for (const int i : group.segments) {
    for (int s = 0; s < SIDE_COUNT; ++s) {
      VECTOR3D c[4];
      if (!level.SideCornerPoints(i, s, c)) continue;
      for (int k = 0; k < 4; ++k) {
        glVertex3f(c[k].x, c[k].y, c[k].z);
        glVertex3f(c[(k + 1) % 4].x, c[(k + 1) % 4].y, c[(k + 1) % 4].z);
      }
    }
  }
  for (const int i : group.lights) {
    if (const STATICLIGHT* l = level.staticLights[i]) BoxLines(l->position, 7.0f);
  }
  for (const int i : group.points) {
    if (const SPECPOINT* p = level.specPoints[i]) BoxLines(p->position, 7.0f);
  }
  for (const int i : group.things) {
    if (const THING* t = level.things[i]) BoxLines(t->position, std::max(t->radius, 7.0f));
  }
  glEnd();
  glColor3f(1.0f, 0.5f, 0.0f);
  for (const auto& [segment, side] : group.sides) {
    VECTOR3D c[4];
    if (!level.SideCornerPoints(segment, side, c)) continue;
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 4; ++k) glVertex3f(c[k].x, c[k].y, c[k].z);
    glEnd();
  }
  glPopAttrib();
}

}  // namespace

void ORVERENDER::DrawStatusLine(int w, int h) {
  if (!CurrentLevel) return;
  char lines[STATUS_LINE_COUNT][STATUS_LINE_SIZE];
  StatusLines(*CurrentLevel, *this, Kernel, lines);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one client pixel and y grows upwards, so the bar sits at y 0.
  glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0.0f, 0.0f, 0.0f);
  glRectf(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(STATUS_BAR_HEIGHT));
  glColor3f(0.85f, 0.85f, 0.85f);
  for (int i = 0; i < STATUS_LINE_COUNT; ++i) {
    // Counts down from the bar's top: with a 16-pixel font the 36-pixel bar gives 20 and 4, so the
    // text lands at 23 and 7.
    const float baseline = static_cast<float>(STATUS_BAR_HEIGHT - (i + 1) * FONT_PIXEL_HEIGHT);
    DrawText2D(4.0f, baseline + 3.0f, lines[i], FONT_LIST_BASE);
  }
  glPopAttrib();
}

void ORVERENDER::RequestBlinkFrame() {
  RequestFrame();
  ++blinkFramesRequested;
}

bool ORVERENDER::Matches(const KEPTPICTURE& p, int w, int h) const {
  return p.valid && p.changes == Changes() && p.width == w && p.height == h && p.eye == eye && p.up == up &&
         p.forward == forward && p.right == right;
}

// The view's rows only: the menu bar drawn over the rows above covers whatever a label
// spilt there.
bool ORVERENDER::ShowKeptPicture(int w, int h, bool dimmed) {
  const KEPTPICTURE& p = kept[dimmed ? 1 : 0];
  if (!Matches(p, w, h)) return false;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Texturing, blending and the tests would all change the pixels on their way back.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRasterPos2i(0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  glPopAttrib();
  ++keptFramesShown;
  return true;
}

void ORVERENDER::KeepPicture(int w, int h, bool dimmed) {
  KEPTPICTURE& p = kept[dimmed ? 1 : 0];
  p.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  p.valid = true;
  p.changes = Changes();
  p.width = w;
  p.height = h;
  p.eye = eye;
  p.up = up;
  p.forward = forward;
  p.right = right;
}

void ORVERENDER::Draw() {
  int w = 0, h = 0;
  window->ClientSize(w, h);
  VIEWPANE panes[MAX_PANES];
  const int paneCount = LayoutPanes(Kernel ? Kernel->layout : LAYOUT_3D, w, h, panes);
  const RECT& r = panes[0].rect;
  const int vw = r.right - r.left, vh = r.bottom - r.top;
  // A minimised window has no width: keep the last shape rather than divide by zero.
  if (vw != 0) aspect = static_cast<float>(vh) / static_cast<float>(vw);
  glViewport(0, 0, w, h);
  const bool dimmed = Kernel && Kernel->Blink();
  // A dialog or menu may edit the level and ask for no frame: nothing drawn under one is
  // kept, nor anything kept before it shown again.
  if (!Resting()) kept[0].valid = kept[1].valid = false;
  // Pictures are kept only once the view has settled (no change since the last frame), so
  // that a camera in flight does not read back every frame.
  const bool settled = Resting() && Changes() == changesAtLastFrame && w > 0 && h > 0;
  changesAtLastFrame = Changes();
  if (settled && ShowKeptPicture(w, h, dimmed)) return;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(r.left, h - r.bottom, vw, vh);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -aspect, aspect, EDITOR_NEAR, EDITOR_FAR);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const VECTOR3D centre = eye + forward;
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
  BindTexture(0);
  DrawAxes();
  if (CurrentLevel) {
    CurrentLevel->DrawLevel(true, true, nullptr, Kernel ? &Kernel->selection : nullptr, dimmed);
  }
  DrawGroup();
  DrawJoinTarget();
  if (CurrentLevel && Kernel) {
    MAPSCENE scene;
    scene.group = &Kernel->group;
    scene.current = &Kernel->selection;
    scene.eye = eye;
    scene.forward = forward;
    scene.right = right;
    scene.grid = Kernel->gridShown ? Kernel->Grid() : 0.0f;
    for (int i = 1; i < paneCount; ++i) {
      const MAPKIND kind = static_cast<MAPKIND>(panes[i].map);
      scene.band = Kernel->bandMap == kind;
      scene.bandU0 = Kernel->bandU0;
      scene.bandV0 = Kernel->bandV0;
      scene.bandU1 = Kernel->bandU1;
      scene.bandV1 = Kernel->bandV1;
      DrawMapView(*CurrentLevel, kind, Kernel->maps[kind], panes[i].rect, h, scene);
    }
  }
  glViewport(0, 0, w, h);
  DrawStatusLine(w, h);
  if (settled) KeepPicture(w, h, dimmed);
}

}  // namespace builder
