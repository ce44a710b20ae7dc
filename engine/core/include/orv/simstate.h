// The simulation's whole state as bytes, the same for the same simulation in every build
// and on every machine: what a demo's checkpoints compare, and what a saved game or a
// peer's step can be checked against.
#pragma once

#include <string>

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

// What the image leaves out, so that the hashes of recordings made before stay what they
// were: the ship each shot came from (as slots), which decides whom the shot can hit.
// A saved game holds it right after the image.
void WriteSimulationLinks(SIMULATION& simulation, BYTEWRITER& out);

// Reads an image and its links back into a simulation started on the same level file, so
// that it steps on exactly as the one they were taken from. The whole is read and checked
// against the level before anything changes, and must end where the reader does: on false
// (reason in UTF-8) the simulation is as it was.
bool ReadSimulationState(SIMULATION& simulation, BYTEREADER& in, std::string& reason);
