// The simulation's whole state as bytes, the same for the same simulation in every build
// and on every machine: what a demo's checkpoints compare, and what a saved game or a
// peer's step can be checked against.
#pragma once

#include "orv/bytestream.h"
#include "orv/sha256.h"

class SIMULATION;

// Every thing in slot order with its class and its whole block (pose, previous pose,
// segment, the class's own fields), the doors, the generator, the steps taken, the
// difficulty, the camera, and which things the step controls and follows (as slots,
// never addresses). In a game of several players each peer's ship instead of the camera
// and the followed things, which are each peer's own.
void WriteSimulationState(SIMULATION& simulation, BYTEWRITER& out);
DIGEST SimulationHash(SIMULATION& simulation);
