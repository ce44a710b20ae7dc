/*
 * Puts ships, items and start points into a level at the camera's eye, and deletes whichever thing
 * or special point lies nearest to it. The placing functions hand back the slot number from the
 * level's Add. PlaceInView then works on a slot already filled: it moves that thing ahead of the
 * camera if FreeAt finds room, and passes the slot number through, so it can follow directly on a
 * placing call. Both deletions choose their slot through NearestSlot.
 */
#include "orv/edit/placement.h"

#include "orv/allocate.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/topology.h"

namespace {

constexpr float NO_DISTANCE = 1e30f;
constexpr int32_t ENEMY_TEAM = 3;

// The level keeps what it accepts; a full table leaves the thing to be discarded here.
int AddOrDiscard(ORVLEVEL& level, THING* thing) {
  const int slot = level.Add(thing);
  if (slot < 0) delete thing;
  return slot;
}

// Returns -1 for an empty table. The strict comparison below keeps the lowest slot when two
// entries are equally far away.
template <typename T, int N>
int NearestSlot(const FIXEDTABLE<T, N>& table, const VECTOR3D& eye) {
  int nearest = -1;
  float best = NO_DISTANCE;
  for (int i = 0; i < N; ++i) {
    if (!table[i]) continue;
    const float d = Length(table[i]->position - eye);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

// How many radii ahead of the eye a placed thing appears, and in how many steps the way
// back to the eye is tried for a free point.
constexpr float PLACE_RADII_AHEAD = 3.0f;
constexpr int PLACE_STEPS = 24;

// Inside a segment, and at least the radius away from each of its sides that a thing
// cannot pass.
bool FreeAt(const ORVLEVEL& level, const VECTOR3D& p, float radius) {
  SEGMENT* segment = nullptr;
  if (FindSegmentScan(level, p, &segment) < 0 || !segment) return false;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    // A passable side is open only if its neighbour exists; one that leads nowhere is measured
    // like a wall.
    const int next = segment->neighbour[s];
    if (segment->side[s].wallType == WALL_PASSABLE && next >= 0 && next < MAX_SEGMENTS && level.segments[next])
      continue;
    VECTOR3D c[4];
    SideCornerPositions(level, *segment, s, c);
    const VECTOR3D n = PlaneNormal(c[0], c[1], c[2]);
    // The product grows from the side's plane into the segment, so a point behind the plane is
    // negative and fails even with radius 0.
    if (Dot(p - c[0], n) < radius) return false;
  }
  return true;
}

}  // namespace

int PlaceInView(ORVLEVEL& level, int slot, const EDITCAMERA& camera) {
  if (slot < 0 || slot >= MAX_THINGS || !level.things[slot]) return slot;
  THING& thing = *level.things[slot];
  const float radius = thing.radius > 0.0f ? thing.radius : 0.0f;
  const float ahead = PLACE_RADII_AHEAD * radius;
  // If no step finds a free point, the thing ends up at the eye itself.
  VECTOR3D at = camera.eye;
  for (int step = 0; step <= PLACE_STEPS; ++step) {
    // Step 0 tries the full distance and the last step the eye. For radius 2 the way is 6 long, so
    // step 6 tries 6 * 18 / 24 = 4.5.
    const VECTOR3D p = camera.eye + camera.forward * (ahead * static_cast<float>(PLACE_STEPS - step) / PLACE_STEPS);
    if (FreeAt(level, p, radius)) {
      at = p;
      break;
    }
  }
  // The previous pose is set with the current one, so the move leaves no difference between them.
  thing.position = thing.prevPosition = at;
  thing.up = thing.prevUp = camera.up;
  thing.right = thing.prevRight = camera.right;
  thing.forward = thing.prevForward = camera.forward;
  // The goal moves too, or the ship would still be bound for the place it was moved from.
  if (auto* ship = dynamic_cast<SPACESHIP*>(&thing)) ship->goal = at;
  return slot;
}

int PlaceEnemyShip(ORVLEVEL& level, const EDITCAMERA& camera) {
  SPACESHIP* ship = NewOrDie<SPACESHIP>("PlaceEnemyShip: not enough mem.");
  ship->position = camera.eye;
  ship->up = camera.up;
  ship->right = camera.right;
  ship->forward = camera.forward;
  ship->playerControlled = 0;
  ship->team = ENEMY_TEAM;
  ship->target = -1;
  ship->goal = ship->position;
  return AddOrDiscard(level, ship);
}

int PlaceItem(ORVLEVEL& level, ITEMKIND kind, const VECTOR3D& eye) {
  return AddOrDiscard(level, NewItem("PlaceItem: not enough mem.", kind, eye));
}

int PlaceStartPoint(ORVLEVEL& level, const VECTOR3D& eye) {
  SPECPOINT point;
  point.position = eye;
  point.kind = SPECPOINT_START;
  return level.Add(point);
}

void DeleteNearestSpecPoint(ORVLEVEL& level, const VECTOR3D& eye) {
  const int nearest = NearestSlot(level.specPoints, eye);
  if (nearest < 0) return;
  level.specPoints.Remove(nearest);
}

void DeleteNearestThing(ORVLEVEL& level, const VECTOR3D& eye) {
  const int nearest = NearestSlot(level.things, eye);
  if (nearest < 0) return;
  level.things.Remove(nearest);
}
