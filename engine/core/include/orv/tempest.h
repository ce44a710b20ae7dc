// The missile of the secondary weapon: a shot with its own model, sound and numbers.
#pragma once

#include "orv/lasershot.h"

constexpr float TEMPEST_DAMAGE = 20.0f;
constexpr float TEMPEST_SPEED = 40.0f;

class TEMPEST : public LASERSHOT {
 public:
  static constexpr const char* CLASS_NAME = "TEMPEST";
  static constexpr int32_t RECORD_SIZE = 180;

  // With sound, the engine's loop starts at (x, y, z) and lasts as long as the missile.
  explicit TEMPEST(bool sound = false, float x = 0.0f, float y = 0.0f, float z = 0.0f);
  ~TEMPEST() override;

  // Lit by the segment it flies through, like a ship.
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
};
