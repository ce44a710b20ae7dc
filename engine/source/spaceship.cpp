/*
 * Gives a new ship its random dodge mode, lists its record fields in order and replaces two of
 * them after a load.
 */
#include "orv/spaceship.h"

#include <cmath>

#include "orv/platform.h"

SPACESHIP::SPACESHIP() {
  dodgeMode = Random() % 4;
  // About 17.32, the length of the vector (10, 10, 10).
  pushDistance = static_cast<float>(std::sqrt(3.0) * 10.0);
}

void SPACESHIP::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Float(energy);
  block.Float(shield);
  block.Int32(laserLevel);
  block.Int32(secondaryKind);
  block.Int32(primaryCooldown);
  block.Int32(secondaryCooldown);
  block.Int32(playerControlled);
  block.Int32(team);
  block.Flag(missileSide);
  block.Flag(dying);
  block.Int32(dyingCountdown);
  block.Int32(dodgeTimer);
  block.Int32(dodgeMode);
  block.Int32(target);
  block.Int32(skill);
  block.Int32(missiles);
  block.Vector(goal);
  block.Int32(shipLevel);
  block.Int32(menuState);
  block.Float(credits);
  block.Bytes(messages, sizeof messages);
  block.Int32(messageTimer);
}

// The stored goal and missileSide are dropped. goal is copied from position, so position must be
// filled before this runs.
void SPACESHIP::AfterLoad() {
  goal = position;
  missileSide = (Random() & 1) ? 1 : 0;
}

void SPACESHIP::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
