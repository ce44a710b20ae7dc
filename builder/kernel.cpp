/*
 * Turns keys, mouse and clock steps into camera motion, selections and edits of the current level.
 * Key and right button events just set flags, which the timed steps read to move the camera,
 * asking for a frame when it moved. A click in the 3D view becomes a ray, and the side it hits
 * becomes the selection that joining and fitting start from. On a map a press or pan start chooses
 * the kind of drag, the drag calls carry it out and the release ends it, so they depend on coming
 * in that order. Pane rectangles are worked out from the client size when needed, not stored.
 */
#include "builder/kernel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "builder/commands.h"
#include "builder/dialogs/leveldialogs.h"
#include "builder/dialogs/segmentdialogs.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/edit/transform.h"
#include "orv/intersect.h"
#include "orv/keys.h"
#include "orv/menu.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/selection.h"
#include "orv/thing.h"
#include "orv/window.h"

namespace builder {

// One flag for each motion, set on key down and cleared on key up. Step reads the flags, so speed
// follows the clock and not the keyboard's repeat rate.
uint8_t ActionKeys[MOTION_COUNT] = {};
uint8_t MouseLook = 0;
KERNEL* Kernel = nullptr;

// Each scan code stands here once, so the first match in CameraActionOf is the right one. Scan
// codes name the physical key, so Num Lock does not change them.
const ACTIONBINDING ACTION_BINDINGS[ACTION_BINDING_COUNT] = {
    {SCAN_KEYPAD_8, MOTION_FORWARD},    {SCAN_KEYPAD_5, MOTION_BACKWARD},
    {SCAN_KEYPAD_4, MOTION_SLIDE_LEFT}, {SCAN_KEYPAD_6, MOTION_SLIDE_RIGHT},
    {SCAN_KEYPAD_PLUS, MOTION_UP},      {SCAN_ENTER, MOTION_DOWN},
    {SCAN_KEYPAD_1, MOTION_TURN_LEFT},  {SCAN_KEYPAD_3, MOTION_TURN_RIGHT},
    {SCAN_KEYPAD_7, MOTION_NOSE_DOWN},  {SCAN_KEYPAD_9, MOTION_NOSE_UP},
    {SCAN_KEYPAD_0, MOTION_ROLL_LEFT},  {SCAN_KEYPAD_DECIMAL, MOTION_ROLL_RIGHT},
};

namespace {

// Farther than any hit can be, so the first side hit is always nearer.
constexpr float NO_HIT_DISTANCE = 1e20f;

}  // namespace

// The mask drops the other bits of the key flags, which would spoil the comparison. Gives -1 for a
// key bound to no motion.
int CameraActionOf(uint32_t keyFlags) {
  const uint32_t code = keyFlags & KEYFLAG_SCANCODE;
  for (const ACTIONBINDING& b : ACTION_BINDINGS) {
    if (b.scanCode == code) return b.action;
  }
  return -1;
}

// Finds the nearest side by trying each one of the level. On a miss segment and side keep what the
// caller put in them.
bool RayHit(const ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction, int& segment,
            int& side) {
  float best = NO_HIT_DISTANCE;
  bool hit = false;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level.segments[i]) continue;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      VECTOR3D c[4];
      if (!level.SideCornerPoints(i, s, c)) continue;
      float t = 0.0f, u = 0.0f, v = 0.0f;
      // The side is tested as two triangles, 0-1-2 and 0-2-3. The second is tried just when the
      // first is missed, so t belongs to the triangle that was hit.
      const bool sideHit = RayTriangle(c[0], c[1], c[2], origin, direction, t, u, v, true) ||
                           RayTriangle(c[0], c[2], c[3], origin, direction, t, u, v, true);
      // At equal distances the side found first stays, which is the one in the lower segment slot.
      if (sideHit && best > t) {
        best = t;
        segment = i;
        side = s;
        hit = true;
      }
    }
  }
  return hit;
}

