/*
 * Puts enemy ships, items and start points into the level's tables at the camera, and removes the
 * entry nearest to it. Ships and items are heap objects that pass through AddOrDiscard, while a
 * start point is filled in on the stack. Both deletions empty the slot that NearestSlot finds.
 */
#include "orv/edit/placement.h"

#include "orv/allocate.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"

namespace {

constexpr float NO_DISTANCE = 1e30f;
constexpr int32_t ENEMY_TEAM = 3;

// The level keeps what it accepts; a full table leaves the thing to be discarded here.
int AddOrDiscard(ORVLEVEL& level, THING* thing) {
  const int slot = level.Add(thing);
  if (slot < 0) delete thing;
  return slot;
}

template <typename T, int N>
int NearestSlot(const FIXEDTABLE<T, N>& table, const VECTOR3D& eye) {
  int nearest = -1;
  float best = NO_DISTANCE;
  for (int i = 0; i < N; ++i) {
    if (!table[i]) continue;
    const float d = Length(table[i]->position - eye);
    // Strictly less, so a tie keeps the earlier slot: distances 5, 3, 3 in slots 0 to 2 give slot
    // 1.
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace

int PlaceEnemyShip(ORVLEVEL& level, const EDITCAMERA& camera) {
  SPACESHIP* ship = NewOrDie<SPACESHIP>("PlaceEnemyShip: not enough mem.");
  ship->position = camera.eye;
  ship->up = camera.up;
  ship->right = camera.right;
  ship->forward = camera.forward;
  ship->playerControlled = 0;
  ship->team = ENEMY_TEAM;
  ship->target = -1;
  // Copies the position set above, so it must stay after that assignment.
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
  // An empty table gives -1, which is no slot to remove.
  if (nearest < 0) return;
  level.things.Remove(nearest);
}
