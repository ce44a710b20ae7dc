// Collectable items: solid for a few steps, then ghosts; taken by a ship that touches them.
#pragma once

#include "orv/thing.h"

class SPACESHIP;
class TRIMESH;

constexpr int32_t PICKUP_SOLID_STEPS = 3;
// What one shield or energy item gives.
constexpr float PICKUP_BOOST = 15.0f;
// Items turn about their up vector by this much every step.
constexpr float PICKUP_SPIN = 0.1f;

class PICKUP : public THING {
 public:
  static constexpr const char* CLASS_NAME = "PICKUP";
  static constexpr int32_t RECORD_SIZE = 151;

  explicit PICKUP(const VECTOR3D& position = {}, const VECTOR3D& right = {1.0f, 0.0f, 0.0f},
                  const VECTOR3D& up = {0.0f, 1.0f, 0.0f}, const VECTOR3D& forward = {0.0f, 0.0f, 1.0f});
  // A taken item leaves the power-up sound where it was.
  ~PICKUP() override;

  // Solid for its first updates, then a ghost; taken by the ship that touches it first.
  void Update() override;
  // True when the ship takes the item; a plain PICKUP is never taken. A refusal is told
  // in the ship's message log.
  virtual bool Touch(SPACESHIP& ship);
  // Items keep no box: the largest of the five models bounds any of them.
  bool DrawnSphere(VECTOR3D& centre, float& sphereRadius) const override;

  int32_t solidSteps = PICKUP_SOLID_STEPS;

 protected:
  void Fields(THINGBLOCK& block) override;
  // What the five kinds add to the update: a turn about the item's up vector.
  void Spin();
  // The kind's model in its own colours, the model's z axis along right.
  void DrawModel(TRIMESH* const& model);
};

// Whether the ship may take what a laser, missile or shield item gives, as the item's Touch
// decides; when not, the refusal is told in the ship's log. The supply menu asks the same
// before it takes any money.
bool MayRaiseLaser(SPACESHIP& ship);
bool MayAddMissile(SPACESHIP& ship);
bool MayMendShield(SPACESHIP& ship);

// The five kinds add no fields; each is saved under its own class name.
class P_SHIELD : public PICKUP {
 public:
  static constexpr const char* CLASS_NAME = "P_SHIELD";
  using PICKUP::PICKUP;

  void Update() override;
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;
};

class P_ENERGY : public PICKUP {
 public:
  static constexpr const char* CLASS_NAME = "P_ENERGY";
  using PICKUP::PICKUP;

  void Update() override;
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;
};

class P_TEMPEST : public PICKUP {
 public:
  static constexpr const char* CLASS_NAME = "P_TEMPEST";
  using PICKUP::PICKUP;

  void Update() override;
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;
};

class P_LASERBOOST : public PICKUP {
 public:
  static constexpr const char* CLASS_NAME = "P_LASERBOOST";
  using PICKUP::PICKUP;

  void Update() override;
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;
};

class P_SHIPLEVEL : public PICKUP {
 public:
  static constexpr const char* CLASS_NAME = "P_SHIPLEVEL";
  using PICKUP::PICKUP;

  void Update() override;
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;
};
