// The game's simulation owner: the level chosen at start, the player's ship, the camera
// modes and the fixed 40 ms step that turns the input state into control actions.
#pragma once

#include <cstdint>

#include "game/keycodes.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/stepblend.h"
#include "orv/stepclock.h"

class THING;

constexpr uint32_t TICK_INTERVAL_MS = 40;
// A program that fell behind runs at most this many due steps back to back.
constexpr int MOST_STEPS_IN_A_ROW = 5;
constexpr float MOVE_AMOUNT = 10.0f;  // units per step, actions 0..5
constexpr float TURN_AMOUNT = 0.1f;   // radians per step, actions 6..11
constexpr float MOUSE_TURN_PER_PIXEL = 0.001f;
// How far the camera falls back from a ship that starts dying.
constexpr float DYING_CAMERA_RETREAT = 100.0f;
constexpr int LEVEL_PATH_SIZE = 512;

// What the kernel needs of the main window it runs in. Cursor positions are screen
// coordinates; the client rectangle is empty while the window is minimised.
class GAMEHOST {
 public:
  virtual bool IsActiveWindow() const = 0;
  virtual void GetClientRect(int& right, int& bottom) const = 0;
  virtual void GetCursorPos(int& x, int& y) const = 0;
  virtual void SetCursorPos(int x, int y) = 0;
  virtual void ShowCursor(bool visible) = 0;

 protected:
  ~GAMEHOST() = default;
};

// Written by the window's handlers, read and partly consumed by the step.
struct GAMEINPUT {
  // A key-down's code sets the flag of the action bound to it and becomes the last code,
  // bound or not; a key-up's code clears its action's flag.
  void KeyDown(int32_t code) {
    const int action = ActionOfCode(code);
    if (action >= 0) ActionKeys[action] = 1;
    LastKeyCode = code;
  }
  void KeyUp(int32_t code) {
    const int action = ActionOfCode(code);
    if (action >= 0) ActionKeys[action] = 0;
  }

  uint8_t ActionKeys[ACTION_COUNT] = {};
  uint8_t FirePrimaryHeld = 0;
  uint8_t FireSecondaryHeld = 0;
  int32_t LastKeyCode = 0;
};

class GAMEKERNEL : public SCENE, private THINGWATCHER {
 public:
  // Plays the level file given, or the one the player picks in the level chooser; a
  // cancelled chooser ends the program with status 0 before anything is drawn.
  GAMEKERNEL(GAMEHOST& window, ORVRENDER& renderer, const char* levelPath);
  ~GAMEKERNEL() override;
  GAMEKERNEL(const GAMEKERNEL&) = delete;
  GAMEKERNEL& operator=(const GAMEKERNEL&) = delete;

  // Once for every paint pass: the steps that have fallen due on the step clock.
  void Run();
  void Tick();
  // A frame shows the poses blended between the last two steps, unless interpolate is off.
  void BeginFrame() override;
  void DrawWorld() override;
  void EndFrame() override;
  // Ship <-> free camera.
  void ToggleShipControl();
  // Ship <-> detached camera.
  void ToggleCameraFollow();

  const STEPCLOCK& StepClock() const { return stepClock; }
  // Steps that advanced the level since the kernel was made.
  uint32_t StepsRun() const { return stepsRun; }
  ORVLEVEL& Level() { return level; }
  THING* ViewThing() const { return viewThing; }
  THING* ControlledThing() const { return controlledThing; }
  THING* SavedViewThing() const { return savedViewThing; }
  THING* SavedControlledThing() const { return savedControlledThing; }

  GAMEINPUT input;
  bool interpolate = true;

 private:
  void ThingRemoved(const THING* thing) override;
  // One action with its amount, to the controlled thing or else to the free camera.
  void Apply(unsigned action, float amount);

  GAMEHOST& window;
  ORVRENDER& renderer;
  STEPCLOCK stepClock{TICK_INTERVAL_MS, MOST_STEPS_IN_A_ROW};
  uint32_t stepsRun = 0;
  bool readMouse = true;
  STEPBLEND blend;
  uint32_t blendFrom = 0;  // when the step that the blend starts from was taken
  ORVLEVEL level;
  // None of these own their thing: the level does, and tells the kernel when it goes.
  THING* viewThing = nullptr;
  THING* controlledThing = nullptr;
  THING* savedControlledThing = nullptr;
  THING* savedViewThing = nullptr;
};