bool PickRay(const ORVLEVEL& level, SELECTION& selection, const VECTOR3D& origin, const VECTOR3D& direction) {
  // The side falls back to 0 even when the ray then misses, while the segment stays selected. The
  // corner is not touched in either case, and JoinClick relies on that.
  selection.side = 0;
  int segment = selection.segment, side = 0;
  if (!RayHit(level, origin, direction, segment, side)) return false;
  selection.segment = segment;
  selection.side = side;
  return true;
}

namespace {

// The half size of the boxes a light and a special point are drawn as.
constexpr float MARKER_HALF = 5.0f;

// Where the ray enters the box, in units of the direction's length; false on a miss.
bool RayBox(const VECTOR3D& origin, const VECTOR3D& direction, const VECTOR3D& low, const VECTOR3D& high,
            float& t) {
  // The ray is cut down axis by axis to the stretch between the box's two planes. Starting enter
  // at 0 makes a box behind the origin a miss and gives t = 0 from inside a box. From the origin
  // along +x, a box from 10 to 20 in x and -5 to 5 in y and z gives enter 10, leave 20 and so t =
  // 10.
  float enter = 0.0f, leave = NO_HIT_DISTANCE;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to these planes cannot be divided by its zero component; it misses unless it
    // already runs between them.
    if (d[a] == 0.0f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    // Going in the negative direction the ray meets the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  t = enter;
  return true;
}

}  // namespace

// The nearest side sets the distance to beat, then the boxes of lights, points and things compete
// with it. An element behind a wall is therefore not picked through it.
PICKED PickElement(const ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction) {
  PICKED picked;
  float best = NO_HIT_DISTANCE;
  int segment = -1, side = 0;
  if (RayHit(level, origin, direction, segment, side)) {
    VECTOR3D c[4];
    level.SideCornerPoints(segment, side, c);
    // RayHit tells which side was hit but not how far away, so the distance is worked out again
    // for that one side.
    float t = 0.0f, u = 0.0f, v = 0.0f;
    if (RayTriangle(c[0], c[1], c[2], origin, direction, t, u, v, true) ||
        RayTriangle(c[0], c[2], c[3], origin, direction, t, u, v, true))
      best = t;
    picked = {PICKED_SIDE, segment, side};
  }
  const VECTOR3D half{MARKER_HALF, MARKER_HALF, MARKER_HALF};
  const auto consider = [&](PICKEDKIND kind, int slot, const VECTOR3D& low, const VECTOR3D& high) {
    float t = 0.0f;
    // On a tie the earlier candidate stays, so a side wins over a box at the same distance. A box
    // around the eye has t = 0.
    if (RayBox(origin, direction, low, high, t) && t < best) {
      best = t;
      picked = {kind, slot, 0};
    }
  };
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (const STATICLIGHT* l = level.staticLights[i]) consider(PICKED_LIGHT, i, l->position - half, l->position + half);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (const SPECPOINT* p = level.specPoints[i]) consider(PICKED_POINT, i, p->position - half, p->position + half);
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* thing = level.things[i];
    if (!thing) continue;
    // A small thing is still given a box of marker size to click on: a radius of 2 counts as 5.
    const float r = std::max(thing->radius, MARKER_HALF);
    const VECTOR3D reach{r, r, r};
    consider(PICKED_THING, i, thing->position - reach, thing->position + reach);
  }
  return picked;
}

KERNEL::KERNEL(FRAMEWINDOW* w) : window(w) {}

void KERNEL::Run() {
  const int due = stepClock.TakeDue();
  for (int i = 0; i < due; ++i) {
    // The pointer was put back by the first step of a run of steps, and the desktop may
    // not have told its new place yet: the others would take the same offset again.
    readMouse = i == 0;
    Tick();
  }
  // Put back so that a step taken outside such a run reads the pointer again.
  readMouse = true;
}

