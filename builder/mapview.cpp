/*
 * Divides the client area into panes and draws a level as flat maps in them, then answers what
 * lies under a point or inside a rectangle of such a map. MapUV flattens world points for the
 * drawing, PickOnMap and InsideBand alike, so a pick agrees with what is on screen. PaneToMap and
 * MapToPane carry points between client pixels, where y grows downward, and map units, where v
 * grows upward. Nothing is remembered between calls: level, view and scene are passed in, and
 * DrawMapView needs a current GL context.
 */
#include "builder/mapview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "orv/edit/group.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"
#include "orv/texture.h"
#include "orv/thing.h"

namespace builder {

namespace {

// Markers of things, lights and points, in pixels from their middle.
constexpr float MARKER_PIXELS = 4.0f;
// A grid finer than this many pixels a step is drawn at a multiple of its step.
constexpr float GRID_MIN_PIXELS = 6.0f;
// How far the view cone reaches, in pixels of the map.
constexpr float CONE_PIXELS = 40.0f;

// The twelve edges of a segment as pairs of corner slots (of the default cube's layout,
// which every segment shares).
constexpr int EDGES[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

void Colour(const float c[3]) {
  glColor3f(c[0], c[1], c[2]);
}

// Must run between glBegin and glEnd, as do SegmentEdges and Marker.
void Vertex(MAPKIND kind, const VECTOR3D& p) {
  float u, v;
  MapUV(kind, p, u, v);
  glVertex2f(u, v);
}

// Adds to a GL_LINES batch the caller has opened, so many segments share one batch; an empty slot
// adds nothing.
void SegmentEdges(const ORVLEVEL& level, MAPKIND kind, int i) {
  const SEGMENT* s = level.segments[i];
  if (!s) return;
  for (const auto& e : EDGES) {
    const VECTOR3D* a = level.vertices[s->vertex[e[0]]];
    const VECTOR3D* b = level.vertices[s->vertex[e[1]]];
    // Both ends are checked before either is sent: GL_LINES pairs vertices by count, and a lone
    // one would mispair all that follow.
    if (!a || !b) continue;
    Vertex(kind, *a);
    Vertex(kind, *b);
  }
}

// The corners go round the square in order, so the same four serve GL_QUADS as a filled marker and
// GL_LINE_LOOP as a frame. half is in map units.
void Marker(MAPKIND kind, const VECTOR3D& p, float half) {
  float u, v;
  MapUV(kind, p, u, v);
  glVertex2f(u - half, v - half);
  glVertex2f(u + half, v - half);
  glVertex2f(u + half, v + half);
  glVertex2f(u - half, v + half);
}

void DrawGrid(const MAPVIEW& view, float halfW, float halfH, float grid) {
  // The grid must be above zero, or the doubling never ends. With a grid of 32 at 16 units per
  // pixel, 32 is 2 pixels and 64 is 4, so lines are drawn every 128, at 8 pixels. Doubling keeps
  // them on true grid positions.
  float step = grid;
  while (step / view.unitsPerPixel < GRID_MIN_PIXELS) step *= 2.0f;
  const float u0 = view.centreU - halfW, u1 = view.centreU + halfW;
  const float v0 = view.centreV - halfH, v1 = view.centreV + halfH;
  Colour(MAP_GRID_COLOUR);
  glBegin(GL_LINES);
  // floor starts on the multiple at or before the edge, for negative values too: u0 = -100 with
  // step 32 gives -128.
  for (float u = std::floor(u0 / step) * step; u <= u1; u += step) {
    glVertex2f(u, v0);
    glVertex2f(u, v1);
  }
  for (float v = std::floor(v0 / step) * step; v <= v1; v += step) {
    glVertex2f(u0, v);
    glVertex2f(u1, v);
  }
  glEnd();
}

}  // namespace

// Returns how many panes were filled; pane 0 is the 3D view, marked by map -1. The halves share
// their edge and the second takes the odd pixel: a width of 801 gives 400 and 401.
int LayoutPanes(VIEWLAYOUT layout, int w, int h, VIEWPANE panes[MAX_PANES]) {
  const int halfW = w / 2, halfH = h / 2;
  switch (layout) {
    case LAYOUT_3D_TOP:
    case LAYOUT_3D_FRONT:
    case LAYOUT_3D_SIDE:
      panes[0] = {{0, 0, halfW, h}, -1};
      // The subtraction turns the layout into a map kind, so the three layouts must stay
      // consecutive and in the order of the map kinds.
      panes[1] = {{halfW, 0, w, h}, static_cast<int>(layout) - LAYOUT_3D_TOP};
      return 2;
    case LAYOUT_FOUR:
      panes[0] = {{0, 0, halfW, halfH}, -1};
      panes[1] = {{halfW, 0, w, halfH}, MAP_TOP};
      panes[2] = {{0, halfH, halfW, h}, MAP_FRONT};
      panes[3] = {{halfW, halfH, w, h}, MAP_SIDE};
      return 4;
    case LAYOUT_3D:
    case LAYOUT_COUNT:
      break;
  }
  panes[0] = {{0, 0, w, h}, -1};
  return 1;
}

int PaneAt(const VIEWPANE panes[], int count, int x, int y) {
  for (int i = 0; i < count; ++i) {
    const RECT& r = panes[i].rect;
    // Right and bottom edges are excluded, so a pixel on the border of two panes belongs to just
    // one.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

// Linear and without an offset, so it flattens directions as well as positions; DrawMapView relies
// on that for the camera's cone.
void MapUV(MAPKIND kind, const VECTOR3D& p, float& u, float& v) {
  switch (kind) {
    case MAP_TOP:
      u = p.x;
      v = -p.z;
      return;
    case MAP_FRONT:
      u = p.x;
      v = p.y;
      return;
    case MAP_SIDE:
    case MAP_KIND_COUNT:
      break;
  }
  u = -p.z;
  v = p.y;
}

// With MapAxisV, the way back from MapUV: the world direction in which u or v grows by one. Change
// the signs in both places together, or a move along the axis runs against the map.
VECTOR3D MapAxisU(MAPKIND kind) {
  return kind == MAP_SIDE ? VECTOR3D{0.0f, 0.0f, -1.0f} : VECTOR3D{1.0f, 0.0f, 0.0f};
}

VECTOR3D MapAxisV(MAPKIND kind) {
  return kind == MAP_TOP ? VECTOR3D{0.0f, 0.0f, -1.0f} : VECTOR3D{0.0f, 1.0f, 0.0f};
}

void PaneToMap(const MAPVIEW& view, const RECT& pane, int x, int y, float& u, float& v) {
  const float cx = (pane.left + pane.right) * 0.5f, cy = (pane.top + pane.bottom) * 0.5f;
  // For a pane from 0 to 400 both ways, centred on 0, 0 at 2 units per pixel, client point 300,
  // 100 gives u = 200 and v = 200.
  u = view.centreU + (static_cast<float>(x) - cx) * view.unitsPerPixel;
  v = view.centreV - (static_cast<float>(y) - cy) * view.unitsPerPixel;
}

// The inverse of PaneToMap, with fractional pixels kept; unitsPerPixel must not be zero.
void MapToPane(const MAPVIEW& view, const RECT& pane, float u, float v, float& x, float& y) {
  const float cx = (pane.left + pane.right) * 0.5f, cy = (pane.top + pane.bottom) * 0.5f;
  x = cx + (u - view.centreU) / view.unitsPerPixel;
  y = cy - (v - view.centreV) / view.unitsPerPixel;
}

void DrawMapView(const ORVLEVEL& level, MAPKIND kind, const MAPVIEW& view, const RECT& pane, int clientHeight,
                 const MAPSCENE& scene) {
  const int w = pane.right - pane.left, h = pane.bottom - pane.top;
  // An empty pane would give glOrtho equal bounds, which is a GL error.
  if (w <= 0 || h <= 0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
  // GL counts y from the bottom of the window, client rectangles from the top, hence the flip.
  glViewport(pane.left, clientHeight - pane.bottom, w, h);
  glScissor(pane.left, clientHeight - pane.bottom, w, h);
  // glClear ignores the viewport but obeys the scissor; without it the clear would wipe the other
  // panes.
  glEnable(GL_SCISSOR_TEST);
  glClearColor(MAP_BACKGROUND[0], MAP_BACKGROUND[1], MAP_BACKGROUND[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With no depth test, later drawing covers earlier, so the order below is the stacking order:
  // grid, edges, group, current side, markers, band, camera.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  BindTexture(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Half the pane in map units, which makes one pixel exactly unitsPerPixel, the scale PaneToMap
  // uses.
  const float halfW = w * 0.5f * view.unitsPerPixel, halfH = h * 0.5f * view.unitsPerPixel;
  glOrtho(view.centreU - halfW, view.centreU + halfW, view.centreV - halfH, view.centreV + halfH, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  if (scene.grid > 0.0f) DrawGrid(view, halfW, halfH, scene.grid);
  glLineWidth(1.0f);
  Colour(MAP_EDGE_COLOUR);
  glBegin(GL_LINES);
  for (int i = 0; i < MAX_SEGMENTS; ++i) SegmentEdges(level, kind, i);
  glEnd();
  glLineWidth(2.0f);
  if (scene.group) {
    Colour(MAP_GROUP_COLOUR);
    glBegin(GL_LINES);
    for (const int i : scene.group->segments) SegmentEdges(level, kind, i);
    glEnd();
  }
  if (scene.current && SelectedSegment(level, *scene.current)) {
    VECTOR3D c[4];
    if (level.SideCornerPoints(scene.current->segment, scene.current->side, c)) {
      Colour(MAP_CURRENT_COLOUR);
      glBegin(GL_LINE_LOOP);
      for (const VECTOR3D& p : c) Vertex(kind, p);
      glEnd();
    }
  }
  // Scaled by the zoom so that markers keep their size in pixels.
  const float half = MARKER_PIXELS * view.unitsPerPixel;
  glBegin(GL_QUADS);
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (const STATICLIGHT* l = level.staticLights[i]) {
      glColor3f(l->colour.x, l->colour.y, l->colour.z);
      Marker(kind, l->position, half);
    }
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (const SPECPOINT* p = level.specPoints[i]) Marker(kind, p->position, half);
  }
  glColor3f(0.3f, 1.0f, 0.3f);
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (const THING* t = level.things[i]) Marker(kind, t->position, half);
  }
  glEnd();
  if (scene.group) {
    // The group's markers framed twice as large.
    Colour(MAP_GROUP_COLOUR);
    // Each frame needs its own glBegin, since a single line loop would chain all the markers
    // together.
    const auto frame = [&](const VECTOR3D& p) {
      glBegin(GL_LINE_LOOP);
      Marker(kind, p, half * 2.0f);
      glEnd();
    };
    for (const int i : scene.group->things) {
      if (const THING* t = level.things[i]) frame(t->position);
    }
    for (const int i : scene.group->lights) {
      if (const STATICLIGHT* l = level.staticLights[i]) frame(l->position);
    }
    for (const int i : scene.group->points) {
      if (const SPECPOINT* p = level.specPoints[i]) frame(p->position);
    }
  }
  if (scene.band) {
    Colour(MAP_GROUP_COLOUR);
    glLineWidth(1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(scene.bandU0, scene.bandV0);
    glVertex2f(scene.bandU1, scene.bandV0);
    glVertex2f(scene.bandU1, scene.bandV1);
    glVertex2f(scene.bandU0, scene.bandV1);
    glEnd();
  }
  // The camera: a dot, and its view 45 degrees to either side of forward, flattened.
  float eu, ev, fu, fv, ru, rv;
  MapUV(kind, scene.eye, eu, ev);
  MapUV(kind, scene.forward, fu, fv);
  MapUV(kind, scene.right, ru, rv);
  const float reach = CONE_PIXELS * view.unitsPerPixel;
  Colour(MAP_CAMERA_COLOUR);
  glBegin(GL_LINES);
  for (const float side : {-1.0f, 1.0f}) {
    float du = fu + ru * side, dv = fv + rv * side;
    const float length = std::sqrt(du * du + dv * dv);
    // An edge of the cone can point straight into the map and flatten to nothing, as one does on
    // the front map when the camera looks midway between +x and -z; dividing by its length would
    // then fail.
    if (length < 1e-3f) continue;
    du = du / length * reach;
    dv = dv / length * reach;
    glVertex2f(eu, ev);
    glVertex2f(eu + du, ev + dv);
  }
  glEnd();
  glBegin(GL_QUADS);
  glVertex2f(eu - half, ev - half);
  glVertex2f(eu + half, ev - half);
  glVertex2f(eu + half, ev + half);
  glVertex2f(eu - half, ev + half);
  glEnd();

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The matrix mode is not among the attributes pushed above, so it is set back by hand.
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

// Works in two passes: a marker within reach wins over any segment, since otherwise the segment
// around it would take the click. reach is in map units, like u and v.
MAPPICK PickOnMap(const ORVLEVEL& level, MAPKIND kind, float u, float v, float reach) {
  MAPPICK pick;
  float best = reach * reach;
  const auto near = [&](MAPPICK::KIND k, int slot, const VECTOR3D& p) {
    float pu, pv;
    MapUV(kind, p, pu, pv);
    const float d = (pu - u) * (pu - u) + (pv - v) * (pv - v);
    // Distances stay squared, and best starts at the reach, so anything farther is refused. On a
    // tie the later one wins: points over lights over things.
    if (d <= best) {
      best = d;
      pick = {k, slot};
    }
  };
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (const THING* t = level.things[i]) near(MAPPICK::THING, i, t->position);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (const STATICLIGHT* l = level.staticLights[i]) near(MAPPICK::LIGHT, i, l->position);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (const SPECPOINT* p = level.specPoints[i]) near(MAPPICK::POINT, i, p->position);
  }
  if (pick.kind != MAPPICK::NOTHING) return pick;
  // A segment whose flat box holds the point, the one with its middle nearest.
  float bestInside = -1.0f;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    float lowU = 1e30f, highU = -1e30f, lowV = 1e30f, highV = -1e30f, midU = 0.0f, midV = 0.0f;
    bool whole = true;
    for (const int32_t vertex : s->vertex) {
      const VECTOR3D* p = level.vertices[vertex];
      if (!p) {
        whole = false;
        break;
      }
      float pu, pv;
      MapUV(kind, *p, pu, pv);
      lowU = std::min(lowU, pu);
      highU = std::max(highU, pu);
      lowV = std::min(lowV, pv);
      highV = std::max(highV, pv);
      midU += pu / CORNER_COUNT;
      midV += pv / CORNER_COUNT;
    }
    // The test is against the bounding box, so a slanted segment can be hit slightly outside its
    // outline. One with a missing corner is never picked.
    if (!whole || u < lowU || u > highU || v < lowV || v > highV) continue;
    const float d = (midU - u) * (midU - u) + (midV - v) * (midV - v);
    // A negative bestInside means none found yet. Segments stacked along the line of sight can
    // share a middle; the strict comparison then keeps the lowest slot.
    if (bestInside < 0.0f || d < bestInside) {
      bestInside = d;
      pick = {MAPPICK::SEGMENT, i};
    }
  }
  return pick;
}

}  // namespace builder

namespace builder {

// The band's corners may come in any order and its edges count as inside. A segment needs all its
// corners within, the others just their position.
GROUPSELECTION InsideBand(const ORVLEVEL& level, MAPKIND kind, float u0, float v0, float u1, float v1) {
  const float lowU = std::min(u0, u1), highU = std::max(u0, u1);
  const float lowV = std::min(v0, v1), highV = std::max(v0, v1);
  const auto inside = [&](const VECTOR3D& p) {
    float u, v;
    MapUV(kind, p, u, v);
    return u >= lowU && u <= highU && v >= lowV && v <= highV;
  };
  GROUPSELECTION g;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    bool all = true;
    // The null test must precede the dereference; a missing corner keeps the segment out.
    for (const int32_t v : s->vertex) all = all && level.vertices[v] && inside(*level.vertices[v]);
    if (all) g.segments.insert(i);
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i] && inside(level.things[i]->position)) g.things.insert(i);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (level.staticLights[i] && inside(level.staticLights[i]->position)) g.lights.insert(i);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (level.specPoints[i] && inside(level.specPoints[i]->position)) g.points.insert(i);
  }
  return g;
}

}  // namespace builder
