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

SIMULATION::~SIMULATION() {
  level.watcher = nullptr;
  if (CurrentLevel == &level) CurrentLevel = nullptr;
}

bool SIMULATION::Load(const char* levelPath, DIFFICULTY difficulty) {
  level.difficulty = difficulty;
  return level.LoadLevel(levelPath);
}

bool SIMULATION::Start(const char* levelPath, DIFFICULTY difficulty) {
  const bool loaded = Load(levelPath, difficulty);
  Begin();
  return loaded;
}

void SIMULATION::Begin() {
  VECTOR3D start;
  if (level.FindStartPoint(start)) {
    SPACESHIP* ship = NewOrDie<SPACESHIP>("GAMEKERNEL::GAMEKERNEL: not enough mem.");
    ship->position = start;
    ship->up = {0.0f, 1.0f, 0.0f};
    ship->right = {1.0f, 0.0f, 0.0f};
    ship->forward = {0.0f, 0.0f, -1.0f};
    ship->playerControlled = 1;
    ship->team = PLAYER_TEAM;
    ship->goal = start;
    if (level.Add(ship) >= 0) {
      viewThing = controlledThing = ship;
      playerShip = ship;
      hadPlayerShip = true;
      // The first frame is drawn before the first step: from where that step puts the camera.
      camera.Follow(*ship);
    } else {
      // A full thing table: the level could not take the ship, so nobody may refer to it.
      delete ship;
    }
  }
  level.watcher = this;
  CurrentLevel = &level;
}

void SIMULATION::Apply(unsigned action, float amount) {
  if (controlledThing) {
    THING& t = *controlledThing;
    t.Control(action, amount, t.position, t.forward, t.up, t.right);
  } else {
    camera.Move(action, amount);
  }
}

bool SIMULATION::PlayStep(const STEPINPUT& input) {
  for (int i = 0; i < input.toggleCount; ++i) {
    if (input.toggles[i] == TOGGLE_SHIP_CONTROL) ToggleShipControl();
    if (input.toggles[i] == TOGGLE_CAMERA_FOLLOW) ToggleCameraFollow();
  }
  return Step(input);
}

bool SIMULATION::Step(const STEPINPUT& input) {
  if (viewThing) camera.Follow(*viewThing);
  if (viewThing && viewThing->dead) viewThing = nullptr;
  if (controlledThing && controlledThing->dead) controlledThing = nullptr;
  if (IsExactlySpaceship(viewThing) && static_cast<const SPACESHIP*>(viewThing)->dying) {
    camera.Move(MOTION_BACKWARD, DYING_CAMERA_RETREAT);
    viewThing = nullptr;
    controlledThing = nullptr;
  }

  for (unsigned m = 0; m < MOTION_COUNT; ++m) {
    if (input.motions & (1u << m)) Apply(m, IsTurn(m) ? TURN_AMOUNT : MOVE_AMOUNT);
  }

  const float pitchSense = settings.invertPitch ? -1.0f : 1.0f;
  if (input.padLeftY != 0.0f) Apply(MOTION_FORWARD, -input.padLeftY * MOVE_AMOUNT);
  if (input.padLeftX != 0.0f) Apply(MOTION_SLIDE_RIGHT, input.padLeftX * MOVE_AMOUNT);
  if (input.padRightX != 0.0f) Apply(MOTION_TURN_RIGHT, input.padRightX * TURN_AMOUNT);
  if (input.padRightY != 0.0f) Apply(MOTION_NOSE_DOWN, input.padRightY * TURN_AMOUNT * pitchSense);
  if (input.buttons & STEP_PAD_ROLL_LEFT) Apply(MOTION_ROLL_LEFT, TURN_AMOUNT);
  if (input.buttons & STEP_PAD_ROLL_RIGHT) Apply(MOTION_ROLL_RIGHT, TURN_AMOUNT);

  if (input.buttons & STEP_MOUSE_READ) {
    Apply(MOTION_TURN_RIGHT, static_cast<float>(input.mouseX) * settings.mouseTurnPerPixel);
    Apply(MOTION_NOSE_DOWN, static_cast<float>(input.mouseY) * settings.mouseTurnPerPixel * pitchSense);
  }

  if (IsExactlySpaceship(controlledThing)) {
    SPACESHIP& ship = *static_cast<SPACESHIP*>(controlledThing);
    if (input.buttons & STEP_FIRE_PRIMARY) ship.FirePrimary(level);
    if (input.buttons & STEP_FIRE_SECONDARY) ship.FireSecondary(level);
    if (input.keyCode == SHIP_CODE_MISSILE_SIDE) ship.ToggleMissileSide();
    if (input.keyCode == SHIP_CODE_SUPPLY_MENU) ship.OpenSupplyMenu();
    if (input.keyCode >= SHIP_CODE_MENU_FIRST && input.keyCode <= SHIP_CODE_MENU_LAST) {
      ship.SupplyMenuChoice(ShipMenuEntry(input.keyCode));
    }
  }
  const bool codeSpent = controlledThing != nullptr;

  level.StepCollide();
  // The level is heard from where it is seen.
  const LISTENER listener{camera.eye, camera.forward, camera.up};
  level.StepUpdate(&listener);
  level.StepDoors();
  ++stepsRun;
  return codeSpent;
}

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

void SIMULATION::ToggleCameraFollow() {
  if (viewThing) {
    savedViewThing = viewThing;
    viewThing = nullptr;
  } else {
    viewThing = savedViewThing;
  }
}

int SIMULATION::SlotOf(const THING* thing) const {
  if (!thing) return -1;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i] == thing) return i;
  }
  return -1;
}

void SIMULATION::ThingRemoved(const THING* thing) {
  for (THING** ref : {&viewThing, &controlledThing, &savedViewThing, &savedControlledThing}) {
    if (*ref == thing) *ref = nullptr;
  }
  if (thing == playerShip) playerShip = nullptr;
  if (observer) observer->ThingRemoved(thing);
}

void SIMULATION::ShipHit(const SPACESHIP& target, const SPACESHIP* shooter, const VECTOR3D& from) {
  if (observer) observer->ShipHit(target, shooter, from);
}