// A step that moved the camera wants its frame; one that left it where it was, none.
void KERNEL::Tick() {
  const VECTOR3D eye = Renderer->eye, forward = Renderer->forward, up = Renderer->up;
  Step();
  if (Renderer->eye != eye || Renderer->forward != forward || Renderer->up != up) Renderer->RequestFrame();
}

void KERNEL::Step() {
  const RECT client = window->GetClientRect();
  // The halving is done in whole numbers because the pointer can be put back to whole pixels only.
  // With a width of 801 both sides use 400; a centre of 400.5 would turn the camera a little at
  // each step with the mouse at rest.
  const float centreX = static_cast<float>(client.right / 2);
  const float centreY = static_cast<float>(client.bottom / 2);
  for (unsigned m = 0; m < MOTION_COUNT; ++m) {
    if (ActionKeys[m]) Renderer->MoveCamera(m, IsTurn(m) ? CAMERA_TURN_STEP : CAMERA_MOVE_STEP);
  }
  if (!MouseLook || !readMouse) return;
  int x = 0, y = 0;
  GetScreenCursorPos(x, y);
  window->ScreenToClient(x, y);
  // Offsets are signed, so one motion serves both ways: a pointer left of the centre gives a
  // negative amount and turns left.
  Renderer->MoveCamera(MOTION_TURN_RIGHT, (static_cast<float>(x) - centreX) * MOUSE_LOOK_RATE);
  Renderer->MoveCamera(MOTION_NOSE_DOWN, (static_cast<float>(y) - centreY) * MOUSE_LOOK_RATE);
  // Putting the pointer back to the centre makes the next offset start from zero and keeps the
  // pointer from running into the edge of the screen.
  int homeX = static_cast<int>(centreX), homeY = static_cast<int>(centreY);
  window->ClientToScreen(homeX, homeY);
  SetScreenCursorPos(homeX, homeY);
}

void KERNEL::EvKeyDown(uint32_t keyFlags) {
  const int action = CameraActionOf(keyFlags);
  if (action >= 0) ActionKeys[action] = 1;
}

void KERNEL::EvKeyUp(uint32_t keyFlags) {
  const int action = CameraActionOf(keyFlags);
  if (action >= 0) ActionKeys[action] = 0;
}

void KERNEL::EvRButtonDown() {
  MouseLook = 1;
}
void KERNEL::EvRButtonUp() {
  MouseLook = 0;
}

// A successful join ends join mode and is followed by a plain pick of the same point; a
// failed join or fit beeps and its mode stays.
void KERNEL::EvLButtonDown(int x, int y) {
  const auto pick = [this, x, y] { return Pick(x, y, *window); };
  // False means that the user declined, and the click must not pick anything more. After a join,
  // or a failed one, the same point goes on to the fit or the plain pick below.
  if (JoinMode() && !JoinClick(pick)) return;
  if (FitMode()) {
    if (!PickAndFit(*CurrentLevel, selection, pick)) Beep();
  } else {
    pick();
  }
}

