// The game's kernel: the simulation of the level chosen at start (orv/simulation.h) run on
// the fixed 40 ms step clock from the window's input state, the frames blended between
// steps, the pause, the end of the level, and the demos it records or plays back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/keycodes.h"
#include "game/levelmap.h"
#include "orv/demo.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/savegame.h"
#include "orv/seensegments.h"
#include "orv/simulation.h"
#include "orv/stepblend.h"
#include "orv/stepclock.h"

class THING;
class SPACESHIP;

namespace game {

constexpr uint32_t TICK_INTERVAL_MS = 40;
inline int SecondsOfSteps(int64_t steps) {
  return static_cast<int>(steps * TICK_INTERVAL_MS / 1000);
}
// A program that fell behind runs at most this many due steps back to back.
constexpr int MOST_STEPS_IN_A_ROW = 5;
constexpr int LEVEL_PATH_SIZE = 512;
constexpr uint32_t NOTICE_MS = 2500;
// Playback speeds, as step intervals: x1/4 .. x8.
constexpr uint32_t PLAYBACK_INTERVALS_MS[] = {160, 80, 40, 20, 10, 5};
constexpr int PLAYBACK_NORMAL_SPEED = 2;
constexpr int PLAYBACK_SPEED_COUNT = 6;
// The level's name and goal stand over the view for this many steps from the start.
constexpr uint32_t GOAL_STEPS = 3000 / TICK_INTERVAL_MS;
// The pause sign and the level's name are written large, above the crosshair and the
// bars: the font's height and the baseline, for a view of the height given with its
// centre at cy.
int LargeFontHeight(int viewportHeight);
float LargeTextBaseline(float cy, int viewportHeight);
// The goal's line, below the level's name.
float GoalTextBaseline(float cy, int viewportHeight);

// What the kernel needs of the main window it runs in. Cursor positions are screen
// coordinates; the client rectangle is empty while the window is minimised.
class GAMEHOST {
 public:
  virtual bool IsActiveWindow() const = 0;
  virtual void GetClientRect(int& right, int& bottom) const = 0;
  virtual void GetCursorPos(int& x, int& y) const = 0;
  virtual void SetCursorPos(int x, int y) = 0;
  virtual void ShowCursor(bool visible) = 0;
  // Another level, after the one asked for could not be read: its path, or "" for none.
  virtual std::string ChooseAnotherLevel();

 protected:
  ~GAMEHOST() = default;
};

// The sticks and buttons of a game controller, as the window last saw them.
struct GAMEPADINPUT {
  // -1..1 past the dead zone: x to the right, y downwards.
  float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
  uint8_t rollLeft = 0, rollRight = 0;
  uint8_t firePrimary = 0, fireSecondary = 0;
};

// Written by the window's handlers, read and partly consumed by the step.
struct GAMEINPUT {
  // A key-down sets the flag of the action its key is bound to, and its code becomes the
  // last code, bound or not (a missile launcher key gives that code); a key-up clears its
  // action's flag. Both take the keystroke flags word.
  void KeyDown(uint32_t flags) {
    const int binding = bindings.BindingOf(KeyIdOf(flags));
    if (binding >= 0 && binding < MOTION_COUNT) ActionKeys[binding] = 1;
    const bool repeat = (flags & KEYFLAG_PREVIOUS) != 0;
    LastKeyCode = binding == BINDING_MISSILE_SIDE && !repeat ? CODE_MISSILE_SIDE : KeyDownCode(flags);
  }
  void KeyUp(uint32_t flags) {
    const int binding = bindings.BindingOf(KeyIdOf(flags));
    if (binding >= 0 && binding < MOTION_COUNT) ActionKeys[binding] = 0;
  }

