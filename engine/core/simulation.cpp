/*
 * Runs a game on one level: it places the ships, turns each step's input into movement and shots,
 * and then advances the level. Begin and StartShared make the simulation the level's watcher and
 * its level the current one; the destructor takes both back. In a single game the camera follows
 * viewThing while input drives controlledThing, and without a controlled thing the input moves the
 * camera itself. In a shared game each peer's input drives its own ship. ThingRemoved clears the
 * references held here to a thing that is removed.
 */
#include "orv/simulation.h"

#include "orv/allocate.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/thing.h"

void CAMERAFRAME::Follow(const THING& thing) {
  eye = thing.position;
  forward = thing.forward;
  up = thing.up;
  right = thing.right;
}

SIMULATION::SIMULATION() {
  level.name[0] = '\0';
}

// The level is destroyed after this body, so the watcher is cleared first to keep it from calling
// into a half-destroyed simulation. CurrentLevel is left alone if another level has taken its
// place.
SIMULATION::~SIMULATION() {
  level.watcher = nullptr;
  if (CurrentLevel == &level) CurrentLevel = nullptr;
}

// The ship faces along negative z with y up. Once Add accepts it, it belongs to the level and the
// returned pointer is only a reference.
SPACESHIP* SIMULATION::PlaceShip(const VECTOR3D& position) {
  SPACESHIP* ship = NewOrDie<SPACESHIP>("GAMEKERNEL::GAMEKERNEL: not enough mem.");
  ship->position = position;
  ship->up = {0.0f, 1.0f, 0.0f};
  ship->right = {1.0f, 0.0f, 0.0f};
  ship->forward = {0.0f, 0.0f, -1.0f};
  ship->playerControlled = 1;
  ship->team = PLAYER_TEAM;
  ship->goal = position;
  if (level.Add(ship) >= 0) return ship;
  // A full thing table: the level could not take the ship, so nobody may refer to it.
  delete ship;
  return nullptr;
}

bool SIMULATION::Load(const char* levelPath, DIFFICULTY difficulty) {
  level.difficulty = difficulty;
  return level.LoadLevel(levelPath);
}

// Begin runs even if loading failed, so the simulation is registered either way; the result tells
// only about the loading.
bool SIMULATION::Start(const char* levelPath, DIFFICULTY difficulty) {
  const bool loaded = Load(levelPath, difficulty);
  Begin();
  return loaded;
}

void SIMULATION::Begin() {
  VECTOR3D start;
  // Without a start point, or with a full table, the references stay as they were and no ship is
  // flown.
  if (level.FindStartPoint(start)) {
    SPACESHIP* ship = PlaceShip(start);
    if (ship) {
      viewThing = controlledThing = ship;
      playerShip = ship;
      hadPlayerShip = true;
      // The first frame is drawn before the first step: from where that step puts the camera.
      camera.Follow(*ship);
    }
  }
  level.watcher = this;
  CurrentLevel = &level;
}

// False has two meanings: bad peer numbers, where nothing was touched, or a failed load, after
// which the setup still went through.
bool SIMULATION::StartShared(const char* levelPath, DIFFICULTY difficulty, int peers, int local) {
  if (peers < 1 || peers > MOST_PEERS || local < 0 || local >= peers) return false;
  const bool loaded = Load(levelPath, difficulty);
  peerCount = peers;
  localPeer = local;
  VECTOR3D starts[MOST_PEERS];
  int startCount = 0;
  for (int i = 0; i < MAX_SPECPOINTS && startCount < peers; ++i) {
    if (level.specPoints[i] && level.specPoints[i]->kind == SPECPOINT_START) starts[startCount++] = level.specPoints[i]->position;
  }
  // Peers past the level's start points stand behind its first one, a ship's length and
  // more apart, so that none starts inside another.
  for (int i = 0; i < peers && startCount > 0; ++i) {
    VECTOR3D at = starts[i < startCount ? i : 0];
    // Ships face negative z, so adding to z moves a peer back. With 2 start points, 4 peers and a
    // radius of 10, peers 2 and 3 stand 24 and 48 units behind the first start.
    if (i >= startCount && peerShips[0]) at.z += (2.0f * peerShips[0]->radius + 4.0f) * static_cast<float>(i - startCount + 1);
    peerShips[i] = PlaceShip(at);
  }
  playerShip = peerShips[local];
  hadPlayerShip = playerShip != nullptr;
  if (playerShip) camera.Follow(*playerShip);
  level.watcher = this;
  CurrentLevel = &level;
  return loaded;
}

