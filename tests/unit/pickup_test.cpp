/*
 * Tests what a ship gains from a pickup, first by calling Touch on a lone SPACESHIP, then by
 * placing things in a level and running updates with Step. The table for Touch sets up a ship,
 * then compares the answer, one number of the ship and its newest message. The level tests watch
 * whether the item is still held, which brings in the order of the slots, the first updates of an
 * item and the cap applied by the ship's own update. Expected messages are written in UTF-8 and
 * converted to Windows-1250, the encoding of the ship's log.
 */
#include "orv/pickup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "orv/encoding.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"
#include "ship_world.h"

namespace {

// Compares whole lines, so the text must already be in Windows-1250.
int LogCount(const SPACESHIP& ship, const std::string& text) {
  int n = 0;
  for (const auto& line : ship.messages) n += text == line;
  return n;
}

// One row of the table: item makes a fresh pickup, before changes a default ship, and field picks
// the one number that after is compared with.
struct TOUCHCASE {
  const char* name;
  std::function<PICKUP*()> item;
  std::function<void(SPACESHIP&)> before;
  bool taken;
  std::function<float(const SPACESHIP&)> field;
  float after;
  const char* message;  // UTF-8; empty when the item is taken
};

// The caller owns the new item. A name that matches none of the tests gives P_SHIPLEVEL.
PICKUP* Make(const char* kind) {
  const std::string k = kind;
  if (k == "shield") return new P_SHIELD;
  if (k == "energy") return new P_ENERGY;
  if (k == "tempest") return new P_TEMPEST;
  if (k == "laser") return new P_LASERBOOST;
  return new P_SHIPLEVEL;
}

float Energy(const SPACESHIP& s) {
  return s.energy;
}
float Shield(const SPACESHIP& s) {
  return s.shield;
}
// Whole numbers are turned into float so that one table column serves all fields; values this
// small stay exact, so they can be compared with EXPECT_EQ.
float Missiles(const SPACESHIP& s) {
  return static_cast<float>(s.missiles);
}
float Laser(const SPACESHIP& s) {
  return static_cast<float>(s.laserLevel);
}
float Level(const SPACESHIP& s) {
  return static_cast<float>(s.shipLevel);
}

TEST(PickupTouch, TakesOrRefusesWithTheExactMessage) {
  // The cap is tested before the gain of 15 is added, and the sum is not cut: energy 195 is below
  // 200 and becomes 210, shield 199.5 becomes 214.5, while exactly 200 is refused.
  const TOUCHCASE cases[] = {
      {"energy passes the cap", [] { return Make("energy"); }, [](SPACESHIP& s) { s.energy = 195; }, true,
       Energy, 210, ""},
      {"energy at the cap", [] { return Make("energy"); }, [](SPACESHIP& s) { s.energy = 200; }, false,
       Energy, 200, "A hajódnak a 1. szinten max. 200 energiája lehet."},
      {"shield below the cap", [] { return Make("shield"); }, [](SPACESHIP& s) { s.shield = 199.5f; }, true,
       Shield, 214.5f, ""},
      {"shield at the cap", [] { return Make("shield"); }, [](SPACESHIP& s) { s.shield = 200; }, false,
       Shield, 200, "A hajódnak a 1. szinten max. 200 pajzsa lehet."},
      {"shield at a level 3 cap", [] { return Make("shield"); },
       [](SPACESHIP& s) {
         // The cap grows with the ship's level: 300 at level 3, where a level 1 ship stops at 200.
         s.shipLevel = 3;
         s.shield = 300;
       },
       false, Shield, 300, "A hajódnak a 3. szinten max. 300 pajzsa lehet."},
      {"19 missiles", [] { return Make("tempest"); }, [](SPACESHIP& s) { s.missiles = 19; }, true, Missiles,
       20, ""},
      {"20 missiles", [] { return Make("tempest"); }, [](SPACESHIP& s) { s.missiles = 20; }, false, Missiles,
       20, "Max 20 Tempest rakétád lehet."},
      {"another missile kind", [] { return Make("tempest"); },
       [](SPACESHIP& s) {
         // Three missiles are well below 20, so only the other kind can be the reason for the
         // refusal.
         s.secondaryKind = 1;
         s.missiles = 3;
       },
       false, Missiles, 3, "Csak egyféle rakétád lehet egyszerre. Amid van, nem Tempest."},
      {"no laser", [] { return Make("laser"); }, [](SPACESHIP& s) { s.laserLevel = -1; }, true, Laser, 0, ""},
      {"level 1 ship, laser 0", [] { return Make("laser"); }, [](SPACESHIP&) {}, true, Laser, 1, ""},
      {"level 1 ship, laser 1", [] { return Make("laser"); }, [](SPACESHIP& s) { s.laserLevel = 1; }, false,
       Laser, 1, "1. színtű hajó csak 2. színtig fejlesztheti a lézert!"},
      {"level 2 ship, laser 2", [] { return Make("laser"); },
       [](SPACESHIP& s) {
         // The ship's level limits the laser: level 1 stops at laser 1, level 2 may still go from
         // 2 to 3. The messages count lasers from one, so laser 1 is called the second level.
         s.shipLevel = 2;
         s.laserLevel = 2;
       },
       true, Laser, 3, ""},
      {"level 5 ship, laser 8", [] { return Make("laser"); },
       [](SPACESHIP& s) {
         s.shipLevel = 5;
         s.laserLevel = 8;
       },
       true, Laser, 9, ""},
      {"level 5 ship, laser 9", [] { return Make("laser"); },
       [](SPACESHIP& s) {
         // Laser 9 is the top for any ship, and the message says so instead of naming the ship's
         // level. Values beyond the range -1 to 9 count as another weapon, as the next two rows
         // show.
         s.shipLevel = 5;
         s.laserLevel = 9;
       },
       false, Laser, 9, "Nem tudod felvenni a lézert: teljesen ki van már fejlesztve!"},
      {"laser 10", [] { return Make("laser"); }, [](SPACESHIP& s) { s.laserLevel = 10; }, false, Laser, 10,
       "Nem tudod felvenni a lézert: más fegyvered van már!"},
      {"laser -2", [] { return Make("laser"); }, [](SPACESHIP& s) { s.laserLevel = -2; }, false, Laser, -2,
       "Nem tudod felvenni a lézert: más fegyvered van már!"},
      {"ship level 4", [] { return Make("shiplevel"); }, [](SPACESHIP& s) { s.shipLevel = 4; }, true, Level,
       5, ""},
      {"ship level 5", [] { return Make("shiplevel"); }, [](SPACESHIP& s) { s.shipLevel = 5; }, false, Level,
       5, "Már teljesen ki van fejlesztve a hajód."},
      {"a plain item", [] { return new PICKUP; }, [](SPACESHIP&) {}, false, Energy, 100, ""},
  };
  for (const TOUCHCASE& c : cases) {
    SCOPED_TRACE(c.name);
    // A new ship for each row, so neither numbers nor messages carry over.
    SPACESHIP ship;
    c.before(ship);
    const std::unique_ptr<PICKUP> item(c.item());
    EXPECT_EQ(item->Touch(ship), c.taken);
    EXPECT_EQ(c.field(ship), c.after);
    // The newest message stands in the last line. For a taken item that line must still be empty,
    // so taking one is silent.
    EXPECT_EQ(std::string(ship.messages[SHIP_MESSAGE_LINES - 1]), Utf8ToCp1250(c.message));
    // Trying again does not repeat a refusal that is still in the log.
    if (!c.taken && *c.message) {
      // The plain item also refuses, but without a message, so it is left out here.
      item->Touch(ship);
      EXPECT_EQ(LogCount(ship, Utf8ToCp1250(c.message)), 1);
    }
  }
}

class Pickups : public ShipWorld {
 protected:
  // Runs once, before the first test of the suite, so the models are there when items are placed.
  static void SetUpTestSuite() { LoadThingModels(); }

