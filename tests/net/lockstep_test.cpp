// Sessions of one game in one process, talking over ENet on the loopback: what each
// computes must be what one simulation computes from all of their inputs, step for step.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "orv/netsession.h"
#include "orv/services.h"
#include "orv/simstate.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t SEED = 20270104;
// Time enough for one step on the most loaded machine: only a hung game goes this long
// without one.
constexpr auto DEADLINE = std::chrono::seconds(60);

uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Each slot flies a course of its own: forward and turning by turns, firing now and then,
// a little of the pointer, the missile side switched once in a while.
STEPINPUT Script(int slot, uint32_t step) {
  STEPINPUT input;
  const uint32_t phase = (step + static_cast<uint32_t>(slot) * 17) % 60;
  input.motions = static_cast<uint16_t>(phase < 30 ? 1u << MOTION_FORWARD
                                                   : (slot % 2 ? 1u << MOTION_TURN_LEFT : 1u << MOTION_NOSE_UP));
  if ((step + static_cast<uint32_t>(slot)) % 9 == 0) input.buttons |= STEP_FIRE_PRIMARY;
  input.buttons |= STEP_MOUSE_READ;
  input.mouseX = static_cast<int32_t>((step * 7 + static_cast<uint32_t>(slot)) % 11) - 5;
  if (step % 200 == 100) input.keyCode = SHIP_CODE_MISSILE_SIDE;
  return input;
}

class Lockstep : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    fs::current_path(ORV_DATA_DIR);
    LoadThingModels();
  }
  void TearDown() override {
    sessions.clear();
    fs::current_path(before);
  }

  // A host and players-1 joiners on a free port of the loopback, all in the game.
  void Connect(int players, uint32_t silenceMs = 10000) {
    NETSETTINGS settings;
    settings.port = 0;
    settings.players = players;
    settings.seed = SEED;
    settings.silenceMs = silenceMs;
    sessions.push_back(std::make_unique<NETSESSION>());
    ASSERT_TRUE(sessions[0]->Host(settings, "Arena.ORVLevel", DIFFICULTY_NORMAL)) << sessions[0]->Failure();
    ASSERT_NE(sessions[0]->Port(), 0);
    for (int i = 1; i < players; ++i) {
      sessions.push_back(std::make_unique<NETSESSION>());
      ASSERT_TRUE(sessions[i]->Join("127.0.0.1", sessions[0]->Port(), "Arena.ORVLevel", DIFFICULTY_NORMAL));
      // One at a time, so that the slots follow the order of joining.
      Until([&] { return sessions[i]->Peers() == players; });
    }
    Until([&] {
      for (const auto& s : sessions) {
        if (s->State() != NET_PLAYING) return false;
      }
      return true;
    });
    hashes.assign(sessions.size(), {});
    stopped.assign(sessions.size(), false);
  }

  // Services every running session until done() holds; fails when none gets on for the
  // deadline.
  void Until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + DEADLINE;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) {
        for (size_t i = 0; i < sessions.size(); ++i) {
          ADD_FAILURE() << "session " << i << " in state " << sessions[i]->State() << " at step "
                        << sessions[i]->StepsRun() << ", giving the input of " << sessions[i]->NextInputStep();
        }
        FAIL() << "the sessions stopped getting on";
      }
      bool moved = false;
      for (size_t i = 0; i < sessions.size(); ++i) {
        NETSESSION& s = *sessions[i];
        if (stopped.size() > i && stopped[i]) continue;
        ASSERT_NE(s.State(), NET_FAILED) << "session " << i << ": " << s.Failure();
        s.Service(0, NowMs());
        if (s.State() != NET_PLAYING) continue;
        while (s.WantsInput()) s.SubmitInput(Script(s.Slot(), s.NextInputStep()));
        while (s.StepsRun() < target && s.TryStep()) {
          moved = true;
          if (s.StepsRun() % NET_HASH_INTERVAL == 0) hashes[i].push_back(s.HashedState());
          if (afterStep) afterStep(i, s);
        }
      }
      if (moved) end = std::chrono::steady_clock::now() + DEADLINE;
      // Nothing to do: wait for the network rather than spin.
      if (!moved) sessions[0]->Service(1, NowMs());
    }
  }

  void RunTo(uint32_t steps) {
    target = steps;
    Until([&] {
      for (size_t i = 0; i < sessions.size(); ++i) {
        if (!stopped[i] && sessions[i]->StepsRun() < steps) return false;
      }
      return true;
    });
  }

  std::vector<std::unique_ptr<NETSESSION>> sessions;
  std::vector<std::vector<DIGEST>> hashes;
  std::vector<bool> stopped;
  uint32_t target = 0;
  std::function<void(size_t, NETSESSION&)> afterStep;
  fs::path before;
};