// The thing's own position and axes are passed, so it moves in its own frame. A null thing means
// the camera is being flown.
void SIMULATION::Apply(THING* thing, unsigned action, float amount) {
  if (thing) {
    thing->Control(action, amount, thing->position, thing->forward, thing->up, thing->right);
  } else {
    camera.Move(action, amount);
  }
}

// Toggles are applied in order before the step, so this step's input already goes to whatever they
// selected.
bool SIMULATION::PlayStep(const STEPINPUT& input) {
  for (int i = 0; i < input.toggleCount; ++i) {
    if (input.toggles[i] == TOGGLE_SHIP_CONTROL) ToggleShipControl();
    if (input.toggles[i] == TOGGLE_CAMERA_FOLLOW) ToggleCameraFollow();
  }
  return Step(input);
}

bool SIMULATION::Step(const STEPINPUT& input) {
  // Following comes before the checks below, so the camera keeps the last place of a thing that is
  // let go in this step.
  if (viewThing) camera.Follow(*viewThing);
  if (viewThing && viewThing->dead) viewThing = nullptr;
  if (controlledThing && controlledThing->dead) controlledThing = nullptr;
  // The camera backs off once and both references are dropped; from here on the input flies the
  // camera.
  if (IsExactlySpaceship(viewThing) && static_cast<const SPACESHIP*>(viewThing)->dying) {
    camera.Move(MOTION_BACKWARD, DYING_CAMERA_RETREAT);
    viewThing = nullptr;
    controlledThing = nullptr;
  }
  Drive(controlledThing, input);
  // Taken before StepLevel, because the step may remove the thing and ThingRemoved then clears the
  // pointer.
  const bool codeSpent = controlledThing != nullptr;
  StepLevel();
  return codeSpent;
}

// The array needs one input per peer, indexed like peerShips. Ships are driven in peer order, so
// shots enter the level in that order.
void SIMULATION::StepShared(const STEPINPUT* inputs) {
  const SPACESHIP* const local = peerShips[localPeer];
  if (local) camera.Follow(*local);
  for (int i = 0; i < peerCount; ++i) {
    SPACESHIP* const ship = peerShips[i];
    // A dying ship is wreckage: nobody flies it any more.
    if (ship && !ship->dead && !ship->dying) Drive(ship, inputs[i]);
  }
  StepLevel();
}

