#include "orv/pickup.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/leveltick.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/services.h"
#include "orv/soundeffect.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"
#include "orv/thingpainter.h"
#include "orv/trimesh.h"

namespace {

// The refusals, told in the ship's message log.
constexpr const char* SHIP_FULLY_UPGRADED = "Már teljesen ki van fejlesztve a hajód."_cp1250;
constexpr const char* ENERGY_AT_CAP = "A hajódnak a %d. szinten max. %d energiája lehet."_cp1250;
constexpr const char* SHIELD_AT_CAP = "A hajódnak a %d. szinten max. %d pajzsa lehet."_cp1250;
constexpr const char* OTHER_MISSILES = "Csak egyféle rakétád lehet egyszerre. Amid van, nem Tempest."_cp1250;
constexpr const char* MISSILES_FULL = "Max 20 Tempest rakétád lehet."_cp1250;
constexpr const char* OTHER_PRIMARY = "Nem tudod felvenni a lézert: más fegyvered van már!"_cp1250;
constexpr const char* LASER_FULLY_UPGRADED =
    "Nem tudod felvenni a lézert: teljesen ki van már fejlesztve!"_cp1250;
constexpr const char* LASER_AT_SHIP_CAP = "%d. színtű hajó csak %d. színtig fejlesztheti a lézert!"_cp1250;

float ShipCap(const SPACESHIP& ship) {
  return ShipLevelCap(ship.shipLevel);
}

// A refusal that names the ship level and a limit.
void TellLimit(SPACESHIP& ship, const char* format, int limit) {
  char text[SHIP_MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, static_cast<int>(ship.shipLevel), limit);
  ship.AddMessage(text);
}

}  // namespace

bool MayRaiseLaser(SPACESHIP& ship) {
  const int32_t k = ship.laserLevel;
  if (k == NO_LASER) return true;
  if (k >= 0 && k < HIGHEST_LASER_LEVEL && 2 * ship.shipLevel > k + 1) return true;
  if (k < NO_LASER || k > HIGHEST_LASER_LEVEL) {
    ship.AddMessage(OTHER_PRIMARY);
  } else if (k == HIGHEST_LASER_LEVEL) {
    ship.AddMessage(LASER_FULLY_UPGRADED);
  } else {
    TellLimit(ship, LASER_AT_SHIP_CAP, static_cast<int>(2 * ship.shipLevel));
  }
  return false;
}

bool MayAddMissile(SPACESHIP& ship) {
  if (ship.secondaryKind != SECONDARY_TEMPEST) {
    ship.AddMessage(OTHER_MISSILES);
    return false;
  }
  if (ship.missiles >= MAX_MISSILES) {
    ship.AddMessage(MISSILES_FULL);
    return false;
  }
  return true;
}

bool MayMendShield(SPACESHIP& ship) {
  if (ShipCap(ship) > ship.shield) return true;
  TellLimit(ship, SHIELD_AT_CAP, static_cast<int>(ShipCap(ship)));
  return false;
}

namespace {

// The kinds' rules for taking an item.

bool TakeShipLevel(SPACESHIP& ship) {
  if (ship.shipLevel < HIGHEST_SHIP_LEVEL) {
    ship.shipLevel += 1;
    return true;
  }
  ship.AddMessage(SHIP_FULLY_UPGRADED);
  return false;
}

// Energy and shield may pass the cap by one item's worth; the ship's update clamps them.
bool TakeEnergy(SPACESHIP& ship) {
  if (ShipCap(ship) > ship.energy) {
    ship.energy += PICKUP_BOOST;
    return true;
  }
  TellLimit(ship, ENERGY_AT_CAP, static_cast<int>(ShipCap(ship)));
  return false;
}

bool TakeShield(SPACESHIP& ship) {
  if (!MayMendShield(ship)) return false;
  ship.shield += PICKUP_BOOST;
  return true;
}

bool TakeMissile(SPACESHIP& ship) {
  if (!MayAddMissile(ship)) return false;
  ship.missiles += 1;
  return true;
}

// A ship of level L may raise its laser to level 2L - 1, shown as 2L.
bool TakeLaserBoost(SPACESHIP& ship) {
  if (!MayRaiseLaser(ship)) return false;
  ship.laserLevel = ship.laserLevel == NO_LASER ? 0 : ship.laserLevel + 1;
  return true;
}

template <ITEMKIND KIND>
ITEM* MakeItem(const char* failureText, const VECTOR3D& position, const VECTOR3D& right, const VECTOR3D& up,
               const VECTOR3D& forward) {
  return NewOrDie<P_ITEM<KIND>>(failureText, position, right, up, forward);
}

// What tells the kinds apart besides their class name, in ITEMKIND's order.
struct ITEMTYPE {
  // One of the program-wide models, which are read after this table is made.
  TRIMESH* const* model;
  bool (*take)(SPACESHIP& ship);
  ITEM* (*make)(const char* failureText, const VECTOR3D& position, const VECTOR3D& right, const VECTOR3D& up,
                const VECTOR3D& forward);
};
const ITEMTYPE ITEM_TYPES[] = {
    {&ShieldModel, TakeShield, MakeItem<ITEM_SHIELD>},
    {&EnergyModel, TakeEnergy, MakeItem<ITEM_ENERGY>},
    {&MissileModel, TakeMissile, MakeItem<ITEM_TEMPEST>},
    {&LaserBoostModel, TakeLaserBoost, MakeItem<ITEM_LASERBOOST>},
    {&ShipLevelModel, TakeShipLevel, MakeItem<ITEM_SHIPLEVEL>},
};
static_assert(std::size(ITEM_TYPES) == ITEM_KIND_COUNT);

}  // namespace

