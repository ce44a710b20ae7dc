// The supply menu of support segments: what the ship's keys choose there, and the sales.
#include "orv/allocate.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/soundeffect.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"

bool SPACESHIP::InSupportSegment() const {
  if (!CurrentLevel || segmentIndex < 0 || segmentIndex >= MAX_SEGMENTS) return false;
  const SEGMENT* const segment = CurrentLevel->segments[segmentIndex];
  return segment && segment->segmentType == SEGMENT_SUPPORT;
}

void SPACESHIP::OpenSupplyMenu() {
  if (InSupportSegment() && menuState == SUPPLY_CLOSED) menuState = SUPPLY_MAIN;
}

namespace {

// A sale made on the spot sounds like a taken item.
void SoundOfPurchase(const VECTOR3D& at) {
  SOUNDEFFECT* sound =
      NewOrDie<SOUNDEFFECT>("SupplyMenuChoice: not enough mem.", PowerupSound, at.x, at.y, at.z, false);
  AddToCurrentLevel(sound);
}

}  // namespace

// Every ware is refused, with the pickup's message, while the ship could not take it, and
// costs nothing then; without the money nothing happens.
void SPACESHIP::SupplyMenuChoice(int choice) {
  if (!InSupportSegment()) return;
  if (menuState == SUPPLY_MAIN) {
    if (choice == SUPPLY_BACK) menuState = SUPPLY_CLOSED;
    if (choice == 0) menuState = SUPPLY_PRIMARY;
    if (choice == 1) menuState = SUPPLY_SECONDARY;
    if (choice == 2) menuState = SUPPLY_TACTICAL;
    return;
  }
  if (menuState < SUPPLY_PRIMARY || menuState > SUPPLY_TACTICAL) return;
  if (choice == SUPPLY_BACK) {
    menuState = SUPPLY_MAIN;
    return;
  }
  if (choice != SUPPLY_BUY) return;
  if (menuState == SUPPLY_PRIMARY) {
    // A laser level is bought as an item at the ship, taken in the next step.
    if (!MayRaiseLaser(*this)) return;
    const float price = LaserUpgradePrice();
    if (price > credits) return;
    P_LASERBOOST* item = NewOrDie<P_LASERBOOST>("SupplyMenuChoice: not enough mem.", position);
    AddToCurrentLevel(item);
    credits -= price;
  } else if (menuState == SUPPLY_SECONDARY) {
    if (!MayAddMissile(*this) || MISSILE_PRICE > credits) return;
    missiles += 1;
    credits -= MISSILE_PRICE;
    SoundOfPurchase(position);
  } else {
    if (!MayMendShield(*this)) return;
    const float price = ShieldRepairPrice();
    if (price > credits) return;
    shield = ShipLevelCap(shipLevel);
    credits -= price;
    SoundOfPurchase(position);
  }
}
