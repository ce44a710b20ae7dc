// ReadSaveGame on any bytes, and the same bytes as the state of a save put into a game of
// the default level, so that the state's reader is reached past the file's digest. What is
// refused says why and leaves the game as it was; what is taken names things of the
// level wherever it refers to one.
#include <string>

#include "fuzz_support.h"
#include "orv/lasershot.h"
#include "orv/savegame.h"
#include "orv/simstate.h"
#include "orv/simulation.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"

namespace {

bool InLevel(const ORVLEVEL& level, const THING* thing) {
  if (!thing) return true;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i] == thing) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  LoadThingModels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SAVEGAME save;
  std::string reason;
  bool read = false;
  if (!RunReader([&] { read = ReadSaveGame(data, size, save, reason); })) Finding("reading a save ended the program");
  if (!read && reason.empty()) Finding("a refused save gave no reason");

  static SIMULATION* const sim = new SIMULATION;
  SAVEGAME state;
  state.state.assign(data, data + size);
  const DIGEST before = SimulationHash(*sim);
  reason.clear();
  bool restored = false;
  if (!RunReader([&] { restored = RestoreSimulationState(*sim, state, reason); })) {
    Finding("restoring a state ended the program");
  }
  if (!restored) {
    if (reason.empty()) Finding("a refused state gave no reason");
    if (SimulationHash(*sim) != before) Finding("a refused state changed the game");
    return 0;
  }
  const ORVLEVEL& level = sim->level;
  const THING* const refs[] = {sim->viewThing, sim->controlledThing, sim->savedViewThing, sim->savedControlledThing,
                               sim->playerShip};
  for (const THING* ref : refs) {
    if (!InLevel(level, ref)) Finding("a restored reference names no thing of the level");
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    const LASERSHOT* shot = dynamic_cast<const LASERSHOT*>(level.things[i]);
    if (shot && !InLevel(level, shot->owner)) Finding("a restored shot's owner is no thing of the level");
  }
  return 0;
}
