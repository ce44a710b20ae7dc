// The game's simulation without its window: the level, the player's ship, the camera
// modes and the step that turns one step's input into control actions and advances the
// level. The game's kernel runs it from its window; a demo check runs it from a file.
#pragma once

#include <cstdint>

#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/stepinput.h"
#include "orv/vector3d.h"

class THING;
class SPACESHIP;

constexpr float MOVE_AMOUNT = 10.0f;  // units per step of a shift
constexpr float TURN_AMOUNT = 0.1f;   // radians per step of a turn
constexpr float MOUSE_TURN_PER_PIXEL = 0.001f;
// How far the camera falls back from a ship that starts dying.
constexpr float DYING_CAMERA_RETREAT = 100.0f;
constexpr int32_t PLAYER_TEAM = 1;
// The most players one game takes, each flying a ship from an input of their own.
constexpr int MOST_PEERS = 8;

// The key codes the step acts on with a ship under control: the missile launcher's side,
// the supply menu, and in that menu Esc (back) and the digits 1..9 (entries 0..8).
constexpr int32_t SHIP_CODE_MISSILE_SIDE = 74;
constexpr int32_t SHIP_CODE_SUPPLY_MENU = 48;
constexpr int32_t SHIP_CODE_MENU_FIRST = 1;
constexpr int32_t SHIP_CODE_MENU_LAST = 10;
constexpr int ShipMenuEntry(int32_t code) {
  return code - 2;
}

// The camera the step flies and hears from; where a renderer's camera starts.
struct CAMERAFRAME {
  VECTOR3D eye{0.0f, 0.0f, 0.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};

  void Move(unsigned action, float amount) { MoveFrame(action, amount, eye, forward, up, right); }
  void Follow(const THING& thing);
};

// The settings that change what a step does with its input.
struct STEPSETTINGS {
  float mouseTurnPerPixel = MOUSE_TURN_PER_PIXEL;
  bool invertPitch = false;
};

class SIMULATION : private THINGWATCHER {
 public:
  SIMULATION();
  ~SIMULATION();
  SIMULATION(const SIMULATION&) = delete;
  SIMULATION& operator=(const SIMULATION&) = delete;

  // Loads the level file at the difficulty; false when it did not load whole (its box has
  // said why), and it may be loaded again from another file.
  bool Load(const char* levelPath, DIFFICULTY difficulty = DIFFICULTY_NORMAL);
  // Puts the player's ship at the level's start point; the level becomes CurrentLevel.
  // Without a start point the camera is flown freely.
  void Begin();
  // Load, then Begin whatever it found.
  bool Start(const char* levelPath, DIFFICULTY difficulty = DIFFICULTY_NORMAL);
  // One 40 ms step with this input. The camera switches the input names were taken
  // already (the window takes them as they come); PlayStep takes them first. True when a
  // thing was under control as the step acted on the key code: the code is spent then.
  bool Step(const STEPINPUT& input);
  bool PlayStep(const STEPINPUT& input);
  // A game of several players: one ship for each peer, at the level's start points and,
  // for peers past them, behind the first one; all on the players' team, each flown only by that peer's input. The camera follows the
  // local peer's ship and is no part of the shared state: every peer must reach the same
  // state from the same inputs, whoever it watches.
  bool StartShared(const char* levelPath, DIFFICULTY difficulty, int peers, int local);
  // One step with inputs[0 .. peerCount-1]: each to its peer's ship, the supply menu's
  // codes too. The camera switches are not taken, the camera being each peer's own; a
  // peer without a ship flies nothing.
  void StepShared(const STEPINPUT* inputs);
  // A peer gone from the game: nobody flies its ship any more, and the level removes it
  // in the next step.
  void DropPeer(int peer);
  // Ship <-> free camera.
  void ToggleShipControl();
  // Ship <-> detached camera.
  void ToggleCameraFollow();

  int SlotOf(const THING* thing) const;

  ORVLEVEL level;
  CAMERAFRAME camera;
  STEPSETTINGS settings;
  uint32_t stepsRun = 0;
  // None of these own their thing: the level does, and tells the simulation when it goes.
  THING* viewThing = nullptr;
  THING* controlledThing = nullptr;
  THING* savedControlledThing = nullptr;
  THING* savedViewThing = nullptr;
  // The player's ship while it exists; only compared.
  const SPACESHIP* playerShip = nullptr;
  bool hadPlayerShip = false;
  // Told of what the level tells the simulation; not owned, may be null.
  THINGWATCHER* observer = nullptr;
  // 0 in a game of one player, which flies controlledThing (or the camera) instead.
  int peerCount = 0;
  int localPeer = 0;
  // Each peer's ship while it exists; the level owns them.
  SPACESHIP* peerShips[MOST_PEERS] = {};

 private:
  void ThingRemoved(const THING* thing) override;
  void ShipHit(const SPACESHIP& target, const SPACESHIP* shooter, const VECTOR3D& from) override;
  SPACESHIP* PlaceShip(const VECTOR3D& position);
  // One step's input to one thing, or to the free camera when there is none.
  void Drive(THING* thing, const STEPINPUT& input);
  void Apply(THING* thing, unsigned action, float amount);
  void StepLevel();
};
