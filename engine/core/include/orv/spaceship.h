// The ship: the player's and every enemy's; playerControlled tells them apart. Flight is
// kinematic (Control moves the frame directly); weapons, damage and ship levels follow the
// Fibonacci numbers; enemies steer and fire through the same controls and weapons.
#pragma once

#include <typeinfo>

#include "orv/thing.h"

class ORVLEVEL;
class TRIMESH;

constexpr int SHIP_MESSAGE_LINES = 10;
constexpr int SHIP_MESSAGE_SIZE = 100;
constexpr int32_t SHIP_MESSAGE_STEPS = 20;

// Every ship is drawn with this one model, which also gives every ship its box and radii.
constexpr const char* SHIP_MODEL_FILE = "SpaceShip.lwo";
constexpr float SHIP_MODEL_SCALE = 5.0f;
extern TRIMESH* ShipModel;
// Loads ShipModel unless it is already there; programs call it at start, and a ship made
// before that loads it itself.
TRIMESH& LoadShipModel();

constexpr float SHIP_CREDITS_PER_STEP = 0.1f;
constexpr int32_t SHIP_DYING_STEPS = 100;
// A recharger segment tops energy up by this much per step while the ship has less than
// the limit.
constexpr float RECHARGE_PER_STEP = 0.1f;
constexpr float RECHARGE_LIMIT = 100.0f;

constexpr int32_t NO_LASER = -1;
constexpr int32_t HIGHEST_LASER_LEVEL = 9;
constexpr int32_t HIGHEST_SHIP_LEVEL = 5;
constexpr int32_t MAX_MISSILES = 20;
// The only secondary weapon kind: TEMPEST missiles.
constexpr int32_t SECONDARY_TEMPEST = 0;
constexpr int32_t MISSILE_COOLDOWN = 20;
// Guns and launchers sit this far to the side of the ship's centre and this far ahead.
constexpr float SHIP_GUN_OFFSET = 15.0f;
// Price of the next laser level of a ship without a laser.
constexpr float NO_LASER_UPGRADE_PRICE = 1000.0f;
// The supply menu's other wares, priced beside the laser's first level (1000): one missile,
// and each point of shield that a full repair restores.
constexpr float MISSILE_PRICE = 250.0f;
constexpr float SHIELD_POINT_PRICE = 10.0f;
// The supply menu's pages (menuState): each page below the main one sells one thing, under
// key 1 (SUPPLY_BUY); Esc (SUPPLY_BACK) goes back a page, and closes the menu from the main one.
constexpr int32_t SUPPLY_CLOSED = -1;
constexpr int32_t SUPPLY_MAIN = 0;
constexpr int32_t SUPPLY_PRIMARY = 1;
constexpr int32_t SUPPLY_SECONDARY = 2;
constexpr int32_t SUPPLY_TACTICAL = 3;
constexpr int SUPPLY_BACK = -1;
constexpr int SUPPLY_BUY = 0;

// 0 below 0; 1, 1, 2, 3, 5, 8 ... from 0 on.
int32_t Fib(int32_t n);

// The laser by its level 0..9 (callers check HasLaser first).
inline bool HasLaser(int32_t laserLevel) {
  return laserLevel >= 0 && laserLevel <= HIGHEST_LASER_LEVEL;
}
float LaserEnergyCost(int32_t laserLevel);
float LaserDamage(int32_t laserLevel);
float LaserSpeed(int32_t laserLevel);
int32_t LaserCooldown(int32_t laserLevel);

// What the ship level allows: the cap on energy and shield, the highest laser level that
// laser boosts reach, and the full height of the head-up display's bars.
float ShipLevelCap(int32_t shipLevel);
int32_t HighestBoostedLaserLevel(int32_t shipLevel);
int32_t HudBarScale(int32_t shipLevel);

class SPACESHIP : public THING {
 public:
  static constexpr const char* CLASS_NAME = "SPACESHIP";
  static constexpr int32_t RECORD_SIZE = 1233;

  SPACESHIP();
  // A ship that died in the running level leaves a big explosion and items behind.
  ~SPACESHIP() override;

  void Draw() override;
  void Update() override;
  void AfterLoad() override;
  void Save(BYTEWRITER& file, int32_t index) override;

  // A text already in the log is not added again; a new one scrolls the log first.
  void AddMessage(const char* text);
  void ScrollMessages();

  void FirePrimary(ORVLEVEL& level);
  void FireSecondary(ORVLEVEL& level);
  void TakeDamage(float amount);
  void ToggleMissileSide();
  float LaserUpgradePrice() const;
  // Mending the shield up to the ship level's cap: whole credits, 0 at the cap.
  float ShieldRepairPrice() const;

  // The enemy's own steering, run by Update while the ship is neither the player's nor
  // dying: keep, find or drop a target, then dodge, aim and fire at it.
  void SelectTarget();
  void Attack();
  void FlyTo(const VECTOR3D& point);

  float energy = 100.0f;
  float shield = 100.0f;
  int32_t laserLevel = 0;
  int32_t secondaryKind = SECONDARY_TEMPEST;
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
  int32_t menuState = SUPPLY_CLOSED;
  float credits = 5000.0f;
  char messages[SHIP_MESSAGE_LINES][SHIP_MESSAGE_SIZE] = {};
  int32_t messageTimer = SHIP_MESSAGE_STEPS;

  // The head-up display, drawn over the view when the camera rides in the ship, and the
  // supply menu of support segments.
  void DrawHud() override;
  // Key B: opens the menu's main page inside a support segment.
  void OpenSupplyMenu();
  // Esc gives -1, keys 1..9 give 0..8.
  void SupplyMenuChoice(int choice);
  bool InSupportSegment() const;
  // Parts of DrawHud.
  static void ColourScale(float x, float alpha);
  const char* PrimaryWeaponName() const;
  const char* SecondaryWeaponName() const;
  void DrawMessages() const;
  void DrawSupplyText();

 protected:
  void Fields(THINGBLOCK& block) override;

 private:
  void DyingStep();
  void LeaveRemains();
  // Control on the ship's own frame, as the kernel drives the player's ship.
  void Steer(unsigned action, float amount);
  // Turns toward the offset d: finely when it lies within the turn cone (true), else by
  // the whole turn rate about both axes (false).
  bool TurnToward(const VECTOR3D& d);
};

// The exact class test: a class derived from SPACESHIP does not pass.
inline bool IsExactlySpaceship(const THING* thing) {
  return thing && typeid(*thing) == typeid(SPACESHIP);
}