// The game every peer should have played: one simulation with all of the inputs, the
// steps before the delay flown by no one.
std::vector<DIGEST> OfflineHashes(int players, uint32_t steps, int delay) {
  SeedRandom(SEED);
  SIMULATION sim;
  EXPECT_TRUE(sim.StartShared("Arena.ORVLevel", DIFFICULTY_NORMAL, players, 0));
  std::vector<DIGEST> hashes;
  STEPINPUT inputs[MOST_PEERS];
  for (uint32_t step = 0; step < steps; ++step) {
    for (int p = 0; p < players; ++p) inputs[p] = step < static_cast<uint32_t>(delay) ? STEPINPUT{} : Script(p, step);
    sim.StepShared(inputs);
    if (sim.stepsRun % NET_HASH_INTERVAL == 0) hashes.push_back(SimulationHash(sim));
  }
  return hashes;
}

class LockstepPeers : public Lockstep, public ::testing::WithParamInterface<int> {};

TEST_P(LockstepPeers, EveryPeerReachesTheStatesOfAllTheInputsEveryTwentyFiveSteps) {
  const int players = GetParam();
  Connect(players);
  constexpr uint32_t STEPS = 3000;
  RunTo(STEPS);
  const std::vector<DIGEST> expected = OfflineHashes(players, STEPS, NET_DEFAULT_DELAY);
  ASSERT_EQ(expected.size(), STEPS / NET_HASH_INTERVAL);
  // A game that never changed would agree for nothing.
  ASSERT_NE(expected.front(), expected.back());
  for (int i = 0; i < players; ++i) {
    EXPECT_EQ(sessions[i]->Slot(), i);
    EXPECT_EQ(sessions[i]->DesyncStep(), -1) << "session " << i;
    EXPECT_EQ(sessions[i]->PeersPlaying(), players);
    ASSERT_EQ(hashes[i].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      ASSERT_EQ(hashes[i][k], expected[k]) << "session " << i << " after step " << (k + 1) * NET_HASH_INTERVAL;
    }
    // Each peer flies the ship of its own slot.
    EXPECT_EQ(sessions[i]->sim.playerShip, sessions[i]->sim.peerShips[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, LockstepPeers, ::testing::Values(2, 4));

TEST_F(Lockstep, APlantedDesyncIsFoundAtTheNextHashByEveryPeer) {
  Connect(3);
  afterStep = [](size_t i, NETSESSION& s) {
    if (i == 2 && s.StepsRun() == 30) s.sim.peerShips[2]->credits -= 1.0f;
  };
  RunTo(100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sessions[i]->DesyncStep(), 50) << "session " << i;
}

TEST_F(Lockstep, AStoppedPeerIsDroppedAtTheSameStepByEveryone) {
  Connect(3, 1500);
  RunTo(200);
  stopped[2] = true;
  RunTo(600);
  const int64_t at = sessions[0]->DroppedAt(2);
  EXPECT_GE(at, 200);
  EXPECT_LE(at, 200 + 2 * NET_DEFAULT_DELAY + 1);
  EXPECT_EQ(sessions[1]->DroppedAt(2), at);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sessions[i]->PeersPlaying(), 2);
    EXPECT_EQ(sessions[i]->sim.peerShips[2], nullptr);
    EXPECT_EQ(sessions[i]->DesyncStep(), -1);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