// The join is asked for once the side to join is clicked: a join that is likely a slip
// (one segment's own sides, sides not facing), then the corner pairing, proposed as the
// nearest one, then whether a join that spoils a segment's shape is meant. Declined or
// left at any of these, the click is forgotten and join mode stays with the remembered
// side selected.
bool KERNEL::JoinClick(const std::function<bool()>& pick) {
  ORVLEVEL& level = *CurrentLevel;
  // Remembered before the pick, which overwrites the selection with the second side.
  const int a = selection.segment, sa = selection.side;
  // The order of the two tests matters: the first side has to be checked while the selection still
  // names it.
  if (!SelectedSide(level, selection) || !pick()) {
    Beep();
    return true;
  }
  const int b = selection.segment, sb = selection.side;
  // Restores the first side and gives the false that keeps EvLButtonDown from picking again over
  // it. The corner needs no restoring, as a pick does not change it.
  const auto keep = [&] {
    selection.segment = a;
    selection.side = sa;
    return false;
  };
  int shift = DEFAULT_MERGE_SHIFT;
  // For the same side clicked twice there is nothing to ask: the questions are skipped and
  // JoinSides decides with the default shift.
  if (!(a == b && sa == sb)) {
    if (JoinNeedsConfirmation(level, a, sa, b, sb) && !ConfirmOddJoin(a == b)) return keep();
    ORVESETMERGESHIFTDLG dialog(window, NearestJoinShift(level, a, sa, b, sb));
    if (dialog.Execute() != IDOK) return keep();
    shift = dialog.Shift();
    // The chosen shift is kept in the main window even if the question after it is declined.
    if (MainWindow) MainWindow->mergeShift = shift;
    if (JoinSpoilsShape(level, a, sa, b, sb, shift) && !ConfirmTwistingJoin()) return keep();
  }
  if (JoinSides(level, a, sa, b, sb, shift)) {
    SetMode(CM_JOINMODE, false);
  } else {
    Beep();
  }
  return true;
}

// The menu tick is the mode's one store, so a window without a menu is never in join or fit mode.
bool KERNEL::JoinMode() const {
  return window->Menu() && window->Menu()->IsChecked(CM_JOINMODE);
}
bool KERNEL::FitMode() const {
  return window->Menu() && window->Menu()->IsChecked(CM_FITMODE);
}

void KERNEL::SetMode(int command, bool on) {
  if (window->Menu()) window->Menu()->CheckMenuItem(command, on);
}

// Switching off works in any state. Switching on needs a selected side, because that is the first
// side of the join and the next click gives the second.
void KERNEL::JoinModeCommand() {
  if (JoinMode()) {
    SetMode(CM_JOINMODE, false);
  } else if (!SelectedSide(*CurrentLevel, selection)) {
    Beep();
  } else {
    SetMode(CM_JOINMODE, true);
  }
}

void KERNEL::FitModeCommand() {
  if (FitMode()) {
    SetMode(CM_FITMODE, false);
  } else if (!SelectedSide(*CurrentLevel, selection)) {
    Beep();
  } else {
    SetMode(CM_FITMODE, true);
  }
}

void KERNEL::NextCorner() {
  selection.corner = (selection.corner + 1) % 4;
}

// Selection, group and texture are slot numbers of the old level and would point at other elements
// in the new one.
void KERNEL::NewLevel() {
  selection = SELECTION();
  group.Clear();
  currentTexture = 0;
  blinkTimer = TIMER();
  blinkOn = false;
}

bool KERNEL::Blink() {
  if (blinkTimer.Expired()) {
    blinkOn = !blinkOn;
    blinkTimer.Start(BLINK_INTERVAL_MS);
  }
  return blinkOn;
}

int KERNEL::Panes(VIEWPANE panes[MAX_PANES]) const {
  const RECT client = window->GetClientRect();
  return LayoutPanes(layout, client.right, client.bottom, panes);
}

RECT KERNEL::View3D() const {
  VIEWPANE panes[MAX_PANES];
  Panes(panes);
  // Pane 0 is taken as the 3D view, here and in RayAt.
  return panes[0].rect;
}

bool KERNEL::NextBlink(uint32_t& tick) const {
  if (selection.segment < 0) return false;
  // A timer not started yet has interval 0 and is due at once. Otherwise the time is one tick past
  // the interval: a start of 1000 and an interval of 250 give 1251.
  tick = blinkTimer.interval == 0 ? TickCount() : blinkTimer.startTick + blinkTimer.interval + 1;
  return true;
}

