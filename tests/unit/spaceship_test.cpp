/*
 * Drives ships through the level's step and checks starting values, energy, shield and credits
 * over time, the slow death, the remains and the message log. Tests that need a level add a ship
 * with ShipWorld, write its fields directly, run Step and read the fields back, so the caps and
 * rates are seen as the game applies them. DyingShip and ShipRemains find what a step created by
 * noting which slots of the thing table were filled beforehand. The level's random numbers start
 * from a fixed seed, and the tests that count remains reseed before each wreck. The message tests
 * call the log's methods on a ship that is in no level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/pickup.h"
#include "orv/tempest.h"
#include "orv/trimesh.h"
#include "ship_world.h"

namespace {

using Ship = ShipWorld;

TEST_F(Ship, NewShipValuesAndTheModelsBox) {
  SPACESHIP ship;
  EXPECT_EQ(ship.energy, 100.0f);
  EXPECT_EQ(ship.shield, 100.0f);
  EXPECT_EQ(ship.laserLevel, 0);
  EXPECT_EQ(ship.secondaryKind, 0);
  EXPECT_EQ(ship.missiles, 10);
  EXPECT_EQ(ship.shipLevel, 1);
  EXPECT_EQ(ship.credits, 5000.0f);
  EXPECT_EQ(ship.skill, 3);
  EXPECT_EQ(ship.target, -1);
  EXPECT_EQ(ship.menuState, -1);
  EXPECT_EQ(ship.messageTimer, 20);
  EXPECT_EQ(ship.missileSide, 0);
  EXPECT_EQ(ship.dying, 0);
  // Only the range is pinned, so the test holds whichever of the four modes the constructor picks.
  EXPECT_GE(ship.dodgeMode, 0);
  EXPECT_LE(ship.dodgeMode, 3);
  EXPECT_FLOAT_EQ(ship.pushDistance, 17.320508f);

  // The box and radii are those of the model file at the ship's scale.
  TRIMESH model(SHIP_MODEL_FILE, SHIP_MODEL_SCALE);
  // GetBounds gives minimum and maximum axis by axis, so b holds min x, max x, min y, max y, min
  // z, max z, not three minima followed by three maxima.
  float b[6], outer, inner;
  model.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5], outer, inner);
  EXPECT_EQ(ship.boxMinX, b[0]);
  EXPECT_EQ(ship.boxMaxX, b[1]);
  EXPECT_EQ(ship.boxMinY, b[2]);
  EXPECT_EQ(ship.boxMaxY, b[3]);
  EXPECT_EQ(ship.boxMinZ, b[4]);
  EXPECT_EQ(ship.boxMaxZ, b[5]);
  EXPECT_EQ(ship.radius, outer);
  EXPECT_EQ(ship.innerRadius, inner);
  EXPECT_GT(ship.innerRadius, 0.0f);

  // Every ship shares the one model, loaded once.
  TRIMESH* const shared = ShipModel;
  SPACESHIP second;
  EXPECT_EQ(ShipModel, shared);
  EXPECT_EQ(&LoadShipModel(), shared);
}

// 25 steps of 0.1 make 2.5 on top of the starting 5000. The tolerance is needed because floats
// near 5000 lie about 0.0005 apart, so each addition rounds.
TEST_F(Ship, CreditsGrowByATenthPerStepForPlayerAndEnemy) {
  SPACESHIP* player = AddPlayer({0, 0, 0});
  SPACESHIP* enemy = AddShip({50, 0, 50});
  for (int i = 0; i < 25; ++i) Step();
  EXPECT_NEAR(player->credits, 5002.5f, 0.01f);
  EXPECT_NEAR(enemy->credits, 5002.5f, 0.01f);
}

// The cap is 200 at level 1 and rises by 50 a level, so level 3 gives 300. The first step shows
// that a shield just below the cap is left alone while energy is cut, the second that half a point
// too much is cut back to the cap.
TEST_F(Ship, EnergyAndShieldCappedByShipLevel) {
  const struct {
    int32_t shipLevel;
    float cap;
  } cases[] = {{1, 200}, {2, 250}, {3, 300}, {4, 350}, {5, 400}};
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  for (const auto& c : cases) {
    ship->shipLevel = c.shipLevel;
    ship->energy = 1000.0f;
    ship->shield = c.cap - 1.0f;
    Step();
    EXPECT_EQ(ship->energy, c.cap) << "level " << c.shipLevel;
    EXPECT_EQ(ship->shield, c.cap - 1.0f) << "level " << c.shipLevel;
    ship->shield = c.cap + 0.5f;
    Step();
    EXPECT_EQ(ship->shield, c.cap) << "level " << c.shipLevel;
  }
}

// The limit of 100 is tested before adding, not applied to the result: 99.95 becomes 100.05, while
// exactly 100 stays. The expected values are written as float sums so that they round as the
// ship's own addition does and can be compared exactly.
TEST_F(Ship, RechargerAddsATenthBelowOneHundred) {
  const struct {
    int32_t segmentType;
    float before, after;
  } cases[] = {
      {SEGMENT_RECHARGER, 99.95f, 99.95f + 0.1f},
      {SEGMENT_RECHARGER, 100.0f, 100.0f},
      {SEGMENT_RECHARGER, 0.0f, 0.1f},
      {SEGMENT_NORMAL, 50.0f, 50.0f},
      {SEGMENT_SUPPORT, 50.0f, 50.0f},
  };
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  for (const auto& c : cases) {
    level.segments[0]->segmentType = c.segmentType;
    ship->energy = c.before;
    Step();
    EXPECT_EQ(ship->segmentIndex, 0);
    EXPECT_EQ(ship->energy, c.after) << "type " << c.segmentType << " from " << c.before;
  }
  // Outside every segment nothing recharges.
  level.segments[0]->segmentType = SEGMENT_RECHARGER;
  ship->energy = 50.0f;
  ship->segmentIndex = -1;
  // Update is called by itself so that it sees the -1 just set, with no collide pass in between.
  ship->Update();
  EXPECT_EQ(ship->energy, 50.0f);
}

// Unlike the recharger, repair goes on past 100 and cuts its result to the ship's cap: 199.95 +
// 0.1 would be 200.05 and becomes 200 at level 1, while at level 3 a shield of 250 still has room
// to grow.
TEST_F(Ship, RepairBayMendsTheShieldATenthAStepUpToTheCap) {
  const struct {
    int32_t segmentType, shipLevel;
    float before, after;
  } cases[] = {
      {SEGMENT_REPAIRER, 1, 60.0f, 60.0f + 0.1f},
      {SEGMENT_REPAIRER, 1, 199.95f, 200.0f},  // up to the cap of level 1, not past it
      {SEGMENT_REPAIRER, 1, 200.0f, 200.0f},
      {SEGMENT_REPAIRER, 3, 250.0f, 250.0f + 0.1f},
      {SEGMENT_RECHARGER, 1, 60.0f, 60.0f},
      {SEGMENT_NORMAL, 1, 60.0f, 60.0f},
  };
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  for (const auto& c : cases) {
    level.segments[0]->segmentType = c.segmentType;
    ship->shipLevel = c.shipLevel;
    ship->shield = c.before;
    ship->energy = 50.0f;
    Step();
    EXPECT_EQ(ship->segmentIndex, 0);
    EXPECT_EQ(ship->shield, c.after) << "type " << c.segmentType << " from " << c.before;
    // Energy is the recharger's business only.
    if (c.segmentType != SEGMENT_RECHARGER) {
      EXPECT_EQ(ship->energy, 50.0f);
    }
  }
  level.segments[0]->segmentType = SEGMENT_REPAIRER;
  ship->shield = 50.0f;
  ship->segmentIndex = -1;
  ship->Update();
  EXPECT_EQ(ship->shield, 50.0f);
}

// The explosions that the step adds, found by their slots being empty before it.
std::vector<const EXPLOSION*> StepAndCollectExplosions(ShipWorld& world, const ORVLEVEL& level,
                                                       void (ShipWorld::*step)()) {
  // A slot that was filled before the step is never reported, even if its thing went away and an
  // explosion took its place during that step.
  std::vector<bool> before(MAX_THINGS);
  for (int i = 0; i < MAX_THINGS; ++i) before[i] = level.things[i] != nullptr;
  (world.*step)();
  std::vector<const EXPLOSION*> added;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const EXPLOSION* e = dynamic_cast<const EXPLOSION*>(level.things[i]);
    if (e && !before[i]) added.push_back(e);
  }
  return added;
}

class DyingShip : public ShipWorld {
 protected:
  std::vector<const EXPLOSION*> StepCollecting() {
    // Step is protected in ShipWorld, so its address can be taken here only through the derived
    // class. The result still has the type of a ShipWorld member, which is what the helper
    // expects.
    return StepAndCollectExplosions(*this, level, &DyingShip::Step);
  }
};

// The first step starts the countdown and already counts as one update, leaving 99. The loop's
// bound of 200 makes a ship that never goes away fail the test instead of hanging it.
TEST_F(DyingShip, DiesExactlyOneHundredUpdatesAfterItsShieldIsGone) {
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  ship->shield = -5.0f;
  Step();
  EXPECT_TRUE(ship->dying);
  EXPECT_EQ(ship->dyingCountdown, 99);
  int updates = 1;
  int smallExplosions = 0;
  while (Holds(ship) && updates < 200) {
    // Read before stepping, because the last step takes the ship out of the level and it must not
    // be read after that.
    const VECTOR3D centre = ship->prevPosition;
    // The farthest corner of a cube reaching radius along each axis lies at the square root of
    // three times radius; the 0.01 allows for rounding.
    const float reach = std::sqrt(3.0f) * ship->radius + 0.01f;
    const std::vector<const EXPLOSION*> added = StepCollecting();
    ++updates;
    for (const EXPLOSION* e : added) {
      if (e->maxSize != 12.0f) continue;
      ++smallExplosions;
      EXPECT_EQ(e->growth, 1.0f);
      // Somewhere in the ship's box around where the step's movement started.
      EXPECT_LT(Length(e->centre - centre), reach);
    }
  }
  EXPECT_EQ(updates, 100);
  // About one update in five throws a small explosion.
  EXPECT_GT(smallExplosions, 5);
  // The loop makes 99 steps, so about 20 small explosions are expected. The bounds are wide
  // because the throws are random.
  EXPECT_LT(smallExplosions, 40);
}

// A shield of exactly zero is enough to start dying; it need not be negative.
TEST_F(Ship, DyingShipTumblesAndIgnoresItsSteering) {
  SPACESHIP* ship = AddShip({0, 0, 0});
  ship->shield = 0.0f;
  const VECTOR3D before = ship->forward;
  Step();
  Step();
  EXPECT_TRUE(ship->dying);
  EXPECT_NE(ship->forward, before);
  // Unit frame kept through the turns.
  EXPECT_NEAR(Length(ship->forward), 1.0f, 1e-4f);
  EXPECT_NEAR(Dot(ship->forward, ship->up), 0.0f, 1e-4f);
}

// What a ship destroyed by the level leaves behind, in slot order after its own slot.
struct Remains {
  const EXPLOSION* bigExplosion = nullptr;
  std::vector<std::string> order;  // class names of the items, in slot order
  int tempest = 0, laserBoost = 0, energy = 0, shield = 0;
  // Borrowed from the level: the pointers hold only until the things are removed, by ClearThings
  // or by a later step.
  std::vector<const THING*> items;
};

class ShipRemains : public ShipWorld {
 protected:
  // Destroys a dead ship in the level's update step and collects what appeared.
  Remains Destroy(SPACESHIP* ship) {
    std::vector<bool> before(MAX_THINGS);
    for (int i = 0; i < MAX_THINGS; ++i) before[i] = level.things[i] != nullptr;
    // Setting dead directly skips the hundred updates of dying. Only the update pass runs, so no
    // collide pass comes between the drop and the count.
    ship->dead = 1;
    level.StepUpdate();
    Remains r;
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* t = level.things[i];
      if (!t || before[i]) continue;
      if (const EXPLOSION* e = dynamic_cast<const EXPLOSION*>(t)) {
        if (e->maxSize == 300.0f) r.bigExplosion = e;
        continue;
      }
      r.items.push_back(t);
      // typeid matches the exact class, so a thing of another class is listed in items but raises
      // none of the four counts.
      r.tempest += typeid(*t) == typeid(P_TEMPEST);
      r.laserBoost += typeid(*t) == typeid(P_LASERBOOST);
      r.energy += typeid(*t) == typeid(P_ENERGY);
      r.shield += typeid(*t) == typeid(P_SHIELD);
      r.order.push_back(typeid(*t).name());
    }
    return r;
  }
  SPACESHIP* Wreck(float energy, int32_t missiles, int32_t laserLevel) {
    SPACESHIP* ship = AddPlayer({10, 20, 30});
    ship->energy = energy;
    ship->missiles = missiles;
    ship->laserLevel = laserLevel;
    return ship;
  }
};

TEST_F(ShipRemains, BigExplosionThenItemsInKindOrder) {
  const Remains r = Destroy(Wreck(100.0f, 5, 3));
  ASSERT_NE(r.bigExplosion, nullptr);
  EXPECT_EQ(r.bigExplosion->growth, 10.0f);
  ASSERT_FALSE(r.items.empty());
  // Kinds follow each other in the order missiles, laser boosts, energy, shield.
  const std::vector<std::string> rank = {typeid(P_TEMPEST).name(), typeid(P_LASERBOOST).name(),
                                         typeid(P_ENERGY).name(), typeid(P_SHIELD).name()};
  int last = 0;
  for (const std::string& name : r.order) {
    // The position in rank serves as the kind's number. Kinds may be missing, but the numbers must
    // never fall from one slot to the next.
    const int k = static_cast<int>(std::find(rank.begin(), rank.end(), name) - rank.begin());
    EXPECT_GE(k, last);
    last = k;
  }
  for (const THING* item : r.items) {
    EXPECT_LE(Length(item->position - VECTOR3D{10, 20, 30}), 30.0f);
    // Level with the world, and turned once about up by the update they got in the
    // same pass.
    EXPECT_EQ(item->up, (VECTOR3D{0, 1, 0}));
    // One turn of 0.1 radians gives a cosine of about 0.995. The tolerance of 0.001 tells it from
    // no turn (1.0) and from two turns (about 0.980).
    EXPECT_NEAR(Dot(item->forward, VECTOR3D{0, 0, 1}), std::cos(0.1f), 1e-3f);
    EXPECT_NEAR(Dot(item->right, VECTOR3D{1, 0, 0}), std::cos(0.1f), 1e-3f);
  }
}

// Missile items run from 1 to the missile count, with 1 even for a count of 0. Laser boosts run
// from 1 to laserLevel + 1, so level 4 gives up to 5, and -1 gives none. Energy items run from 0
// to m - 1 with m cut to a whole number: 200 / 15 gives 13, so at most 12.
TEST_F(ShipRemains, ItemCountsFollowTheFormulas) {
  const struct {
    float energy;
    int32_t missiles, laserLevel;
    int tempestMin, tempestMax, laserMin, laserMax, energyMax;
  } cases[] = {
      // m = energy / 15: no energy items for m = 0 or 1; 0..2 for m = 3.
      {0.0f, 10, 0, 1, 10, 1, 1, 0},
      {29.0f, 0, -1, 1, 1, 0, 0, 0},
      {45.0f, 1, 9, 1, 1, 1, 10, 2},
      {200.0f, 20, 4, 1, 20, 1, 5, 12},
  };
  for (const auto& c : cases) {
    std::vector<int> tempests, boosts, energies, shields;
    // Many seeds are needed because both ends of each range must actually come up. The table is
    // emptied after each wreck so that leftovers don't use up the slots the next drops need.
    for (int seed = 1; seed <= 300; ++seed) {
      SeedRandom(seed);
      const Remains r = Destroy(Wreck(c.energy, c.missiles, c.laserLevel));
      tempests.push_back(r.tempest);
      boosts.push_back(r.laserBoost);
      energies.push_back(r.energy);
      shields.push_back(r.shield);
      ClearThings();
    }
    const auto seen = [](const std::vector<int>& v, int lo, int hi) {
      const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
      // Equality on both sides fails a range that is too narrow as well as one that is too wide.
      return *mn == lo && *mx == hi;
    };
    EXPECT_TRUE(seen(tempests, c.tempestMin, c.tempestMax)) << c.energy;
    EXPECT_TRUE(seen(boosts, c.laserMin, c.laserMax)) << c.energy;
    EXPECT_TRUE(seen(energies, 0, c.energyMax)) << c.energy;
    EXPECT_TRUE(seen(shields, 0, 4)) << c.energy;
  }
}

TEST_F(ShipRemains, ShieldItemsCountTheNestedBitPatterns) {
  // With r = rand() mod 64: one item for each of 2, 6, 14, 30 fully set in r. Over the 64
  // equally likely values 0..4 items come up 32, 16, 8, 4 and 4 times.
  std::vector<int> histogram(5);
  // 6400 draws are 100 for each of the 64 values. For independent draws the share of the commonest
  // count strays by about 0.006, so the tolerance of 0.02 leaves some three times that.
  for (int seed = 1; seed <= 6400; ++seed) {
    SeedRandom(seed);
    const Remains r = Destroy(Wreck(0.0f, 0, -1));
    ++histogram[r.shield];
    ClearThings();
  }
  // For example, r = 22 has all bits of 2 and 6 but not those of 14, so it gives two items; r = 14
  // gives three.
  const double expected[5] = {0.5, 0.25, 0.125, 0.0625, 0.0625};
  for (int n = 0; n < 5; ++n) EXPECT_NEAR(histogram[n] / 6400.0, expected[n], 0.02) << n << " items";
}

TEST_F(ShipRemains, HugeCountsFromAFileStopAtAFullTable) {
  // The energy is beyond the int32 limit of 2147483647, though a fifteenth of it, 200 million,
  // fits. The missile count lies just under that limit.
  SPACESHIP* ship = Wreck(3.0e9f, 2000000000, 9);
  // Fill the rest of the table: every drop is refused.
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (!level.things[i]) {
      THING* filler = new THING;
      filler->ghost = 1;
      level.Add(filler);
    }
  }
  const Remains r = Destroy(ship);
  EXPECT_TRUE(r.items.empty());
  // Count takes only the exact class THING, so this says that the fillers are all still there, in
  // every slot but the ship's own.
  EXPECT_EQ(Count<THING>(), MAX_THINGS - 1);
}

// ClearThings calls Remove without setting dead, so the remains must come from the level's
// handling of a death and not from the mere removal of a ship.
TEST_F(ShipRemains, ShipsRemovedOtherwiseLeaveNothing) {
  AddPlayer({0, 0, 0});
  ClearThings();
  EXPECT_EQ(Count<EXPLOSION>(), 0);
  EXPECT_EQ(Count<P_TEMPEST>(), 0);
}

// Copies the log into strings that can be compared whole. New texts enter at index 9 and move
// towards 0, where they drop out.
std::vector<std::string> Log(const SPACESHIP& ship) {
  std::vector<std::string> lines;
  for (const auto& line : ship.messages) lines.emplace_back(line);
  return lines;
}

// The repeated "4" stands in the middle of the log, so a repeat is refused wherever it is found,
// not just when it is the newest line.
TEST(ShipMessages, NewTextsScrollInRepeatsDoNot) {
  SPACESHIP ship;
  for (int i = 0; i < 10; ++i) ship.AddMessage(std::to_string(i).c_str());
  EXPECT_EQ(Log(ship), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  ship.AddMessage("4");
  EXPECT_EQ(Log(ship)[0], "0");
  EXPECT_EQ(Log(ship)[9], "9");
  ship.AddMessage("new");
  EXPECT_EQ(Log(ship), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "new"}));
  ship.ScrollMessages();
  EXPECT_EQ(Log(ship)[8], "new");
  EXPECT_EQ(Log(ship)[9], "");
}

// The text is cut to 99 characters, and the second call must recognise the cut line as the same
// text. Comparing all 150 characters with it would find a difference and push a second copy in,
// moving the first to index 8.
TEST(ShipMessages, LongTextKeptShortenedAndStillShownOnce) {
  SPACESHIP ship;
  const std::string longText(150, 'x');
  ship.AddMessage(longText.c_str());
  ship.AddMessage(longText.c_str());
  EXPECT_EQ(Log(ship)[9], std::string(99, 'x'));
  EXPECT_EQ(Log(ship)[8], "");
}

TEST_F(Ship, LogScrollsEveryTwentyUpdates) {
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  // The literal is split because a hex escape takes in all hex digits after it: without the break,
  // the d would become part of \xE1.
  ship->AddMessage(
      "Max 20 Tempest rak\xE9t\xE1"
      "d lehet.");
  for (int i = 0; i < 19; ++i) Step();
  EXPECT_STREQ(ship->messages[9],
               "Max 20 Tempest rak\xE9t\xE1"
               "d lehet.");
  Step();
  EXPECT_STREQ(ship->messages[8],
               "Max 20 Tempest rak\xE9t\xE1"
               "d lehet.");
  EXPECT_EQ(ship->messageTimer, 20);
  // Gone after ten scrolls: 200 updates in all.
  for (int i = 0; i < 180; ++i) Step();
  // The text came in at index 9, so nine scrolls bring it to index 0 and the tenth drops it: 20
  // updates above and 180 here.
  for (const auto& line : ship->messages) EXPECT_STREQ(line, "");
}

}  // namespace
