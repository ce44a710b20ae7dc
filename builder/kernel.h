// What the editor does between commands: the camera step from the held keys and the
// mouse, the selection by picking, and the two click modes that give the next click
// another meaning.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "builder/mapview.h"
#include "orv/edit/group.h"
#include "orv/moveframe.h"
#include "orv/selection.h"
#include "orv/stepclock.h"
#include "orv/timer.h"
#include "orv/vector3d.h"

class FRAMEWINDOW;
class ORVLEVEL;

namespace builder {

// Written by the main window's handlers: flag m while the key of motion m is held, and the
// right button held for mouse look.
extern uint8_t ActionKeys[MOTION_COUNT];
extern uint8_t MouseLook;

struct ACTIONBINDING {
  uint8_t scanCode;  // set-1; a cursor-block key has the code of its keypad twin
  MOTION action;
};
constexpr int ACTION_BINDING_COUNT = MOTION_COUNT;
extern const ACTIONBINDING ACTION_BINDINGS[ACTION_BINDING_COUNT];
// Distance per step of a shift, and turn per step (radians) of a turn.
constexpr float CAMERA_MOVE_STEP = 10.0f;
constexpr float CAMERA_TURN_STEP = 0.1f;
// Radians of turn per pixel of mouse offset from the client centre.
constexpr float MOUSE_LOOK_RATE = 0.001f;
constexpr uint32_t KERNEL_STEP_MS = 40;
// Camera steps that fell behind run back to back, at most this many.
constexpr int KERNEL_MOST_STEPS_IN_A_ROW = 5;

// The camera action of a set-1 scan code, or -1 when the key flies nothing.
int CameraActionOf(uint32_t keyFlags);

// The selected side blinks: half its colours for this long, then full for as long.
constexpr uint32_t BLINK_INTERVAL_MS = 500;

// The nearest side that the ray from origin along direction meets from inside its
// segment becomes the selected side; side 0 is selected before the search, so a miss
// keeps the selected segment with its side 0. True on a hit.
bool PickRay(const ORVLEVEL& level, SELECTION& selection, const VECTOR3D& origin, const VECTOR3D& direction);
// The same search without selecting: the nearest side the ray meets. False on a miss.
bool RayHit(const ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction, int& segment,
            int& side);

// The grid's steps: moves of a group go by one, pastes land on whole ones.
constexpr float GRID_STEPS[] = {8.0f, 16.0f, 32.0f, 64.0f, 128.0f};
constexpr int GRID_STEP_COUNT = 5;
constexpr int DEFAULT_GRID_STEP = 2;

// What a Shift+click can take into the group besides sides and segments: the light,
// special point or thing whose box the ray meets first, if it is nearer than the side.
enum PICKEDKIND { PICKED_NOTHING, PICKED_SIDE, PICKED_THING, PICKED_LIGHT, PICKED_POINT };
struct PICKED {
  PICKEDKIND kind = PICKED_NOTHING;
  int slot = -1;  // the segment of a side, or the thing, light or point
  int side = 0;
};
PICKED PickElement(const ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction);

class KERNEL {
 public:
  explicit KERNEL(FRAMEWINDOW* window);

  // The camera steps that have fallen due on the step clock.
  void Run();
  void Tick();

  void EvKeyDown(uint32_t keyFlags);
  void EvKeyUp(uint32_t keyFlags);
  void EvRButtonDown();
  void EvRButtonUp();
  // The click at a client position, as the modes make it.
  void EvLButtonDown(int x, int y);

  void JoinModeCommand();
  void FitModeCommand();
  bool JoinMode() const;
  bool FitMode() const;
  void NextCorner();

  // A new level starts with nothing selected, texture slot 0 current and the blink off;
  // an opened level keeps all three, so the selection names whatever the new level holds
  // in those slots.
  void NewLevel();
  // Whether the selected side shows at half its colours in this frame: the phase turns
  // whenever the blink timer has run out, and the timer starts again.
  bool Blink();
  // While a side is selected its blink turns at the tick given; false with none selected.
  bool NextBlink(uint32_t& tick) const;

  // Selects the side under the client point of the window's view; true on a hit.
  bool Pick(int x, int y, const FRAMEWINDOW& window);
  // In join mode, the side under the pointer is the one the next click would take.
  void EvMouseMove(int x, int y);
  int hoverSegment = -1;
  int hoverSide = -1;

  SELECTION selection;
  // The many selected at once; the current side stays selection.
  GROUPSELECTION group;
  // Shift+click: the element under the point joins the group or leaves it (a side's
  // segment, or with Ctrl the side alone); the side clicked becomes the current one.
  void GroupClick(int x, int y, bool sideAlone);
  int gridStep = DEFAULT_GRID_STEP;
  // The grid's step, or 0 while the grid is off (moves of the group then take the
  // step all the same; pastes, grown segments and dragged corners land where they fall).
  float Grid() const { return GRID_STEPS[gridStep]; }
  bool gridShown = true;
  float SnapGrid() const { return gridShown ? Grid() : 0.0f; }

  // The views: the layout F4 chose and where each map looks.
  VIEWLAYOUT layout = LAYOUT_3D;
  MAPVIEW maps[MAP_KIND_COUNT];
  // The panes of the layout over the window's client area now.
  int Panes(VIEWPANE panes[MAX_PANES]) const;
  // The 3D view's pane.
  RECT View3D() const;

  // A press of the left button in a map pane: on the selected corner (without Shift), a
  // drag that follows moves that corner under the pointer, onto grid points while the grid
  // is on. Elsewhere what is nearest is selected (with Shift it joins the group or leaves
  // it), and a drag that follows moves the group by whole grid steps. A press on nothing draws a rubber band instead: what lies wholly inside it
  // becomes the group (with Shift it joins the group). False when the point is in no map
  // pane.
  bool MapPress(int x, int y, bool shift);
  // The drag (left button) or the pan (middle button) that goes on; false when none does.
  bool MapDrag(int x, int y);
  void MapRelease();
  bool MapPanStart(int x, int y);
  // Zoom of the map under the point, about the point; false when it is in no map pane.
  bool MapWheel(int x, int y, int notches);
  bool Dragging() const { return dragMap >= 0; }
  // The rubber band on a map while one is drawn: its map (-1: none) and corners.
  int bandMap = -1;
  float bandU0 = 0.0f, bandV0 = 0.0f, bandU1 = 0.0f, bandV1 = 0.0f;
  // The texture slot that applying a texture puts on the selected side.
  int32_t currentTexture = 0;

  STEPCLOCK stepClock{KERNEL_STEP_MS, KERNEL_MOST_STEPS_IN_A_ROW};
  FRAMEWINDOW* window;  // not owned

 private:
  void Step();
  void SetMode(int command, bool on);
  bool RayAt(int x, int y, const FRAMEWINDOW& window, VECTOR3D& direction) const;
  // The join of the remembered side to the clicked one; false when the user declined it.
  bool JoinClick(const std::function<bool()>& pick);

  bool readMouse = true;
  // The map being dragged in or panned (-1: none), where the press was, and how far the
  // group has been moved since.
  int dragMap = -1;
  bool panning = false;
  int pressX = 0, pressY = 0;
  VECTOR3D dragMoved;
  float pressCentreU = 0.0f, pressCentreV = 0.0f;
  std::string refusedDrag;
  bool draggingCorner = false;
  bool bandAdds = false;
  TIMER blinkTimer;
  bool blinkOn = false;
};

// The program's one kernel; made by the application object.
extern KERNEL* Kernel;

}  // namespace builder
