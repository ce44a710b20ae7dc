// The game's window under the offscreen video driver, played as a player plays it: the
// pause keys and the click that ends a pause, the game menu behind Esc, the settings it
// saves, the message at a level's end and a game controller plugged in meanwhile.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/gamedialogs.h"
#include "game/levelmenu.h"
#include "game/orvwindow.h"
#include "game/savemenu.h"
#include "orv/encoding.h"
#include "orv/gamepad.h"
#include "orv/lasershot.h"
#include "orv/spaceship.h"
#include "sdl_keys.h"
#include "test_support.h"
#include "window_events.h"

using namespace game;

namespace {

// Steps run at the start of every pass of the loop, the passes of the game's dialogs
// included: each waits for its condition, then acts once. A script that stalls ends the
// test program, since the pass it waits in may belong to a dialog that never closes.
class SCRIPT {
 public:
  // Appends one step and returns the script itself, so a whole test chains on one temporary
  // SCRIPT() up to Run(). That temporary lives to the end of the full expression, so the steps may
  // hold references to the test's locals. Leave out act for a step that just waits.
  SCRIPT& Then(
      const char* what, std::function<bool()> ready, std::function<void()> act = [] {}) {
    steps.push_back({what, std::move(ready), std::move(act)});
    return *this;
  }
  // Drives the window's passes until the last step has been reached and its action started. The 30
  // seconds cover the whole script, not each step, so a long chain shares them.
  void Run() {
    // Set before the hook goes in, because Hook() dereferences it without a check.
    current = this;
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    SetPassHook(&Hook);
    // Also when the program's end leaves by an exception.
    struct UNHOOK {
      // The hook comes out first and the pointer is cleared after it, so no pass can reach Hook()
      // with a null script.
      ~UNHOOK() {
        SetPassHook(nullptr);
        current = nullptr;
      }
    } unhook;
    // The index is moved on by Hook(), not here. A single RunPass() may advance it by several
    // steps when a dialog runs passes of its own inside it.
    while (next < steps.size()) {
      RunPass();
      WaitForNextPass();
    }
  }

 private:
  struct STEP {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  // Static, since the hook is installed as a plain function and finds its script through current.
  // At most one step acts per pass: after an action the next condition is first asked in a later
  // pass, when the queued input can have taken effect.
  static void Hook() {
    SCRIPT& s = *current;
    // Passes can still come after the last step, for instance while a dialog closes, and there is
    // then no step left to index.
    if (s.next >= s.steps.size()) return;
    // Checked before the condition, so a step that becomes ready after the deadline counts as
    // stalled too.
    if (std::chrono::steady_clock::now() > s.deadline) {
      std::fprintf(stderr, "stalled waiting for: %s\n", s.steps[s.next].what);
      // Leaves at once, without unwinding or destructors, even from deep inside a dialog's loop.
      // The line on stderr is therefore the trace of which step hung.
      std::_Exit(1);
    }
    // Asked once per pass until it holds and not again afterwards. Conditions that count their
    // calls or remember earlier values rely on this.
    if (!s.steps[s.next].ready()) return;
    // The action is copied and the index moved on before the call. If the action itself runs
    // passes, the hook is entered again and must find the next step waiting, not start this one a
    // second time.
    const std::function<void()> act = s.steps[s.next].act;
    ++s.next;
    act();
  }
  // One script runs at a time; Run() sets this and its guard clears it on every way out by return
  // or exception.
  static inline SCRIPT* current = nullptr;
  std::vector<STEP> steps;
  // Index of the step being waited for; equal to steps.size() once all have been started.
  size_t next = 0;
  std::chrono::steady_clock::time_point deadline;
};

// The controlled thing as a ship, or null when nothing is controlled or it is something else.
// Steps that wait for a new or reloaded level test for null; those in a running level dereference
// it directly.
SPACESHIP* Ship() {
  THING* t = Kernel->ControlledThing();
  return IsExactlySpaceship(t) ? static_cast<SPACESHIP*>(t) : nullptr;
}

// Counts things whose class is exactly LASERSHOT, not one derived from it. The null test has to
// come first: typeid on a dereferenced null pointer throws.
int LaserShots() {
  int n = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = Kernel->Level().things[i];
    n += t && typeid(*t) == typeid(LASERSHOT);
  }
  return n;
}

// True when the dialog on top is a D. With no dialog the cast of a null pointer gives null, so the
// answer is false and not an error.
template <typename D>
bool Showing(const ORVWINDOW& w) {
  return dynamic_cast<const D*>(w.ShownDialog()) != nullptr;
}

// Queues the press and the release together. Nothing has happened yet when this returns; the
// effect has to be awaited in a following step.
void Tap(SDL_Scancode key) {
  QueueKeyTap(key, SDL_GetKeyFromScancode(key));
}

// Fixture for tests that play the real window. The folder is declared before the window, so it
// outlives it, and each test calls Open() itself because level, size and reported problems differ.
class GameWindow : public ::testing::Test {
 protected:
  // What the game keeps for itself and the player's own levels go to the test's folder.
  GameWindow() {
    // Set in the constructor, before a test can create a window; the 1 replaces a value the
    // environment already had.
    setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  }
  // The variables belong to the whole process, so they are taken out again before the next test's
  // fixture sets its own.
  ~GameWindow() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  // Creates the window, by default at 320 x 240. An empty level name starts the game without a
  // level. The ASSERT inside leaves this helper alone, not the calling test.
  void Open(const std::string& level, std::vector<std::string> problems = {}, int width = 320, int height = 240) {
    SETTINGS settings;
    // Windowed, so that the size passed in is the one the test gets to work with.
    settings.fullScreen = false;
    window = std::make_unique<ORVWINDOW>(level, settings, dir.File("cfg/orv.ini"), std::move(problems));
    window->SetWindowPos(0, 0, width, height);
    ASSERT_TRUE(window->Create());
    // The offscreen desktop gives no window the focus by itself.
    QueueWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  }
  // Destroys the window ahead of the fixture's own destructor, while the folder and the
  // environment variables are still in place.
  void TearDown() override { window.reset(); }
  // The level runs: steps are taken.
  std::function<bool()> Running() {
    // The closure keeps its own starting count, with -1 for not yet taken. The first call notes
    // the step count and answers false; it turns true three steps later: first asked at step 5, it
    // holds from step 8. Each call of Running() gives a fresh count, so every use waits for new
    // steps. The signed 64-bit type keeps -1 apart from any unsigned step number.
    return [this, from = int64_t{-1}]() mutable {
      if (from < 0) from = Kernel->StepsRun();
      return Kernel->StepsRun() > from + 2;
    };
  }

