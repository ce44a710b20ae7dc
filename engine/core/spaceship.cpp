#include "orv/spaceship.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "orv/allocate.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/leveltick.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/services.h"
#include "orv/tempest.h"
#include "orv/thingpainter.h"
#include "orv/trimesh.h"

TRIMESH* ShipModel = nullptr;

namespace {

constexpr float DYING_EXPLOSION_GROWTH = 1.0f;
constexpr float DYING_EXPLOSION_SIZE = 12.0f;
constexpr float WRECK_EXPLOSION_GROWTH = 10.0f;
constexpr float WRECK_EXPLOSION_SIZE = 300.0f;
// Dropped items land this far from the wreck at most.
constexpr float DROP_SPREAD = 30.0f;
constexpr int ENERGY_PER_DROPPED_ITEM = 15;

constexpr const char* OUT_OF_MEMORY = "SPACESHIP: not enough mem.";

// The whole part of a non-negative quantity that may be far too large (or not a number)
// in a damaged level file; clamped to what an int can hold.
int32_t WholePart(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 2147483520.0f) return 2147483520;
  return static_cast<int32_t>(value);
}

// Adds count items of one kind around the wreck. Once the level refuses one, it refuses
// the rest as well, so the count read from a damaged file cannot keep this going.
template <typename T>
bool DropItems(const VECTOR3D& at, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    T* item = NewOrDie<T>(OUT_OF_MEMORY, at + RandomVectorInBall(DROP_SPREAD));
    if (AddToCurrentLevel(item) < 0) return false;
  }
  return true;
}

// 0..4 shield items: each of the bit patterns 2, 6, 14 and 30 present in r adds one.
int32_t ShieldItemCount(int r) {
  int32_t n = 0;
  for (const int mask : {2, 6, 14, 30}) n += (r & mask) == mask ? 1 : 0;
  return n;
}

// Sends a new shot or missile off from the given place along the ship's frame. A full
// table refuses it; what the weapon spent stays spent.
// An enemy's shot carries the damage its difficulty deals.
void Launch(ORVLEVEL& level, SPACESHIP& ship, LASERSHOT* shot, const VECTOR3D& at, float damage,
            float speed) {
  if (!ship.playerControlled) damage = EnemyDamage(level.difficulty, damage);
  shot->position = at;
  shot->up = ship.up;
  shot->right = ship.right;
  shot->forward = ship.forward;
  shot->shotLevel = ship.laserLevel + 1;
  shot->owner = &ship;
  shot->lastPosition = at;
  shot->damage = damage;
  shot->speed = speed;
  if (level.Add(shot) < 0) delete shot;
}

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A random amount in [-0.1, 0.09] radian for tumbling, and one of -5..4 units.
float TumbleTurn() {
  return static_cast<float>((Random() % 20) * 0.01 - 0.1);
}
float TumbleShift() {
  return static_cast<float>(Random() % 10 - 5);
}

}  // namespace

TRIMESH& LoadShipModel() {
  if (!ShipModel) {
    ShipModel = NewOrDie<TRIMESH>("ShipModel: not enough mem.", SHIP_MODEL_FILE, SHIP_MODEL_SCALE);
  }
  return *ShipModel;
}

int32_t Fib(int32_t n) {
  if (n < 0) return 0;
  // Beyond what an int32 holds the value stays at its largest.
  int64_t previous = 1;
  int64_t current = 1;
  for (int32_t i = 2; i <= n && current < INT32_MAX; ++i) {
    const int64_t next = previous + current;
    previous = current;
    current = next;
  }
  return static_cast<int32_t>(std::min<int64_t>(current, INT32_MAX));
}

float LaserEnergyCost(int32_t laserLevel) {
  return static_cast<float>(Fib(laserLevel + 3) * 0.1);
}
float LaserDamage(int32_t laserLevel) {
  return static_cast<float>(Fib(laserLevel + 1));
}
float LaserSpeed(int32_t laserLevel) {
  return static_cast<float>(10 * laserLevel + 20);
}
int32_t LaserCooldown(int32_t laserLevel) {
  return (laserLevel / 2) * 5 + 10;
}

