// One frame of a level: the static sides from display lists (or afresh), the doors, the
// things, and the editor's markers with their labels; of the segments and things only
// those the camera can see.
#include "orv/leveldraw.h"

#include <GL/gl.h>

#include <cstdio>
#include <utility>

#include "orv/glsurface.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"
#include "orv/services.h"
#include "orv/text.h"
#include "orv/texture.h"
#include "orv/thing.h"
#include "orv/topology.h"
#include "orv/visibility.h"

namespace {

void Vertex(const VECTOR3D& v) {
  glVertex3f(v.x, v.y, v.z);
}

void Label(const VECTOR3D& at, const char* text) {
  DrawText3D(at.x, at.y, at.z, text, FONT_LIST_BASE);
}

// The marker labels of one frame. A label whose anchor lies within a marker's width of
// an earlier one's (a light and a start point put in one place) goes a line lower for each
// such, so that each reads.
class LABELSTACK {
 public:
  void Draw(const VECTOR3D& at, const char* text) {
    int below = 0;
    for (int i = 0; i < count_; ++i) below += Length(anchors_[i] - at) < 2.0f * MARKER_HALF_SIZE;
    if (count_ < CAPACITY) anchors_[count_++] = at;
    if (below == 0) {
      Label(at, text);
    } else {
      DrawText3DShifted(at.x, at.y, at.z, 0.0f, -static_cast<float>(below * FONT_PIXEL_HEIGHT), text,
                        FONT_LIST_BASE);
    }
  }