  KEYBINDINGS bindings = DEFAULT_BINDINGS;
  uint8_t ActionKeys[MOTION_COUNT] = {};
  uint8_t FirePrimaryHeld = 0;
  uint8_t FireSecondaryHeld = 0;
  int32_t LastKeyCode = 0;
  GAMEPADINPUT pad;
};

// How the level stands for the player: still going, or over one way or the other.
enum LEVELOUTCOME {
  LEVEL_PLAYING,
  LEVEL_LOST,  // the player's ship has died and is gone
  LEVEL_WON,   // no ship of another team is left while the player's ship lives, or, in a
               // level that had none, every segment the ship can fly to has been seen
};

// Steps a hit stays on the screen.
constexpr int32_t HIT_FLASH_STEPS = 6;
constexpr int32_t SHOT_HIT_MARK_STEPS = 5;

// Screen edges, for the flash of a hit on the player's ship.
enum HITEDGE : uint8_t {
  EDGE_LEFT = 1,
  EDGE_RIGHT = 2,
  EDGE_TOP = 4,
  EDGE_BOTTOM = 8,
};

// The level chooser, starting in the working directory; empty when cancelled.
std::string ChooseLevelFile();
// The demo chooser, starting in the user's demo folder; empty when cancelled.
std::string ChooseDemoFile();
// A new demo's file in the user's demo folder, named after the level and the time; the
// folder is made if need be. Empty when it cannot be made.
std::string NewDemoPath(const std::string& levelPath);
// Reads the demo and finds the level it was recorded on (by name and hash); false with
// the reason (UTF-8) for a damaged demo, a missing level or another level of its name.
bool OpenDemo(const std::string& demoPath, DEMO& demo, std::string& levelPath, std::string& reason);
// The level after the given one among the level files of its folder, in the chooser's
// order; after the last comes the first.
std::string NextLevelFile(const std::string& levelPath);

// What a kernel does besides playing: record the game into a file from its first step,
// or play a demo back (the level path is then the demo's level, found and checked).
struct DEMOMODE {
  std::string recordPath;
  const DEMO* playback = nullptr;  // not owned; outlives the kernel
  // One step and one frame a pass, as fast as they go, then the figures and the end.
  bool timedemo = false;
};

class GAMEKERNEL : public SCENE, private THINGWATCHER {
 public:
  // Plays the level file given, or the one the player picks in the level chooser; a
  // cancelled chooser ends the program with status 0 before anything is drawn.
  // The difficulty goes onto the level, where the step reads it; a playback takes the
  // demo's instead.
  GAMEKERNEL(GAMEHOST& window, ORVRENDER& renderer, const char* levelPath,
             DIFFICULTY difficulty = DIFFICULTY_NORMAL, const DEMOMODE& mode = {});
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
  // Ship <-> detached camera; in a playback only the view leaves the ship.
  void ToggleCameraFollow();

  // Recording: the demo is closed with the state of the last step taken.
  bool Recording() const { return recorder.IsOpen() || !recordPath.empty(); }
  void StopRecording();
  // Playback: x1/4 .. x8 by one step; the step where it parted from the recording.
  bool PlayingBack() const { return run != nullptr; }
  void ChangePlaybackSpeed(int by);
  int PlaybackSpeed() const { return playbackSpeed; }
  bool PlaybackEnded() const { return run && run->Done(); }
  bool PlaybackDesynced() const { return run && run->Desynced(); }
  bool Timedemo() const { return timedemo; }

  // A paused level takes no steps and leaves the pointer to the player; going on, the
  // pointer is caught again without turning the ship by where it was left.
  // sign: "Szünet" is shown; a menu over the level pauses it without.
  void SetPaused(bool paused, bool sign = true);
  bool Paused() const { return paused; }
  // Whether Esc is the supply menu's (back) rather than the game menu's.
  bool SupplyMenuOpen() const;

  // THINGWATCHER: a hit on the player's ship flashes the edge it came from; the player's
  // own hit marks the crosshair.
  void ShipHit(const SPACESHIP& target, const SPACESHIP* shooter, const VECTOR3D& from) override;

  // Saving: a level in play may be saved, a playback or a level already decided not.
  bool CanSave() const { return !run && outcome == LEVEL_PLAYING; }
  SAVEGAME TakeSave();
  // A kernel just made on the saved level at the saved difficulty takes the saved game's
  // state; on false (reason in UTF-8) it stays as it started.
  bool RestoreSave(const SAVEGAME& save, std::string& reason);
  // A line over the view for a few seconds (UTF-8).
  void ShowNotice(const std::string& text);

  LEVELOUTCOME Outcome() const { return outcome; }
  // A level without enemies is won by seeing all of it.
  bool HadEnemies() const { return hadEnemies; }
  int EnemiesAtStart() const { return enemiesAtStart; }
  // What the player's ship has seen in this run (the step marks it from the ship's pose),
  // and what the map shows: that and what earlier runs of the level in this session saw.
  const SEENSEGMENTS& SeenThisRun() const { return *seenThisRun; }
  const SEENSEGMENTS& SeenInSession() const { return *seenInSession; }
  // The segments to see for a level without enemies: those the ship can fly to from
  // where it starts.
  bool ToExplore(int segment) const { return segment >= 0 && segment < MAX_SEGMENTS && toExplore[segment]; }
  int ToExploreCount() const { return toExploreCount; }

