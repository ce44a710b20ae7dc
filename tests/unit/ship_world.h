// A level of one default cube made current, with ships placed in it and the level's own
// three-part step, for the tests of ships.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>

#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/vector3d.h"

// The frame a ship has when it looks along forward with up as near upHint as it can.
inline void Aim(THING& thing, VECTOR3D forward, VECTOR3D upHint = {0.0f, 1.0f, 0.0f}) {
  forward = forward / Length(forward);
  VECTOR3D right = Cross(forward, upHint);
  right = right / Length(right);
  thing.forward = forward;
  thing.right = right;
  thing.up = Cross(right, forward);
}

class ShipWorld : public testing::Test {
 protected:
  ShipWorld() {
    SeedRandom(20261218);
    CurrentLevel = &level;
  }
  ~ShipWorld() override { CurrentLevel = nullptr; }

  // A ship added to the level, looking along forward, with the frame copied into the
  // previous frame as Add does.
  SPACESHIP* AddShip(VECTOR3D at, VECTOR3D forward = {0.0f, 0.0f, -1.0f}, int32_t team = 3,
                     int32_t playerControlled = 0) {
    SPACESHIP* ship = new SPACESHIP;
    ship->position = at;
    Aim(*ship, forward);
    ship->team = team;
    ship->playerControlled = playerControlled;
    ship->goal = at;
    EXPECT_GE(level.Add(ship), 0);
    return ship;
  }
  SPACESHIP* AddPlayer(VECTOR3D at) { return AddShip(at, {0.0f, 0.0f, -1.0f}, 1, 1); }

  // One game step as the kernel runs it.
  void Step() {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }

  // Empties the thing table without the remains of a death.
  void ClearThings() {
    for (int i = 0; i < MAX_THINGS; ++i) {
      level.things.Remove(i);
    }
  }

  template <typename T>
  int Count() const {
    int n = 0;
    for (int i = 0; i < MAX_THINGS; ++i)
      n += level.things[i] && typeid(*level.things[i]) == typeid(T) ? 1 : 0;
    return n;
  }
  template <typename T>
  T* First() const {
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (level.things[i] && typeid(*level.things[i]) == typeid(T)) return static_cast<T*>(level.things[i]);
    }
    return nullptr;
  }
  bool Holds(const THING* thing) const {
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (level.things[i] == thing) return true;
    }
    return false;
  }

  ORVLEVEL level;
};