  TempDir dir;
  std::unique_ptr<ORVWINDOW> window;
};

// Checks both pause keys and the click. The step count and the ship's position show that the level
// stands still, and the absence of laser shots shows that the click which ends the pause does not
// also fire.
TEST_F(GameWindow, PAndPauseStopTheLevelAndPAgainOrAClickGoOnWithoutFiring) {
  Open(DataPath("Demo.ORVLevel"));
  uint32_t stepsAtPause = 0;
  // Raised inside the condition itself, so it counts passes: the step acts in the eleventh pass in
  // which it is asked.
  int passes = 0;
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_P); })
      .Then(
          "paused by P", [] { return Kernel->Paused(); },
          [&] {
            stepsAtPause = Kernel->StepsRun();
            // Pressed during the pause and deliberately not released until the level runs again,
            // to show that a held key counts once the pause ends.
            QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
          })
      .Then(
          "a while paused", [&] { return ++passes > 10; },
          [&] {
            EXPECT_EQ(Kernel->StepsRun(), stepsAtPause);
            // 40 is the start point's z; forward is toward smaller z, so any flight during the
            // pause would show here.
            EXPECT_EQ(Ship()->position.z, 40.0f);
            // Press and release of the first button, which would be the trigger in a running
            // level.
            QueueMouseButton(1, true, 100, 100);
            QueueMouseButton(1, false, 100, 100);
          })
      .Then("going on after the click", [] { return !Kernel->Paused(); })
      .Then("steps again", Running(),
            [] {
              EXPECT_EQ(LaserShots(), 0);
              EXPECT_LT(Ship()->position.z, 40.0f);  // the key held through the pause flies on
              QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
              Tap(SDL_SCANCODE_PAUSE);
            })
      .Then(
          "paused by Pause", [] { return Kernel->Paused(); }, [] { Tap(SDL_SCANCODE_P); })
      .Then("going on after P", [] { return !Kernel->Paused(); })
      .Run();
}

// Goes through the menu twice: Esc closes it and the same level plays on, then the second entry
// restarts the level.
TEST_F(GameWindow, EscOpensTheGameMenuWhichGoesOnOrRestartsTheLevelFromItsFile) {
  Open(DataPath("Demo.ORVLevel"));
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then(
          "the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [] {
            EXPECT_TRUE(Kernel->Paused());
            Tap(SDL_SCANCODE_ESCAPE);
          })
      .Then("back in the level", [&] { return !window->ShownDialog() && !Kernel->Paused(); })
      .Then("which runs on", Running(),
            [&] {
              // Moves the ship away from the start, so that finding it at z = 40 later can only
              // mean a restarted level.
              Ship()->position = {0.0f, 0.0f, -100.0f};
              Tap(SDL_SCANCODE_ESCAPE);
            })
      .Then(
          "the menu again", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [] {
            Tap(SDL_SCANCODE_DOWN);  // Újrakezdés
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then(
          // A new kernel may take the old one's place in memory: the ship back at the start tells.
          "a new level",
          [&] {
            // Ship() is tested before it is used because there may be none while the level is
            // replaced. The low step count tells a kernel that has just begun.
            return !window->ShownDialog() && Ship() && Ship()->position.z == 40.0f && Kernel->StepsRun() < 3;
          },
          [] {
            EXPECT_FALSE(Kernel->Paused());
            // A failed ASSERT in a step returns from this lambda only; the script carries on with
            // the following step.
            ASSERT_NE(Ship(), nullptr);
            EXPECT_EQ(Ship()->position, (VECTOR3D{0.0f, 0.0f, 40.0f}));
          })
      .Then("which runs", Running())
      .Run();
}

// The pointer and the keys share one selection: a motion event selects an item, the arrows move on
// from there, and Enter takes whatever is selected.
TEST_F(GameWindow, InTheGameMenuThePointerMovedOverAnItemMakesItTheOneEnterTakes) {
  Open(DataPath("Demo.ORVLevel"));
  // Null when no dialog or another one is shown, so the conditions below test it before use.
  const auto menu = [&] { return dynamic_cast<const GAMEMENUDIALOG*>(window->ShownDialog()); };
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then(
          // The menu finds its size and place in its first frames.
          "the menu drawn where it stays",
          [&, lastX = -1.0f, lastY = -1.0f, stillFor = 0]() mutable {
            float x = 0.0f, y = 0.0f;
            // Without a position there is nothing to compare yet, so the count of still frames is
            // left as it is.
            if (!menu() || !menu()->ControlPosition(CHOICE_SETTINGS, x, y)) return false;
            // Counts readings equal to the one before and starts over when the item moved. Two
            // repeats are wanted, so three equal readings in a row: the first sets the reference
            // and the next two confirm it.
            stillFor = x == lastX && y == lastY ? stillFor + 1 : 0;
            lastX = x;
            lastY = y;
            return stillFor >= 2;
          },
          [&] {
            // The first item is selected on opening, so the change to 3 below comes from the
            // pointer.
            EXPECT_EQ(menu()->Selected(), 0);
            float x = 0.0f, y = 0.0f;
            menu()->ControlPosition(CHOICE_SETTINGS, x, y);
            // Six pixels in from the reported position on both axes, so the pointer lands within
            // the item and not on its edge.
            QueueMouseMotion(static_cast<int>(x) + 6, static_cast<int>(y) + 6);
          })
      .Then("Beállítások lit", [&] { return menu() && menu()->Selected() == 3; },
            [] { Tap(SDL_SCANCODE_DOWN); })
      // The keys go on from the item the pointer chose.
      .Then("Kilépés lit", [&] { return menu() && menu()->Selected() == 4; }, [] { Tap(SDL_SCANCODE_UP); })
      .Then("Beállítások again", [&] { return menu() && menu()->Selected() == 3; },
            [] { Tap(SDL_SCANCODE_RETURN); })
      .Then("the settings", [&] { return Showing<SETTINGSDIALOG>(*window); },
            [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the menu back", [&] { return menu() != nullptr; }, [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("back in the level", [&] { return !window->ShownDialog() && !Kernel->Paused(); })
      .Run();
}

// While the map is open the level goes on, but the flying key and the fire button must not reach
// the ship. Their effect is looked for after several more steps, since right after the press
// nothing could have shown yet.
TEST_F(GameWindow, TabOpensTheMapWhoseKeysAndButtonsAreItsOwnAndTabGoesBackToTheShip) {
  Open(DataPath("Demo.ORVLevel"));
  float distance = 0.0f;
  VECTOR3D position;
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_TAB); })
      .Then(
          "the map", [] { return Kernel->MapOpen(); },
          [&] {
            // Kept for comparison: zooming in must make the distance smaller than this.
            distance = Kernel->Map().Distance();
            position = Ship()->position;
            QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);  // would fly the ship
            QueueMouseButton(1, true, 10, 10);              // would fire
            Tap(SDL_SCANCODE_KP_PLUS);
          })
      .Then("zoomed in", [&] { return Kernel->Map().Distance() < distance; })
      .Then("the level going on", Running(),
            [&] {
              // Exact equality is meant: one step of the held key would have moved the ship by ten
              // units.
              EXPECT_EQ(Ship()->position, position);
              EXPECT_EQ(LaserShots(), 0);
              // Key and button are released while the map is still open, so neither is held when
              // control returns to the ship.
              QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
              QueueMouseButton(1, false, 10, 10);
              Tap(SDL_SCANCODE_TAB);
            })
      .Then("back at the ship", [] { return !Kernel->MapOpen(); })
      .Run();
}

