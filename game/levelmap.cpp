/*
 * Draws the map with fixed-function GL from a camera that LEVELMAP keeps as a centre, three axes
 * and a distance. Open sets these from the ship, or from the given camera when there is no ship;
 * Turn and Zoom change them, and Eye derives the camera's place from them. Draw changes nothing in
 * the map and puts the GL state and matrices back. With the depth test off, the order of drawing
 * decides what lies on top: panes, segment lines, the current segment, the ship, then the hint.
 */
#include "game/levelmap.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "orv/encoding.h"
#include "orv/moveframe.h"
#include "orv/render.h"
#include "orv/text.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace game {

namespace {

constexpr const char* MAP_HINT =
    "Térkép - Tab: vissza, egér és fordulás: forgatás, + és -: nagyítás, Szóköz: a hajóhoz"_cp1250;

struct COLOUR {
  float r, g, b;
};
// The bays in the colours the levels light them with.
constexpr COLOUR SEGMENT_COLOUR[SEGMENT_TYPE_COUNT] = {
    {0.55f, 0.65f, 0.8f},  // normal
    {0.25f, 0.5f, 1.0f},   // recharger
    {1.0f, 0.3f, 0.3f},    // repairer
    {1.0f, 0.9f, 0.2f},    // support
};
constexpr COLOUR CURRENT_COLOUR{1.0f, 1.0f, 1.0f};
constexpr COLOUR PASSAGE_COLOUR{0.3f, 0.8f, 1.0f};
// Indexed by doorState, which Draw first clamps to the range from DOOR_CLOSED to DOOR_CLOSING.
constexpr COLOUR DOOR_COLOUR[4] = {
    {1.0f, 0.45f, 0.0f},  // closed
    {0.9f, 0.9f, 1.0f},   // opening
    {0.1f, 1.0f, 0.2f},   // open
    {0.9f, 0.9f, 1.0f},   // closing
};
constexpr COLOUR SHIP_COLOUR{1.0f, 0.3f, 1.0f};
constexpr float PASSAGE_ALPHA = 0.07f, DOOR_ALPHA = 0.5f;
// Lines fade with distance from the map's centre down to this, so that a large level still
// reads near the ship and keeps its outline far away.
constexpr float FAR_ALPHA = 0.12f;
constexpr float FADE_MIN_RANGE = 1500.0f;
// The far plane lies well beyond MAP_DISTANCE_MAX, so the level around the centre is not cut off
// at the widest zoom.
constexpr double MAP_NEAR = 1.0, MAP_FAR = 200000.0;
constexpr float ARROW_LENGTH = 40.0f, ARROW_BACK = 20.0f, ARROW_HALF_WIDTH = 16.0f;

// The mean of the corners; Draw measures a segment's fading from this point.
VECTOR3D SegmentCentre(const ORVLEVEL& level, const SEGMENT& segment) {
  VECTOR3D sum{0.0f, 0.0f, 0.0f};
  for (int k = 0; k < CORNER_COUNT; ++k) sum += SegmentCorner(level, segment, k);
  return sum * (1.0f / CORNER_COUNT);
}

// Gives vertices only: the caller must be between glBegin(GL_QUADS) and glEnd.
void Quad(const VECTOR3D c[4]) {
  for (int j = 0; j < 4; ++j) glVertex3f(c[j].x, c[j].y, c[j].z);
}

// For use inside glBegin(GL_LINES): four edges make eight vertices, and the % 4 joins the last
// corner to the first.
void Edges(const VECTOR3D c[4]) {
  for (int j = 0; j < 4; ++j) {
    glVertex3f(c[j].x, c[j].y, c[j].z);
    glVertex3f(c[(j + 1) % 4].x, c[(j + 1) % 4].y, c[(j + 1) % 4].z);
  }
}

}  // namespace

