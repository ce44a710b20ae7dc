// What the level's simulation step needs of a thing beyond the thing itself: its box in
// the world, random places in that box, and whether a dying thing may leave things behind.
// The step operations themselves are ORVLEVEL's (StepCollide, StepUpdate, StepDoors).
#pragma once

#include "orv/intersect.h"
#include "orv/vector3d.h"

class THING;

// Sparks thrown by recharger segments: every this many steps, each living this long.
constexpr int SPARK_INTERVAL_STEPS = 4;
constexpr float RECHARGER_SPARK_LIFE = 20.0f;
constexpr float RECHARGER_SPARK_DECAY = 2.0f;

// A door moves this much per step, both ways, and stays open for the hold time.
constexpr float DOOR_STEP = 0.01f;
constexpr float DOOR_HOLD = 2.0f;

// The thing's box where it is now, as a centre and three half-axes along its frame.
ORIENTEDBOX BoxOfThing(const THING& thing);

// A random offset from the centre of the thing's box that stays within the box.
VECTOR3D RandomBoxOffset(const THING& thing);

// Destructors that leave things behind (explosions, dropped items, sounds) ask this first:
// only a thing destroyed by the running CurrentLevel because it died may do so, never one
// destroyed while a level is cleared or loaded, deleted in the editor, or discarded by a
// creator whose Add was refused.
bool LeavesRemains();