 private:
  static constexpr int CAPACITY = 64;
  VECTOR3D anchors_[CAPACITY];
  int count_ = 0;
};

// The smallest list name not in use, or 0 when every one below the limit is taken.
unsigned FreeListName() {
  for (unsigned n = 1; n < LEVEL_LIST_NAME_LIMIT; ++n) {
    if (!glIsList(n)) return n;
  }
  return 0;
}

// A pending error means broken data or a broken program; the frame goes on either way.
void ReportPendingErrors() {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  // OpenGL keeps one flag per kind of error; a lost context may keep reporting itself.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  char text[96];
  std::snprintf(text, sizeof text, "DrawLevel: glGetError()==GL_NO_ERROR (0x%04X)", error);
  ShowMessage(text, "HIBA!", MB_ICONWARNING);
}

// Binds what the side is drawn with; false when the side is not drawn at all.
bool BindSideTexture(const ORVLEVEL& level, const SIDE& side, bool drawUntextured) {
  if (side.texture == -1) {
    if (!drawUntextured || !level.invisibleSideTexture) return false;
    level.invisibleSideTexture->Bind();
    return true;
  }
  // A side naming an empty or impossible slot shows in its corner colours alone.
  if (side.texture < 0 || side.texture >= MAX_TEXTURES || !level.textures[side.texture]) {
    BindTexture(0);
    return true;
  }
  TEXTURE& texture = *level.textures[side.texture];
  // A texture whose file is missing or unreadable keeps its slot; its sides look untextured.
  texture.Upload();
  if (!texture.hasImage && TextureUploadsEnabled()) {
    if (drawUntextured && level.invisibleSideTexture) {
      level.invisibleSideTexture->Bind();
    } else {
      BindTexture(0);
    }
    return true;
  }
  texture.Bind();
  return true;
}

// How the editor shows a side that has no texture yet, so that the level's structure reads
// before it is dressed: an open passage as an outline, through which the next segment
// shows; a door, a grate one shoots through and a window each in a colour of its own over
// the invisible-side texture; a plain wall (or an opening into nothing) as it is.
enum UNTEXTUREDLOOK { LOOK_PLAIN, LOOK_OUTLINE, LOOK_DOOR, LOOK_SHOOTTHROUGH, LOOK_SEETHROUGH };

constexpr VECTOR3D LOOK_TINTS[] = {
    {1.0f, 1.0f, 1.0f},    // plain
    {0.3f, 1.0f, 0.4f},    // the passage's outline
    {1.0f, 0.55f, 0.15f},  // door
    {1.0f, 0.3f, 0.3f},    // shoot-through
    {0.35f, 0.75f, 1.0f},  // see-through
};

UNTEXTUREDLOOK UntexturedLook(const ORVLEVEL& level, const SEGMENT& segment, int s) {
  const SIDE& side = segment.side[s];
  const int next = segment.neighbour[s];
  const bool joined = next >= 0 && next < MAX_SEGMENTS && level.segments[next];
  switch (side.wallType) {
    case WALL_PASSABLE: return joined ? LOOK_OUTLINE : LOOK_PLAIN;
    case WALL_DOOR: return LOOK_DOOR;
    case WALL_SHOOTTHROUGH: return LOOK_SHOOTTHROUGH;
    case WALL_SEETHROUGH: return LOOK_SEETHROUGH;
    default: return LOOK_PLAIN;
  }
}

void DrawOutline(const ORVLEVEL& level, const SEGMENT& segment, int s, bool dimmed) {
  VECTOR3D corner[4];
  SideCornerPositions(level, segment, s, corner);
  const VECTOR3D& tint = LOOK_TINTS[LOOK_OUTLINE];
  const float shade = dimmed ? 0.5f : 1.0f;
  BindTexture(0);
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
  glDisable(GL_TEXTURE_2D);
  glLineWidth(2.0f);
  glColor3f(tint.x * shade, tint.y * shade, tint.z * shade);
  glBegin(GL_LINE_LOOP);
  for (const VECTOR3D& c : corner) Vertex(c);
  glEnd();
  glPopAttrib();
  glColor3f(1.0f, 1.0f, 1.0f);
}

void DrawSide(const ORVLEVEL& level, const SEGMENT& segment, int s, bool dimmed,
              const VECTOR3D& tint = LOOK_TINTS[LOOK_PLAIN]) {
  const SIDE& side = segment.side[s];
  VECTOR3D corner[4];
  SideCornerPositions(level, segment, s, corner);
  const VECTOR3D normal = PlaneNormal(corner[0], corner[1], corner[2]);
  DisplacedSideCorners(level, segment, s, corner);
  TEXCOORD tex[4];
  DoorTexCoords(level, segment, s, tex);
  const float shade = dimmed ? 0.5f : 1.0f;
  glBegin(GL_QUADS);
  for (int j = 0; j < 4; ++j) {
    const VECTOR3D& c = side.cornerColour[j];
    glColor3f(c.x * shade * tint.x, c.y * shade * tint.y, c.z * shade * tint.z);
    glTexCoord2f(tex[j].s, tex[j].t);
    glNormal3f(normal.x, normal.y, normal.z);
    Vertex(corner[j]);
  }
  glEnd();
  glColor3f(1.0f, 1.0f, 1.0f);
}

// view, when given, leaves out the things it cannot see.
void DrawThings(const ORVLEVEL& level, THING* viewer, const VISIBLESEGMENTS* view) {
  bool viewerInTable = false;
  for (int i = 0; i < MAX_THINGS; ++i) {
    THING* thing = level.things[i];
    if (!thing) continue;
    if (thing == viewer) {
      viewerInTable = true;
    } else if (!thing->dead && (!view || view->SeesThing(level, *thing))) {
      thing->Draw();
    }
  }
  if (viewerInTable) viewer->DrawHud();
}

// The boxes first and the labels over them, so that a box drawn in one place with another
// marker does not cross out that marker's label.
void DrawLightsAndPoints(const ORVLEVEL& level, LABELSTACK& labels) {
  const VECTOR3D half{MARKER_HALF_SIZE, MARKER_HALF_SIZE, MARKER_HALF_SIZE};
  char text[64];
  BindTexture(0);
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    const STATICLIGHT* light = level.staticLights[i];
    if (!light) continue;
    glColor3f(light->colour.x, light->colour.y, light->colour.z);
    DrawWireBox(light->position - half, light->position + half);
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    const SPECPOINT* point = level.specPoints[i];
    if (point) DrawWireBox(point->position - half, point->position + half);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    const STATICLIGHT* light = level.staticLights[i];
    if (!light) continue;
    glColor3f(light->colour.x, light->colour.y, light->colour.z);
    std::snprintf(text, sizeof text, "%.0f", light->brightness);
    labels.Draw(light->position, text);
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    const SPECPOINT* point = level.specPoints[i];
    if (!point || point->kind != SPECPOINT_START) continue;
    std::snprintf(text, sizeof text, "%s", "SP start");
    labels.Draw(point->position, text);
  }
}

