// A short burst of electric bolts around a point.
#pragma once

#include "orv/thing.h"

class SPARK : public THING {
 public:
  static constexpr const char* CLASS_NAME = "SPARK";
  static constexpr int32_t RECORD_SIZE = 155;

  explicit SPARK(float x = 0.0f, float y = 0.0f, float z = 0.0f, float life = 20.0f, float decay = 2.0f);

  // Loses decay each step and dies when nothing is left.
  void Update() override;
  // Up to four fresh bolts from the position, each at most life long.
  void Draw() override;
  // Its bolts take the program's random numbers: leaving one out would change the rest.
  bool DrawnSphere(VECTOR3D&, float&) const override { return false; }

  float life = 0.0f;
  float decay = 0.0f;

 protected:
  void Fields(THINGBLOCK& block) override;
};
