// Geometric questions asked of the segment structure: which segment holds a point, where a
// door side's corners are while its panel slides, the two triangles of a side, whether the
// line between two points is free, and a random point inside a segment. Nothing here keeps
// state: every answer reads the current vertices and door fields of the level.
#pragma once

#include "orv/orvlevel.h"
#include "orv/vector3d.h"

// One triangle of a side as the hit tests see it, with the side it came from and the
// caller's own record for a triangle callback.
struct SIDETRIANGLE {
  VECTOR3D V0;
  VECTOR3D V1;
  VECTOR3D V2;
  int side;
  void* data;
};

// Returns true to accept the triangle and stop the walk; writes its answer into out.
using SIDETRIANGLECALLBACK = bool (*)(const SIDETRIANGLE& triangle, int& out);

// Index of the first segment (ascending slots) that holds the point, and the segment
// itself; -1 and null when none does. A point on a shared side belongs to the lower index.
// While a FIXEDGEOMETRY scope lives (the level's step holds one) the answer comes from the
// level's segment grid, else from the plain scan; both answers are always the same.
int FindSegment(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out);
// The plain scan of every slot.
int FindSegmentScan(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out);
// The test both use: no side plane (through the side's first three corners) has the point
// behind it.
bool SegmentHoldsPoint(const ORVLEVEL& level, const SEGMENT& segment, const VECTOR3D& point);
// Corner slot 0..7 of the segment as the vertex table holds it; the origin for a corner that
// names no vertex (possible only in a damaged file).
const VECTOR3D& SegmentCorner(const ORVLEVEL& level, const SEGMENT& segment, int slot);

// The side's corners 0..3 as they stand in the vertex table. A corner that names no vertex
// (possible only in a damaged file) reads as the origin.
void SideCornerPositions(const ORVLEVEL& level, const SEGMENT& segment, int side, VECTOR3D out[4]);
// The same with the door's moving corners displaced by DoorOffset.
void DisplacedSideCorners(const ORVLEVEL& level, const SEGMENT& segment, int side, VECTOR3D out[4]);

// Displacement of the moving corners of a door side; ZERO_VECTOR for any other side.
VECTOR3D DoorOffset(const ORVLEVEL& level, const SEGMENT& segment, int side);
// The corner 0..3 that orients the door's slide (a stored value outside 0..3 wraps).
int DoorCornerOf(const ORVLEVEL& level, const SEGMENT& segment, int side);
// The side's texture coordinates with the door's slide applied.
void DoorTexCoords(const ORVLEVEL& level, const SEGMENT& segment, int side, TEXCOORD out[4]);

// (c0', c1', c3') and (c1', c2', c3') of the displaced corners; data is left null.
void SideTriangles(const ORVLEVEL& level, const SEGMENT& segment, int side, SIDETRIANGLE out[2]);
// The same from the segment's eight corners as SegmentCorner reads them (the segment grid's
// copy), so that the vertex table is not read again.
void SideTrianglesFromCorners(const SEGMENT& segment, const VECTOR3D* corners, int side, SIDETRIANGLE out[2]);

// Offers the sides' triangles in order (side 0 first triangle, second triangle, side 1 ...)
// until the callback accepts one; out is -1 and the result false when none is accepted.
bool ForEachSideTriangle(const ORVLEVEL& level, const SEGMENT& segment, SIDETRIANGLECALLBACK callback,
                         void* data, int& out);
// The same by slot index; an empty or out-of-range slot offers nothing.
bool ForEachSideTriangle(const ORVLEVEL& level, int segmentIndex, SIDETRIANGLECALLBACK callback, void* data,
                         int& out);

// The first side through which the line from a to b leaves the segment, or -1.
int FirstExitSide(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex);
// -1 when the line from a (in the segment given) reaches b without meeting a side that
// blocks sight, else the blocking side in the segment where it was met. While a
// FIXEDGEOMETRY scope lives, the corners come from the segment grid and each corner pair's
// edge is judged once per segment for both triangles and both sides it bounds; the answer
// is always TraceSightScan's.
int TraceSight(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex);
// The same from FirstExitSide in every segment on the way.
int TraceSightScan(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int segmentIndex);
// True when the line from a to b is free; hint is the segment holding a when known.
bool LineOfSight(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, const SEGMENT* hint);
// LineOfSight with the hint segments[hintSlot] (none for -1 or an empty slot), whose slot
// needs no looking up: a segment is held by one slot only.
bool LineOfSightFromSlot(const ORVLEVEL& level, const VECTOR3D& a, const VECTOR3D& b, int hintSlot);

// Trilinear mix of the eight corners by three random fractions: always inside a convex
// segment, not uniformly spread.
VECTOR3D RandomPointInSegment(const ORVLEVEL& level, const SEGMENT& segment);
