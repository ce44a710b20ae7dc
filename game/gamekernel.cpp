#include "game/gamekernel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/levelcatalog.h"
#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/platform.h"
#include "orv/simstate.h"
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

// What the map showed of each level when its run ended, by level file, for the session.
std::map<std::string, SEENSEGMENTS>& SessionMarks() {
  static std::map<std::string, SEENSEGMENTS> marks;
  return marks;
}

}  // namespace

static_assert(CODE_MISSILE_SIDE == SHIP_CODE_MISSILE_SIDE && CODE_SUPPLY_MENU == SHIP_CODE_SUPPLY_MENU &&
              CODE_MENU_FIRST == SHIP_CODE_MENU_FIRST && CODE_MENU_LAST == SHIP_CODE_MENU_LAST &&
              SupplyMenuEntry(CODE_MENU_LAST) == ShipMenuEntry(SHIP_CODE_MENU_LAST));
static_assert(HIGHEST_KEY_CODE == 254, "key codes are the flags word modulo 255");

GAMEKERNEL::GAMEKERNEL(GAMEHOST& w, ORVRENDER& r, const char* path, DIFFICULTY difficulty, const DEMOMODE& mode)
    : window(w), renderer(r), timedemo(mode.timedemo && mode.playback) {
  if (path && path[0] != '\0') {
    levelPath = path;
  } else {
    levelPath = ChooseLevelFile();
    if (levelPath.empty()) EndProgram(0);
  }
  if (mode.playback) {
    // A playback is flown as it was recorded.
    SeedRandom(mode.playback->header.randomState);
    sim.settings = mode.playback->header.settings;
    difficulty = static_cast<DIFFICULTY>(mode.playback->header.difficulty);
  }
  sim.observer = this;
  // A level that did not load whole is never played: the box has said why, and the player
  // picks another one (or none, which ends the game as at the start). Loading draws random
  // numbers: a recording starts from the generator as the level that loads found it.
  uint32_t randomAtLoad = RandomState();
  while (!sim.Load(levelPath.c_str(), difficulty)) {
    levelPath = window.ChooseAnotherLevel();
    if (levelPath.empty()) EndProgram(0);
    randomAtLoad = RandomState();
  }
  sim.Begin();
  if (!mode.playback && !mode.recordPath.empty()) {
    recordPath = mode.recordPath;
    recordHeader.levelName = levelPath.substr(levelPath.find_last_of('/') + 1);
    bool readable = false;
    recordHeader.levelHash = FileHash(levelPath, readable);
    recordHeader.randomState = randomAtLoad;
    recordHeader.difficulty = static_cast<uint8_t>(difficulty);
  }
  // The first frame is drawn before the first step: from where that step puts the camera.
  renderer.eye = sim.camera.eye;
  renderer.up = sim.camera.up;
  renderer.forward = sim.camera.forward;
  renderer.right = sim.camera.right;
  window.ShowCursor(false);
  enemiesAtStart = OtherTeamShips();
  hadEnemies = enemiesAtStart > 0;
  constexpr const char* NO_MEMORY = "GAMEKERNEL::GAMEKERNEL: not enough mem.";
  sightWalk.reset(NewOrDie<VISIBLESEGMENTS>(NO_MEMORY));
  seenThisRun.reset(NewOrDie<SEENSEGMENTS>(NO_MEMORY));
  seenInSession.reset(NewOrDie<SEENSEGMENTS>(NO_MEMORY));
  toExplore.reset(new bool[MAX_SEGMENTS]);
  const auto kept = SessionMarks().find(levelPath);
  if (kept != SessionMarks().end()) *seenInSession = kept->second;
  const SPACESHIP* const playerShip = sim.playerShip;
  const int startSegment = playerShip ? FindSegment(sim.level, playerShip->position, nullptr) : -1;
  toExploreCount = ReachableSegments(sim.level, startSegment, toExplore.get());
  MarkSeen();

  if (mode.playback) {
    run = std::make_unique<DEMORUN>(*mode.playback, sim);
    if (run->Desynced()) ReportDesync(run->DesyncStep());
  }
}

void GAMEKERNEL::RecordStep(const STEPINPUT& step) {
  if (!recorder.IsOpen()) return;
  if (recorder.Step(step)) recorder.Checkpoint(SimulationHash(sim));
}