constexpr VECTOR3D CROSS_DIAGONALS[4][2] = {
    {{-1, -1, -1}, {1, 1, 1}},
    {{1, -1, -1}, {-1, 1, 1}},
    {{-1, 1, -1}, {1, -1, 1}},
    {{1, 1, -1}, {-1, -1, 1}},
};

void DrawSelectionMarker(const ORVLEVEL& level, const SELECTION& selection, const VECTOR3D& p,
                         LABELSTACK& labels) {
  glDisable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  for (const auto& diagonal : CROSS_DIAGONALS) {
    Vertex(p + diagonal[0] * MARKER_HALF_SIZE);
    Vertex(p + diagonal[1] * MARKER_HALF_SIZE);
  }
  glEnd();
  // The editor needs the corner labels wherever the camera is, walls or not.
  glDisable(GL_DEPTH_TEST);
  const SEGMENT& segment = *level.segments[selection.segment];
  VECTOR3D corner[4];
  SideCornerPositions(level, segment, selection.side, corner);
  char text[128];
  for (int i = 0; i < 4; ++i) {
    if (i == selection.corner) continue;
    std::snprintf(text, sizeof text, "%d", i);
    Label(corner[i], text);
  }
  const TEXCOORD& t = segment.side[selection.side].texCoord[selection.corner];
  std::snprintf(text, sizeof text, "[%.1f,%.1f,%.1f][%.1f,%.1f]", p.x, p.y, p.z, t.s, t.t);
  labels.Draw(p, text);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
}

enum SIDESET { ALL_SIDES, STATIC_SIDES, DOOR_SIDES };

// The sides of one segment of the kind asked for, leaving no texture bound, so that the
// rasterizer is given each segment's sides as a batch of their own, the same whichever
// other segments are drawn. The dimmed side, if any, is drawn at half its colours.
void DrawSides(const ORVLEVEL& level, int i, bool drawUntextured, SIDESET which, const SELECTION* dimmed) {
  const SEGMENT& segment = *level.segments[i];
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const SIDE& side = segment.side[s];
    const bool door = side.wallType == WALL_DOOR;
    if ((which == STATIC_SIDES && door) || (which == DOOR_SIDES && !door)) continue;
    const bool dim = dimmed && i == dimmed->segment && s == dimmed->side;
    if (side.texture == -1 && drawUntextured) {
      const UNTEXTUREDLOOK look = UntexturedLook(level, segment, s);
      // A selected passage blinks between its outline and a dimmed fill, so that it shows
      // which side is selected.
      if (look == LOOK_OUTLINE && !dim) {
        DrawOutline(level, segment, s, dim);
        continue;
      }
      if (!BindSideTexture(level, side, drawUntextured)) continue;
      DrawSide(level, segment, s, dim, LOOK_TINTS[look == LOOK_OUTLINE ? LOOK_PLAIN : look]);
      continue;
    }
    if (!BindSideTexture(level, side, drawUntextured)) continue;
    DrawSide(level, segment, s, dim);
  }
  BindTexture(0);
}

// Where the selection marker goes: the selected corner of the selected side, if any.
bool SelectedCorner(const ORVLEVEL& level, const SELECTION& selection, VECTOR3D& point) {
  const int i = selection.segment, s = selection.side, c = selection.corner;
  if (i < 0 || i >= MAX_SEGMENTS || !level.segments[i] || s < 0 || s >= SIDE_COUNT || c < 0 ||
      c >= SIDE_CORNER_COUNT)
    return false;
  VECTOR3D corner[4];
  SideCornerPositions(level, *level.segments[i], s, corner);
  point = corner[c];
  return true;
}

// The camera of the current OpenGL matrices and viewport.
VIEWCAMERA CurrentViewCamera() {
  double modelView[16];
  double projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return ViewCamera(modelView, projection, viewport[2], viewport[3]);
}

}  // namespace

void DrawWireBox(const VECTOR3D& lo, const VECTOR3D& hi) {
  for (const float y : {lo.y, hi.y}) {
    glBegin(GL_LINE_LOOP);
    Vertex({lo.x, y, lo.z});
    Vertex({hi.x, y, lo.z});
    Vertex({hi.x, y, hi.z});
    Vertex({lo.x, y, hi.z});
    glEnd();
  }
  glBegin(GL_LINES);
  for (const auto& [x, z] : {std::pair{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}}) {
    Vertex({x, lo.y, z});
    Vertex({x, hi.y, z});
  }
  glEnd();
}

