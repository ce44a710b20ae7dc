#include "orv/pickup.h"

PICKUP::PICKUP(const VECTOR3D& position_, const VECTOR3D& right_, const VECTOR3D& up_,
               const VECTOR3D& forward_) {
  ghost = 0;
  position = position_;
  right = right_;
  up = up_;
  forward = forward_;
}

bool PICKUP::Touch(SPACESHIP&) {
  return false;
}

void PICKUP::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Int32(solidSteps);
}

// A plain PICKUP keeps the base Save and leaves no entry: its class name is not one the
// reader accepts, and a saved file must always load again.

void P_SHIELD::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
void P_ENERGY::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
void P_TEMPEST::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
void P_LASERBOOST::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
void P_SHIPLEVEL::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