  template <typename T>
  T* Place(T* thing, VECTOR3D at) {
    // The position is set before Add, so the thing is already in place when it enters the level;
    // Add must return a slot, which is 0 or more.
    thing->position = at;
    EXPECT_GE(level.Add(thing), 0);
    return thing;
  }
};

TEST_F(Pickups, AreSolidForThreeUpdatesAndSpinAboutTheirUp) {
  P_ENERGY* item = Place(new P_ENERGY, {50, 0, 0});
  for (int step = 1; step <= 4; ++step) {
    Step();
    // Over the four updates solidSteps runs 2, 1, 0, 0 and ghost 0, 0, 1, 1: the item turns ghost
    // in the update that uses up its last solid step.
    EXPECT_EQ(item->ghost, step >= 3 ? 1 : 0) << "step " << step;
    EXPECT_EQ(item->solidSteps, std::max(3 - step, 0));
    EXPECT_EQ(item->up, (VECTOR3D{0, 1, 0}));
    // The angle from the starting forward grows by 0.1 radian an update, to 0.4 after four. The
    // tolerance is wide because acos magnifies rounding errors near 1.
    EXPECT_NEAR(std::acos(Dot(item->forward, VECTOR3D{0, 0, 1})), 0.1f * step, 5e-3f);
  }
  // The turn is the frame motion of a left turn, as for any thing.
  THING reference;
  // The angle above does not tell left from right; comparing with a bare thing turned by the same
  // four steps does.
  for (int i = 0; i < 4; ++i)
    reference.Control(MOTION_TURN_LEFT, 0.1f, reference.position, reference.forward, reference.up,
                      reference.right);
  EXPECT_NEAR(Length(item->forward - reference.forward), 0.0f, 1e-5f);
  EXPECT_EQ(item->position, (VECTOR3D{50, 0, 0}));
}

TEST_F(Pickups, ATakenItemPassesTheCapUntilTheShipsNextUpdate) {
  // The ship exactly on the item, as a bought item is placed: the pair is not pushed apart.
  SPACESHIP* ship = AddPlayer({0, 0, 5});
  // 195 is below the cap of 200, so the item is taken and gives 210; the ship's next update cuts
  // that to 200.
  ship->energy = 195;
  P_ENERGY* item = Place(new P_ENERGY, {0, 0, 5});
  Step();
  EXPECT_FALSE(Holds(item));
  EXPECT_EQ(ship->energy, 210.0f);
  Step();
  EXPECT_EQ(ship->energy, 200.0f);
}

TEST_F(Pickups, ARefusedItemStaysAndTellsTheShipOnce) {
  P_SHIELD* item = Place(new P_SHIELD, {0, 0, 5});
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  ship->shield = 200;
  // Five updates outlast the three in which the item turns ghost, so the ship must still be told
  // only once.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(Holds(item));
  EXPECT_EQ(LogCount(*ship, Utf8ToCp1250("A hajódnak a 1. szinten max. 200 pajzsa lehet.")), 1);
}

TEST_F(Pickups, AnItemTouchedFirstByAnotherSolidThingIsNotTaken) {
  // A solid thing in a lower slot than the ship, touching the item.
  THING* block = new THING;
  // The box reaches 10 to each side of z = 5, so it covers both the item and the ship's centre.
  block->boxMinX = block->boxMinY = block->boxMinZ = -10.0f;
  block->boxMaxX = block->boxMaxY = block->boxMaxZ = 10.0f;
  Place(block, {0, 0, 5});
  P_ENERGY* item = Place(new P_ENERGY, {0, 0, 5});
  SPACESHIP* ship = AddPlayer({0, 0, 0});
  ship->energy = 50;
  Step();
  EXPECT_TRUE(Holds(item));
  EXPECT_EQ(ship->energy, 50.0f);
  // Once the other thing has gone, the ship takes it.
  block->dead = 1;
  // Two updates leave time for the block to go and for the ship to take the item; 50 + 15 = 65
  // shows that it was taken once.
  Step();
  Step();
  EXPECT_FALSE(Holds(item));
  EXPECT_EQ(ship->energy, 65.0f);
}

TEST_F(Pickups, ThingsThatAreNotShipsTakeNothing) {
  THING* block = new THING;
  block->boxMinX = block->boxMinY = block->boxMinZ = -10.0f;
  block->boxMaxX = block->boxMaxY = block->boxMaxZ = 10.0f;
  Place(block, {0, 0, 0});
  // A ship below level 5 would take this item, so it stays only because the block is no ship.
  P_SHIPLEVEL* item = Place(new P_SHIPLEVEL, {0, 0, 0});
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_TRUE(Holds(item));
}

}  // namespace
