#include "orv/simstate.h"

#include <cstring>
#include <typeinfo>

#include "orv/services.h"
#include "orv/simulation.h"
#include "orv/spaceship.h"
#include "orv/thing.h"

void WriteSimulationState(SIMULATION& sim, BYTEWRITER& out) {
  ORVLEVEL& level = sim.level;
  out.Int32(static_cast<int32_t>(sim.stepsRun));
  out.Int32(static_cast<int32_t>(RandomState()));
  out.Int32(level.sparkCountdown);
  // Fixed for a game, but a peer or a saved game at another difficulty is another game.
  out.Int32(level.difficulty);
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* const thing = level.things[i];
    if (!thing) continue;
    out.Int32(i);
    // The class's mangled name: fixed by the source, unlike any address.
    const char* const className = typeid(*thing).name();
    const size_t length = std::strlen(className);
    out.Int32(static_cast<int32_t>(length));
    out.Bytes(className, length);
    // Which segment's colour last lit the model is the drawing's cache: a run without a
    // window never fills it, and no step reads it.
    const int32_t litSegment = thing->litSegment;
    thing->litSegment = -1;
    thing->WriteBlock(out);
    thing->litSegment = litSegment;
  }
  out.Int32(-1);
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    const SEGMENT* const segment = level.segments[s];
    if (!segment) continue;
    for (int k = 0; k < SIDE_COUNT; ++k) {
      const SIDE& side = segment->side[k];
      if (side.wallType != WALL_DOOR && side.doorState == DOOR_CLOSED && side.doorPosition == 0.0f) continue;
      out.Int32(s * SIDE_COUNT + k);
      out.Int32(side.wallType);
      out.Int32(side.doorState);
      out.Float(side.doorPosition);
    }
  }
  out.Int32(-1);
  if (sim.peerCount > 0) {
    // The camera and the local ship are each peer's own: only who flies what is shared.
    out.Int32(sim.peerCount);
    for (int i = 0; i < sim.peerCount; ++i) out.Int32(sim.SlotOf(sim.peerShips[i]));
    return;
  }
  const THING* const playerShip = sim.playerShip;
  const THING* const refs[] = {sim.viewThing, sim.controlledThing, sim.savedViewThing,
                               sim.savedControlledThing, playerShip};
  for (const THING* ref : refs) out.Int32(sim.SlotOf(ref));
  out.Byte(sim.hadPlayerShip ? 1 : 0);
  out.Vector(sim.camera.eye);
  out.Vector(sim.camera.up);
  out.Vector(sim.camera.forward);
  out.Vector(sim.camera.right);
}

DIGEST SimulationHash(SIMULATION& sim) {
  // Hashed every second of a recording or a playback: the image's memory is kept.
  static BYTEWRITER out;
  out.Clear();
  WriteSimulationState(sim, out);
  return Sha256(out.Data().data(), out.Size());
}
