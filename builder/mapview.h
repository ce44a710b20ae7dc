// The map views beside the 3D view: the level from above, the front and the side, drawn
// flat (orthographic) with its segments' edges, the group, the things, lights and points,
// the camera with its view cone and the grid.
#pragma once

#include "orv/edit/group.h"
#include "orv/vector3d.h"
#include "orv/window.h"

class ORVLEVEL;

namespace builder {

// Top looks down -y (x to the right, -z up the screen); front looks along -z (x right, y
// up); side looks along -x (-z right, y up).
enum MAPKIND { MAP_TOP, MAP_FRONT, MAP_SIDE, MAP_KIND_COUNT };
// What F4 cycles through.
enum VIEWLAYOUT { LAYOUT_3D, LAYOUT_3D_TOP, LAYOUT_3D_FRONT, LAYOUT_3D_SIDE, LAYOUT_FOUR, LAYOUT_COUNT };

// Where a map view looks: the map point in the middle of its pane, and its scale.
struct MAPVIEW {
  float centreU = 0.0f;
  float centreV = 0.0f;
  float unitsPerPixel = 2.0f;
};
constexpr float MAP_MIN_UNITS_PER_PIXEL = 1.0f / 16.0f;
constexpr float MAP_MAX_UNITS_PER_PIXEL = 256.0f;
// One notch of the wheel zooms by this much.
constexpr float MAP_ZOOM_STEP = 1.25f;

// A part of the client area (top-left origin) and what it shows: -1 the 3D view, else a
// MAPKIND.
struct VIEWPANE {
  RECT rect;
  int map;
};
constexpr int MAX_PANES = 4;
// The panes of a layout over a client area of w x h: the 3D view first. Returns the count.
int LayoutPanes(VIEWLAYOUT layout, int w, int h, VIEWPANE panes[MAX_PANES]);
// The pane under a client point, or -1.
int PaneAt(const VIEWPANE panes[], int count, int x, int y);

// A world point on a map's plane, and the world directions of the map's +u and +v.
void MapUV(MAPKIND kind, const VECTOR3D& p, float& u, float& v);
VECTOR3D MapAxisU(MAPKIND kind);
VECTOR3D MapAxisV(MAPKIND kind);
// A client point of a pane on the map's plane, and back.
void PaneToMap(const MAPVIEW& view, const RECT& pane, int x, int y, float& u, float& v);
void MapToPane(const MAPVIEW& view, const RECT& pane, float u, float v, float& x, float& y);

// What a map view draws besides the level.
struct MAPSCENE {
  const GROUPSELECTION* group = nullptr;
  const SELECTION* current = nullptr;
  VECTOR3D eye, forward, right;
  float grid = 0.0f;  // 0: no grid
  // The rubber band being drawn on this map, if any.
  bool band = false;
  float bandU0 = 0.0f, bandV0 = 0.0f, bandU1 = 0.0f, bandV1 = 0.0f;
};
// Draws one map into its pane of a client area clientHeight high; leaves the viewport and
// matrices as it found them.
void DrawMapView(const ORVLEVEL& level, MAPKIND kind, const MAPVIEW& view, const RECT& pane, int clientHeight,
                 const MAPSCENE& scene);

// The colours a person sees in a map view.
constexpr float MAP_EDGE_COLOUR[3] = {0.85f, 0.85f, 0.85f};
constexpr float MAP_GROUP_COLOUR[3] = {0.0f, 1.0f, 1.0f};
constexpr float MAP_CURRENT_COLOUR[3] = {1.0f, 1.0f, 0.0f};
constexpr float MAP_GRID_COLOUR[3] = {0.22f, 0.22f, 0.3f};
constexpr float MAP_CAMERA_COLOUR[3] = {1.0f, 0.3f, 0.3f};
constexpr float MAP_BACKGROUND[3] = {0.06f, 0.06f, 0.1f};

// What a click in a map view takes: the segment, thing, light or point whose middle lies
// nearest the map point (segments by their middle, a segment the point lies in first).
struct MAPPICK {
  enum KIND { NOTHING, SEGMENT, THING, LIGHT, POINT } kind = NOTHING;
  int slot = -1;
};
MAPPICK PickOnMap(const ORVLEVEL& level, MAPKIND kind, float u, float v, float reach);
// What lies wholly inside a rectangle of a map (corners in any order): segments with all
// eight corners inside, and the things, lights and points.
GROUPSELECTION InsideBand(const ORVLEVEL& level, MAPKIND kind, float u0, float v0, float u1, float v1);

}  // namespace builder