// A null ship is allowed: the map then starts from the given camera's eye and axes.
void LEVELMAP::Open(const THING* ship, const VECTOR3D& eye, const VECTOR3D& f, const VECTOR3D& u,
                    const VECTOR3D& r) {
  const bool onShip = ship != nullptr;
  centre = onShip ? ship->position : eye;
  forward = onShip ? ship->forward : f;
  up = onShip ? ship->up : u;
  right = onShip ? ship->right : r;
  distance = MAP_DISTANCE_START;
  // From a little above: the floor and the ceiling of the way ahead do not fall on one line.
  Turn(0.0f, -0.45f);
}

// The frame turns as a ship's does; the camera stays at its distance behind the centre.
void LEVELMAP::Turn(float yaw, float pitch) {
  // MoveFrame takes a position as well, so it is handed a copy and the centre stays put. Yaw comes
  // first, and the pitch then goes about the right axis as the yaw left it.
  VECTOR3D pivot = centre;  // turns move no position
  if (yaw != 0.0f) MoveFrame(MOTION_TURN_RIGHT, yaw, pivot, forward, up, right);
  if (pitch != 0.0f) MoveFrame(MOTION_NOSE_UP, pitch, pivot, forward, up, right);
}

void LEVELMAP::Zoom(int steps) {
  // Each step is a ratio, not a length: from 900, one step in gives 720 and one step out 1125. The
  // clamp then holds the result within the map's limits.
  distance *= std::pow(MAP_ZOOM_STEP, static_cast<float>(-steps));
  distance = std::clamp(distance, MAP_DISTANCE_MIN, MAP_DISTANCE_MAX);
}