float ShipLevelCap(int32_t shipLevel) {
  return 50.0f * static_cast<float>(shipLevel) + 150.0f;
}
// A ship level read from a file may be anything; the results saturate instead of wrapping.
int32_t HighestBoostedLaserLevel(int32_t shipLevel) {
  return Saturated(2 * int64_t{shipLevel} - 1);
}
int32_t HudBarScale(int32_t shipLevel) {
  return Saturated(25 * int64_t{shipLevel} + 75);
}

SPACESHIP::SPACESHIP() {
  dodgeMode = Random() % 4;
  LoadShipModel().GetBounds(boxMinX, boxMaxX, boxMinY, boxMaxY, boxMinZ, boxMaxZ, radius, innerRadius);
  pushDistance = static_cast<float>(std::sqrt(3.0) * 10.0);
}

SPACESHIP::~SPACESHIP() {
  if (LeavesRemains()) LeaveRemains();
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

void SPACESHIP::AfterLoad() {
  goal = position;
  missileSide = (Random() & 1) ? 1 : 0;
}

void SPACESHIP::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}

void SPACESHIP::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawShip(*this);
}

void SPACESHIP::DrawHud() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawShipHud(*this);
}

void SPACESHIP::Update() {
  credits += SHIP_CREDITS_PER_STEP;
  // A count read from a file may already be below zero; it scrolls then as well.
  if (--messageTimer <= 0) {
    messageTimer = SHIP_MESSAGE_STEPS;
    ScrollMessages();
  }
  if (primaryCooldown > 0) --primaryCooldown;
  if (secondaryCooldown > 0) --secondaryCooldown;
  if (shield <= 0.0f && !dying) {
    dying = 1;
    dyingCountdown = SHIP_DYING_STEPS;
  }
  const float cap = ShipLevelCap(shipLevel);
  if (shield > cap) shield = cap;
  if (energy > cap) energy = cap;
  if (CurrentLevel && segmentIndex >= 0 && segmentIndex < MAX_SEGMENTS) {
    const SEGMENT* segment = CurrentLevel->segments[segmentIndex];
    if (segment && segment->segmentType == SEGMENT_RECHARGER && energy < RECHARGE_LIMIT) {
      energy += RECHARGE_PER_STEP;
    }
    // The repair bay mends the shield at the recharger's rate, as far as the ship level
    // allows.
    if (segment && segment->segmentType == SEGMENT_REPAIRER && shield < cap) {
      shield = std::min(cap, shield + RECHARGE_PER_STEP);
    }
  }
  if (dying) {
    DyingStep();
  } else if (playerControlled == 0) {
    SelectTarget();
    Attack();
  }
}

void SPACESHIP::DyingStep() {
  --dyingCountdown;
  // The draw comes first, then the comparison with the countdown.
  const int roll = Random() % 5;
  if (roll == dyingCountdown % 5) {
    const VECTOR3D at = prevPosition + RandomBoxOffset(*this);
    AddToCurrentLevel(
        NewOrDie<EXPLOSION>(OUT_OF_MEMORY, DYING_EXPLOSION_GROWTH, DYING_EXPLOSION_SIZE, at.x, at.y, at.z));
  }
  if (dyingCountdown <= 0) dead = 1;
  // Each amount draws its own number, in this order.
  Steer(MOTION_TURN_RIGHT, TumbleTurn());
  Steer(MOTION_ROLL_RIGHT, TumbleTurn());
  Steer(MOTION_NOSE_DOWN, TumbleTurn());
  Steer(MOTION_FORWARD, TumbleShift());
  Steer(MOTION_SLIDE_RIGHT, TumbleShift());
  Steer(MOTION_UP, TumbleShift());
}

void SPACESHIP::LeaveRemains() {
  const VECTOR3D at = prevPosition + RandomBoxOffset(*this);
  AddToCurrentLevel(
      NewOrDie<EXPLOSION>(OUT_OF_MEMORY, WRECK_EXPLOSION_GROWTH, WRECK_EXPLOSION_SIZE, at.x, at.y, at.z));
  if (secondaryKind == SECONDARY_TEMPEST) {
    const int32_t n = missiles != 0 ? Random() % missiles + 1 : 1;
    if (!DropItems<P_TEMPEST>(position, n)) return;
  }
  if (HasLaser(laserLevel)) {
    const int32_t n = Random() % (laserLevel + 1) + 1;
    if (!DropItems<P_LASERBOOST>(position, n)) return;
  }
  const int32_t m = WholePart(energy / static_cast<float>(ENERGY_PER_DROPPED_ITEM));
  const int32_t energyItems = m != 0 ? Random() % m : 0;
  if (!DropItems<P_ENERGY>(position, energyItems)) return;
  DropItems<P_SHIELD>(position, ShieldItemCount(Random() % 64));
}

