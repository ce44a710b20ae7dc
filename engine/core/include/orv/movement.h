// Things moving through the segments: each step's movement of a thing is corrected
// against the solid sides so that it stays inside, slides along walls and opens the doors
// it runs into. Passable sides never block; every other wall type does.
#pragma once

#include "orv/vector3d.h"

class ORVLEVEL;
class THING;
struct SEGMENT;

// The sphere swept along each corner of a thing's box.
constexpr float CORNER_SWEEP_RADIUS = 5.0f;
// Below this length a motion counts as none, and a side met nearer than this along the
// path is not met at all.
constexpr float MIN_SWEEP_MOTION = 1e-6f;
constexpr float MIN_SWEEP_HIT = 1e-6f;

// Which segments a sweep tests. Without a segment, both limited modes test every segment.
enum SWEEPMODE : int {
  SWEEP_ALL_SEGMENTS = 0,
  SWEEP_NEIGHBOURHOOD = 1,  // the segment, then its neighbours in ascending index
  SWEEP_ONE_SEGMENT = 2,
};

// One step's correction of a thing: its outer sphere asks whether the move from
// prevPosition touches a solid side; only then are the box corners swept (each may move
// the thing) and a final sliding sweep of the inner sphere follows. Sets hitWall.
void MoveThroughLevel(ORVLEVEL& level, THING& thing);

// Corrects the motion of a sphere from start to end against the solid sides of the
// segments the mode chooses, one after another on the same end point; true when any side
// was touched. End changes only with slide, and only a sliding sweep opens doors.
bool SweepLevel(ORVLEVEL& level, const VECTOR3D& start, int mode, SEGMENT* segment, float radius, bool sweep,
                VECTOR3D& end, bool slide);
// The same against the six sides of one segment, each as its two triangles with the door
// panel where it has slid to.
bool SweepSegment(ORVLEVEL& level, const VECTOR3D& start, SEGMENT& segment, float radius, bool sweep,
                  VECTOR3D& end, bool slide);
// The same against one side triangle, whose normal points into the segment. With sweep the
// centre's path is followed first; then the end point is kept a radius off the triangle's
// plane and off its edges.
bool SweepTriangle(const VECTOR3D& start, const VECTOR3D& v0, const VECTOR3D& v1, const VECTOR3D& v2,
                   float radius, bool sweep, VECTOR3D& end, bool slide);
