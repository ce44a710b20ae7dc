#include "game/gamekernel.h"

#include <cstdio>
#include <new>
#include <string>

#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/thing.h"

namespace {

// The chooser's filter text, in the engine's code page.
const std::string LEVEL_FILTER_DESCRIPTION = Utf8ToCp1250("ORV pályák");
constexpr const char* LEVEL_EXTENSION = "ORVLevel";

}  // namespace

GAMEKERNEL::GAMEKERNEL(GAMEHOST& w, ORVRENDER& r, const char* levelPath) : window(w), renderer(r) {
  level.name[0] = '\0';
  char path[LEVEL_PATH_SIZE] = {};
  if (levelPath && levelPath[0] != '\0') {
    std::snprintf(path, sizeof path, "%s", levelPath);
  } else {
    OpenFileDialog(path, LEVEL_PATH_SIZE, LEVEL_EXTENSION, LEVEL_FILTER_DESCRIPTION.c_str());
    if (path[0] == '\0') EndProgram(0);
  }
  level.LoadLevel(path);
  window.ShowCursor(false);

  VECTOR3D start;
  if (level.FindStartPoint(start)) {
    SPACESHIP* ship = new (std::nothrow) SPACESHIP();
    if (!ship) FatalError("GAMEKERNEL::GAMEKERNEL: not enough mem.");
    ship->position = start;
    ship->up = {0.0f, 1.0f, 0.0f};
    ship->right = {1.0f, 0.0f, 0.0f};
    ship->forward = {0.0f, 0.0f, -1.0f};
    ship->playerControlled = 1;
    ship->team = 1;
    ship->goal = start;
    if (level.Add(ship) >= 0) {
      viewThing = controlledThing = ship;
      // The first frame is drawn before the first step: from where that step puts the camera.
      renderer.SetCamera(ship);
    } else {
      // A full thing table: the level could not take the ship, so nobody may refer to it.
      delete ship;
    }
  }
  level.watcher = this;
  CurrentLevel = &level;
}

GAMEKERNEL::~GAMEKERNEL() {
  level.watcher = nullptr;
  window.ShowCursor(true);
}

void GAMEKERNEL::Run() {
  const int due = stepClock.TakeDue();
  for (int i = 0; i < due; ++i) {
    // The pointer was put back by the first step of a run of steps, and the desktop may
    // not have told its new place yet: the others would take the same offset again.
    readMouse = i == 0;
    Tick();
  }
  readMouse = true;
  if (due > 0) renderer.StepTaken();
}

void GAMEKERNEL::Apply(unsigned action, float amount) {
  if (controlledThing) {
    THING& t = *controlledThing;
    t.Control(action, amount, t.position, t.forward, t.up, t.right);
  } else {
    renderer.MoveCamera(action, amount);
  }
}

void GAMEKERNEL::Tick() {
  if (!window.IsActiveWindow()) return;
  int clientRight = 0, clientBottom = 0;
  window.GetClientRect(clientRight, clientBottom);
  const float centreX = static_cast<float>(clientRight / 2);
  const float centreY = static_cast<float>(clientBottom / 2);
  if (centreX == 0.0f || centreY == 0.0f) return;
  blend.Remember(level, renderer);
  // Blended from the moment the step was taken: its own frame shows it as it left things.
  blendFrom = TickCount();

  if (viewThing) renderer.SetCamera(viewThing);
  if (viewThing && viewThing->dead) viewThing = nullptr;
  if (controlledThing && controlledThing->dead) controlledThing = nullptr;
  if (IsExactlySpaceship(viewThing) && static_cast<const SPACESHIP*>(viewThing)->dying) {
    renderer.MoveCamera(1, DYING_CAMERA_RETREAT);
    viewThing = nullptr;
    controlledThing = nullptr;
  }

  for (int i = 0; i < ACTION_COUNT; ++i) {
    if (input.ActionKeys[i]) Apply(static_cast<unsigned>(i), i < 6 ? MOVE_AMOUNT : TURN_AMOUNT);
  }

  if (readMouse) {
    int cursorX = 0, cursorY = 0;
    window.GetCursorPos(cursorX, cursorY);
    Apply(7, (static_cast<float>(cursorX) - centreX) * MOUSE_TURN_PER_PIXEL);
    Apply(8, (static_cast<float>(cursorY) - centreY) * MOUSE_TURN_PER_PIXEL);
    window.SetCursorPos(static_cast<int>(centreX), static_cast<int>(centreY));
  }

  if (IsExactlySpaceship(controlledThing)) {
    SPACESHIP& ship = *static_cast<SPACESHIP*>(controlledThing);
    if (input.FirePrimaryHeld) ship.FirePrimary(level);
    if (input.FireSecondaryHeld) ship.FireSecondary(level);
    if (input.LastKeyCode == CODE_MISSILE_SIDE) ship.ToggleMissileSide();
    if (input.LastKeyCode == CODE_SUPPLY_MENU) ship.OpenSupplyMenu();
    if (input.LastKeyCode >= CODE_MENU_FIRST && input.LastKeyCode <= CODE_MENU_LAST) {
      ship.SupplyMenuChoice(input.LastKeyCode - 2);
    }
  }
  // In free-camera mode the code waits for the next key-down.
  if (controlledThing) input.LastKeyCode = 0;

  level.StepCollide();
  level.StepUpdate();
  level.StepDoors();
  ++stepsRun;
}

void GAMEKERNEL::BeginFrame() {
  float amount = 1.0f;
  if (interpolate && stepClock.started) {
    const int32_t since = static_cast<int32_t>(TickCount() - blendFrom);
    amount = static_cast<float>(since) / static_cast<float>(TICK_INTERVAL_MS);
  }
  blend.Apply(level, renderer, amount);
}

void GAMEKERNEL::EndFrame() {
  blend.Restore(level, renderer);
}

void GAMEKERNEL::DrawWorld() {
  level.DrawLevel(false, false, viewThing);
}

void GAMEKERNEL::ToggleShipControl() {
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

void GAMEKERNEL::ToggleCameraFollow() {
  if (viewThing) {
    savedViewThing = viewThing;
    viewThing = nullptr;
  } else {
    viewThing = savedViewThing;
  }
}

void GAMEKERNEL::ThingRemoved(const THING* thing) {
  blend.Forget(thing);
  for (THING** ref : {&viewThing, &controlledThing, &savedViewThing, &savedControlledThing}) {
    if (*ref == thing) *ref = nullptr;
  }
}
