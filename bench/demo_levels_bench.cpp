// One game step of each demo level as the game runs it, the player's ship at the start:
// the Large level is built near the tables' limits to show what a full level costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "orv/datadir.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"

namespace {

const char* const LEVELS[] = {"Training.ORVLevel", "Arena.ORVLevel", "Large.ORVLevel"};

void BM_DemoLevelStep(benchmark::State& state) {
  // The levels and the models their things need sit in the data folder beside the program.
  EnterDataDirectoryFrom(ExecutableDirectory(), nullptr);
  LoadThingModels();
  SeedRandom(1);
  auto level = std::make_unique<ORVLEVEL>(LEVELS[state.range(0)]);
  CurrentLevel = level.get();
  VECTOR3D start;
  if (level->FindStartPoint(start)) {
    auto* player = new SPACESHIP;
    player->position = start;
    player->up = {0.0f, 1.0f, 0.0f};
    player->right = {1.0f, 0.0f, 0.0f};
    player->forward = {0.0f, 0.0f, -1.0f};
    player->playerControlled = 1;
    player->team = 1;
    player->goal = start;
    if (level->Add(player) < 0) delete player;
  }
  for (auto _ : state) {
    level->StepCollide();
    level->StepUpdate();
    level->StepDoors();
  }
  state.SetLabel(LEVELS[state.range(0)]);
  CurrentLevel = nullptr;
}
BENCHMARK(BM_DemoLevelStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
