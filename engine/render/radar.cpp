/*
 * Draws two round scopes, one for what lies ahead of the ship and one for what lies behind, and
 * marks enemy ships and pickups on them. DrawRadar lays down both scopes, then walks the level's
 * things, filters them by kind and range, and has RadarBlipPlace turn each direction into a spot.
 * No blending, texture or matrix state is set here, so the caller's applies.
 */
#include "orv/radar.h"

#include <GL/gl.h>

#include <cmath>

#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/topology.h"

// Measured from the ship, in level units; it limits what DrawRadar shows but not what EnemiesLeft
// counts.
float RadarRange = 2500.0f;

namespace {

constexpr int RIM_POINTS = 48;
// Blips in sight are large and bright, those behind walls small and faint.
constexpr float SEEN_BLIP = 3.0f, HIDDEN_BLIP = 2.0f, ITEM_BLIP = 1.5f;
constexpr float HIDDEN_ALPHA = 0.45f;

void Scope(float cx, float cy) {
  glColor4f(0.0f, 0.6f, 0.0f, 0.25f);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(cx, cy);
  // The fan needs its first rim point again to close the disc, hence <=; the line loop below
  // closes itself.
  for (int i = 0; i <= RIM_POINTS; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / RIM_POINTS;
    glVertex2f(cx + RADAR_RADIUS * std::cos(a), cy + RADAR_RADIUS * std::sin(a));
  }
  glEnd();
  glColor4f(0.0f, 1.0f, 0.0f, 0.6f);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < RIM_POINTS; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / RIM_POINTS;
    glVertex2f(cx + RADAR_RADIUS * std::cos(a), cy + RADAR_RADIUS * std::sin(a));
  }
  glEnd();
  // Half way out is 30 degrees off the scope's axis.
  glColor4f(0.0f, 1.0f, 0.0f, 0.3f);
  glBegin(GL_LINES);
  glVertex2f(cx - RADAR_RADIUS, cy);
  glVertex2f(cx + RADAR_RADIUS, cy);
  glVertex2f(cx, cy - RADAR_RADIUS);
  glVertex2f(cx, cy + RADAR_RADIUS);
  glEnd();
}

// Half the side: SEEN_BLIP of 3 gives a square 6 units wide, in the current colour.
void Blip(float x, float y, float half) {
  glBegin(GL_QUADS);
  glVertex2f(x - half, y - half);
  glVertex2f(x + half, y - half);
  glVertex2f(x + half, y + half);
  glVertex2f(x - half, y + half);
  glEnd();
}

bool IsEnemyOf(const THING* t, const SPACESHIP& ship) {
  if (t == &ship || !IsExactlySpaceship(t)) return false;
  const SPACESHIP& other = *static_cast<const SPACESHIP*>(t);
  // Team 0 has no allies: two ships of team 0 are enemies, two of team 2 are not.
  return !other.dying && (other.team == 0 || other.team != ship.team);
}

}  // namespace

bool RadarBlipPlace(const SPACESHIP& ship, const VECTOR3D& point, float& x, float& y) {
  const VECTOR3D d = point - ship.position;
  const float length = Length(d);
  // A point at the ship's own position goes to the centre of the front scope, which also avoids
  // dividing by zero.
  const bool ahead = length == 0.0f || Dot(d, ship.forward) >= 0.0f;
  // Only direction counts, not distance: 100 ahead and 100 to the right gives p = 0.71, so 71% of
  // the way to the rim. The ship's axes must be unit vectors or blips could leave the scope.
  const float p = length > 0.0f ? Dot(d, ship.right) / length : 0.0f;
  const float q = length > 0.0f ? Dot(d, ship.up) / length : 0.0f;
  x = (ahead ? RADAR_FRONT_X : RADAR_BACK_X) + p * RADAR_RADIUS;
  y = RADAR_Y - q * RADAR_RADIUS;
  return ahead;
}

int EnemiesLeft(const ORVLEVEL& level, const SPACESHIP& ship) {
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) count += IsEnemyOf(level.things[i], ship);
  return count;
}

void DrawRadar(const ORVLEVEL& level, const SPACESHIP& ship) {
  Scope(RADAR_FRONT_X, RADAR_Y);
  Scope(RADAR_BACK_X, RADAR_Y);
  const SEGMENT* hint = ship.segmentIndex >= 0 && ship.segmentIndex < MAX_SEGMENTS
                            ? level.segments[ship.segmentIndex]
                            : nullptr;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!t || t == &ship) continue;
    const bool enemy = IsEnemyOf(t, ship);
    const bool item = dynamic_cast<const PICKUP*>(t) != nullptr;
    if (!enemy && !item) continue;
    if (Length(t->position - ship.position) > RadarRange) continue;
    float x = 0.0f, y = 0.0f;
    RadarBlipPlace(ship, t->position, x, y);
    // Pickups look the same behind walls, so they skip the sight test.
    if (item) {
      glColor4f(0.3f, 0.9f, 1.0f, 0.8f);
      Blip(x, y, ITEM_BLIP);
    } else if (LineOfSight(level, ship.position, t->position, hint)) {
      glColor4f(1.0f, 0.15f, 0.1f, 1.0f);
      Blip(x, y, SEEN_BLIP);
    } else {
      glColor4f(1.0f, 0.15f, 0.1f, HIDDEN_ALPHA);
      Blip(x, y, HIDDEN_BLIP);
    }
  }
}