// Carries the exit status out of the game's loops as an exception, so that a test can go on after
// the program would have ended.
struct ENDED {
  int status;
};
// Stands in for the end of the program. It must not return, and throwing meets that while
// unwinding through the dialog's loop and the script's guard.
[[noreturn]] void ThrowEnd(int status) {
  throw ENDED{status};
}

// Sets the size, then queues the event that reports it. The test waits first for the client area
// and then for more steps, so a frame at the new size can be drawn before the viewport is read.
TEST_F(GameWindow, AResizedWindowIsFilledByTheView) {
  Open(DataPath("Demo.ORVLevel"));
  SCRIPT()
      .Then("the level runs", Running(),
            [&] {
              window->SetWindowPos(0, 0, 400, 300);
              QueueWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
            })
      .Then("the new size", [&] { return window->FRAMEWINDOW::GetClientRect().right == 400; })
      .Then("a frame after it", Running())
      .Run();
  // OpenGL returns x, y, width and height in this order, so entries 2 and 3 are the size.
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 400);
  EXPECT_EQ(viewport[3], 300);
}

// The close arrives while the menu's own loop runs inside the window's, and it still has to end
// the whole program with status 0.
TEST_F(GameWindow, ClosingTheWindowUnderTheMenuEndsTheGame) {
  Open(DataPath("Demo.ORVLevel"));
  SetEndProgramHook(&ThrowEnd);
  // Neither 0 nor a status the test expects: if the script ended without the exception, the
  // comparison would fail.
  int status = -1;
  try {
    // The last step's condition is always false, so the script can end in two ways: by the
    // exception from the end hook or, if closing does nothing, by the deadline.
    SCRIPT()
        .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
        .Then(
            "the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); },
            [] { QueueWindowEvent(SDL_WINDOWEVENT_CLOSE); })
        .Then("the end", [] { return false; })
        .Run();
  } catch (const ENDED& end) {
    status = end.status;
  }
  // Taken out before the check, so that a later end of the program does not throw into code that
  // has no handler for it.
  SetEndProgramHook(nullptr);
  EXPECT_EQ(status, 0);
}

