// A side of a level's segment and one corner of that side: what the editor's user has
// selected, kept by the editor and handed to what works on it or draws it. It names slots,
// so after its segment is deleted it names an empty one, and the lookups find nothing.
#pragma once

#include <cstdint>

#include "orv/orvlevel.h"

struct SELECTION {
  int32_t segment = -1;  // -1: nothing selected
  int32_t side = 0;      // 0..5
  int32_t corner = 0;    // 0..3, in the side's corner order
};

// Each is null when nothing is selected, the slot is empty or a number is out of range.
SEGMENT* SelectedSegment(const ORVLEVEL& level, const SELECTION& selection);
SIDE* SelectedSide(const ORVLEVEL& level, const SELECTION& selection);
VECTOR3D* SelectedCornerVertex(const ORVLEVEL& level, const SELECTION& selection);