// Makes a ray direction from a point of the client area. It is not normalised, so distances along
// it are in units of its own length.
bool KERNEL::RayAt(int x, int y, const FRAMEWINDOW& w, VECTOR3D& direction) const {
  const RECT client = w.GetClientRect();
  VIEWPANE panes[MAX_PANES];
  LayoutPanes(layout, client.right, client.bottom, panes);
  const RECT& r = panes[0].rect;
  const float cx = static_cast<float>(r.right - r.left) * 0.5f;
  const float cy = static_cast<float>(r.bottom - r.top) * 0.5f;
  // A window with no client area has no view to click into, and a map is no 3D view.
  if (cx <= 0.0f || cy <= 0.0f) return false;
  if (layout != LAYOUT_3D && (x < r.left || x >= r.right || y < r.top || y >= r.bottom)) return false;
  const ORVERENDER& view = *EditorView();
  // The offset from the pane's middle runs from -1 to 1 across its width. In a pane 800 wide
  // starting at 0, x = 600 gives (600 - 400) / 400 = 0.5. The vertical offset is scaled by the
  // aspect and then subtracted, since y grows downwards.
  const float nx = (static_cast<float>(x - r.left) - cx) / cx;
  const float ny = (static_cast<float>(y - r.top) - cy) / cy * view.aspect;
  direction = view.forward + view.right * nx - view.up * ny;
  return true;
}

bool KERNEL::Pick(int x, int y, const FRAMEWINDOW& w) {
  VECTOR3D direction;
  if (!RayAt(x, y, w, direction)) {
    selection.side = 0;
    return false;
  }
  return PickRay(*CurrentLevel, selection, EditorView()->eye, direction);
}

// A hit on a side also moves the selection there, keeping its corner number; things, lights and
// points change the group alone.
void KERNEL::GroupClick(int x, int y, bool sideAlone) {
  VECTOR3D direction;
  if (!RayAt(x, y, *window, direction)) return;
  const PICKED picked = PickElement(*CurrentLevel, EditorView()->eye, direction);
  switch (picked.kind) {
    case PICKED_NOTHING:
      Beep();
      return;
    case PICKED_SIDE:
      if (sideAlone)
        ToggleMember(group.sides, {picked.slot, picked.side});
      else
        ToggleMember(group.segments, picked.slot);
      selection.segment = picked.slot;
      selection.side = picked.side;
      return;
    case PICKED_THING:
      ToggleMember(group.things, picked.slot);
      return;
    case PICKED_LIGHT:
      ToggleMember(group.lights, picked.slot);
      return;
    case PICKED_POINT:
      ToggleMember(group.points, picked.slot);
      return;
  }
}

void KERNEL::EvMouseMove(int x, int y) {
  // Cleared first, so the mark goes away when the pointer leaves the sides or join mode ends.
  hoverSegment = hoverSide = -1;
  VECTOR3D direction;
  if (!JoinMode() || !RayAt(x, y, *window, direction)) return;
  int segment = -1, side = -1;
  if (RayHit(*CurrentLevel, EditorView()->eye, direction, segment, side)) {
    hoverSegment = segment;
    hoverSide = side;
  }
}

}  // namespace builder