void SPACESHIP::AddMessage(const char* text) {
  // The log keeps at most SHIP_MESSAGE_SIZE - 1 characters of a text; a longer text is
  // compared in the same shortened form, so it too is shown only once.
  char line[SHIP_MESSAGE_SIZE] = {};
  std::strncpy(line, text, SHIP_MESSAGE_SIZE - 1);
  for (const char* stored : messages) {
    if (std::strncmp(stored, line, SHIP_MESSAGE_SIZE) == 0) return;
  }
  ScrollMessages();
  std::memcpy(messages[SHIP_MESSAGE_LINES - 1], line, SHIP_MESSAGE_SIZE);
}

void SPACESHIP::ScrollMessages() {
  for (int i = 1; i < SHIP_MESSAGE_LINES; ++i) std::memcpy(messages[i - 1], messages[i], SHIP_MESSAGE_SIZE);
  std::memset(messages[SHIP_MESSAGE_LINES - 1], 0, SHIP_MESSAGE_SIZE);
}

void SPACESHIP::Steer(unsigned action, float amount) {
  Control(action, amount, position, forward, up, right);
}

void SPACESHIP::FirePrimary(ORVLEVEL& level) {
  if (dying || primaryCooldown > 0) return;
  // A laser level outside 0..9 can only come from a level file: such a ship has no laser.
  if (!HasLaser(laserLevel)) return;
  const float cost = LaserEnergyCost(laserLevel);
  if (energy < cost) return;
  energy -= cost;
  for (const float side : {-1.0f, 1.0f}) {
    const VECTOR3D at = position + right * (SHIP_GUN_OFFSET * side) + forward * SHIP_GUN_OFFSET;
    Launch(level, *this, NewOrDie<LASERSHOT>(OUT_OF_MEMORY, true, at.x, at.y, at.z), at,
           LaserDamage(laserLevel), LaserSpeed(laserLevel));
  }
  primaryCooldown = LaserCooldown(laserLevel);
  if (!playerControlled) primaryCooldown = EnemyCooldown(level.difficulty, primaryCooldown);
}

void SPACESHIP::FireSecondary(ORVLEVEL& level) {
  if (dying || secondaryCooldown >= 1) return;
  // Only a level file can name another kind: such a ship has no launcher that works.
  if (secondaryKind != SECONDARY_TEMPEST) return;
  const float side = missileSide ? 1.0f : -1.0f;
  if (missiles < 1) return;
  const VECTOR3D at = position + right * (SHIP_GUN_OFFSET * side) + forward * SHIP_GUN_OFFSET;
  Launch(level, *this, NewOrDie<TEMPEST>(OUT_OF_MEMORY, true, at.x, at.y, at.z), at, TEMPEST_DAMAGE,
         TEMPEST_SPEED);
  secondaryCooldown = playerControlled ? MISSILE_COOLDOWN : EnemyCooldown(level.difficulty, MISSILE_COOLDOWN);
  missileSide = missileSide ? 0 : 1;
  --missiles;
}

void SPACESHIP::TakeDamage(float amount) {
  if (!playerControlled && CurrentLevel) amount = EnemyShieldLoss(CurrentLevel->difficulty, amount);
  shield -= amount;
}

void SPACESHIP::ToggleMissileSide() {
  missileSide = missileSide ? 0 : 1;
}

float SPACESHIP::ShieldRepairPrice() const {
  const float missing = ShipLevelCap(shipLevel) - shield;
  return missing > 0.0f ? std::ceil(missing * SHIELD_POINT_PRICE) : 0.0f;
}

float SPACESHIP::LaserUpgradePrice() const {
  if (!HasLaser(laserLevel)) return NO_LASER_UPGRADE_PRICE;
  return static_cast<float>(Fib(laserLevel + 1)) * 1000.0f;
}