void LEVELMAP::Draw(const ORVLEVEL& level, const SEENSEGMENTS& seen, const THING* ship, int current) const {
  // Saves the attributes, the matrix mode among them, but not the matrices, which are pushed one
  // by one below.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Dividing by 360 turns the full angle in degrees into half of it in radians: 60 degrees would
  // give 0.5236, which is 30 degrees.
  const double top = MAP_NEAR * std::tan(VIEW_FOV_DEGREES * 3.14159265358979323846 / 360.0);
  const double aspect = ViewportAspect();
  glFrustum(-top * aspect, top * aspect, -top, top, MAP_NEAR, MAP_FAR);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The camera's frame as a rotation, then the eye moved to the origin.
  const VECTOR3D eye = Eye();
  // GL reads the array column by column, so right, up and -forward become the rows of the
  // rotation; forward is negated because GL looks along -z. This is a pure rotation only while the
  // three axes are perpendicular and of unit length.
  const GLfloat rotation[16] = {right.x, up.x, -forward.x, 0.0f, right.y, up.y, -forward.y, 0.0f,
                                right.z, up.z, -forward.z, 0.0f, 0.0f,    0.0f, 0.0f,       1.0f};
  glLoadMatrixf(rotation);
  glTranslatef(-eye.x, -eye.y, -eye.z);

  // At distance 900 the range is 1800: a segment 900 from the centre gets alpha 0.5, and from 1584
  // on it stays at FAR_ALPHA. Closer than 750 the range no longer shrinks.
  const float fadeRange = std::max(FADE_MIN_RANGE, 2.0f * distance);
  const auto alphaAt = [&](const SEGMENT& segment) {
    const float d = Length(SegmentCentre(level, segment) - centre);
    return std::max(FAR_ALPHA, 1.0f - d / fadeRange);
  };

  // Passages and doors as translucent panes first, so that the lines stay on top.
  glBegin(GL_QUADS);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment || !seen.Seen(i)) continue;
    const float alpha = alphaAt(*segment);
    for (int s = 0; s < SIDE_COUNT; ++s) {
      const SIDE& side = segment->side[s];
      const bool joined = segment->neighbour[s] >= 0;
      if (side.wallType == WALL_DOOR) {
        // A door is drawn whether or not a segment lies behind it; a passable side only when it
        // has a neighbour.
        const COLOUR& c = DOOR_COLOUR[std::clamp<int32_t>(side.doorState, DOOR_CLOSED, DOOR_CLOSING)];
        glColor4f(c.r, c.g, c.b, DOOR_ALPHA * alpha);
      } else if (side.wallType == WALL_PASSABLE && joined) {
        glColor4f(PASSAGE_COLOUR.r, PASSAGE_COLOUR.g, PASSAGE_COLOUR.b, PASSAGE_ALPHA * alpha);
      } else {
        continue;
      }
      VECTOR3D corner[4];
      SideCornerPositions(level, *segment, s, corner);
      Quad(corner);
    }
  }
  glEnd();

  glBegin(GL_LINES);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    // The current segment is left out here and drawn after the others, so that no neighbour's line
    // covers its bright edges.
    if (!segment || !seen.Seen(i) || i == current) continue;
    const int type = std::clamp<int32_t>(segment->segmentType, SEGMENT_NORMAL, SEGMENT_SUPPORT);
    const COLOUR& c = SEGMENT_COLOUR[type];
    glColor4f(c.r, c.g, c.b, alphaAt(*segment));
    for (int s = 0; s < SIDE_COUNT; ++s) {
      VECTOR3D corner[4];
      SideCornerPositions(level, *segment, s, corner);
      Edges(corner);
    }
  }
  glEnd();

  // The range test comes before the array is read, as current is -1 when there is none. The seen
  // set is not asked here.
  if (current >= 0 && current < MAX_SEGMENTS && level.segments[current]) {
    glLineWidth(2.0f);
    glColor4f(CURRENT_COLOUR.r, CURRENT_COLOUR.g, CURRENT_COLOUR.b, 1.0f);
    glBegin(GL_LINES);
    for (int s = 0; s < SIDE_COUNT; ++s) {
      VECTOR3D corner[4];
      SideCornerPositions(level, *level.segments[current], s, corner);
      Edges(corner);
    }
    glEnd();
    glLineWidth(1.0f);
  }

  if (ship) {
    // A flat arrow head along the nose, in the ship's own plane of wings.
    const VECTOR3D& p = ship->position;
    const VECTOR3D tip = p + ship->forward * ARROW_LENGTH;
    const VECTOR3D back = p - ship->forward * ARROW_BACK;
    const VECTOR3D left = back - ship->right * ARROW_HALF_WIDTH, rightWing = back + ship->right * ARROW_HALF_WIDTH;
    glColor4f(SHIP_COLOUR.r, SHIP_COLOUR.g, SHIP_COLOUR.b, 1.0f);
    glBegin(GL_TRIANGLES);
    // Two triangles share the edge from tip to position. The wing ends lie 20 behind the position
    // and 16 to each side, which leaves a notch at the tail.
    glVertex3f(tip.x, tip.y, tip.z);
    glVertex3f(left.x, left.y, left.z);
    glVertex3f(p.x, p.y, p.z);
    glVertex3f(tip.x, tip.y, tip.z);
    glVertex3f(p.x, p.y, p.z);
    glVertex3f(rightWing.x, rightWing.y, rightWing.z);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(p.x, p.y, p.z);
    // A short line along the ship's up, since the flat arrow alone does not tell which side is the
    // top.
    const VECTOR3D fin = p + ship->up * ARROW_HALF_WIDTH;
    glVertex3f(fin.x, fin.y, fin.z);
    glEnd();
  }

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel and y grows downwards, so the hint stands 8 pixels above the bottom
  // edge.
  glOrtho(0.0, viewport[2], viewport[3], 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(0.7f, 0.9f, 1.0f, 1.0f);
  DrawText2D(8.0f, static_cast<float>(viewport[3]) - 8.0f, MAP_HINT, FONT_LIST_BASE);

  // Each stack is popped in its own mode, and glPopAttrib comes last so that it also brings back
  // the caller's matrix mode.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

}  // namespace game