namespace builder {

namespace {

// A click takes what lies within this many pixels of it.
constexpr float MAP_PICK_PIXELS = 8.0f;

}  // namespace

// False means that the point is not on a map and the press was not used here.
bool KERNEL::MapPress(int x, int y, bool shift) {
  VIEWPANE panes[MAX_PANES];
  const int pane = PaneAt(panes, Panes(panes), x, y);
  if (pane < 0 || panes[pane].map < 0) return false;
  const MAPKIND kind = static_cast<MAPKIND>(panes[pane].map);
  const MAPVIEW& view = maps[kind];
  float u, v;
  PaneToMap(view, panes[pane].rect, x, y, u, v);
  // A press on the selected corner takes that corner alone: the designer shaping a
  // segment on the map, as the corner keys do in the 3D view.
  if (const VECTOR3D* corner = SelectedCornerVertex(*CurrentLevel, selection); corner && !shift) {
    float cu, cv;
    MapUV(kind, *corner, cu, cv);
    // The reach is in pixels, so it is turned into map units first: at 0.5 units per pixel, 8
    // pixels are 4 units, however far the map is zoomed.
    if (std::hypot(cu - u, cv - v) <= MAP_PICK_PIXELS * view.unitsPerPixel) {
      dragMap = panes[pane].map;
      panning = false;
      // No press point is stored for this kind of drag, because MapDrag takes the corner to the
      // pointer's own place.
      draggingCorner = true;
      return true;
    }
  }
  const MAPPICK pick = PickOnMap(*CurrentLevel, kind, u, v, MAP_PICK_PIXELS * view.unitsPerPixel);
  switch (pick.kind) {
    case MAPPICK::SEGMENT:
      if (shift) ToggleMember(group.segments, pick.slot);
      // Pressing on the segment already selected keeps its side and corner; for another one they
      // start from 0.
      if (selection.segment != pick.slot) selection = {pick.slot, 0, 0};
      break;
    case MAPPICK::THING:
      if (shift) ToggleMember(group.things, pick.slot);
      break;
    case MAPPICK::LIGHT:
      if (shift) ToggleMember(group.lights, pick.slot);
      break;
    case MAPPICK::POINT:
      if (shift) ToggleMember(group.points, pick.slot);
      break;
    case MAPPICK::NOTHING:
      break;
  }
  // A press on an empty place starts a band of no size. Released at once without Shift, it still
  // clears the old group, so a plain click there deselects.
  if (pick.kind == MAPPICK::NOTHING) {
    dragMap = bandMap = panes[pane].map;
    panning = false;
    bandAdds = shift;
    bandU0 = bandU1 = u;
    bandV0 = bandV1 = v;
    return true;
  }
  // Without Shift a press starts a drag of the group (or of the segment pressed on).
  if (!shift) {
    dragMap = panes[pane].map;
    panning = false;
    pressX = x;
    pressY = y;
    dragMoved = {};
  }
  return true;
}

bool KERNEL::MapPanStart(int x, int y) {
  VIEWPANE panes[MAX_PANES];
  const int pane = PaneAt(panes, Panes(panes), x, y);
  if (pane < 0 || panes[pane].map < 0) return false;
  dragMap = panes[pane].map;
  panning = true;
  pressX = x;
  pressY = y;
  // The centre at the press is kept so that MapDrag can work from it and not from the last move.
  pressCentreU = maps[dragMap].centreU;
  pressCentreV = maps[dragMap].centreV;
  return true;
}

bool KERNEL::MapDrag(int x, int y) {
  if (dragMap < 0) return false;
  MAPVIEW& view = maps[dragMap];
  const float du = static_cast<float>(x - pressX) * view.unitsPerPixel;
  // Screen y grows downwards and the map's v upwards, hence the minus.
  const float dv = -static_cast<float>(y - pressY) * view.unitsPerPixel;
  if (panning) {
    // The centre goes against the pointer so that the map goes with it: 20 pixels to the right at
    // 0.5 units per pixel lower centreU by 10.
    view.centreU = pressCentreU - du;
    view.centreV = pressCentreV - dv;
    return true;
  }
  if (bandMap >= 0) {
    VIEWPANE panes[MAX_PANES];
    const int count = Panes(panes);
    // The rectangle is looked up by map and not by pointer, so the band goes on when the pointer
    // has left its pane.
    for (int i = 0; i < count; ++i) {
      if (panes[i].map == bandMap) PaneToMap(view, panes[i].rect, x, y, bandU1, bandV1);
    }
    return true;
  }
  const MAPKIND kind = static_cast<MAPKIND>(dragMap);
  if (draggingCorner) {
    VECTOR3D* corner = SelectedCornerVertex(*CurrentLevel, selection);
    if (!corner) return true;
    VIEWPANE panes[MAX_PANES];
    const int count = Panes(panes);
    float u = 0.0f, v = 0.0f;
    for (int i = 0; i < count; ++i) {
      if (panes[i].map == dragMap) PaneToMap(view, panes[i].rect, x, y, u, v);
    }
    // The corner goes under the pointer on a grid point; across the map it stays.
    const float grid = SnapGrid();
    // The target place itself is rounded here, unlike the group's drag below, which rounds the
    // distance. The level's vertex is then changed directly, so segments that share it follow.
    const auto snap = [grid](float c) { return grid > 0.0f ? std::round(c / grid) * grid : c; };
    float cu, cv;
    MapUV(kind, *corner, cu, cv);
    *corner += MapAxisU(kind) * (snap(u) - cu) + MapAxisV(kind) * (snap(v) - cv);
    return true;
  }
  // Without a snapping grid a group still moves by whole units.
  const float step = SnapGrid() > 0.0f ? SnapGrid() : 1.0f;
  const VECTOR3D wanted =
      MapAxisU(kind) * (std::round(du / step) * step) + MapAxisV(kind) * (std::round(dv / step) * step);
  // The way is measured from the press and just the part not yet made is applied, so rounding does
  // not add up. With a step of 5, 12 units ask for 10; if 5 are made, 5 more follow.
  const VECTOR3D more = wanted - dragMoved;
  if (more == VECTOR3D{}) return true;
  std::string reason;
  // A group that may not move (it would bend its neighbours) stays; the release says why.
  if (TransformGroup(*CurrentLevel, group, selection, MoveBy(more), reason)) {
    dragMoved = wanted;
  } else {
    // dragMoved stays behind, so the next move tries the whole remaining way again. The reason is
    // kept for the release even if a later try succeeds.
    refusedDrag = reason;
  }
  return true;
}

void KERNEL::MapRelease() {
  if (bandMap >= 0) {
    const GROUPSELECTION inside = InsideBand(*CurrentLevel, static_cast<MAPKIND>(bandMap), bandU0, bandV0, bandU1, bandV1);
    // The old group goes unless Shift was down at the press; letting go of Shift during the drag
    // changes nothing.
    if (!bandAdds) group.Clear();
    group.segments.insert(inside.segments.begin(), inside.segments.end());
    group.things.insert(inside.things.begin(), inside.things.end());
    group.lights.insert(inside.lights.begin(), inside.lights.end());
    group.points.insert(inside.points.begin(), inside.points.end());
    bandMap = -1;
  }
  // The drag is ended before the message is shown, so a mouse move handled meanwhile finds no drag
  // to continue.
  dragMap = -1;
  panning = false;
  draggingCorner = false;
  if (!refusedDrag.empty()) {
    ShowMessage(refusedDrag.c_str(), "HIBA!", MB_ICONERROR);
    refusedDrag.clear();
  }
}

bool KERNEL::MapWheel(int x, int y, int notches) {
  VIEWPANE panes[MAX_PANES];
  const int pane = PaneAt(panes, Panes(panes), x, y);
  if (pane < 0 || panes[pane].map < 0) return false;
  MAPVIEW& view = maps[panes[pane].map];
  float u, v;
  PaneToMap(view, panes[pane].rect, x, y, u, v);
  // A positive notch divides the units per pixel by the zoom step and a negative one multiplies
  // them.
  const float scale = std::pow(MAP_ZOOM_STEP, static_cast<float>(-notches));
  view.unitsPerPixel = std::clamp(view.unitsPerPixel * scale, MAP_MIN_UNITS_PER_PIXEL, MAP_MAX_UNITS_PER_PIXEL);
  // The map point under the pointer stays under it.
  float nu, nv;
  PaneToMap(view, panes[pane].rect, x, y, nu, nv);
  // Corrects the centre by what the zoom shifted: if the point at u = 100 now reads 90, the centre
  // moves by 10. At the zoom limits the two are equal and the map stays still.
  view.centreU += u - nu;
  view.centreV += v - nv;
  return true;
}

}  // namespace builder
