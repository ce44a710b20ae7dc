/*
 * Turns the indices of a selection into pointers into the level; the side and corner lookups go
 * through the segment one and give null for an empty segment slot or an index out of range.
 */
#include "orv/selection.h"

SEGMENT* SelectedSegment(const ORVLEVEL& level, const SELECTION& selection) {
  // The index is used unchecked, so it must already be a valid slot.
  return level.segments[selection.segment];
}

SIDE* SelectedSide(const ORVLEVEL& level, const SELECTION& selection) {
  SEGMENT* segment = SelectedSegment(level, selection);
  if (!segment || selection.side < 0 || selection.side >= SIDE_COUNT) return nullptr;
  return &segment->side[selection.side];
}

VECTOR3D* SelectedCornerVertex(const ORVLEVEL& level, const SELECTION& selection) {
  const SEGMENT* segment = SelectedSegment(level, selection);
  if (!segment || selection.side < 0 || selection.side >= SIDE_COUNT || selection.corner < 0 || selection.corner >= SIDE_CORNER_COUNT) {
    return nullptr;
  }
  // Side and corner pick a segment corner, whose vertex slot may itself be empty and give null.
  return level.vertices[segment->vertex[sideCorners[selection.side][selection.corner]]];
}