void GAMEKERNEL::BeginRecording() {
  recordHeader.settings = sim.settings;
  std::string reason;
  const std::string path = recordPath;
  recordPath.clear();
  if (!recorder.Open(path, recordHeader, SimulationHash(sim), reason)) {
    ShowMessage(Utf8ToCp1250(reason).c_str(), "HIBA!", MB_ICONERROR);
  }
}

std::string GAMEHOST::ChooseAnotherLevel() {
  return ChooseLevelFile();
}

std::string ChooseLevelFile() {
  char path[LEVEL_PATH_SIZE] = {};
  OpenFileDialog(path, LEVEL_PATH_SIZE, LEVEL_EXTENSION, LEVEL_FILTER_DESCRIPTION);
  return path;
}

std::string ChooseDemoFile() {
  // The first chooser of a run opens where the game keeps its recordings.
  if (ChooserFolder(DEMO_EXTENSION).empty()) {
    std::error_code error;
    if (std::filesystem::is_directory(UserDemoFolder(), error)) SetChooserFolder(DEMO_EXTENSION, UserDemoFolder());
  }
  char path[LEVEL_PATH_SIZE] = {};
  OpenFileDialog(path, LEVEL_PATH_SIZE, DEMO_EXTENSION, "Felvételek"_cp1250);
  return path;
}

