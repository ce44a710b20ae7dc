// A game of several players in one simulation: each ship answers to its own peer's input
// alone, and a peer gone takes its ship with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "orv/services.h"
#include "orv/simulation.h"
#include "orv/spaceship.h"
#include "orv/thing.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

class SharedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    fs::current_path(ORV_DATA_DIR);
    LoadThingModels();
    SeedRandom(7);
  }
  void TearDown() override { fs::current_path(before); }
  fs::path before;
};

TEST_F(SharedGame, EachShipFliesOnlyByItsOwnPeersInput) {
  SIMULATION sim;
  ASSERT_TRUE(sim.StartShared("Arena.ORVLevel", DIFFICULTY_NORMAL, 3, 2));
  // A turn, not a shift: a ship flown into another would push it, as it should.
  VECTOR3D start[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(sim.peerShips[i], nullptr);
    EXPECT_EQ(sim.peerShips[i]->team, PLAYER_TEAM);
    start[i] = sim.peerShips[i]->forward;
  }
  EXPECT_NE(sim.peerShips[0]->position, sim.peerShips[1]->position);
  EXPECT_EQ(sim.playerShip, sim.peerShips[2]);
  STEPINPUT inputs[3];
  inputs[1].motions = 1u << MOTION_TURN_LEFT;
  // The camera is the local peer's: a switch in another's input changes nothing shared.
  inputs[0].AddToggle(TOGGLE_SHIP_CONTROL);
  for (int s = 0; s < 5; ++s) sim.StepShared(inputs);
  EXPECT_EQ(sim.peerShips[0]->forward, start[0]);
  EXPECT_NE(sim.peerShips[1]->forward, start[1]);
  EXPECT_EQ(sim.peerShips[2]->forward, start[2]);
  EXPECT_EQ(sim.camera.eye, sim.peerShips[2]->position);
}

TEST_F(SharedGame, ADroppedPeersShipLeavesTheLevelAtItsNextStep) {
  SIMULATION sim;
  ASSERT_TRUE(sim.StartShared("Arena.ORVLevel", DIFFICULTY_NORMAL, 2, 0));
  const auto playerShips = [&] {
    int count = 0;
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* const thing = sim.level.things[i];
      count += IsExactlySpaceship(thing) && static_cast<const SPACESHIP*>(thing)->playerControlled ? 1 : 0;
    }
    return count;
  };
  ASSERT_EQ(playerShips(), 2);
  sim.DropPeer(1);
  EXPECT_EQ(sim.peerShips[1], nullptr);
  STEPINPUT inputs[2];
  sim.StepShared(inputs);
  EXPECT_EQ(playerShips(), 1);
  EXPECT_NE(sim.peerShips[0], nullptr);
}

}  // namespace
