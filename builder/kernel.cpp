#include "builder/kernel.h"

#include "builder/commands.h"
#include "builder/dialogs/segmentdialogs.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/intersect.h"
#include "orv/keys.h"
#include "orv/menu.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/window.h"

uint8_t ActionKeys[CAMERA_ACTION_COUNT] = {};
uint8_t MouseLook = 0;
KERNEL* Kernel = nullptr;

const ACTIONBINDING ACTION_BINDINGS[ACTION_BINDING_COUNT] = {
    {72, 0},   // keypad 8, Up arrow: forward
    {76, 1},   // keypad 5: backward
    {75, 2},   // keypad 4, Left arrow: slide left
    {77, 3},   // keypad 6, Right arrow: slide right
    {78, 4},   // keypad +: up
    {28, 5},   // Enter, keypad Enter: down
    {79, 6},   // keypad 1, End: turn left
    {81, 7},   // keypad 3, Page Down: turn right
    {71, 8},   // keypad 7, Home: nose down
    {73, 9},   // keypad 9, Page Up: nose up
    {82, 10},  // keypad 0, Insert: roll left
    {83, 11},  // keypad decimal point, Delete: roll right
};

namespace {

// Farther than any hit can be, so the first side hit is always nearer.
constexpr float NO_HIT_DISTANCE = 1e20f;

}  // namespace

int CameraActionOf(uint32_t keyFlags) {
  const uint32_t code = keyFlags & KEYFLAG_SCANCODE;
  for (const ACTIONBINDING& b : ACTION_BINDINGS) {
    if (b.scanCode == code) return b.action;
  }
  return -1;
}

bool PickRay(ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction) {
  level.selectedSide = 0;
  float best = NO_HIT_DISTANCE;
  bool hit = false;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level.segments[i]) continue;
    for (int s = 0; s < 6; ++s) {
      const VECTOR3D* c = level.SideCornerPoints(i, s);
      if (!c) continue;
      float t = 0.0f, u = 0.0f, v = 0.0f;
      const bool sideHit = RayTriangle(c[0], c[1], c[2], origin, direction, t, u, v, true) ||
                           RayTriangle(c[0], c[2], c[3], origin, direction, t, u, v, true);
      if (sideHit && best > t) {
        best = t;
        level.selectedSide = s;
        level.selectedSegment = i;
        hit = true;
      }
    }
  }
  return hit;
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
  readMouse = true;
}

void KERNEL::Tick() {
  const RECT client = window->GetClientRect();
  const float centreX = static_cast<float>(client.right / 2);
  const float centreY = static_cast<float>(client.bottom / 2);
  for (int i = 0; i < CAMERA_ACTION_COUNT; ++i) {
    if (ActionKeys[i]) Renderer->MoveCamera(i, i < 6 ? CAMERA_MOVE_STEP : CAMERA_TURN_STEP);
  }
  if (!MouseLook || !readMouse) return;
  int x = 0, y = 0;
  GetScreenCursorPos(x, y);
  window->ScreenToClient(x, y);
  Renderer->MoveCamera(7, (static_cast<float>(x) - centreX) * MOUSE_LOOK_RATE);
  Renderer->MoveCamera(8, (static_cast<float>(y) - centreY) * MOUSE_LOOK_RATE);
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
  if (JoinMode()) {
    if (PickAndJoin(*CurrentLevel, pick, MainWindow ? MainWindow->mergeShift : DEFAULT_MERGE_SHIFT)) {
      SetMode(CM_JOINMODE, false);
    } else {
      Beep();
    }
  }
  if (FitMode()) {
    if (!PickAndFit(*CurrentLevel, pick)) Beep();
  } else {
    pick();
  }
}

bool KERNEL::JoinMode() const {
  return window->Menu() && window->Menu()->IsChecked(CM_JOINMODE);
}
bool KERNEL::FitMode() const {
  return window->Menu() && window->Menu()->IsChecked(CM_FITMODE);
}

void KERNEL::SetMode(int command, bool on) {
  if (window->Menu()) window->Menu()->CheckMenuItem(command, on);
}

void KERNEL::JoinModeCommand() {
  if (JoinMode()) {
    SetMode(CM_JOINMODE, false);
  } else if (!CurrentLevel->SelectedSide()) {
    Beep();
  } else {
    SetMode(CM_JOINMODE, true);
    // Left without OK, the dialog keeps the shift the last join used.
    const int previous = MainWindow ? MainWindow->mergeShift : DEFAULT_MERGE_SHIFT;
    ORVESETMERGESHIFTDLG dialog(window, previous);
    dialog.Execute();
    if (MainWindow) MainWindow->mergeShift = dialog.Shift();
  }
}

void KERNEL::FitModeCommand() {
  if (FitMode()) {
    SetMode(CM_FITMODE, false);
  } else if (!CurrentLevel->SelectedSide()) {
    Beep();
  } else {
    SetMode(CM_FITMODE, true);
  }
}

void KERNEL::NextCorner() {
  CurrentLevel->selectedCorner = (CurrentLevel->selectedCorner + 1) % 4;
}

bool KERNEL::Pick(int x, int y, const FRAMEWINDOW& w) {
  const RECT client = w.GetClientRect();
  const float cx = static_cast<float>(client.right) * 0.5f;
  const float cy = static_cast<float>(client.bottom) * 0.5f;
  // A window with no client area has no view to click into.
  if (cx <= 0.0f || cy <= 0.0f) {
    CurrentLevel->selectedSide = 0;
    return false;
  }
  const ORVERENDER& view = *EditorView();
  const float nx = (static_cast<float>(x) - cx) / cx;
  const float ny = (static_cast<float>(y) - cy) / cy * view.aspect;
  const VECTOR3D direction = view.forward + view.right * nx - view.up * ny;
  return PickRay(*CurrentLevel, view.eye, direction);
}