std::string NewDemoPath(const std::string& levelPath) {
  const std::string folder = UserDemoFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return "";
  std::string name = levelPath.substr(levelPath.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string base = folder + "/" + name + "_" + stamp;
  std::string path = base + "." + DEMO_EXTENSION;
  // Two recordings begun within one second keep apart.
  for (int n = 2; std::filesystem::exists(path, error); ++n) {
    path = base + "_" + std::to_string(n) + "." + DEMO_EXTENSION;
  }
  return path;
}

bool OpenDemo(const std::string& demoPath, DEMO& demo, std::string& levelPath, std::string& reason) {
  if (!LoadDemo(demoPath, demo, reason)) return false;
  switch (FindDemoLevel(demoPath, demo.header, levelPath)) {
    case DEMO_LEVEL_FOUND:
      return true;
    case DEMO_LEVEL_OTHER:
      reason = "A felvétel egy másik pályához készült.";
      return false;
    case DEMO_LEVEL_MISSING:
      break;
  }
  reason = "A felvétel pályája (" + demo.header.levelName + ") nem található.";
  return false;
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
  StopRecording();
  SessionMarks()[levelPath] = *seenInSession;
  if (largeFontBase != 0) DeleteFontLists(largeFontBase);
  sim.observer = nullptr;
  window.ShowCursor(true);
}

void GAMEKERNEL::StopRecording() {
  recordPath.clear();
  if (recorder.IsOpen()) recorder.Close(SimulationHash(sim));
}

void GAMEKERNEL::ReportDesync(uint32_t step) {
  const std::string text = "Eltérés a(z) " + std::to_string(step) + ". lépésnél.";
  ShowMessage(Utf8ToCp1250(text).c_str(), "HIBA!", MB_ICONWARNING);
}

void GAMEKERNEL::ChangePlaybackSpeed(int by) {
  if (!run) return;
  playbackSpeed = std::clamp(playbackSpeed + by, 0, PLAYBACK_SPEED_COUNT - 1);
  stepClock.interval = PLAYBACK_INTERVALS_MS[playbackSpeed];
}

THING* GAMEKERNEL::Viewer() const {
  return viewDetached ? nullptr : sim.viewThing;
}

void GAMEKERNEL::Run() {
  // A timedemo takes one step a pass, however long the frames take.
  const int due = timedemo ? 1 : stepClock.TakeDue();
  for (int i = 0; i < due; ++i) {
    // The pointer was put back by the first step of a run of steps, and the desktop may
    // not have told its new place yet: the others would take the same offset again.
    readMouse = i == 0;
    Tick();
  }
  readMouse = true;
  if (due > 0) renderer.StepTaken();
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
  if (!IsExactlySpaceship(sim.controlledThing)) return false;
  const SPACESHIP& ship = *static_cast<const SPACESHIP*>(sim.controlledThing);
  return ship.menuState != -1 && ship.InSupportSegment();
}

int GAMEKERNEL::OtherTeamShips() const {
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = sim.level.things[i];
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
  if (!sim.playerShip || sim.playerShip->dying) return;
  const int before = seenThisRun->Count();
  seenThisRun->Mark(sim.level, *sightWalk, sim.playerShip->position, sim.playerShip->forward, sim.playerShip->up);
  if (seenThisRun->Count() != before) seenInSession->Merge(*seenThisRun);
}

// A dying enemy still counts until the level has removed it: the win waits for its end.
void GAMEKERNEL::UpdateOutcome() {
  // A playback plays on to its end whatever becomes of the ship.
  if (outcome != LEVEL_PLAYING || run) return;
  if (sim.hadPlayerShip && !sim.playerShip) {
    outcome = LEVEL_LOST;
  } else if (sim.playerShip && !sim.playerShip->dying && (hadEnemies ? OtherTeamShips() == 0 : Explored())) {
    outcome = LEVEL_WON;
    winningStep = sim.stepsRun;
  }
}

void GAMEKERNEL::ToggleMap() {
  mapOpen = !mapOpen;
  if (mapOpen) {
    map.Open(sim.playerShip, renderer.eye, renderer.forward, renderer.up, renderer.right);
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
  if (key == CODE_MAP_CENTRE) map.CentreOn(sim.playerShip ? sim.playerShip->position : renderer.eye);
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
  const SPACESHIP* const playerShip = sim.playerShip;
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

STEPINPUT GAMEKERNEL::TakeStepInput(float centreX, float centreY) {
  STEPINPUT step = toggles;
  toggles = STEPINPUT{};
  for (unsigned m = 0; m < MOTION_COUNT; ++m) {
    if (input.ActionKeys[m]) step.motions = static_cast<uint16_t>(step.motions | 1u << m);
  }
  // The open map takes no input of the ship's but its keys.
  const GAMEPADINPUT pad = mapOpen ? GAMEPADINPUT{} : input.pad;
  step.padLeftX = pad.leftX;
  step.padLeftY = pad.leftY;
  step.padRightX = pad.rightX;
  step.padRightY = pad.rightY;
  if (pad.rollLeft) step.buttons |= STEP_PAD_ROLL_LEFT;
  if (pad.rollRight) step.buttons |= STEP_PAD_ROLL_RIGHT;
  if (input.FirePrimaryHeld || pad.firePrimary) step.buttons |= STEP_FIRE_PRIMARY;
  if (input.FireSecondaryHeld || pad.fireSecondary) step.buttons |= STEP_FIRE_SECONDARY;
  step.keyCode = input.LastKeyCode;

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
    step.buttons |= STEP_MOUSE_READ;
    step.mouseX = cursorX - static_cast<int>(centreX);
    step.mouseY = cursorY - static_cast<int>(centreY);
    if (!centred) window.SetCursorPos(static_cast<int>(centreX), static_cast<int>(centreY));
  }
  return step;
}

void GAMEKERNEL::Tick() {
  if (paused || (mapOpen && mapPauses)) return;
  if (run && run->Done()) {
    if (timedemo) FinishTimedemo();
    return;
  }
  if (!timedemo && !window.IsActiveWindow()) return;
  int clientRight = 0, clientBottom = 0;
  window.GetClientRect(clientRight, clientBottom);
  const float centreX = static_cast<float>(clientRight / 2);
  const float centreY = static_cast<float>(clientBottom / 2);
  if (centreX == 0.0f || centreY == 0.0f) return;
  blend.Remember(sim.level, renderer);
  // Blended from the moment the step was taken: its own frame shows it as it left things.
  blendFrom = TickCount();

  if (run) {
    if (timedemo && sim.stepsRun == 0) {
      timedemoStart = TickCount();
      timedemoFirstFrame = renderer.framesDrawn;
    }
    if (!run->Next() && run->Desynced()) ReportDesync(run->DesyncStep());
  } else {
    // A recording holds one set of step settings: changed, they end it.
    const bool changed = sim.settings.mouseTurnPerPixel != mouseTurnPerPixel || sim.settings.invertPitch != invertPitch;
    if (changed && recorder.IsOpen()) StopRecording();
    sim.settings.mouseTurnPerPixel = mouseTurnPerPixel;
    sim.settings.invertPitch = invertPitch;
    if (!recordPath.empty() && sim.stepsRun == 0) BeginRecording();
    const STEPINPUT step = TakeStepInput(centreX, centreY);
    // In free-camera mode the code waits for the next key-down.
    if (sim.Step(step)) input.LastKeyCode = 0;
    RecordStep(step);
  }
  if (!viewDetached) {
    renderer.eye = sim.camera.eye;
    renderer.up = sim.camera.up;
    renderer.forward = sim.camera.forward;
    renderer.right = sim.camera.right;
  }

  if (hitFlashSteps > 0) --hitFlashSteps;
  if (shotHitSteps > 0) --shotHitSteps;
  MarkSeen();
  UpdateOutcome();
}

void GAMEKERNEL::FinishTimedemo() {
  const double seconds = static_cast<double>(TickCount() - timedemoStart) / 1000.0;
  const uint32_t frames = renderer.framesDrawn - timedemoFirstFrame;
  const double rate = seconds > 0.0 ? frames / seconds : 0.0;
  std::printf("timedemo: %u steps, %u frames, %.2f s, %.1f frames/s\n", sim.stepsRun, frames, seconds, rate);
  EndProgram(run->Desynced() ? 1 : 0);
}

void GAMEKERNEL::BeginFrame() {
  float amount = 1.0f;
  if (interpolate && stepClock.started) {
    const int32_t since = static_cast<int32_t>(TickCount() - blendFrom);
    amount = static_cast<float>(since) / static_cast<float>(stepClock.interval);
  }
  blend.Apply(sim.level, renderer, amount);
}

void GAMEKERNEL::EndFrame() {
  blend.Restore(sim.level, renderer);
}

void GAMEKERNEL::DrawWorld() {
  if (mapOpen) {
    map.Draw(sim.level, *seenInSession, sim.playerShip, sim.playerShip ? sim.playerShip->segmentIndex : -1);
  } else {
    sim.level.DrawLevel(false, false, Viewer());
  }
  DrawOverlay();
}

SAVEGAME GAMEKERNEL::TakeSave() {
  SAVEGAME save;
  std::error_code error;
  save.levelPath = std::filesystem::absolute(levelPath, error).string();
  if (save.levelPath.empty()) save.levelPath = levelPath;
  bool readable = false;
  save.levelHash = FileHash(levelPath, readable);
  // The name field is full to its end when the name is as long as it allows.
  save.levelName.assign(sim.level.name, strnlen(sim.level.name, LEVEL_NAME_SIZE));
  save.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  save.difficulty = sim.level.difficulty;
  save.hadEnemies = hadEnemies;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (seenThisRun->Seen(i)) save.seenThisRun.push_back(i);
    if (seenInSession->Seen(i)) save.seenInSession.push_back(i);
  }
  TakeSimulationState(sim, save);
  return save;
}

bool GAMEKERNEL::RestoreSave(const SAVEGAME& save, std::string& reason) {
  if (!RestoreSimulationState(sim, save, reason)) return false;
  hadEnemies = save.hadEnemies;
  // The map keeps what this session saw of the level besides what the saved game had.
  seenThisRun->Clear();
  for (const int32_t segment : save.seenThisRun) seenThisRun->MarkSegment(segment);
  for (const int32_t segment : save.seenInSession) seenInSession->MarkSegment(segment);
  seenInSession->Merge(*seenThisRun);
  outcome = LEVEL_PLAYING;
  winningStep = 0;
  renderer.eye = sim.camera.eye;
  renderer.up = sim.camera.up;
  renderer.forward = sim.camera.forward;
  renderer.right = sim.camera.right;
  return true;
}

void GAMEKERNEL::ShowNotice(const std::string& text) {
  notice = text;
  noticeUntil = TickCount() + NOTICE_MS;
}

void GAMEKERNEL::ToggleShipControl() {
  // A playback's steps are the recording's alone.
  if (run) return;
  if (toggles.AddToggle(TOGGLE_SHIP_CONTROL)) sim.ToggleShipControl();
}

void GAMEKERNEL::ToggleCameraFollow() {
  if (run) {
    viewDetached = !viewDetached;
    return;
  }
  if (toggles.AddToggle(TOGGLE_CAMERA_FOLLOW)) sim.ToggleCameraFollow();
}

void GAMEKERNEL::ThingRemoved(const THING* thing) {
  blend.Forget(thing);
}

}  // namespace game
