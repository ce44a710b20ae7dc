// Building the level's geometry: growing a segment out of the selected side, joining two
// sides, deleting segments, moving corners. Every operation works on the level's
// selection and does nothing when nothing (or an emptied slot) is selected.
#pragma once

#include <functional>

#include "orv/orvlevel.h"

// A new segment in front of the selected side, as deep as the side's mean edge length.
// Refused with a beep, leaving the level as it was, when the side is joined already, the
// vertex or segment table has no room, or the side is degenerate. True when grown.
bool GrowSegment(ORVLEVEL& level);

// The join click: the selected side is remembered, pick() selects the clicked side, and
// the clicked side is laid onto the remembered one. False when there was no selected
// side, pick() hit nothing, or the join was refused.
bool PickAndJoin(ORVLEVEL& level, const std::function<bool()>& pick, int shift);
// Side sb of segment b is laid onto side sa of segment a: corner i of side sa goes to
// corner (3 - (shift + i)) mod 4 of side sb, and the two become an open passage.
bool JoinSides(ORVLEVEL& level, int a, int sa, int b, int sb, int shift);
// The join dialog's number N (the corner of the clicked side that meets corner 0)
// becomes the shift JoinSides takes.
constexpr int MergeShiftFromCorner(long corner) {
  return static_cast<int>(3 - corner);
}
constexpr int DEFAULT_MERGE_SHIFT = 0;

void DeleteSelectedSegment(ORVLEVEL& level);
void DeleteSegment(ORVLEVEL& level, int i);
// Side s of segment i and its neighbour's sides towards i become closed walls.
void Unlink(ORVLEVEL& level, int i, int s);
// Deletes every vertex that no segment names.
void RemoveUnusedVertices(ORVLEVEL& level);

void MoveSelectedCorner(ORVLEVEL& level, float dx, float dy, float dz);
