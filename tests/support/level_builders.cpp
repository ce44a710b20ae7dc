/*
 * Makes small test levels, either by writing a second cube's corners, sides and links directly or
 * by running the editor's GrowSegment and checking what it did. Both ways hand back the new
 * segment's slot.
 */
#include "level_builders.h"

#include "orv/edit/segments.h"
#include "orv/selection.h"

int StackCubeOnTop(ORVLEVEL& level, int32_t sharedWallType) {
  SEGMENT top;
  for (int k = 0; k < 8; ++k) {
    if (k & 2) {
      // The lower corners are segment 0's upper ones: slot k with bit 1 set sits where
      // segment 0 has slot k - 2.
      top.vertex[k] = level.segments[0]->vertex[k - 2];
    } else {
      VECTOR3D corner = DefaultCubeCorner(k);
      corner.y += 2.0f * DEFAULT_CUBE_HALF;
      top.vertex[k] = level.Add(corner);
    }
  }
  for (SIDE& side : top.side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
  }
  const int index = level.Add(top);
  // The passage is recorded in both segments, so link and wall type are set from each end.
  SEGMENT& bottom = *level.segments[0];
  bottom.neighbour[0] = index;
  bottom.side[0].wallType = sharedWallType;
  level.segments[index]->neighbour[2] = 0;
  level.segments[index]->side[2].wallType = sharedWallType;
  return index;
}

int GrowCube(ORVLEVEL& level, int segment, int side) {
  SELECTION selection;
  selection.segment = segment;
  selection.side = side;
  const int before = level.segments.Count();
  if (!GrowSegment(level, selection)) return -1;
  // A link alone could be an older neighbour, so the count must also have risen by exactly one.
  return level.segments[segment]->neighbour[side] >= 0 && level.segments.Count() == before + 1
             ? level.segments[segment]->neighbour[side]
             : -1;
}
