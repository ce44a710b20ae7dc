// Moves, turns, mirrors and scales of a group of segments with what lies inside them.
#pragma once

#include <string>

#include "orv/edit/group.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

enum AXIS { AXIS_X, AXIS_Y, AXIS_Z };

// p' = centre + matrix (p - centre) + shift, the centre being the middle of the group's
// box; directions of things turn with the matrix.
struct GROUPTRANSFORM {
  float matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  VECTOR3D shift;
};

GROUPTRANSFORM MoveBy(const VECTOR3D& shift);
// Quarter turns are exact: the matrix holds only 0 and +-1, so turning back gives every
// coordinate back to the bit.
GROUPTRANSFORM TurnQuarters(AXIS axis, int quarters);
// Right-handed about the axis, in degrees.
GROUPTRANSFORM TurnDegrees(AXIS axis, float degrees);
GROUPTRANSFORM MirrorAlong(AXIS axis);
GROUPTRANSFORM ScaleBy(float factor);

// The segments to work on (the group's, else the current one), the things, lights and
// points inside them or in the group: all of them change together. Refused, with the
// level untouched and the reason in Windows-1250, when a corner of the group is shared
// with a segment outside it (that segment would be bent), when a factor would flatten the
// segments, or when a segment would come out with a shape fault it did not have (the
// reason is then the level checker's line for it) or inside out or flat.
bool TransformGroup(ORVLEVEL& level, const GROUPSELECTION& group, const SELECTION& current,
                    const GROUPTRANSFORM& transform, std::string& reason);
