/*
 * Checks what the ship's weapons cost, create and refuse, from the level tables up to shots
 * hitting a target. The fixture puts a player's ship at the origin; a test sets its weapon fields,
 * calls a fire method and then reads the ship's energy, missiles and cooldowns together with the
 * shots found in the level's table of things. A shot exists as soon as the fire call returns,
 * while cooldowns run down in the level's steps, so the timing tests fire first and step
 * afterwards. Shots may vanish during a step, so anything needed later is copied before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "orv/lasershot.h"
#include "orv/tempest.h"
#include "ship_world.h"
#include "test_support.h"

namespace {

TEST(Fib, Values) {
  const int32_t expected[] = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(Fib(n), expected[n]) << n;
  // Negative arguments give 0, while the sequence itself starts with 1 at both 0 and 1.
  EXPECT_EQ(Fib(-1), 0);
  EXPECT_EQ(Fib(-50), 0);
  EXPECT_EQ(Fib(45), 1836311903);
  // The true value, 2971215073, does not fit in 32 signed bits, so the result stays at the maximum
  // instead of wrapping to a negative number.
  EXPECT_EQ(Fib(46), INT32_MAX);
  EXPECT_EQ(Fib(INT32_MAX), INT32_MAX);
}

TEST(LaserTable, ValuesByLevel) {
  const struct {
    int32_t level;
    float cost, damage, speed;
    int32_t cooldown;
    float price;
  } rows[] = {
      {0, 0.3f, 1, 20, 10, 1000},     {1, 0.5f, 2, 30, 10, 2000},   {2, 0.8f, 3, 40, 15, 3000},
      {3, 1.3f, 5, 50, 15, 5000},     {4, 2.1f, 8, 60, 20, 8000},   {5, 3.4f, 13, 70, 20, 13000},
      {6, 5.5f, 21, 80, 25, 21000},   {7, 8.9f, 34, 90, 25, 34000}, {8, 14.4f, 55, 100, 30, 55000},
      {9, 23.3f, 89, 110, 30, 89000},
  };
  SPACESHIP ship;
  // The rows follow the Fibonacci numbers: damage equals Fib(level + 1), the price is 1000 times
  // that and the cost is Fib(level + 3) / 10. At level 9 this gives 89, 89000 and 23.3. Speed
  // grows by 10 per level, the cooldown by 5 every second level.
  for (const auto& r : rows) {
    EXPECT_EQ(LaserEnergyCost(r.level), r.cost) << r.level;
    EXPECT_EQ(LaserDamage(r.level), r.damage) << r.level;
    EXPECT_EQ(LaserSpeed(r.level), r.speed) << r.level;
    EXPECT_EQ(LaserCooldown(r.level), r.cooldown) << r.level;
    ship.laserLevel = r.level;
    EXPECT_EQ(ship.LaserUpgradePrice(), r.price) << r.level;
  }
  // Levels without a laser in the table, on either side, are priced like level 0.
  for (const int32_t none : {-1, 10, -7}) {
    ship.laserLevel = none;
    EXPECT_EQ(ship.LaserUpgradePrice(), 1000.0f) << none;
  }
}

TEST(ShipLevelTable, ValuesByLevel) {
  const struct {
    int32_t level;
    float cap;
    int32_t highestLaser, barScale;
  } rows[] = {{1, 200, 1, 100}, {2, 250, 3, 125}, {3, 300, 5, 150}, {4, 350, 7, 175}, {5, 400, 9, 200}};
  // Each ship level adds 50 to the cap, 2 to the highest boosted laser and 25 to the bar scale;
  // level 3 gives 300, 5 and 150.
  for (const auto& r : rows) {
    EXPECT_EQ(ShipLevelCap(r.level), r.cap);
    EXPECT_EQ(HighestBoostedLaserLevel(r.level), r.highestLaser);
    EXPECT_EQ(HudBarScale(r.level), r.barScale);
  }
  // A level file may hold any ship level.
  EXPECT_EQ(HighestBoostedLaserLevel(INT32_MAX), INT32_MAX);
  // Results beyond the 32-bit range stop at its nearer end, so a huge negative level cannot wrap
  // round to a positive scale.
  EXPECT_EQ(HudBarScale(INT32_MIN), INT32_MIN);
  EXPECT_EQ(ShipLevelCap(INT32_MAX), 50.0f * 2147483647.0f + 150.0f);
}

// Every test starts with a fresh ship at the origin. The level holds the things, so the pointers
// kept or returned here are only borrowed.
class Weapons : public ShipWorld {
 protected:
  Weapons() { ship = AddPlayer({0, 0, 0}); }

  // One kernel step with the fire buttons held: weapons first, then the level.
  void HeldStep(bool primary, bool secondary) {
    if (primary) ship->FirePrimary(level);
    if (secondary) ship->FireSecondary(level);
    Step();
  }
  // Returns the laser shots in table order, which tests use to tell left from right. The typeid
  // comparison accepts the exact class only, and the null check must come first because typeid
  // throws on a dereferenced null pointer.
  std::vector<LASERSHOT*> Shots() const {
    std::vector<LASERSHOT*> shots;
    for (int i = 0; i < MAX_THINGS; ++i) {
      THING* t = level.things[i];
      if (t && typeid(*t) == typeid(LASERSHOT)) shots.push_back(static_cast<LASERSHOT*>(t));
    }
    return shots;
  }
  SPACESHIP* ship;
};

TEST_F(Weapons, LaserPairLeavesBothGunsWithTheLevelsValues) {
  // Turning the ship away from its starting direction makes the gun offsets depend on its own
  // right and forward axes, not on the world's.
  Aim(*ship, {1, 0, 0});
  ship->laserLevel = 9;
  ship->FirePrimary(level);
  const std::vector<LASERSHOT*> shots = Shots();
  ASSERT_EQ(shots.size(), 2u);
  const VECTOR3D left = ship->position - ship->right * 15.0f + ship->forward * 15.0f;
  const VECTOR3D right = ship->position + ship->right * 15.0f + ship->forward * 15.0f;
  EXPECT_EQ(shots[0]->position, left);
  EXPECT_EQ(shots[1]->position, right);
  for (const LASERSHOT* s : shots) {
    // A new shot has no movement behind it, so both earlier positions must equal the muzzle
    // position.
    EXPECT_EQ(s->lastPosition, s->position);
    EXPECT_EQ(s->prevPosition, s->position);
    EXPECT_EQ(s->forward, ship->forward);
    EXPECT_EQ(s->up, ship->up);
    EXPECT_EQ(s->right, ship->right);
    EXPECT_EQ(s->owner, ship);
    // The shot level is the laser level plus one, which leaves 0 for a ship without a laser.
    EXPECT_EQ(s->shotLevel, 10);
    EXPECT_EQ(s->damage, 89.0f);
    EXPECT_EQ(s->speed, 110.0f);
    EXPECT_TRUE(s->ghost);
  }
  EXPECT_EQ(ship->primaryCooldown, 30);
  EXPECT_EQ(ship->energy, 100.0f - 23.3f);
}

TEST_F(Weapons, HeldLaserFiresAPairEveryTenStepsAtLevelZero) {
  std::vector<int> firedAt;
  for (int step = 0; step < 35; ++step) {
    // Energy and shot count are read just before the fire call and compared before the step, so
    // changes made by the step itself cannot be taken for a shot.
    const float before = ship->energy;
    const size_t shotsBefore = Shots().size();
    ship->FirePrimary(level);
    if (ship->energy < before) {
      firedAt.push_back(step);
      EXPECT_EQ(Shots().size(), shotsBefore + 2);
      EXPECT_NEAR(before - ship->energy, 0.3f, 1e-5f);
    }
    Step();
  }
  EXPECT_EQ(firedAt, (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(Weapons, TooLittleEnergyFiresNothingAndStartsNoCooldown) {
  const struct {
    float energy;
    bool fires;
  } cases[] = {{0.29f, false}, {0.3f, true}, {0.0f, false}};
  for (const auto& c : cases) {
    ship->energy = c.energy;
    // Without this reset, the cooldown of 10 left by the second case would block the third, and
    // its lack of energy would go untested.
    ship->primaryCooldown = 0;
    const size_t before = Shots().size();
    ship->FirePrimary(level);
    EXPECT_EQ(Shots().size(), before + (c.fires ? 2u : 0u)) << c.energy;
    EXPECT_EQ(ship->primaryCooldown, c.fires ? 10 : 0) << c.energy;
    // Energy exactly equal to the cost is enough, and 0.3 - 0.3 leaves exactly 0.
    EXPECT_EQ(ship->energy, c.fires ? 0.0f : c.energy) << c.energy;
  }
}

TEST_F(Weapons, DyingShipFiresNothing) {
  ship->dying = 1;
  ship->FirePrimary(level);
  ship->FireSecondary(level);
  EXPECT_EQ(Count<LASERSHOT>() + Count<TEMPEST>(), 0);
  // A refused shot must also be free: energy, missiles and the launcher side keep their starting
  // values.
  EXPECT_EQ(ship->energy, 100.0f);
  EXPECT_EQ(ship->missiles, 10);
  EXPECT_EQ(ship->missileSide, 0);
}

// A level file is the player's data: a weapon value that no play can make leaves the ship
// without that weapon instead of ending the game.
TEST_F(Weapons, WeaponValuesFromAFileThatNameNoWeaponFireNothing) {
  MessageCapture messages;
  for (const int32_t laser : {-1, -2, 10, 1000}) {
    ship->laserLevel = laser;
    ship->FirePrimary(level);
    // The cooldown staying at 0 also means that the next level in the list is refused for its own
    // value, not because the gun is still cooling.
    EXPECT_EQ(ship->primaryCooldown, 0) << laser;
  }
  ship->secondaryKind = 1;
  ship->FireSecondary(level);
  EXPECT_EQ(Count<LASERSHOT>() + Count<TEMPEST>(), 0);
  EXPECT_EQ(ship->energy, 100.0f);
  EXPECT_EQ(ship->missiles, 10);
  EXPECT_EQ(ship->secondaryCooldown, 0);
  // The refusal is silent: no message may reach the capture opened at the top of the test.
  EXPECT_TRUE(messages.messages().empty());
  // A ship without a laser still launches missiles, with shot level 0.
  ship->secondaryKind = 0;
  ship->laserLevel = -1;
  ship->FireSecondary(level);
  ASSERT_EQ(Count<TEMPEST>(), 1);
  EXPECT_EQ(First<TEMPEST>()->shotLevel, 0);
}

TEST_F(Weapons, MissilesAlternateSidesTwentyStepsApart) {
  // Missiles fly off and end at the walls, so each is looked at in the step it was fired.
  std::vector<int> firedAt;
  // Holds copies of the values, since a pointer to the missile could dangle once a later step
  // removes it.
  struct FIRED {
    VECTOR3D lastPosition;
    float damage, speed;
    const SPACESHIP* owner;
    int32_t shotLevel;
  };
  std::vector<FIRED> missiles;
  for (int step = 0; step < 45; ++step) {
    const int32_t before = ship->missiles;
    // Snapshot of the table before firing. A slot that holds a missile afterwards but a different
    // pointer before is the new one, so missiles still in flight are not recorded twice.
    std::vector<const THING*> flying(MAX_THINGS);
    for (int i = 0; i < MAX_THINGS; ++i) flying[i] = level.things[i];
    ship->FireSecondary(level);
    if (ship->missiles < before) {
      firedAt.push_back(step);
      for (int i = 0; i < MAX_THINGS; ++i) {
        const TEMPEST* t = dynamic_cast<const TEMPEST*>(level.things[i]);
        if (!t || t == flying[i]) continue;
        missiles.push_back({t->lastPosition, t->damage, t->speed, t->owner, t->shotLevel});
      }
    }
    Step();
  }
  EXPECT_EQ(firedAt, (std::vector<int>{0, 20, 40}));
  // Stops the test here if fewer than two were recorded, because the checks below index both
  // entries.
  ASSERT_GE(missiles.size(), 2u);
  // Each missile was fired from where the ship stood (at the origin, looking down -z).
  EXPECT_EQ(missiles[0].lastPosition, (VECTOR3D{-15, 0, -15}));
  EXPECT_EQ(missiles[1].lastPosition, (VECTOR3D{15, 0, -15}));
  for (const FIRED& m : missiles) {
    EXPECT_EQ(m.damage, 20.0f);
    EXPECT_EQ(m.speed, 40.0f);
    EXPECT_EQ(m.owner, ship);
    // The ship has laser level 0 at the start, so its missiles carry shot level 1 too.
    EXPECT_EQ(m.shotLevel, 1);
  }
  EXPECT_EQ(ship->missiles, 7);
}

TEST_F(Weapons, LastMissileThenNothing) {
  ship->missiles = 1;
  ship->FireSecondary(level);
  EXPECT_EQ(ship->missiles, 0);
  EXPECT_EQ(ship->missileSide, 1);
  EXPECT_EQ(Count<TEMPEST>(), 1);
  // More than the 20 steps of cooldown pass, so only the empty magazine can refuse the second
  // launch.
  for (int i = 0; i < 25; ++i) Step();
  ship->FireSecondary(level);
  EXPECT_EQ(ship->missiles, 0);
  EXPECT_EQ(ship->missileSide, 1);
  EXPECT_EQ(ship->secondaryCooldown, 0);
  // The first missile may still be flying or already have ended, so the count may be 1 or 0 but
  // not 2.
  EXPECT_LE(Count<TEMPEST>(), 1);
}

TEST_F(Weapons, ToggleMissileSideChoosesTheLauncher) {
  ship->ToggleMissileSide();
  EXPECT_EQ(ship->missileSide, 1);
  ship->FireSecondary(level);
  EXPECT_EQ(First<TEMPEST>()->position, (VECTOR3D{15, 0, -15}));
  ship->ToggleMissileSide();
  // Launching from side 1 switched the side back to 0, so this second toggle leads to 1 again.
  EXPECT_EQ(ship->missileSide, 1);
}

TEST_F(Weapons, ShotsTakeTheirDamageFromTheShield) {
  ship->laserLevel = 9;
  ship->FirePrimary(level);
  // The two weapons cool down separately, so both can fire without a step in between.
  ship->FireSecondary(level);
  SPACESHIP* victim = AddShip({0, 0, -80});
  victim->TakeDamage(Shots()[0]->damage);
  EXPECT_EQ(victim->shield, 100.0f - 89.0f);
  victim->TakeDamage(First<TEMPEST>()->damage);
  // The shield is not held at zero: 100 - 89 - 20 leaves -9.
  EXPECT_EQ(victim->shield, 100.0f - 89.0f - 20.0f);
}

TEST_F(Weapons, ACentreAimedPairOrMissileHitsAShipAtAnyRoll) {
  // The guns sit 15 units to either side, so the target's body must reach that far from its
  // centre whichever way it is rolled.
  struct Case {
    float rollDegrees;
    bool missile;
  };
  const Case cases[] = {{0, false}, {30, false}, {45, false}, {60, false}, {90, false}, {135, false},
                        {0, true},  {30, true},  {45, true},  {60, true},  {90, true},  {135, true}};
  for (const Case& c : cases) {
    // Out in open space, beyond the cube's walls.
    ClearThings();
    // Clearing the table removes the ship from the previous round, so the fixture's pointer has to
    // be replaced before it is used again.
    ship = AddPlayer({0, 0, 1000});
    const float roll = c.rollDegrees * 3.14159265f / 180.0f;
    // Facing the shooter, held still (no behaviour of its own), rolled about its forward.
    SPACESHIP* target = AddShip({0, 0, 600}, {0, 0, 1}, 3, 1);
    // The roll tilts the up vector within the x-y plane: 0 degrees gives (0, 1, 0), 30 about (0.5,
    // 0.87, 0) and 90 about (1, 0, 0).
    Aim(*target, {0, 0, 1}, {std::sin(roll), std::cos(roll), 0});
    // Matching the previous axes to the current ones starts the target without any turn between
    // the two orientations.
    target->prevUp = target->up;
    target->prevRight = target->right;
    target->prevForward = target->forward;
    if (c.missile) {
      ship->FireSecondary(level);
    } else {
      ship->FirePrimary(level);
    }
    int steps = 0;
    // Ends at the first loss of shield. The limit of 300 steps lets a miss fail the check below
    // with its roll angle instead of looping forever.
    while (target->shield == 100.0f && steps < 300) {
      Step();
      ++steps;
    }
    EXPECT_LT(target->shield, 100.0f)
        << (c.missile ? "missile" : "laser pair") << " at roll " << c.rollDegrees;
  }
}

TEST_F(Weapons, FullTableRefusesShotsButTheCostIsPaid) {
  while (true) {
    THING* filler = new THING;
    filler->ghost = 1;
    // A negative result means that no slot was free and the level did not take the object, so it
    // is deleted here; after a successful Add it must not be.
    if (level.Add(filler) < 0) {
      delete filler;
      break;
    }
  }
  ship->FirePrimary(level);
  ship->FireSecondary(level);
  // Energy, missile and both cooldowns are charged as for a normal shot, although neither weapon
  // could place anything in the table.
  EXPECT_EQ(ship->energy, 100.0f - 0.3f);
  EXPECT_EQ(ship->missiles, 9);
  EXPECT_EQ(ship->primaryCooldown, 10);
  EXPECT_EQ(ship->secondaryCooldown, 20);
  EXPECT_EQ(Count<LASERSHOT>() + Count<TEMPEST>(), 0);
}

}  // namespace
