/*
 * Shows things, camera and doors part of the way between a remembered state and the present one.
 * Remember takes the snapshot, and once the level has moved on, Apply overwrites the live values
 * with the blend and Restore puts the true ones back. Between those two calls the level holds
 * display values only, so nothing should advance it then. An amount of 0 gives the snapshot, 1 the
 * present.
 */
#include "orv/stepblend.h"

#include <algorithm>

#include "orv/render.h"
#include "orv/thing.h"

namespace {

VECTOR3D Lerp(const VECTOR3D& a, const VECTOR3D& b, float t) {
  return a + (b - a) * t;
}

// A direction part of the way between two unit directions, of unit length again; the
// later one where the two cancel out.
VECTOR3D Nlerp(const VECTOR3D& a, const VECTOR3D& b, float t) {
  const VECTOR3D v = Lerp(a, b, t);
  const float length = Length(v);
  return length > 1e-6f ? v * (1.0f / length) : b;
}

// An open door counts as 1 whatever its stored position, so every state blends on one scale.
float DoorOpening(const SIDE& side) {
  return side.doorState == DOOR_OPEN ? 1.0f : side.doorPosition;
}

bool IsDoor(const ORVLEVEL& level, int32_t segment, int32_t side) {
  const SEGMENT* s = level.segments[segment];
  return s && s->side[side].wallType == WALL_DOOR;
}

}  // namespace

STEPBLEND::STEPBLEND() {
  doors.reserve(static_cast<size_t>(MAX_SEGMENTS) * 6);
  doorsSaved.reserve(static_cast<size_t>(MAX_SEGMENTS) * 6);
}

void STEPBLEND::Remember(const ORVLEVEL& level, const GLRENDERINGCONTEXT& camera) {
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    // Empty slots are recorded as null too, so a stale pose is not used for a later thing.
    owner[i] = t;
    if (t) from[i] = {t->position, t->forward, t->up, t->right};
  }
  cameraFrom = {camera.eye, camera.forward, camera.up, camera.right};
  doors.clear();
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      const SIDE& side = segment->side[k];
      if (side.wallType == WALL_DOOR) doors.push_back({i, k, DoorOpening(side), 0.0f, 0});
    }
  }
  remembered = true;
}

// Owners are compared by address alone: a new thing at a freed address and in the same slot would
// otherwise glide from the old one's pose.
void STEPBLEND::Forget(const THING* thing) {
  for (const THING*& o : owner) {
    if (o == thing) o = nullptr;
  }
}

void STEPBLEND::Apply(ORVLEVEL& level, GLRENDERINGCONTEXT& camera, float amount) {
  // A second Apply before Restore would save blended values as the true ones.
  if (!remembered || applied) return;
  applied = true;
  const float t = std::clamp(amount, 0.0f, 1.0f);
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* thing = level.things[i];
    // A thing new to its slot since the snapshot is left at its present pose.
    blended[i] = thing && owner[i] == thing;
    if (!blended[i]) continue;
    POSE& keep = saved[i];
    keep = {thing->position, thing->forward, thing->up, thing->right};
    thing->position = Lerp(from[i].position, keep.position, t);
    thing->forward = Nlerp(from[i].forward, keep.forward, t);
    thing->up = Nlerp(from[i].up, keep.up, t);
    thing->right = Nlerp(from[i].right, keep.right, t);
  }
  cameraSaved = {camera.eye, camera.forward, camera.up, camera.right};
  camera.eye = Lerp(cameraFrom.position, cameraSaved.position, t);
  camera.forward = Nlerp(cameraFrom.forward, cameraSaved.forward, t);
  camera.up = Nlerp(cameraFrom.up, cameraSaved.up, t);
  camera.right = Nlerp(cameraFrom.right, cameraSaved.right, t);
  doorsSaved.clear();
  for (const DOOR& door : doors) {
    // The side may have stopped being a door since the snapshot.
    if (!IsDoor(level, door.segment, door.side)) continue;
    SIDE& side = level.segments[door.segment]->side[door.side];
    const float now = DoorOpening(side);
    if (now == door.opening) continue;
    doorsSaved.push_back({door.segment, door.side, 0.0f, side.doorPosition, side.doorState});
    // Any state but open slides the panel by the position.
    if (side.doorState == DOOR_OPEN) side.doorState = DOOR_OPENING;
    // Remembered at 0.6 and now open, a door at t = 0.5 is shown at 0.6 + 0.4 * 0.5 = 0.8.
    side.doorPosition = door.opening + (now - door.opening) * t;
  }
}

// The snapshot stays valid, so Apply may follow again with another amount.
void STEPBLEND::Restore(ORVLEVEL& level, GLRENDERINGCONTEXT& camera) {
  if (!applied) return;
  applied = false;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (!blended[i]) continue;
    THING* thing = level.things[i];
    const POSE& keep = saved[i];
    thing->position = keep.position;
    thing->forward = keep.forward;
    thing->up = keep.up;
    thing->right = keep.right;
  }
  camera.eye = cameraSaved.position;
  camera.forward = cameraSaved.forward;
  camera.up = cameraSaved.up;
  camera.right = cameraSaved.right;
  for (const DOOR& door : doorsSaved) {
    SIDE& side = level.segments[door.segment]->side[door.side];
    side.doorPosition = door.doorPosition;
    side.doorState = door.doorState;
  }
}
