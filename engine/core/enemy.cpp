// Enemy ships: they look for a ship they can see, remember where they saw it, dodge, turn
// toward it and fire when it lies in a small cone ahead, through the player's own controls
// and weapons.
#include <cmath>

#include "orv/levelindex.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/topology.h"

namespace {

constexpr int HIGHEST_SKILL = 3;
// Radians per step by skill.
constexpr float TURN_RATES[HIGHEST_SKILL + 1] = {0.05f, 0.1f, 0.15f, 0.2f};
// The slides and lifts of the four dodge modes: left, right, up, down.
constexpr MOTION DODGE_ACTIONS[4] = {MOTION_SLIDE_LEFT, MOTION_SLIDE_RIGHT, MOTION_UP, MOTION_DOWN};
constexpr float MOVE_STEP = 10.0f;
constexpr int32_t DODGE_PERIOD = 10;
constexpr int32_t SLOW_DODGE_PERIOD = 20;
// The best pilots hold their target between these distances.
constexpr float CLOSEST_DISTANCE = 75.0f;
constexpr float FARTHEST_DISTANCE = 100.0f;
// Nearer than this the ship is where it wanted to be.
constexpr float ARRIVED_DISTANCE = 10.0f;

// A skill read from a level file may lie outside the table; it turns at the nearest rate.
float TurnRate(int32_t skill) {
  if (skill < 0) return TURN_RATES[0];
  if (skill > HIGHEST_SKILL) return TURN_RATES[HIGHEST_SKILL];
  return TURN_RATES[skill];
}

// The thing in the slot, or null for an empty slot or an index that names no slot.
THING* ThingInSlot(const ORVLEVEL& level, int32_t index) {
  if (index < 0 || index >= MAX_THINGS) return nullptr;
  return level.things[index];
}

bool IsEnemy(int32_t ownTeam, int32_t otherTeam) {
  return otherTeam == 0 || otherTeam != ownTeam;
}

}  // namespace

bool SPACESHIP::TurnToward(const VECTOR3D& d) {
  const float dist = Length(d);
  const float turn = TurnRate(skill);
  VECTOR3D pqr;
  // Ship frames are never degenerate; should one be, the ship holds its course.
  if (!DecomposeInBasis(right, up, forward, d, pqr)) return false;
  const float c = CosAngle(forward, d);
  if (std::fabs(c) <= 1.0f && std::acos(static_cast<double>(c)) < static_cast<double>(turn)) {
    Steer(MOTION_TURN_RIGHT, static_cast<float>(std::atan(static_cast<double>(pqr.x / dist))));
    Steer(MOTION_NOSE_UP, static_cast<float>(std::atan(static_cast<double>(pqr.y / dist))));
    return true;
  }
  Steer(pqr.x > 0.0f ? MOTION_TURN_RIGHT : MOTION_TURN_LEFT, turn);
  Steer(pqr.y > 0.0f ? MOTION_NOSE_UP : MOTION_NOSE_DOWN, turn);
  return false;
}

void SPACESHIP::SelectTarget() {
  if (!CurrentLevel) return;
  const ORVLEVEL& level = *CurrentLevel;
  if (target != -1) {
    const THING* current = ThingInSlot(level, target);
    if (!current) {
      target = -1;
      return;
    }
    goal = current->position;
    return;
  }
  // Only the slots that can hold a ship, still in slot order.
  const SHIPSLOTS slots = ShipSlots(level);
  for (int k = 0; k < slots.count; ++k) {
    // Ships of one's own team are no enemies, unless that team is 0.
    if (slots.list && team != 0 && slots.team[k] == team) {
      k = slots.teamRunEnd[k] - 1;
      continue;
    }
    const int i = slots.At(k);
    const THING* t = level.things[i];
    // The level's list holds exact ships only; every slot needs the class test.
    if (!t || t == this || (!slots.list && !IsExactlySpaceship(t))) continue;
    const SPACESHIP& ship = static_cast<const SPACESHIP&>(*t);
    if (ship.dying || !IsEnemy(team, ship.team)) continue;
    if (!LineOfSightFromSlot(level, position, ship.position, segmentIndex)) continue;
    target = i;
    return;
  }
  if (skill > 0) FlyTo(goal);
}

void SPACESHIP::Attack() {
  if (target == -1 || !CurrentLevel) return;
  ORVLEVEL& level = *CurrentLevel;
  const THING* aim = ThingInSlot(level, target);
  if (!aim) {
    target = -1;
    return;
  }
  if (!LineOfSightFromSlot(level, position, aim->position, segmentIndex)) {
    target = -1;
    return;
  }
  if (skill >= 1 && dodgeMode >= 0 && dodgeMode < 4) Steer(DODGE_ACTIONS[dodgeMode], MOVE_STEP);
  if (--dodgeTimer <= 0 && skill >= 1) {
    dodgeTimer = skill == 1 ? SLOW_DODGE_PERIOD : DODGE_PERIOD;
    dodgeMode = Random() % 4;
  }
  // A dying ship is given up, though this step still aims at it.
  if (IsExactlySpaceship(aim) && static_cast<const SPACESHIP*>(aim)->dying) target = -1;
  const VECTOR3D d = aim->position - position;
  const float dist = Length(d);
  if (!TurnToward(d)) return;
  // A ship built without a laser must not fire one (that is fatal); it still aims.
  if (laserLevel != NO_LASER) FirePrimary(level);
  FireSecondary(level);
  if (skill == HIGHEST_SKILL) {
    if (dist > FARTHEST_DISTANCE) Steer(MOTION_FORWARD, MOVE_STEP);
    if (dist < CLOSEST_DISTANCE) Steer(MOTION_BACKWARD, MOVE_STEP);
  }
}

void SPACESHIP::FlyTo(const VECTOR3D& point) {
  const VECTOR3D d = point - position;
  const float dist = Length(d);
  if (dist < ARRIVED_DISTANCE) return;
  if (TurnToward(d) && dist > ARRIVED_DISTANCE) Steer(MOTION_FORWARD, MOVE_STEP);
}
