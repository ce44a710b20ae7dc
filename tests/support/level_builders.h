// Small levels built in memory for tests of the simulation.
#pragma once

#include "orv/orvlevel.h"

// Puts a second default-sized cube on top of segment 0 of a new level (y from 100 to 300),
// joined through segment 0's side 0 (+y) and the new cube's side 2 (-y); both shared sides
// get the wall type. Returns the new segment's index.
int StackCubeOnTop(ORVLEVEL& level, int32_t sharedWallType);


// Grows a new segment out of a side of a segment, as the editor's grow command does: a
// cube of the side's size, joined to it by a passage (the new segment's side 5); its side
// 4 lies opposite. Returns the new segment's index, -1 when the side is taken.
int GrowCube(ORVLEVEL& level, int segment, int side);
