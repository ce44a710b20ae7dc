// Building the level's geometry: growing a segment out of the selected side, joining two
// sides, deleting segments, moving corners. Every operation works on the level's
// selection and does nothing when nothing (or an emptied slot) is selected.
#pragma once

#include <functional>

#include "orv/orvlevel.h"
#include "orv/selection.h"

// A new segment in front of the selected side, as deep as the side's mean edge length.
// With a grid step given, the four new corners go to the nearest grid points, unless that
// would leave the new segment twisted, concave, inside out or flat: then they stay where
// they fell. Refused with a beep, leaving the level as it was, when the side is joined
// already, the vertex or segment table has no room, or the side is degenerate. True when
// grown.
bool GrowSegment(ORVLEVEL& level, const SELECTION& selection, float grid = 0.0f);

// The join click: the selected side is remembered, pick() selects the clicked side in
// selection, and the clicked side is laid onto the remembered one. False when there was no
// selected side, pick() hit nothing, or the join was refused.
bool PickAndJoin(ORVLEVEL& level, const SELECTION& selection, const std::function<bool()>& pick, int shift);
// Side sb of segment b is laid onto side sa of segment a: corner i of side sa goes to
// corner (3 - (shift + i)) mod 4 of side sb, and the two become an open passage.
bool JoinSides(ORVLEVEL& level, int a, int sa, int b, int sb, int shift);
// Whether laying side sb of b onto side sa of a is a join a user rarely means: two sides
// of one segment, or sides that do not face each other (their inward normals point the
// same way, or b's side lies inside a). Such joins are allowed, after a question.
bool JoinNeedsConfirmation(const ORVLEVEL& level, int a, int sa, int b, int sb);
// The shift that pairs the corners of the two sides with the least total distance (of
// equal sums the lowest shift): what a designer joining two sides that face each other
// means. 0 when either side is missing.
int NearestJoinShift(const ORVLEVEL& level, int a, int sa, int b, int sb);
// Whether the join would leave a segment it moves (b, and those sharing b's old corners)
// twisted, concave, inside out or flat, judged as the level checker judges shapes.
bool JoinSpoilsShape(const ORVLEVEL& level, int a, int sa, int b, int sb, int shift);
// The join dialog's number N (the corner of the clicked side that meets corner 0)
// becomes the shift JoinSides takes.
constexpr int MergeShiftFromCorner(long corner) {
  return static_cast<int>(3 - corner);
}
constexpr int MergeCornerFromShift(int shift) {
  return ((3 - shift) % 4 + 4) % 4;
}
constexpr int DEFAULT_MERGE_SHIFT = 0;

void DeleteSelectedSegment(ORVLEVEL& level, const SELECTION& selection);
void DeleteSegment(ORVLEVEL& level, int i);
// Side s of segment i and its neighbour's sides towards i become closed walls.
void Unlink(ORVLEVEL& level, int i, int s);
// Deletes every vertex that no segment names.
void RemoveUnusedVertices(ORVLEVEL& level);

void MoveSelectedCorner(ORVLEVEL& level, const SELECTION& selection, float dx, float dy, float dz);

// The selected side's wall type. Door, shoot-through and see-through work from both
// segments of a passage only when both sides have them, so these (and the open passage
// that replaces one) are set on the partner side too.
void SetSelectedWallType(ORVLEVEL& level, const SELECTION& selection, int32_t wallType);

// Vertices closer than this are one point to the welding.
constexpr float WELD_DISTANCE = 0.01f;
// Every vertex within WELD_DISTANCE of a lower slot's becomes that one (the lowest of a
// cluster), unused vertices go, each passage gets its partner's link back where the two
// sides now have the same corners, and two open sides on the same corners that face each
// other become a passage. Returns the number of vertices welded away.
int WeldVertices(ORVLEVEL& level);
