#include "game/gamekernel.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/levelcatalog.h"
#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/platform.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/text.h"
#include "orv/thing.h"
#include "orv/timer.h"
#include "orv/topology.h"

namespace game {

namespace {

constexpr const char* LEVEL_FILTER_DESCRIPTION = "ORV pályák"_cp1250;
constexpr const char* LEVEL_EXTENSION = "ORVLevel";
constexpr int32_t PLAYER_TEAM = 1;

// What the map showed of each level when its run ended, by level file, for the session.
std::map<std::string, SEENSEGMENTS>& SessionMarks() {
  static std::map<std::string, SEENSEGMENTS> marks;
  return marks;
}

}  // namespace

GAMEKERNEL::GAMEKERNEL(GAMEHOST& w, ORVRENDER& r, const char* path, DIFFICULTY difficulty)
    : window(w), renderer(r) {
  level.name[0] = '\0';
  level.difficulty = difficulty;
  if (path && path[0] != '\0') {
    levelPath = path;
  } else {
    levelPath = ChooseLevelFile();
    if (levelPath.empty()) EndProgram(0);
  }
  // A level that did not load whole is never played: the box has said why, and the player
  // picks another one (or none, which ends the game as at the start).
  while (!level.LoadLevel(levelPath.c_str())) {
    levelPath = window.ChooseAnotherLevel();
    if (levelPath.empty()) EndProgram(0);
  }
  window.ShowCursor(false);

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
      renderer.SetCamera(ship);
    } else {
      // A full thing table: the level could not take the ship, so nobody may refer to it.
      delete ship;
    }
  }
  enemiesAtStart = OtherTeamShips();
  hadEnemies = enemiesAtStart > 0;
  constexpr const char* NO_MEMORY = "GAMEKERNEL::GAMEKERNEL: not enough mem.";
  sightWalk.reset(NewOrDie<VISIBLESEGMENTS>(NO_MEMORY));
  seenThisRun.reset(NewOrDie<SEENSEGMENTS>(NO_MEMORY));
  seenInSession.reset(NewOrDie<SEENSEGMENTS>(NO_MEMORY));
  toExplore.reset(new bool[MAX_SEGMENTS]);
  const auto kept = SessionMarks().find(levelPath);
  if (kept != SessionMarks().end()) *seenInSession = kept->second;
  const int startSegment = playerShip ? FindSegment(level, playerShip->position, nullptr) : -1;
  toExploreCount = ReachableSegments(level, startSegment, toExplore.get());
  MarkSeen();
  level.watcher = this;
  CurrentLevel = &level;
}

std::string GAMEHOST::ChooseAnotherLevel() {
  return ChooseLevelFile();
}

std::string ChooseLevelFile() {
  char path[LEVEL_PATH_SIZE] = {};
  OpenFileDialog(path, LEVEL_PATH_SIZE, LEVEL_EXTENSION, LEVEL_FILTER_DESCRIPTION);
  return path;
}

std::string NextLevelFile(const std::string& levelPath) {
  const size_t slash = levelPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : levelPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? levelPath : levelPath.substr(slash + 1);
  const FILECHOOSER chooser(CHOOSE_OPEN, LEVEL_EXTENSION, 0, folder);
  const std::string& directory = chooser.Directory();
  const std::string prefix = directory + (!directory.empty() && directory.back() == '/' ? "" : "/");
  // The test levels of the data folder are no level to go on to.
  std::vector<std::string> files;
  for (const CHOOSERENTRY& entry : chooser.Entries()) {
    if (!entry.folder && !IsTestLevel(prefix + entry.name)) files.push_back(entry.name);
  }
  if (files.empty()) return levelPath;
  // After the last level comes the first again.
  size_t next = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i] == name) next = (i + 1) % files.size();
  }
  return prefix + files[next];
}

GAMEKERNEL::~GAMEKERNEL() {
  SessionMarks()[levelPath] = *seenInSession;
  if (largeFontBase != 0) DeleteFontLists(largeFontBase);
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

void GAMEKERNEL::SetPaused(bool on, bool sign) {
  pauseSign = sign;
  // Under the sign alone nothing moves: the renderer rests after showing it once. A menu
  // over the level needs its frames.
  renderer.SetPaused(on && sign);
  if (paused == on) return;
  paused = on;
  window.ShowCursor(on);
  if (!on) {
    recatchPointer = true;
    // A one-shot key pressed while paused is not acted on afterwards.
    input.LastKeyCode = 0;
  }
}

bool GAMEKERNEL::SupplyMenuOpen() const {
  if (!IsExactlySpaceship(controlledThing)) return false;
  const SPACESHIP& ship = *static_cast<const SPACESHIP*>(controlledThing);
  return ship.menuState != -1 && ship.InSupportSegment();
}

int GAMEKERNEL::OtherTeamShips() const {
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (IsExactlySpaceship(t) && static_cast<const SPACESHIP*>(t)->team != PLAYER_TEAM) ++count;
  }
  return count;
}

