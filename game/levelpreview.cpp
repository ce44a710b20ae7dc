/*
 * Loads a level into a temporary object, draws it into a square corner of the back buffer and
 * reads the pixels back as packed RGB bytes. The picture stays in plain memory until
 * PreviewTexture uploads it as a texture, which DeletePreviewTexture ends. Drawing borrows the
 * global CurrentLevel, the renderer's camera and the random sequence, so their old values are
 * saved first and put back afterwards.
 */
#include "game/levelpreview.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/texture.h"

namespace game {

namespace {

constexpr int32_t PLAYER_TEAM = 1;

// Averages the corners of the first segment present: with four at x = 0 and four at x = 20, x is
// 80 / 8 = 10. A level with no segments gives the origin.
VECTOR3D FirstSegmentCentre(const ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    VECTOR3D sum;
    for (const int v : s->vertex) {
      if (v >= 0 && v < MAX_VERTICES && level.vertices[v]) sum += *level.vertices[v];
    }
    return sum / 8.0f;
  }
  return ZERO_VECTOR;
}

void Count(const ORVLEVEL& level, LEVELENTRY& entry) {
  entry.segments = 0;
  entry.enemies = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) entry.segments += level.segments[i] ? 1 : 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (IsExactlySpaceship(t) && static_cast<const SPACESHIP*>(t)->team != PLAYER_TEAM) ++entry.enemies;
  }
}

// The level as the player first sees it: from the start point, looking down -z.
void DrawFromStart(ORVLEVEL& level) {
  VECTOR3D eye;
  if (!level.FindStartPoint(eye)) eye = FirstSegmentCentre(level);
  GLRENDERINGCONTEXT* const renderer = Renderer;
  VECTOR3D saved[4];
  if (renderer) {
    saved[0] = renderer->eye, saved[1] = renderer->forward, saved[2] = renderer->up, saved[3] = renderer->right;
    // The same view as gluLookAt sets below, so the renderer's camera and the matrices agree.
    renderer->eye = eye;
    renderer->forward = {0.0f, 0.0f, -1.0f};
    renderer->up = {0.0f, 1.0f, 0.0f};
    renderer->right = {1.0f, 0.0f, 0.0f};
  }
  // Attribute groups do not hold the matrices, hence the separate pushes below.
  glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
  glViewport(0, 0, PREVIEW_SIZE, PREVIEW_SIZE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The frame that builds the level's display lists leaves the doors out: the second shows them.
  for (int pass = 0; pass < 2; ++pass) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(VIEW_FOV_DEGREES, 1.0, VIEW_NEAR, VIEW_FAR);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, eye.x, eye.y, eye.z - 1.0f, 0.0, 1.0, 0.0);
    level.DrawLevel(false, false, nullptr);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  if (renderer) {
    renderer->eye = saved[0], renderer->forward = saved[1], renderer->up = saved[2], renderer->right = saved[3];
  }
}

}  // namespace

bool DrawPreview(LEVELENTRY& entry) {
  entry.unplayable = FileHoldsUnknownThing(entry.path);
  if (entry.unplayable) return false;
  const uint32_t randomState = RandomState();
  ORVLEVEL* const running = CurrentLevel;
  bool whole = false;
  {
    // The block destroys this level while CurrentLevel still points to it; only then is the
    // running one put back.
    ORVLEVEL level;
    whole = level.LoadLevel(entry.path.c_str());
    Count(level, entry);
    CurrentLevel = &level;
    DrawFromStart(level);
    entry.picture.assign(static_cast<size_t>(PREVIEW_SIZE) * PREVIEW_SIZE * 3, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be packed without padding to fit the buffer: at the default alignment of 4, a
    // 150-byte row would take 152.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, PREVIEW_SIZE, PREVIEW_SIZE, GL_RGB, GL_UNSIGNED_BYTE, entry.picture.data());
    glPopClientAttrib();
    // The level's lists and textures go with it; nothing may stay bound by their names.
    level.DisableDisplayList();
    BindTexture(0);
  }
  BindTexture(0);
  CurrentLevel = running;
  SeedRandom(randomState);
  return whole;
}

uint32_t PreviewTexture(const std::vector<uint8_t>& picture) {
  if (picture.size() != static_cast<size_t>(PREVIEW_SIZE) * PREVIEW_SIZE * 3) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only mipmap level 0 is uploaded; the default minifying filter needs the whole chain and would
  // leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, PREVIEW_SIZE, PREVIEW_SIZE, 0, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
  // The texture cache believes its own name is bound.
  glBindTexture(GL_TEXTURE_2D, lastBoundTexture);
  return name;
}

void DeletePreviewTexture(uint32_t texture) {
  if (texture == 0) return;
  const GLuint name = texture;
  glDeleteTextures(1, &name);
  // OpenGL may hand a deleted name out again, so lastBoundTexture must not keep it.
  if (lastBoundTexture == texture) BindTexture(0);
}

}  // namespace game
