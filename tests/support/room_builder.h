// A small room of four segments for the tests of group editing, built through the
// editor's own operations.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "orv/orvlevel.h"

// Grows three segments from side 1 (+x) of the default cube of a new level, in a row from
// x = -100 to x = 700: segments 0..3, each joined to the next through its far side (4)
// and the next one's side 5. A second texture ("FloorPlate.bmp") lines the floors (side 2
// of each), the passage 1-2 is a door ("Door.bmp" on both sides), segment 3 a recharger,
// and the room holds an energy item in segment 1, a light in segment 2 and the start point
// in segment 0.
void BuildRoom(ORVLEVEL& level);
constexpr int ROOM_SEGMENTS = 4;
constexpr float ROOM_LENGTH = 800.0f;

// Whether copy holds, in the segment slots copySlots (in the order of the original's
// segments), the original's segments with their sides (textures by name), the same
// passages among them, corners all moved by one shift, and the original's things, lights
// and points moved by it and otherwise alike, record for record.
::testing::AssertionResult SameRecordsButSlotsAndPlace(const ORVLEVEL& original, const ORVLEVEL& copy,
                                                       const std::vector<int>& copySlots);