// Saving is tied to closing the settings dialog, so the file is read once the game menu is showing
// again.
TEST_F(GameWindow, TheSettingsMenuSavesTheSettingsWhenItCloses) {
  Open(DataPath("Demo.ORVLevel"));
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then(
          "the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [] {
            // Three moves from the first item, index 0, select index 3.
            for (int i = 0; i < 3; ++i) Tap(SDL_SCANCODE_DOWN);  // Beállítások
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then(
          "the settings", [&] { return Showing<SETTINGSDIALOG>(*window); }, [] { Tap(SDL_SCANCODE_RETURN); })
      .Then(
          "the menu after them", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [&] {
            // Compares lengths only: the file must be as long as the text formatted from the
            // window's present settings.
            EXPECT_EQ(ReadFileBytes(dir.File("cfg/orv.ini")).size(),
                      FormatSettings(window->Settings()).size());
            Tap(SDL_SCANCODE_ESCAPE);
          })
      .Then("back in the level", [&] { return !window->ShownDialog() && !Kernel->Paused(); })
      .Run();
}

// A negative shield makes the ship die. The message comes after the dying has run its course, so
// the second step waits through many level steps.
TEST_F(GameWindow, ALostShipIsToldAndEnterPlaysTheLevelAgain) {
  Open(DataPath("Demo.ORVLevel"));
  SCRIPT()
      .Then("the level runs", Running(), [&] { Ship()->shield = -5.0f; })
      .Then(
          "the message", [&] { return Showing<OUTCOMEDIALOG>(*window); },
          [&] {
            // The cast is unchecked because the condition has just established the dialog's type.
            // The lines are in code page 1250 and are converted before they are compared with the
            // UTF-8 literal.
            const auto& lines = static_cast<const OUTCOMEDIALOG*>(window->ShownDialog())->Lines();
            EXPECT_EQ(Cp1250ToUtf8(lines.at(0)), "A hajód megsemmisült.");
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then(
          // A new kernel may take the old one's place in memory: a ship again tells.
          "the level again", [&] { return !window->ShownDialog() && Ship() != nullptr; },
          [] {
            ASSERT_NE(Ship(), nullptr);
            EXPECT_EQ(Kernel->Outcome(), LEVEL_PLAYING);
          })
      .Then("which runs", Running())
      .Run();
}

// Builds two levels in one folder, wins the first by removing its single enemy, and expects Enter
// on the message to load the second.
TEST_F(GameWindow, AWonLevelToldWithItsTimeLeadsToTheNextLevelOfTheFolder) {
  // The names set the order: the file after 1 is 2, so this is the level that winning must lead
  // to.
  const std::string first = dir.File("1.ORVLevel"), second = dir.File("2.ORVLevel");
  {
    // Lives in a block of its own, so this level is destroyed before the window loads one.
    ORVLEVEL level(DataPath("Demo.ORVLevel").c_str());
    // Handed to the level by Add() below and not deleted here.
    SPACESHIP* enemy = new SPACESHIP();
    enemy->position = enemy->prevPosition = {0.0f, 0.0f, -300.0f};
    enemy->team = 3;
    enemy->playerControlled = 1;  // a target that stays still
    ASSERT_GE(level.Add(enemy), 0);
    ASSERT_TRUE(level.SaveLevel(first.c_str()));
  }
  WriteFileBytes(second, ReadFileBytes(DataPath("Demo.ORVLevel")));
  Open(first);
  SCRIPT()
      .Then("the level runs", Running(),
            [] {
              // Marks the enemy dead directly, which skips the dying phase; the level removes it
              // in a later step and is then won.
              for (int i = 0; i < MAX_THINGS; ++i) {
                THING* t = Kernel->Level().things[i];
                if (IsExactlySpaceship(t) && static_cast<SPACESHIP*>(t)->team == 3) t->dead = 1;
              }
            })
      .Then(
          "the message", [&] { return Showing<OUTCOMEDIALOG>(*window); },
          [&] {
            const auto& lines = static_cast<const OUTCOMEDIALOG*>(window->ShownDialog())->Lines();
            // Stops this step before the lines are indexed if there are fewer than three.
            ASSERT_EQ(lines.size(), 3u);
            // A step is 40 ms, and the integer division drops the fraction: 103 steps are 4120 ms,
            // told as 4 seconds.
            EXPECT_EQ(Cp1250ToUtf8(lines[1]), "Idő: " + FormatPlayTime(Kernel->WinningStep() * 40 / 1000));
            EXPECT_EQ(Cp1250ToUtf8(lines[2]), "Ez az első győzelmed ezen a pályán: ez a legjobb idő.");
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then("the next level", [&] { return Kernel->LevelPath() == second && !window->ShownDialog(); })
      .Run();
}

// Started without a level, the game offers the level menu: the bundled levels by their
// names with pictures drawn from their start points (and kept), then the player's own;
// the test level stays out. The difficulty picked there is the level's and is kept.
TEST_F(GameWindow, TheLevelMenuListsTheLevelsWithPicturesAndStartsTheChosenAtItsDifficulty) {
  // Under the data folder set by the fixture, where the game looks for the player's own levels.
  const std::string mine = dir.File("data/orvane/levels/Mine.ORVLevel");
  std::filesystem::create_directories(dir.File("data/orvane/levels"));
  WriteFileBytes(mine, ReadFileBytes(DataPath("Demo.ORVLevel")));
  // A file with a thing the game does not know would end the game if it were loaded.
  std::vector<unsigned char> broken = ReadFileBytes(DataPath("Demo.ORVLevel"));
  const std::string known = "P_SHIELD";
  // Overwrites a class name in the copied level. Both names take eight bytes, PICKUP being filled
  // up with two zeros, so the file keeps its length and everything after the name stays where it
  // was.
  std::copy_n("PICKUP\0\0", 8, std::search(broken.begin(), broken.end(), known.begin(), known.end()));
  WriteFileBytes(dir.File("data/orvane/levels/Broken.ORVLevel"), broken);
  // Filled in when the menu is first seen and used by the next condition, while that dialog is
  // still open.
  const LEVELMENUDIALOG* menu = nullptr;
  // The window is opened from within a step here, unlike in the other tests: the script is then
  // already hooked in to follow the menu if opening the window runs passes of its own.
  SCRIPT()
      .Then(
          "the window", [] { return true; }, [&] { Open("", {}, 1024, 768); })
      .Then(
          "the level menu drawn",
          [&] {
            // The values are not used. That a position is available at all tells that the control
            // has been drawn.
            float x, y;
            const auto* shown = dynamic_cast<const LEVELMENUDIALOG*>(window->ShownDialog());
            return shown && shown->ControlPosition(LEVELMENU_ID_HARD, x, y);
          },
          [&] {
            menu = static_cast<const LEVELMENUDIALOG*>(window->ShownDialog());
            const std::vector<LEVELENTRY>& levels = menu->Levels();
            // Three bundled levels and the player's two. Checked with ASSERT because fixed indices
            // are used below.
            ASSERT_EQ(levels.size(), 5u);
            // In the menu's order. Row 3 is the broken file; it keeps the indices aligned and is
            // skipped in the loop.
            const struct {
              const char* name;
              bool user;
              int segments;
            } expected[] = {{"Arena", false, 184}, {"Large", false, 3309}, {"Training", false, 133},
                            {"Demo", true, 0}, {"Demo", true, 7}};
            // The broken one is listed as such, with no picture, and left unloaded.
            EXPECT_TRUE(levels[3].unplayable);
            EXPECT_TRUE(levels[3].picture.empty());
            for (size_t i = 0; i < levels.size(); ++i) {
              if (i == 3) continue;
              SCOPED_TRACE(levels[i].path);
              EXPECT_EQ(levels[i].name, expected[i].name);
              EXPECT_EQ(levels[i].userLevel, expected[i].user);
              EXPECT_EQ(levels[i].segments, expected[i].segments);
              // A picture of walls, not of nothing.
              ASSERT_EQ(levels[i].picture.size(), static_cast<size_t>(PREVIEW_SIZE * PREVIEW_SIZE * 3));
              // Counts pixels whose three channels add up to more than 60. At three bytes a pixel,
              // size / 3 is the number of pixels, and more than half of them must be lit.
              size_t lit = 0;
              for (size_t p = 0; p < levels[i].picture.size(); p += 3) {
                lit += levels[i].picture[p] + levels[i].picture[p + 1] + levels[i].picture[p + 2] > 60;
              }
              EXPECT_GT(lit, levels[i].picture.size() / 3 / 2);
            }
            EXPECT_GT(levels[2].enemies, 0);
            // One kept picture for each level that could be drawn: five entries less the broken
            // one.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("state/orvane/previews")),
                                    std::filesystem::directory_iterator()),
                      4);
            Tap(SDL_SCANCODE_RIGHT);  // from Normál
          })
      .Then(
          "Nehéz chosen", [&] { return menu->Difficulty() == DIFFICULTY_HARD; },
          [] {
            // Index 4, the playable level of the player, is four moves down from the first entry.
            for (int i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then("the player's level", [&] { return Kernel && Kernel->LevelPath() == mine && !window->ShownDialog(); },
            [&] {
              // The choice has to arrive in three places: the level being played, the window's
              // settings and the settings file.
              EXPECT_EQ(Kernel->Level().difficulty, DIFFICULTY_HARD);
              EXPECT_EQ(window->Settings().difficulty, DIFFICULTY_HARD);
              const std::vector<unsigned char> saved = ReadFileBytes(dir.File("cfg/orv.ini"));
              EXPECT_NE(std::string(saved.begin(), saved.end()).find("difficulty = hard"), std::string::npos);
            })
      .Then("which runs", Running())
      .Run();
}

// From the game menu the level menu draws its pictures beside the running level and leaves
// it as it was: Esc goes back to the game menu and the level plays on; Enter starts another.
TEST_F(GameWindow, TheLevelMenuFromTheGameMenuLeavesTheRunningLevelOrStartsTheChosenOne) {
  // Training is the level being played because it has entries above it in the list, which the last
  // part needs.
  Open(DataPath("Training.ORVLevel"), {}, 1024, 768);
  // Two moves down and Enter: the third entry of the game menu. Used for both visits.
  const auto toLevelMenu = [] {
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);  // Pálya választása
    Tap(SDL_SCANCODE_RETURN);
  };
  uint32_t randomState = 0;
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the game menu", [&] { return Showing<GAMEMENUDIALOG>(*window); },
            [&] {
              // Read once the menu is open and the level paused, so nothing but the drawing of the
              // pictures lies between this and the comparison.
              randomState = RandomState();
              toLevelMenu();
            })
      .Then(
          "the level menu", [&] { return Showing<LEVELMENUDIALOG>(*window); },
          [&] {
            // CurrentLevel is a global that loading a level for its picture could leave pointing
            // elsewhere; it has to name the running level again.
            EXPECT_EQ(CurrentLevel, &Kernel->Level());
            // The paused level drew no numbers; the pictures' levels took none of its own.
            EXPECT_EQ(RandomState(), randomState);
            EXPECT_EQ(Kernel->Level().difficulty, DIFFICULTY_NORMAL);
            EXPECT_EQ(static_cast<const LEVELMENUDIALOG*>(window->ShownDialog())->Selected(), 2);  // Training
            Tap(SDL_SCANCODE_ESCAPE);
          })
      .Then(
          "the game menu again", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the same level on", [&] { return !window->ShownDialog() && !Kernel->Paused(); },
            [] { EXPECT_EQ(Kernel->LevelPath(), DataPath("Training.ORVLevel")); })
      .Then("running", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the game menu once more", [&] { return Showing<GAMEMENUDIALOG>(*window); }, toLevelMenu)
      .Then(
          "the level menu once more", [&] { return Showing<LEVELMENUDIALOG>(*window); },
          [] {
            // From index 2, Training, one move up is index 1, Large.
            Tap(SDL_SCANCODE_UP);
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then("Large, the entry above",
            [&] { return !window->ShownDialog() && Kernel->LevelPath() == DataPath("Large.ORVLevel"); },
            [] { EXPECT_EQ(CurrentLevel, &Kernel->Level()); })
      .Then("which runs", Running())
      .Run();
}

// Attaches a virtual controller while the level runs and works through flying, firing, the
// dialogs, the supply menu and unplugging. Buttons here are held states, not taps, so each step
// lets go of the button of the step before.
TEST_F(GameWindow, AControllerPluggedInFliesFiresAndWorksTheMenus) {
  // The offscreen desktop gives no window the keyboard, and the controller layer keeps
  // quiet for a program in the background unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_TRUE(StartGamepads());
  Open(DataPath("Demo.ORVLevel"));
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // As many axes and buttons as SDL's controller enums name, so the enum values serve directly as
  // indices in the calls below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // The device index and the handle are set in the first step and used up to the last, so they
  // live outside the script.
  int device = -1;
  SDL_Joystick* pad = nullptr;
  // Takes pad by reference: it is still null here and is opened later.
  auto button = [&](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
  };
  SCRIPT()
      .Then("the level runs", Running(),
            [&] {
              // Attached only now, so the game meets it as one plugged in during play.
              device = SDL_JoystickAttachVirtualEx(&desc);
              ASSERT_GE(device, 0) << SDL_GetError();
              // The test needs a handle of its own to set the virtual axes and buttons.
              pad = SDL_JoystickOpen(device);
            })
      .Then(
          "the controller is taken", [] { return ReadGamepad().connected; },
          [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); })
      .Then(
          "the laser fires", [] { return LaserShots() > 0; },
          [&] {
            // The trigger is released before the stick is pushed. Negative is forward on this
            // axis, and -32767 is practically its full travel.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);
          })
      .Then(
          "the stick flies forward", [] { return Ship()->position.z < 0.0f; },
          [&] {
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
            button(SDL_CONTROLLER_BUTTON_START, true);
          })
      .Then(
          "the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); },
          [&] {
            button(SDL_CONTROLLER_BUTTON_START, false);
            button(SDL_CONTROLLER_BUTTON_B, true);  // Esc in a dialog
          })
      .Then(
          "back in the level", [&] { return !window->ShownDialog() && !Kernel->Paused(); },
          [&] {
            // Let go of here, because B means something else in the supply menu further on.
            button(SDL_CONTROLLER_BUTTON_B, false);
            // Into the support bay.
            Ship()->position = Ship()->prevPosition = {-400.0f, 0.0f, -1000.0f};
          })
      .Then(
          "in the bay", [] { return Ship()->InSupportSegment(); },
          [&] { button(SDL_CONTROLLER_BUTTON_Y, true); })
      .Then(
          "Y opens the supply menu", [] { return Ship()->menuState == 0; },
          [&] {
            // In menuState 0 is the main page, and 1 and 3 are the pages its first and third
            // entries lead to.
            button(SDL_CONTROLLER_BUTTON_Y, false);
            button(SDL_CONTROLLER_BUTTON_A, true);
          })
      .Then(
          "A takes its first entry", [] { return Ship()->menuState == 1; },
          [&] {
            button(SDL_CONTROLLER_BUTTON_A, false);
            button(SDL_CONTROLLER_BUTTON_B, true);
          })
      .Then(
          "B goes back", [] { return Ship()->menuState == 0; },
          [&] {
            button(SDL_CONTROLLER_BUTTON_B, false);
            // The same button that opened the menu, now pressed while it is open, where it picks
            // an entry.
            button(SDL_CONTROLLER_BUTTON_Y, true);
          })
      .Then(
          "Y in the open menu takes its third entry", [] { return Ship()->menuState == 3; },
          [&] {
            button(SDL_CONTROLLER_BUTTON_Y, false);
            button(SDL_CONTROLLER_BUTTON_BACK, true);
          })
      .Then(
          "Back pauses", [] { return Kernel->Paused(); },
          [&] {
            button(SDL_CONTROLLER_BUTTON_BACK, false);
            // The handle is closed before the device behind it is detached. Detaching is what the
            // game sees as unplugging.
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(device);
          })
      .Then("the controller has gone", [] { return !ReadGamepad().connected; })
      .Run();
}

// Two bad lines must give one message between them that quotes both with their line numbers.
TEST_F(GameWindow, DamagedSettingsLinesAreToldOnceInOneMessage) {
  // Not the file the window is given in Open(): the problems are gathered here and passed in by
  // hand.
  const std::string ini = dir.File("orv.ini");
  // Spells three lines: [mouse], invert=2 and bad. The second and third are at fault, hence the
  // numbers 2 and 3 expected below.
  WriteFileBytes(ini, std::vector<unsigned char>{'[', 'm', 'o', 'u', 's', 'e',  ']', '\n', 'i', 'n', 'v',
                                                 'e', 'r', 't', '=', '2', '\n', 'b', 'a',  'd', '\n'});
  std::vector<std::string> problems;
  LoadSettings(ini, problems);
  ASSERT_EQ(problems.size(), 2u);
  // Has to exist before the window opens, or the message would not be caught.
  MessageCapture capture;
  Open(DataPath("Demo.ORVLevel"), problems);
  SCRIPT().Then("the level runs", Running()).Run();
  ASSERT_EQ(capture.messages().size(), 1u);
  const std::string text = Cp1250ToUtf8(capture.messages()[0].text);
  EXPECT_NE(text.find("2. sor: invert=2"), std::string::npos) << text;
  EXPECT_NE(text.find("3. sor: bad"), std::string::npos) << text;
}

// Opens a dialog's protected handlers to the tests, so it can be worked without a window loop. The
// this-> is required: D is a template parameter, and its members are not found by plain name.
template <typename D>
struct DRIVEN : D {
  using D::D;
  void Open() { this->SetupWindow(); }
  void Press(int id) { this->EvCommand(id); }
  // Returns whether the dialog took the key for itself.
  bool Key(SDL_Scancode key) {
    return this->EvDialogKey(MakeKeystroke(key, SDL_GetKeyFromScancode(key), 0, true, false));
  }
};

// Follows one key place through its cases: a reserved key is swallowed and the wait goes on, a key
// in use elsewhere moves here, a free key is taken, Esc changes nothing and Delete empties the
// place.
TEST(SettingsDialog, AKeyPlaceTakesTheNextKeyMovesItFromElsewhereAndRefusesTheGamesOwnKeys) {
  DRIVEN<SETTINGSDIALOG> dialog{SETTINGS{}};
  dialog.Open();
  const uint32_t t = KeyIdOf(MakeKeystroke(SDL_SCANCODE_T, SDLK_t, 0, true, false).flags);
  // The second key of the first binding by default, forward's; expected to be the W pressed below.
  const uint32_t w = DEFAULT_BINDINGS.keys[0][1];
  // A button's id is the first id plus the binding's row times KEYS_PER_BINDING plus the place
  // within the row.
  dialog.Press(SETTINGS_KEY_BUTTON_FIRST + 1 * KEYS_PER_BINDING + 1);  // backward, second place
  // Gives the row that waits for a key, not the button's number; -1 means none is waiting.
  EXPECT_EQ(dialog.Capturing(), 1);
  EXPECT_TRUE(dialog.Key(SDL_SCANCODE_B));  // the supply menu's: still waiting
  EXPECT_TRUE(dialog.Key(SDL_SCANCODE_W));  // forward's: moves here
  EXPECT_EQ(dialog.Capturing(), -1);
  EXPECT_EQ(dialog.Result().bindings.keys[1][1], w);
  // The key was moved, not copied: its old place now holds 0, which stands for no key.
  EXPECT_EQ(dialog.Result().bindings.keys[0][1], 0u);

  dialog.Press(SETTINGS_KEY_BUTTON_FIRST + 0 * KEYS_PER_BINDING + 1);
  EXPECT_TRUE(dialog.Key(SDL_SCANCODE_T));
  EXPECT_EQ(dialog.Result().bindings.keys[0][1], t);
  dialog.Press(SETTINGS_KEY_BUTTON_FIRST + 0 * KEYS_PER_BINDING + 1);
  EXPECT_TRUE(dialog.Key(SDL_SCANCODE_ESCAPE));  // leaves it as it was
  EXPECT_EQ(dialog.Result().bindings.keys[0][1], t);
  dialog.Press(SETTINGS_KEY_BUTTON_FIRST + 0 * KEYS_PER_BINDING + 1);
  EXPECT_TRUE(dialog.Key(SDL_SCANCODE_DELETE));  // empties it
  EXPECT_EQ(dialog.Result().bindings.keys[0][1], 0u);
  EXPECT_FALSE(dialog.Key(SDL_SCANCODE_T));  // nothing waits: the dialog's own keys
}

// OK takes either all fields or none: one width out of range holds back the valid volume and
// sensitivity beside it until it is corrected.
TEST(SettingsDialog, OkTakesTheFieldsAndRefusesANumberOutOfRange) {
  MessageCapture capture;
  DRIVEN<SETTINGSDIALOG> dialog{SETTINGS{}};
  dialog.Open();
  dialog.SetDlgItemText(SETTINGS_ID_VOLUME, "40");
  dialog.SetDlgItemText(SETTINGS_ID_SENSITIVITY, "0.002");
  dialog.CheckDlgButton(SETTINGS_ID_FPS, true);
  dialog.SetDlgItemText(SETTINGS_ID_WIDTH, "100");
  dialog.Press(IDOK);
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(dialog.Result().windowWidth, SETTINGS{}.windowWidth);  // nothing taken yet
  dialog.SetDlgItemText(SETTINGS_ID_WIDTH, "800");
  dialog.Press(IDOK);
  // Still the one message from the first attempt, so the second OK was accepted silently.
  EXPECT_EQ(capture.messages().size(), 1u);
  // The field is in percent and the setting a fraction: 40 becomes 0.4.
  EXPECT_FLOAT_EQ(dialog.Result().volume, 0.4f);
  EXPECT_FLOAT_EQ(dialog.Result().mouseTurnPerPixel, 0.002f);
  EXPECT_TRUE(dialog.Result().showFps);
  EXPECT_EQ(dialog.Result().windowWidth, 800);
}

// The full screen's list: the desktop's own first; a kept mode the display does not list
// stays until another is picked.
TEST(SettingsDialog, TheResolutionListKeepsAnUnlistedModeUntilTheDesktopsOrAnotherIsPicked) {
  SETTINGS kept;
  // A size chosen so that no display is expected to list it.
  kept.screenWidth = 16000;
  kept.screenHeight = 9000;
  DRIVEN<SETTINGSDIALOG> dialog{kept};
  dialog.Open();
  // Nothing is selected for an unlisted mode, and OK with nothing selected leaves the stored size
  // alone.
  EXPECT_EQ(dialog.ListGetSelIndex(SETTINGS_ID_RESOLUTION), -1);
  dialog.Press(IDOK);
  EXPECT_EQ(dialog.Result().screenWidth, 16000);
  EXPECT_EQ(dialog.Result().screenHeight, 9000);
  // Row 0 is the desktop's own mode, stored as 0 x 0.
  dialog.ListSetSelIndex(SETTINGS_ID_RESOLUTION, 0);
  dialog.Press(IDOK);
  EXPECT_EQ(dialog.Result().screenWidth, 0);
  EXPECT_EQ(dialog.Result().screenHeight, 0);

  const std::vector<SCREENMODE> modes = ScreenModes();
  ASSERT_FALSE(modes.empty());
  // The desktop's row comes first, so row n of the list is modes[n - 1]: row 1 is modes[0].
  dialog.ListSetSelIndex(SETTINGS_ID_RESOLUTION, 1);
  dialog.Press(IDOK);
  EXPECT_EQ(dialog.Result().screenWidth, modes[0].width);
  EXPECT_EQ(dialog.Result().screenHeight, modes[0].height);
  dialog.Press(SETTINGS_ID_DEFAULTS);
  EXPECT_EQ(dialog.ListGetSelIndex(SETTINGS_ID_RESOLUTION), 0);
}

}  // namespace

// Felvétel indítása plays the level afresh into a demo of the user's demo folder, and
// Felvétel leállítása (the same entry while recording) closes it, whole and verifiable.
TEST_F(GameWindow, TheGameMenuStartsAndStopsARecordingOfTheLevel) {
  const std::string dataHome = dir.File("data");
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  Open(DataPath("Demo.ORVLevel"));
  // The same entry starts the recording on the first visit and stops it on the second.
  const auto choose = [] {
    for (int i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
  };
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); }, choose)
      .Then(
          "a recording from the start", [&] { return !window->ShownDialog() && Kernel->Recording(); },
          [] { EXPECT_FALSE(Kernel->Paused()); })
      .Then("which runs", [] { return Kernel->StepsRun() > 30; }, [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the menu again", [&] { return Showing<GAMEMENUDIALOG>(*window); }, choose)
      .Then("the recording stopped", [&] { return !window->ShownDialog() && !Kernel->Recording(); })
      .Run();
  unsetenv("XDG_DATA_HOME");
  std::vector<std::string> demos;
  for (const auto& e : std::filesystem::directory_iterator(dataHome + "/orvane/demos")) demos.push_back(e.path());
  ASSERT_EQ(demos.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the name
  // begins with Demo_.
  EXPECT_EQ(std::filesystem::path(demos[0]).filename().string().rfind("Demo_", 0), 0u) << demos[0];
  DEMO demo;
  std::string levelPath, reason;
  ASSERT_TRUE(OpenDemo(demos[0], demo, levelPath, reason)) << reason;
  EXPECT_TRUE(demo.complete);
  // The recording was stopped after more than 30 steps had run, and each must be in the file.
  EXPECT_GT(demo.steps.size(), 30u);

  // Played back, ] and [ change its speed, and it ends as recorded.
  SCRIPT()
      .Then("the level runs", Running(), [&] { EXPECT_TRUE(window->StartPlayback(demos[0])); })
      .Then(
          "a playback", [] { return Kernel->PlayingBack() && Kernel->StepsRun() > 2; },
          [] { Tap(SDL_SCANCODE_RIGHTBRACKET); })
      .Then(
          "faster", [] { return Kernel->PlaybackSpeed() == PLAYBACK_NORMAL_SPEED + 1; },
          [] {
            // Two steps down from one above normal give one below; the next action brings it back
            // to normal for the rest.
            Tap(SDL_SCANCODE_LEFTBRACKET);
            Tap(SDL_SCANCODE_LEFTBRACKET);
          })
      .Then("slower", [] { return Kernel->PlaybackSpeed() == PLAYBACK_NORMAL_SPEED - 1; },
            [] { Tap(SDL_SCANCODE_RIGHTBRACKET); })
      .Then(
          "played to its end", [] { return Kernel->PlaybackEnded(); },
          [&] {
            EXPECT_FALSE(Kernel->PlaybackDesynced());
            // The playback must use up every recorded step and stop there.
            EXPECT_EQ(Kernel->StepsRun(), demo.steps.size());
          })
      .Run();
}

namespace {

// Reads the folder afresh at each call, so conditions can poll it until a save appears.
std::vector<SAVEENTRY> SavesIn(const std::string& dataHome) {
  return ListSaves(dataHome + "/orvane/saves");
}

// Puts the step count together from the first four bytes of the saved state, lowest byte first:
// 44, 1, 0, 0 is 44 + 256 = 300. The entry must be a readable save, since the length is not
// checked.
uint32_t SavedSteps(const SAVEENTRY& entry) {
  return static_cast<uint32_t>(entry.save.state[0] | entry.save.state[1] << 8 | entry.save.state[2] << 16 |
                               entry.save.state[3] << 24);
}

}  // namespace

// F6 saves into the user's save folder and F9 loads the newest save: the game the ship was
// moved away in goes, the saved one plays on from its step with what its ship had seen.
TEST_F(GameWindow, F6SavesTheGameAndF9LoadsTheNewestSave) {
  const std::string dataHome = dir.File("data");
  Open(DataPath("Demo.ORVLevel"));
  // Step counts tell the games apart: the loaded one must lie at or after the first and below the
  // second.
  uint32_t savedSteps = 0, stepsBeforeLoad = 0;
  int seenAtStart = 0;
  size_t seenSaved = 0;
  // Where other segments are in view, though not all of them: that would win the level.
  const VECTOR3D away{0.0f, 0.0f, -800.0f};
  SCRIPT()
      .Then("the level runs", Running(),
            [&] {
              // Noted before the ship is moved, to show later that the save holds more than the
              // start had in view.
              seenAtStart = Kernel->SeenThisRun().Count();
              // Put there, not flown: the doors between are shut.
              Ship()->position = Ship()->prevPosition = away;
            })
      .Then("the ship has looked round", [] { return Kernel->SeenThisRun().Count() > 0 && Kernel->StepsRun() > 6; },
            [] { Tap(SDL_SCANCODE_F6); })
      .Then(
          "a save", [&] { return SavesIn(dataHome).size() == 1; },
          [&] {
            // Copied, because the list it comes from is a temporary.
            const SAVEENTRY entry = SavesIn(dataHome)[0];
            EXPECT_EQ(entry.save.levelPath, std::filesystem::absolute(DataPath("Demo.ORVLevel")).string());
            EXPECT_EQ(entry.save.difficulty, DIFFICULTY_NORMAL);
            savedSteps = SavedSteps(entry);
            seenSaved = entry.save.seenThisRun.size();
            // Puts the ship somewhere other than where it was saved, so its position after loading
            // proves where it came from.
            Ship()->position = {0.0f, 0.0f, 40.0f};
          })
      // Far enough on that the loaded game cannot catch up within a pass (five steps at most).
      .Then("the moved ship flies on", [&] { return Kernel->StepsRun() > savedSteps + 30; },
            [&] {
              stepsBeforeLoad = Kernel->StepsRun();
              Tap(SDL_SCANCODE_F9);
            })
      .Then(
          // Steps only grow in one game: fewer tell the loaded one.
          "the saved game", [&] { return Kernel->StepsRun() < stepsBeforeLoad; },
          [&] {
            // Not an exact match: the loaded game may have taken steps by the time this is looked
            // at.
            EXPECT_GE(Kernel->StepsRun(), savedSteps);
            ASSERT_NE(Ship(), nullptr);
            EXPECT_EQ(Ship()->position, away);
            EXPECT_FALSE(Kernel->Paused());
            // Without this the next comparison could hold for a load that merely started the
            // exploring over.
            EXPECT_GT(seenSaved, static_cast<size_t>(seenAtStart));
            EXPECT_EQ(static_cast<size_t>(Kernel->SeenThisRun().Count()), seenSaved);
          })
      .Then("which runs", Running())
      .Run();
}

// Mentés lists "Új mentés" above the saves and Betöltés the saves, newest first, a damaged
// file last; loading the one chosen plays it.
TEST_F(GameWindow, TheGameMenuSavesIntoANewSaveAndLoadsTheOneChosen) {
  const std::string dataHome = dir.File("data");
  std::filesystem::create_directories(dataHome + "/orvane/saves");
  // A file with the save's ending but no save in it, to be listed as damaged.
  std::FILE* junk = std::fopen((dataHome + "/orvane/saves/junk.ORVSave").c_str(), "wb");
  std::fputs("not a save", junk);
  std::fclose(junk);
  Open(DataPath("Demo.ORVLevel"));
  const auto menuEntry = [](int downs) {
    // Returns the action for a later step, so the number is captured by value: the parameter is
    // gone by the time the step acts.
    return [downs] {
      for (int i = 0; i < downs; ++i) Tap(SDL_SCANCODE_DOWN);
      Tap(SDL_SCANCODE_RETURN);
    };
  };
  uint32_t savedSteps = 0, stepsBeforeLoad = 0;
  SCRIPT()
      .Then("the level runs", Running(), [] { Tap(SDL_SCANCODE_ESCAPE); })
      .Then("the menu", [&] { return Showing<GAMEMENUDIALOG>(*window); }, menuEntry(6))
      .Then(
          "the saves to save into", [&] { return Showing<SAVEMENUDIALOG>(*window); },
          [&] {
            const auto& saves = static_cast<const SAVEMENUDIALOG*>(window->ShownDialog())->Saves();
            // Only the damaged file so far. The entry for a new save stands above it and is the
            // one Enter takes.
            ASSERT_EQ(saves.size(), 1u);
            EXPECT_FALSE(saves[0].problem.empty());
            Tap(SDL_SCANCODE_RETURN);  // Új mentés
          })
      .Then(
          "saved and back in the level",
          [&] { return !window->ShownDialog() && !Kernel->Paused() && SavesIn(dataHome).size() == 2; },
          [&] {
            // The newest comes first and the damaged file last, so index 0 is the save just made.
            savedSteps = SavedSteps(SavesIn(dataHome)[0]);
            // Moved after saving: the load must bring the ship back to the start point.
            Ship()->position = {0.0f, 0.0f, -100.0f};
          })
      .Then("running", [&] { return Kernel->StepsRun() > savedSteps + 30; },
            [&] {
              stepsBeforeLoad = Kernel->StepsRun();
              Tap(SDL_SCANCODE_ESCAPE);
            })
      .Then("the menu again", [&] { return Showing<GAMEMENUDIALOG>(*window); }, menuEntry(7))
      .Then(
          "the saves to load", [&] { return Showing<SAVEMENUDIALOG>(*window); },
          [&] {
            const auto& saves = static_cast<const SAVEMENUDIALOG*>(window->ShownDialog())->Saves();
            ASSERT_EQ(saves.size(), 2u);
            // The text looked for ends before any accented letter, so the match does not depend on
            // the encoding.
            EXPECT_NE(SaveLine(saves[0].save).find("(Norm"), std::string::npos);
            EXPECT_FALSE(saves[1].problem.empty());
            // With no entry for a new save in this list, the first row is the newest save.
            Tap(SDL_SCANCODE_RETURN);
          })
      .Then(
          "the saved game", [&] { return !window->ShownDialog() && Kernel->StepsRun() < stepsBeforeLoad; },
          [&] {
            EXPECT_GE(Kernel->StepsRun(), savedSteps);
            ASSERT_NE(Ship(), nullptr);
            // Where the ship stood when it was saved, not the -100 it was moved to afterwards.
            EXPECT_EQ(Ship()->position, (VECTOR3D{0.0f, 0.0f, 40.0f}));
          })
      .Then("which runs", Running())
      .Run();
}