bool GAMEKERNEL::Explored() const {
  if (toExploreCount == 0) return false;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (toExplore[i] && !seenThisRun->Seen(i)) return false;
  }
  return true;
}

// Only the player's ship sees for the map: a free camera flown about is no exploring.
void GAMEKERNEL::MarkSeen() {
  if (!playerShip || playerShip->dying) return;
  const int before = seenThisRun->Count();
  seenThisRun->Mark(level, *sightWalk, playerShip->position, playerShip->forward, playerShip->up);
  if (seenThisRun->Count() != before) seenInSession->Merge(*seenThisRun);
}

// A dying enemy still counts until the level has removed it: the win waits for its end.
void GAMEKERNEL::UpdateOutcome() {
  if (outcome != LEVEL_PLAYING) return;
  if (hadPlayerShip && !playerShip) {
    outcome = LEVEL_LOST;
  } else if (playerShip && !playerShip->dying && (hadEnemies ? OtherTeamShips() == 0 : Explored())) {
    outcome = LEVEL_WON;
    winningStep = stepsRun;
  }
}

void GAMEKERNEL::ToggleMap() {
  mapOpen = !mapOpen;
  if (mapOpen) {
    map.Open(playerShip, renderer.eye, renderer.forward, renderer.up, renderer.right);
    // The ship does not fly on by keys held as the map opened; their key-ups still come.
    for (uint8_t& k : input.ActionKeys) k = 0;
    input.FirePrimaryHeld = input.FireSecondaryHeld = 0;
    for (uint8_t& k : mapTurnKeys) k = 0;
    mapTurnFrom = TickCount();
  }
  // Where the pointer stands now is no turn, of the map or of the ship.
  recatchPointer = true;
}

void GAMEKERNEL::MapKeyDown(uint32_t flags) {
  const int32_t key = static_cast<int32_t>(KeyIdOf(flags));
  for (const int32_t code : CODE_MAP_ZOOM_IN) {
    if (key == code) map.Zoom(1);
  }
  for (const int32_t code : CODE_MAP_ZOOM_OUT) {
    if (key == code) map.Zoom(-1);
  }
  if (key == CODE_MAP_CENTRE) map.CentreOn(playerShip ? playerShip->position : renderer.eye);
  const int binding = input.bindings.BindingOf(KeyIdOf(flags));
  if (binding >= MOTION_TURN_LEFT && binding <= MOTION_NOSE_UP) mapTurnKeys[binding - MOTION_TURN_LEFT] = 1;
}

void GAMEKERNEL::MapKeyUp(uint32_t flags) {
  const int binding = input.bindings.BindingOf(KeyIdOf(flags));
  if (binding >= MOTION_TURN_LEFT && binding <= MOTION_NOSE_UP) mapTurnKeys[binding - MOTION_TURN_LEFT] = 0;
}

void GAMEKERNEL::RunMap() {
  if (!mapOpen || paused || !window.IsActiveWindow()) return;
  const uint32_t now = TickCount();
  const float seconds = static_cast<float>(static_cast<int32_t>(now - mapTurnFrom)) / 1000.0f;
  mapTurnFrom = now;
  const float turn = MAP_TURN_PER_SECOND * std::min(seconds, 0.25f);
  const float yaw = (mapTurnKeys[1] - mapTurnKeys[0]) * turn;
  const float pitch = (mapTurnKeys[3] - mapTurnKeys[2]) * turn;
  int clientRight = 0, clientBottom = 0;
  window.GetClientRect(clientRight, clientBottom);
  const int centreX = clientRight / 2, centreY = clientBottom / 2;
  if (centreX == 0 || centreY == 0) return;
  int x = 0, y = 0;
  window.GetCursorPos(x, y);
  if (recatchPointer) {
    x = centreX;
    y = centreY;
  }
  const float pitchSense = invertPitch ? -1.0f : 1.0f;
  map.Turn(yaw + static_cast<float>(x - centreX) * mouseTurnPerPixel,
           pitch - static_cast<float>(y - centreY) * mouseTurnPerPixel * pitchSense);
  if (x != centreX || y != centreY || recatchPointer) window.SetCursorPos(centreX, centreY);
  recatchPointer = false;
  renderer.RequestFrame();
}

void GAMEKERNEL::ShipHit(const SPACESHIP& target, const SPACESHIP* shooter, const VECTOR3D& from) {
  if (!playerShip) return;
  if (shooter == playerShip && &target != playerShip) shotHitSteps = SHOT_HIT_MARK_STEPS;
  if (&target != playerShip) return;
  // The side of the view the shot came from, in the ship's own frame.
  const VECTOR3D d = from - target.position;
  const float x = Dot(d, target.right), y = Dot(d, target.up), z = Dot(d, target.forward);
  uint8_t edges = 0;
  if (std::fabs(x) >= std::fabs(y)) {
    edges = x < 0.0f ? EDGE_LEFT : EDGE_RIGHT;
  } else {
    edges = y > 0.0f ? EDGE_TOP : EDGE_BOTTOM;
  }
  // Straight from ahead or behind no one side tells it: the whole frame flashes.
  const float across = std::fabs(x) + std::fabs(y);
  if (across < std::fabs(z) * 0.25f) edges = EDGE_LEFT | EDGE_RIGHT | EDGE_TOP | EDGE_BOTTOM;
  hitEdges = edges;
  hitFlashSteps = HIT_FLASH_STEPS;
}