// Keys, pad and mouse are applied one after another, so their effects add up within a step.
void SIMULATION::Drive(THING* thing, const STEPINPUT& input) {
  for (unsigned m = 0; m < MOTION_COUNT; ++m) {
    if (input.motions & (1u << m)) Apply(thing, m, IsTurn(m) ? TURN_AMOUNT : MOVE_AMOUNT);
  }

  const float pitchSense = settings.invertPitch ? -1.0f : 1.0f;
  // The stick's y is negated: -0.5 moves forward by half of MOVE_AMOUNT.
  if (input.padLeftY != 0.0f) Apply(thing, MOTION_FORWARD, -input.padLeftY * MOVE_AMOUNT);
  if (input.padLeftX != 0.0f) Apply(thing, MOTION_SLIDE_RIGHT, input.padLeftX * MOVE_AMOUNT);
  if (input.padRightX != 0.0f) Apply(thing, MOTION_TURN_RIGHT, input.padRightX * TURN_AMOUNT);
  if (input.padRightY != 0.0f) Apply(thing, MOTION_NOSE_DOWN, input.padRightY * TURN_AMOUNT * pitchSense);
  if (input.buttons & STEP_PAD_ROLL_LEFT) Apply(thing, MOTION_ROLL_LEFT, TURN_AMOUNT);
  if (input.buttons & STEP_PAD_ROLL_RIGHT) Apply(thing, MOTION_ROLL_RIGHT, TURN_AMOUNT);

  if (input.buttons & STEP_MOUSE_READ) {
    Apply(thing, MOTION_TURN_RIGHT, static_cast<float>(input.mouseX) * settings.mouseTurnPerPixel);
    Apply(thing, MOTION_NOSE_DOWN, static_cast<float>(input.mouseY) * settings.mouseTurnPerPixel * pitchSense);
  }

  // Steering works on any thing, but these orders need a ship. They come after the steering, so
  // shots leave along the ship's new axes.
  if (IsExactlySpaceship(thing)) {
    SPACESHIP& ship = *static_cast<SPACESHIP*>(thing);
    if (input.buttons & STEP_FIRE_PRIMARY) ship.FirePrimary(level);
    if (input.buttons & STEP_FIRE_SECONDARY) ship.FireSecondary(level);
    if (input.keyCode == SHIP_CODE_MISSILE_SIDE) ship.ToggleMissileSide();
    if (input.keyCode == SHIP_CODE_SUPPLY_MENU) ship.OpenSupplyMenu();
    if (input.keyCode >= SHIP_CODE_MENU_FIRST && input.keyCode <= SHIP_CODE_MENU_LAST) {
      ship.SupplyMenuChoice(ShipMenuEntry(input.keyCode));
    }
  }
}

// The order of collisions, updates and doors affects the result, so it must stay the same for a
// recording to repeat. The listener uses the camera as it was set before the update.
void SIMULATION::StepLevel() {
  level.StepCollide();
  // The level is heard from where it is seen.
  const LISTENER listener{camera.eye, camera.forward, camera.up};
  level.StepUpdate(&listener);
  level.StepDoors();
  ++stepsRun;
}

// Clearing the pointer at once stops StepShared from driving the ship, while the ship itself stays
// in the level until it is removed. An unknown or already dropped peer is ignored.
void SIMULATION::DropPeer(int peer) {
  if (peer < 0 || peer >= peerCount || !peerShips[peer]) return;
  // The level removes it in its next update, at the same step on every peer.
  peerShips[peer]->dead = 1;
  peerShips[peer] = nullptr;
}

// Letting go saves both the controlled and the viewed thing; the next call restores the pair.
// Either may come back null if it was removed meanwhile.
void SIMULATION::ToggleShipControl() {
  if (controlledThing) {
    savedControlledThing = controlledThing;
    controlledThing = nullptr;
    savedViewThing = viewThing;
    viewThing = nullptr;
  } else {
    controlledThing = savedControlledThing;
    viewThing = savedViewThing;
  }
}

// Leaves controlledThing alone, so a ship can be flown while the camera stays where it is.
void SIMULATION::ToggleCameraFollow() {
  if (viewThing) {
    savedViewThing = viewThing;
    viewThing = nullptr;
  } else {
    viewThing = savedViewThing;
  }
}

// Only addresses are compared; the thing itself is not read. Null and a thing outside the table
// both give -1.
int SIMULATION::SlotOf(const THING* thing) const {
  if (!thing) return -1;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i] == thing) return i;
  }
  return -1;
}

// The observer is told last, when the references here no longer point to the thing.
void SIMULATION::ThingRemoved(const THING* thing) {
  for (THING** ref : {&viewThing, &controlledThing, &savedViewThing, &savedControlledThing}) {
    if (*ref == thing) *ref = nullptr;
  }
  if (thing == playerShip) playerShip = nullptr;
  for (SPACESHIP*& ship : peerShips) {
    if (ship == thing) ship = nullptr;
  }
  if (observer) observer->ThingRemoved(thing);
}

void SIMULATION::ShipHit(const SPACESHIP& target, const SPACESHIP* shooter, const VECTOR3D& from) {
  if (observer) observer->ShipHit(target, shooter, from);
}