// Records one list per segment and the level's list that calls them all. Names are taken
// for good before the next are asked for, so that no two lists share one.
void ORVLEVEL::BuildDisplayLists(bool drawUntextured) {
  BindTexture(0);
  displayList = static_cast<int32_t>(FreeListName());
  if (displayList == 0) return;
  const GLuint whole = static_cast<GLuint>(displayList);
  glNewList(whole, GL_COMPILE);
  glEndList();
  int count = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (segments[i]) count = i + 1;
  }
  segmentLists = count > 0 ? glGenLists(count) : 0;
  segmentListCount = segmentLists != 0 ? count : 0;
  for (int i = 0; i < segmentListCount; ++i) {
    if (!segments[i]) continue;
    glNewList(segmentLists + static_cast<GLuint>(i), GL_COMPILE);
    DrawSides(*this, i, drawUntextured, STATIC_SIDES, nullptr);
    glEndList();
  }
  glNewList(whole, GL_COMPILE);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!segments[i]) continue;
    if (i < segmentListCount) {
      glCallList(segmentLists + static_cast<GLuint>(i));
    } else {
      DrawSides(*this, i, drawUntextured, STATIC_SIDES, nullptr);
    }
  }
  glEndList();
}

void ORVLEVEL::DrawLevel(bool drawUntextured, bool drawMarkers, THING* viewer, const SELECTION* selection,
                         bool dimSelected) {
  // Lists of another context are no names here: this one builds its own.
  const uint32_t context = CurrentGLContextId();
  if (context != listContext) {
    listContext = context;
    if (displayList != 0) listCompiled = false;
  }
  if (!listCompiled) {
    // An upload inside a list would be recorded and repeated by every call.
    for (int i = 0; i < MAX_TEXTURES; ++i) {
      if (textures[i]) textures[i]->Upload();
    }
    if (invisibleSideTexture) invisibleSideTexture->Upload();
    BuildDisplayLists(drawUntextured);
    ReportPendingErrors();
    listCompiled = true;
  }

  // Only segments the camera can see into are drawn, with the things in them; the picture
  // is the one of drawing everything.
  const VISIBLESEGMENTS* view = nullptr;
  if (visibilityCulling && visibility) {
    visibility->Find(*this, CurrentViewCamera(), drawUntextured);
    if (!visibility->Everything()) view = visibility;
  }
  const bool perSegment = view && (displayList == 0 || segmentListCount > 0);

  // Every list binds the textures it needs and leaves none bound, so the bind cache holds
  // after each call whatever was bound when the list was built.
  if (displayList != 0) {
    BindTexture(0);
    if (perSegment) {
      for (int i = 0; i < segmentListCount; ++i) {
        if (segments[i] && view->Sees(i)) glCallList(segmentLists + static_cast<GLuint>(i));
      }
    } else {
      glCallList(static_cast<GLuint>(displayList));
    }
  }

  // The lists hold the static sides; doors move and are drawn beside them every frame.
  const SIDESET afresh = displayList == 0 ? ALL_SIDES : DOOR_SIDES;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (segments[i] && (!perSegment || view->Sees(i)))
      DrawSides(*this, i, drawUntextured, afresh, dimSelected ? selection : nullptr);
  }

  VECTOR3D markerPoint;
  const bool marked = selection && SelectedCorner(*this, *selection, markerPoint);

  DrawThings(*this, viewer, perSegment ? view : nullptr);
  LABELSTACK labels;
  if (drawMarkers) DrawLightsAndPoints(*this, labels);
  if (marked) DrawSelectionMarker(*this, *selection, markerPoint, labels);
}

void ORVLEVEL::DisableDisplayList() {
  if (displayList != 0 && glIsList(static_cast<GLuint>(displayList))) {
    glDeleteLists(static_cast<GLuint>(displayList), 1);
  }
  // The segments' lists of another context are not names here.
  if (segmentLists != 0 && listContext == CurrentGLContextId()) glDeleteLists(segmentLists, segmentListCount);
  listCompiled = true;
  displayList = 0;
  segmentLists = 0;
  segmentListCount = 0;
}
