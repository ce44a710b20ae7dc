// The laser projectile; TEMPEST missiles are shots too.
#pragma once

#include "orv/thing.h"

// A THING that carries a shot's level, damage and speed, with pointers to a sound source and to a
// ship as owner; it overrides THING's hooks for loading, saving and listing its fields.
class SOURCE;
class SPACESHIP;

class LASERSHOT : public THING {
 public:
  static constexpr const char* CLASS_NAME = "LASERSHOT";
  static constexpr int32_t RECORD_SIZE = 180;

  explicit LASERSHOT(bool sound = false, float x = 0.0f, float y = 0.0f, float z = 0.0f);

  void AfterLoad() override;
  void Save(BYTEWRITER& file, int32_t index) override;

  int32_t shotLevel = 1;
  SOURCE* soundSource = nullptr;
  uint8_t soundOn = 0;
  SPACESHIP* owner = nullptr;
  VECTOR3D lastPosition;
  float damage = 0.0f;
  float speed = 0.0f;

 protected:
  void Fields(THINGBLOCK& block) override;
};
