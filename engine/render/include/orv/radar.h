// The radar of the head-up display: where the enemy ships and the items around the ship
// lie, on two round scopes (what is ahead, what is behind), and how many enemies are left.
#pragma once

#include "orv/vector3d.h"

class ORVLEVEL;
class SPACESHIP;

// Blips stand for what lies no farther than this from the ship, in level units.
extern float RadarRange;

// The scopes, in the display's units (y down from the centre of the view): the front one
// left of the back one, below the bars.
constexpr float RADAR_RADIUS = 34.0f;
constexpr float RADAR_FRONT_X = -40.0f, RADAR_BACK_X = 40.0f, RADAR_Y = 252.0f;
// Where the count of the enemies left is written, right of the back scope.
constexpr float ENEMY_COUNT_X = RADAR_BACK_X + RADAR_RADIUS + 8.0f, ENEMY_COUNT_Y = RADAR_Y + 5.0f;

// Where a thing at the point shows: on the front scope (true) or the back one, at (x, y)
// in the display's units. Straight ahead is the front scope's centre, straight behind the
// back one's; on both a blip right of the centre lies to the ship's right, one above it
// above the ship, so that turning toward a blip brings it to the front centre.
bool RadarBlipPlace(const SPACESHIP& ship, const VECTOR3D& point, float& x, float& y);

// Ships the ship must still destroy: every other ship that is not of its team and not
// already dying.
int EnemiesLeft(const ORVLEVEL& level, const SPACESHIP& ship);

// Draws the scopes and their blips in the display's coordinates, which the caller has set.
void DrawRadar(const ORVLEVEL& level, const SPACESHIP& ship);
