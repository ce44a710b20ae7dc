// The kernel records what its steps took from the window and plays it back: a game with
// every kind of input, camera switches between steps and key codes spent or left waiting
// comes back the same from its demo, and a playback takes no input of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/demo.h"
#include "orv/keys.h"
#include "orv/render.h"
#include "orv/simstate.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"
#include "test_support.h"
#include "test_surface.h"

using namespace game;

namespace {

class TESTHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return true; }
  void GetClientRect(int& r, int& b) const override {
    r = 800;
    b = 600;
  }
  void GetCursorPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  void SetCursorPos(int x, int y) override {
    cursorX = x;
    cursorY = y;
  }
  void ShowCursor(bool) override {}
  int cursorX = 400, cursorY = 300;
};

class DemoKernel : public ::testing::Test {
 protected:
  void SetUp() override { LoadThingModels(); }

  TestGLContext gl{64, 48};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TESTHOST host;
  TempDir dir;
};

TEST_F(DemoKernel, AGameComesBackFromItsDemoAsItWasPlayed) {
  const std::string path = dir.File("game.ORVDemo");
  DIGEST played;
  uint32_t steps = 0;
  {
    DEMOMODE mode;
    mode.recordPath = path;
    SeedRandom(31);
    GAMEKERNEL kernel(host, renderer, DataPath("Arena.ORVLevel").c_str(), DIFFICULTY_HARD, mode);
    kernel.mouseTurnPerPixel = 0.002f;  // the settings the window applies after the start
    kernel.invertPitch = true;
    EXPECT_TRUE(kernel.Recording());
    for (int i = 0; i < 80; ++i) {
      if (i == 3) kernel.input.KeyDown(SCAN_KEYPAD_8);
      if (i == 20) kernel.input.KeyUp(SCAN_KEYPAD_8 | KEYFLAG_PREVIOUS | KEYFLAG_TRANSITION);
      if (i == 5) host.cursorX += 37;
      if (i == 6) host.cursorY -= 12;
      if (i == 8) kernel.input.FirePrimaryHeld = 1;
      if (i == 15) kernel.input.FirePrimaryHeld = 0;
      if (i == 10) kernel.input.pad.leftX = 0.25f;
      if (i == 12) kernel.input.pad = GAMEPADINPUT{};
      if (i == 25) kernel.input.KeyDown(SCAN_KEYPAD_MINUS);
      // S and back between two steps, and S again: the key code waits in the free camera.
      if (i == 30) {
        kernel.ToggleShipControl();
        kernel.ToggleShipControl();
        kernel.ToggleShipControl();
        kernel.input.KeyDown(SCAN_B);
      }
      if (i == 40) kernel.ToggleShipControl();
      if (i == 50) kernel.ToggleCameraFollow();
      kernel.Tick();
    }
    kernel.StopRecording();
    EXPECT_FALSE(kernel.Recording());
    played = SimulationHash(kernel.Simulation());
    steps = kernel.StepsRun();
  }
  DEMO demo;
  std::string reason, levelPath;
  ASSERT_TRUE(OpenDemo(path, demo, levelPath, reason)) << reason;
  EXPECT_TRUE(demo.complete);
  EXPECT_EQ(demo.steps.size(), steps);
  EXPECT_EQ(demo.checkpoints.back().hash, played);
  EXPECT_EQ(demo.header.settings.mouseTurnPerPixel, 0.002f);
  EXPECT_TRUE(demo.header.settings.invertPitch);
  EXPECT_EQ(demo.header.difficulty, DIFFICULTY_HARD);

  // Whatever the generator holds and the difficulty chosen now, the demo's count.
  SeedRandom(99);
  DEMOMODE mode;
  mode.playback = &demo;
  GAMEKERNEL playback(host, renderer, levelPath.c_str(), DIFFICULTY_EASY, mode);
  // The window's input means nothing to a playback.
  playback.input.KeyDown(SCAN_KEYPAD_5);
  playback.input.FirePrimaryHeld = 1;
  host.cursorX += 100;
  while (!playback.PlaybackEnded()) playback.Tick();
  EXPECT_FALSE(playback.PlaybackDesynced());
  EXPECT_EQ(playback.StepsRun(), steps);
  EXPECT_EQ(SimulationHash(playback.Simulation()), played);
}

TEST_F(DemoKernel, APlaybackChangesOnlyItsSpeedAndItsView) {
  const std::string path = dir.File("short.ORVDemo");
  {
    DEMOMODE mode;
    mode.recordPath = path;
    GAMEKERNEL kernel(host, renderer, DataPath("Demo.ORVLevel").c_str(), DIFFICULTY_NORMAL, mode);
    for (int i = 0; i < 30; ++i) kernel.Tick();
  }
  DEMO demo;
  std::string reason, levelPath;
  ASSERT_TRUE(OpenDemo(path, demo, levelPath, reason)) << reason;
  DEMOMODE mode;
  mode.playback = &demo;
  GAMEKERNEL playback(host, renderer, levelPath.c_str(), DIFFICULTY_EASY, mode);
  THING* const ship = playback.ViewThing();
  ASSERT_NE(ship, nullptr);
  playback.ToggleShipControl();
  EXPECT_EQ(playback.ControlledThing(), ship) << "S took the recorded ship";
  playback.ToggleCameraFollow();
  EXPECT_EQ(playback.ViewThing(), ship) << "V changed what the simulation follows";
  const VECTOR3D eye = renderer.eye;
  playback.Tick();
  EXPECT_EQ(renderer.eye, eye) << "the detached view moved";

  EXPECT_EQ(playback.StepClock().interval, TICK_INTERVAL_MS);
  const struct {
    int by;
    uint32_t interval;
  } speeds[] = {{1, 20}, {1, 10}, {1, 5}, {1, 5}, {-5, 160}, {-1, 160}, {2, 40}};
  for (const auto& s : speeds) {
    playback.ChangePlaybackSpeed(s.by);
    EXPECT_EQ(playback.StepClock().interval, s.interval);
  }
  while (!playback.PlaybackEnded()) playback.Tick();
  EXPECT_FALSE(playback.PlaybackDesynced());
}

}  // namespace