PICKUP::PICKUP(const VECTOR3D& position_, const VECTOR3D& right_, const VECTOR3D& up_,
               const VECTOR3D& forward_) {
  ghost = 0;
  position = position_;
  right = right_;
  up = up_;
  forward = forward_;
}

PICKUP::~PICKUP() {
  if (!LeavesRemains()) return;
  AddToCurrentLevel(NewOrDie<SOUNDEFFECT>("PICKUP: not enough mem.", PowerupSound, position.x, position.y,
                                          position.z, false));
}

void PICKUP::Update() {
  // Solid for the first updates, so that a freshly dropped item is pushed clear of the
  // ship it came from and of other items; a ghost afterwards.
  if (!ghost && --solidSteps <= 0) ghost = 1;
  THING* const touching =
      CurrentLevel ? CurrentLevel->FindTouchingThing(*this, position, nullptr, 0) : nullptr;
  if (IsExactlySpaceship(touching) && Touch(*static_cast<SPACESHIP*>(touching))) dead = 1;
}

bool PICKUP::Touch(SPACESHIP&) {
  return false;
}

bool PICKUP::DrawnSphere(VECTOR3D& centre, float& sphereRadius) const {
  static float modelReach = -1.0f;
  if (modelReach < 0.0f) {
    float reach = 0.0f;
    for (const ITEMTYPE& type : ITEM_TYPES) {
      const TRIMESH* const model = *type.model;
      // Before the models are read nothing can be said.
      if (!model) return false;
      float lo[6], outer = 0.0f, inner = 0.0f;
      model->GetBounds(lo[0], lo[1], lo[2], lo[3], lo[4], lo[5], outer, inner);
      reach = std::fmax(reach, outer);
    }
    modelReach = reach;
  }
  if (!THING::DrawnSphere(centre, sphereRadius)) return false;
  sphereRadius += modelReach;
  return std::isfinite(sphereRadius);
}

void PICKUP::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Int32(solidSteps);
}

// A plain PICKUP keeps the base Save and leaves no entry: its class name is not one the
// reader accepts, and a saved file must always load again.

ITEM::ITEM(ITEMKIND kind_, const VECTOR3D& position_, const VECTOR3D& right_, const VECTOR3D& up_,
           const VECTOR3D& forward_)
    : PICKUP(position_, right_, up_, forward_), kind(kind_) {}

void ITEM::Update() {
  PICKUP::Update();
  Control(MOTION_TURN_LEFT, PICKUP_SPIN, position, forward, up, right);
}

void ITEM::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawItem(*this, *ITEM_TYPES[kind].model);
}

void ITEM::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, ITEM_CLASS_NAMES[kind], RECORD_SIZE);
}

bool ITEM::Touch(SPACESHIP& ship) {
  return ITEM_TYPES[kind].take(ship);
}

ITEM* NewItem(const char* failureText, ITEMKIND kind, const VECTOR3D& position, const VECTOR3D& right,
              const VECTOR3D& up, const VECTOR3D& forward) {
  return ITEM_TYPES[kind].make(failureText, position, right, up, forward);
}
