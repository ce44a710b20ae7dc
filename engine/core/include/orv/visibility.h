// Which segments a camera can see. A level of convex segments joined side to side is a
// world of cells and portals: a ray from the eye leaves each cell it crosses through one
// side, and stops at the first side that hides what lies behind it. So walking from the
// eye's segment through every side that lets the view through, each passage narrowed to
// the part of the screen it covers, reaches every segment that can show. The answer errs
// only towards more: whenever the walk cannot vouch for that, it answers "everything".
#pragma once

#include <cstdint>

#include "orv/orvlevel.h"
#include "orv/vector3d.h"

class THING;

// A camera as drawing sees it: the matrix from world to clip coordinates (column-major,
// projection times model-view) and the viewport's size in pixels.
struct VIEWCAMERA {
  double clipFromWorld[16];
  double modelView[16];
  double projection[16];
  int viewportWidth;
  int viewportHeight;
};
// The camera of the given matrices (column-major) and viewport.
VIEWCAMERA ViewCamera(const double modelView[16], const double projection[16], int viewportWidth,
                      int viewportHeight);

// A plane through three corners of a side: a point on it and its normal, not of unit
// length, with that length.
struct SIDEPLANE {
  VECTOR3D a;
  double n[3];
  double length;
};

class VISIBLESEGMENTS {
 public:
  // Walks from the eye's segment. drawUntextured tells whether sides without a texture are
  // drawn (the editor) or left out, so that the view passes through them (the game).
  // Allocation-free.
  void Find(const ORVLEVEL& level, const VIEWCAMERA& camera, bool drawUntextured);
  // The same walk from the level's data alone, going only from segment to segment through
  // untextured open sides and doors that have moved: what a player is sure to have seen,
  // without asking the drawing which textures it has uploaded or which have keyed-out
  // texels. Allocation-free.
  void FindBySides(const ORVLEVEL& level, const VIEWCAMERA& camera);
  // Every segment and every thing must be drawn: the camera is outside the level, too
  // close to a side that hides, or looks through a side into nothing.
  bool Everything() const { return everything; }
  bool Sees(int segment) const { return everything || reached[segment] == walk; }
  // A thing is drawn unless it lies wholly outside the view volume or wholly inside a
  // segment that cannot be seen.
  bool SeesThing(const ORVLEVEL& level, const THING& thing) const;
  // Segments reached by the last walk (for measuring the walk).
  int ReachedCount() const { return reachedCount; }

 private:
  struct RECT {
    double x0, y0, x1, y1;
  };
  void Enter(int segment, const RECT& through);
  void Visit(const ORVLEVEL& level, int segment, bool drawUntextured);
  bool PortalRect(const VECTOR3D corner[4], const RECT& view, RECT& out) const;
  void LookThroughWindows(const ORVLEVEL& level);

  bool everything = true;
  bool bySides = false;
  VECTOR3D eye;
  double clip[16] = {};
  // The six planes of the view volume, a x + b y + c z + d >= 0 inside, with (a, b, c) of
  // unit length: distances in world units.
  double volume[6][4] = {};
  // Distance from the eye to the corners of the near plane: nearer sides may be cut open.
  double nearReach = 0.0;
  // Two pixels in clip coordinates, for the rounding between this walk and the rasterizer.
  double margin = 0.0;
  uint32_t walk = 0;
  uint32_t reached[MAX_SEGMENTS] = {};
  // The part of the screen through which each reached segment is seen (a bounding
  // rectangle of all the ways in, in normalized device coordinates).
  RECT seen[MAX_SEGMENTS] = {};
  bool waiting[MAX_SEGMENTS] = {};
  int reachedCount = 0;
  // Segments to visit, each at most once at a time; a segment comes back only when it is
  // seen through more of the screen, and after this many visits the walk answers
  // "everything" rather than go on.
  int pending[MAX_SEGMENTS] = {};
  int pendingCount = 0;
  int visits = 0;
  static constexpr int MAX_VISITS = 16 * MAX_SEGMENTS;
  // Sides seen through into no segment (a grating on an outer wall), with the part of the
  // screen they cover; past this many the walk answers "everything".
  struct WINDOW {
    RECT view;
    // The planes through three corners each, in the side's winding.
    SIDEPLANE plane[4];
    bool planesDefined;
    bool tame;  // every corner coordinate finite and small enough to bound the rounding
  };
  static bool Beyond(const WINDOW& window, const VECTOR3D& lo, const VECTOR3D& hi, bool tame,
                     const VECTOR3D box[CORNER_COUNT]);
  static constexpr int MAX_WINDOWS = 256;
  WINDOW windows[MAX_WINDOWS];
  int windowCount = 0;
};