  // The map of what was seen (Tab). While it is open the keys and the mouse turn, zoom and
  // centre the map, and the ship gets none of them; the level goes on unless mapPauses.
  void ToggleMap();
  bool MapOpen() const { return mapOpen; }
  const LEVELMAP& Map() const { return map; }
  // A key-down while the map is open; a paint pass while it is open turns it by the
  // pointer and the held turn keys.
  void MapKeyDown(uint32_t flags);
  void MapKeyUp(uint32_t flags);
  void RunMap();
  bool mapPauses = false;
  // Steps that advanced the level since the kernel was made, and those it had run when it
  // was won.
  uint32_t StepsRun() const { return sim.stepsRun; }
  uint32_t WinningStep() const { return winningStep; }
  const std::string& LevelPath() const { return levelPath; }

  // The hit feedback still to show: edges of a hit on the player's ship (HITEDGE bits)
  // and the steps it has left, and the steps left of the mark of the player's own hit.
  uint8_t HitEdges() const { return hitEdges; }
  int32_t HitFlashSteps() const { return hitFlashSteps; }
  int32_t ShotHitSteps() const { return shotHitSteps; }

  const STEPCLOCK& StepClock() const { return stepClock; }
  ORVLEVEL& Level() { return sim.level; }
  SIMULATION& Simulation() { return sim; }
  THING* ViewThing() const { return sim.viewThing; }
  THING* ControlledThing() const { return sim.controlledThing; }
  THING* SavedViewThing() const { return sim.savedViewThing; }
  THING* SavedControlledThing() const { return sim.savedControlledThing; }

  // From the settings: radians per pixel, and the vertical sense of mouse and sticks.
  float mouseTurnPerPixel = MOUSE_TURN_PER_PIXEL;
  bool invertPitch = false;
  // Drawn over the view while set.
  bool showFps = false;

  GAMEINPUT input;
  bool interpolate = true;

 private:
  void ThingRemoved(const THING* thing) override;
  // The step's input as the window left it, the pointer read (and put back) once.
  STEPINPUT TakeStepInput(float centreX, float centreY);
  void PlayBackStep();
  void FinishTimedemo();
  void ReportDesync(uint32_t step);
  void BeginRecording();
  void RecordStep(const STEPINPUT& step);
  void UpdateOutcome();
  // The thing the frame is drawn from: in a playback with the view detached, none.
  THING* Viewer() const;
  int OtherTeamShips() const;
  bool Explored() const;
  void MarkSeen();
  void DrawOverlay();
  void DrawGoal(float cx, float cy, int viewportHeight);
  // The font of the pause sign and the level's name, made at first use for the view's size.
  unsigned LargeFont(int viewportHeight);

  GAMEHOST& window;
  ORVRENDER& renderer;
  STEPCLOCK stepClock{TICK_INTERVAL_MS, MOST_STEPS_IN_A_ROW};
  bool readMouse = true;
  STEPBLEND blend;
  uint32_t blendFrom = 0;  // when the step that the blend starts from was taken
  SIMULATION sim;
  // The camera switches taken since the last step, for the recording.
  STEPINPUT toggles;
  DEMOWRITER recorder;
  // A recording begins with the first step, under the settings it is taken with.
  std::string recordPath;
  DEMOHEADER recordHeader;
  std::unique_ptr<DEMORUN> run;
  int playbackSpeed = PLAYBACK_NORMAL_SPEED;
  bool viewDetached = false;  // a playback's V: the view stays where it is
  bool timedemo = false;
  uint32_t timedemoStart = 0;
  uint32_t timedemoFirstFrame = 0;
  // A level without enemies at its start is flown freely, never won.
  bool hadEnemies = false;
  int enemiesAtStart = 0;
  std::string levelPath;
  // Made once: the walk's working space is large.
  std::unique_ptr<VISIBLESEGMENTS> sightWalk;
  std::unique_ptr<SEENSEGMENTS> seenThisRun, seenInSession;
  std::unique_ptr<bool[]> toExplore;
  int toExploreCount = 0;
  bool mapOpen = false;
  LEVELMAP map;
  uint32_t mapTurnFrom = 0;  // when the map was last turned by held keys
  uint8_t mapTurnKeys[4] = {};  // left, right, nose down, nose up held
  unsigned largeFontBase = 0;
  int largeFontHeight = 0;
  LEVELOUTCOME outcome = LEVEL_PLAYING;
  uint32_t winningStep = 0;
  bool paused = false;
  bool pauseSign = true;
  bool recatchPointer = false;
  std::string notice;
  uint32_t noticeUntil = 0;
  uint8_t hitEdges = 0;
  int32_t hitFlashSteps = 0;
  int32_t shotHitSteps = 0;
};

}  // namespace game
