// The ship: the player's and every enemy's; playerControlled tells them apart.
#pragma once

#include <typeinfo>

#include "orv/thing.h"

// The state of one ship, held as plain public fields with starting values, on top of what THING
// provides. Loading, saving and the field list go through overrides of THING's virtual methods.
constexpr int SHIP_MESSAGE_LINES = 10;
constexpr int SHIP_MESSAGE_SIZE = 100;
constexpr int32_t SHIP_MESSAGE_STEPS = 20;

class SPACESHIP : public THING {
 public:
  static constexpr const char* CLASS_NAME = "SPACESHIP";
  static constexpr int32_t RECORD_SIZE = 1233;

  SPACESHIP();

  void AfterLoad() override;
  void Save(BYTEWRITER& file, int32_t index) override;

  float energy = 100.0f;
  float shield = 100.0f;
  int32_t laserLevel = 0;
  int32_t secondaryKind = 0;
  int32_t primaryCooldown = 0;
  int32_t secondaryCooldown = 0;
  int32_t playerControlled = 0;
  int32_t team = 0;
  uint8_t missileSide = 0;
  uint8_t dying = 0;
  int32_t dyingCountdown = 0;
  int32_t dodgeTimer = 0;
  int32_t dodgeMode = 0;
  int32_t target = -1;
  int32_t skill = 3;
  int32_t missiles = 10;
  VECTOR3D goal;
  int32_t shipLevel = 1;
  int32_t menuState = -1;
  float credits = 5000.0f;
  // The empty braces zero the whole array, so each line starts as an empty string and has room for
  // 99 characters and the terminator.
  char messages[SHIP_MESSAGE_LINES][SHIP_MESSAGE_SIZE] = {};
  int32_t messageTimer = SHIP_MESSAGE_STEPS;

 protected:
  void Fields(THINGBLOCK& block) override;
};

// The exact class test: a class derived from SPACESHIP does not pass.
inline bool IsExactlySpaceship(const THING* thing) {
  // The null test comes first because typeid on a dereferenced null pointer throws.
  return thing && typeid(*thing) == typeid(SPACESHIP);
}
