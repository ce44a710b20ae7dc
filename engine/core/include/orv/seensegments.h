// The segments a player has seen of a level, and those there are to see. Marks are taken
// in the step, from the ship's pose, with the view the game draws: the same inputs give the
// same marks on every machine, with or without a window, however many frames were drawn.
#pragma once

#include <cstdint>

#include "orv/orvlevel.h"
#include "orv/vector3d.h"
#include "orv/visibility.h"

// The view a ship's pose gives, as the game draws it by default: the fixed vertical field
// and 4:3 shape, whatever the screen's.
VIEWCAMERA ShipViewCamera(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up);

class SEENSEGMENTS {
 public:
  void Clear();
  // Marks every segment the view from the pose reaches past the sides that hide what is
  // behind them, and always the eye's own segment. Where the walk cannot tell (the eye
  // outside the level or against a wall) only the eye's segment counts: a doubtful view
  // never uncovers the level. The walk is only working space. Allocation-free.
  void Mark(const ORVLEVEL& level, VISIBLESEGMENTS& walk, const VECTOR3D& eye, const VECTOR3D& forward,
            const VECTOR3D& up);
  void MarkSegment(int segment);
  bool Seen(int segment) const { return segment >= 0 && segment < MAX_SEGMENTS && seen[segment] != 0; }
  int Count() const { return count; }
  // Adds the other's marks to these.
  void Merge(const SEENSEGMENTS& other);

 private:
  uint8_t seen[MAX_SEGMENTS] = {};
  int count = 0;
};

// The segments a ship can fly to from the given one: through every joined side that is a
// passage or a door. out (MAX_SEGMENTS entries) is set for each, the start included; the
// number found.
int ReachableSegments(const ORVLEVEL& level, int from, bool* out);