void GAMEKERNEL::ApplyGamepad() {
  const GAMEPADINPUT& pad = input.pad;
  const float pitchSense = invertPitch ? -1.0f : 1.0f;
  if (pad.leftY != 0.0f) Apply(MOTION_FORWARD, -pad.leftY * MOVE_AMOUNT);
  if (pad.leftX != 0.0f) Apply(MOTION_SLIDE_RIGHT, pad.leftX * MOVE_AMOUNT);
  if (pad.rightX != 0.0f) Apply(MOTION_TURN_RIGHT, pad.rightX * TURN_AMOUNT);
  if (pad.rightY != 0.0f) Apply(MOTION_NOSE_DOWN, pad.rightY * TURN_AMOUNT * pitchSense);
  if (pad.rollLeft) Apply(MOTION_ROLL_LEFT, TURN_AMOUNT);
  if (pad.rollRight) Apply(MOTION_ROLL_RIGHT, TURN_AMOUNT);
}

void GAMEKERNEL::Tick() {
  if (paused || (mapOpen && mapPauses)) return;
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
    renderer.MoveCamera(MOTION_BACKWARD, DYING_CAMERA_RETREAT);
    viewThing = nullptr;
    controlledThing = nullptr;
  }

  for (unsigned m = 0; m < MOTION_COUNT; ++m) {
    if (input.ActionKeys[m]) Apply(m, IsTurn(m) ? TURN_AMOUNT : MOVE_AMOUNT);
  }

  // The open map takes no input of the ship's.
  if (!mapOpen) ApplyGamepad();

  // Back from a pause the pointer may stand anywhere: that is no turn, and only the first of
  // a run of due steps reads it.
  // The open map has the pointer.
  if (readMouse && !mapOpen) {
    int cursorX = 0, cursorY = 0;
    window.GetCursorPos(cursorX, cursorY);
    // A pointer still at the centre stays where it is: a warp there would undo a move that
    // reached the desktop after the read and that the next step would otherwise take.
    const bool centred = cursorX == static_cast<int>(centreX) && cursorY == static_cast<int>(centreY);
    if (recatchPointer) {
      cursorX = static_cast<int>(centreX);
      cursorY = static_cast<int>(centreY);
      recatchPointer = false;
    }
    const float pitchSense = invertPitch ? -1.0f : 1.0f;
    Apply(MOTION_TURN_RIGHT, (static_cast<float>(cursorX) - centreX) * mouseTurnPerPixel);
    Apply(MOTION_NOSE_DOWN, (static_cast<float>(cursorY) - centreY) * mouseTurnPerPixel * pitchSense);
    if (!centred) window.SetCursorPos(static_cast<int>(centreX), static_cast<int>(centreY));
  }

  if (IsExactlySpaceship(controlledThing)) {
    SPACESHIP& ship = *static_cast<SPACESHIP*>(controlledThing);
    if (input.FirePrimaryHeld || (input.pad.firePrimary && !mapOpen)) ship.FirePrimary(level);
    if (input.FireSecondaryHeld || (input.pad.fireSecondary && !mapOpen)) ship.FireSecondary(level);
    if (input.LastKeyCode == CODE_MISSILE_SIDE) ship.ToggleMissileSide();
    if (input.LastKeyCode == CODE_SUPPLY_MENU) ship.OpenSupplyMenu();
    if (input.LastKeyCode >= CODE_MENU_FIRST && input.LastKeyCode <= CODE_MENU_LAST) {
      ship.SupplyMenuChoice(SupplyMenuEntry(input.LastKeyCode));
    }
  }
  // In free-camera mode the code waits for the next key-down.
  if (controlledThing) input.LastKeyCode = 0;

  if (hitFlashSteps > 0) --hitFlashSteps;
  if (shotHitSteps > 0) --shotHitSteps;

  level.StepCollide();
  // The level is heard from where it is seen.
  if (Renderer) {
    const LISTENER listener{Renderer->eye, Renderer->forward, Renderer->up};
    level.StepUpdate(&listener);
  } else {
    level.StepUpdate();
  }
  level.StepDoors();
  ++stepsRun;
  MarkSeen();
  UpdateOutcome();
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
  if (mapOpen) {
    map.Draw(level, *seenInSession, playerShip, playerShip ? playerShip->segmentIndex : -1);
  } else {
    level.DrawLevel(false, false, viewThing);
  }
  DrawOverlay();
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
  if (thing == playerShip) playerShip = nullptr;
}

}  // namespace game
