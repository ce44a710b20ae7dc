// Collectable items: solid for a few steps, then ghosts; taken by a ship that touches them.
#pragma once

#include "orv/thing.h"

class SPACESHIP;

constexpr int32_t PICKUP_SOLID_STEPS = 3;
// What one shield or energy item gives.
constexpr float PICKUP_BOOST = 15.0f;
// Items turn about their up vector by this much every step.
constexpr float PICKUP_SPIN = 0.1f;
// An item's frame unless it is given one: the world's axes.
constexpr VECTOR3D ITEM_RIGHT{1.0f, 0.0f, 0.0f};
constexpr VECTOR3D ITEM_UP{0.0f, 1.0f, 0.0f};
constexpr VECTOR3D ITEM_FORWARD{0.0f, 0.0f, 1.0f};

class PICKUP : public THING {
 public:
  static constexpr const char* CLASS_NAME = "PICKUP";
  static constexpr int32_t RECORD_SIZE = 151;

  explicit PICKUP(const VECTOR3D& position = {}, const VECTOR3D& right = ITEM_RIGHT, const VECTOR3D& up = ITEM_UP,
                  const VECTOR3D& forward = ITEM_FORWARD);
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
};

// Whether the ship may take what a laser, missile or shield item gives, as the item's Touch
// decides; when not, the refusal is told in the ship's log. The supply menu asks the same
// before it takes any money.
bool MayRaiseLaser(SPACESHIP& ship);
bool MayAddMissile(SPACESHIP& ship);
bool MayMendShield(SPACESHIP& ship);

// The five kinds of item, in the order the level reader tries their class names.
enum ITEMKIND {
  ITEM_SHIELD,
  ITEM_ENERGY,
  ITEM_TEMPEST,
  ITEM_LASERBOOST,
  ITEM_SHIPLEVEL,
};
constexpr int ITEM_KIND_COUNT = 5;

// The name each kind's entry has in a level file.
constexpr const char* ITEM_CLASS_NAMES[ITEM_KIND_COUNT] = {"P_SHIELD", "P_ENERGY", "P_TEMPEST", "P_LASERBOOST",
                                                           "P_SHIPLEVEL"};

// An item of one of the five kinds. The kinds add no fields; they differ only in the class
// name they are saved under, the model they are drawn with and what they give a ship, and
// the kind picks all three out of tables.
class ITEM : public PICKUP {
 public:
  // The pickup's update, then a turn about the item's up vector.
  void Update() override;
  // The kind's model in its own colours, the model's z axis along right.
  void Draw() override;
  void Save(BYTEWRITER& file, int32_t index) override;
  bool Touch(SPACESHIP& ship) override;

  const ITEMKIND kind;

 protected:
  ITEM(ITEMKIND kind, const VECTOR3D& position, const VECTOR3D& right, const VECTOR3D& up,
       const VECTOR3D& forward);
};

// Each kind is still a type of its own under its file name, so that the level reader, a
// wreck dropping items or the supply menu can make one without naming its kind twice.
template <ITEMKIND KIND>
class P_ITEM final : public ITEM {
 public:
  static constexpr const char* CLASS_NAME = ITEM_CLASS_NAMES[KIND];

  explicit P_ITEM(const VECTOR3D& position = {}, const VECTOR3D& right = ITEM_RIGHT, const VECTOR3D& up = ITEM_UP,
                  const VECTOR3D& forward = ITEM_FORWARD)
      : ITEM(KIND, position, right, up, forward) {}
};

using P_SHIELD = P_ITEM<ITEM_SHIELD>;
using P_ENERGY = P_ITEM<ITEM_ENERGY>;
using P_TEMPEST = P_ITEM<ITEM_TEMPEST>;
using P_LASERBOOST = P_ITEM<ITEM_LASERBOOST>;
using P_SHIPLEVEL = P_ITEM<ITEM_SHIPLEVEL>;

// An item of a kind known only when the program runs; as NewOrDie, the text is shown when
// memory runs out.
ITEM* NewItem(const char* failureText, ITEMKIND kind, const VECTOR3D& position,
              const VECTOR3D& right = ITEM_RIGHT, const VECTOR3D& up = ITEM_UP,
              const VECTOR3D& forward = ITEM_FORWARD);
