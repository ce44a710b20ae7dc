/*
 * Builds the game's long-lived objects at startup: the settings are read first, because the window
 * is constructed from them and its style, size and place follow from them. The sound objects come
 * next, and the window is published through MainWindow last. InitMainWindow hands over the window
 * InitApplication made, so it must run second.
 */
#include "game/orvapp.h"

#include <algorithm>
#include <cstdlib>

#include "game/settings.h"
#include "orv/allocate.h"
#include "orv/buffer.h"
#include "orv/gamepad.h"
#include "orv/objectal.h"
#include "orv/platform.h"

namespace game {

namespace {

constexpr const char* CREATE_FAILED = "ORVWINDOW::EvCreate: Not enough mem.";

}  // namespace

void ORVAPP::InitApplication() {
  int width = 0, height = 0;
  ScreenSize(width, height);
  const std::string settingsPath = SettingsPath();
  std::vector<std::string> problems;
  const SETTINGS settings = LoadSettings(settingsPath, problems);
  // Faulty settings lines do not stop the start: the window takes the problems along and EvCreate
  // reports them.
  window =
      NewOrDie<ORVWINDOW, OutOfMemory>("ORVWINDOW::ORVWINDOW", levelPath, settings, settingsPath, problems);
  window->SetStartMode(mode);
  if (settings.fullScreen) {
    window->SetStyle(WS_POPUP);
    // One pixel right of the screen's left edge, as the game has always stood.
    window->SetWindowPos(1, 0, width, height);
    window->SetScreenMode(settings.screenWidth, settings.screenHeight);
  } else {
    window->SetStyle(WS_OVERLAPPEDWINDOW);
    // Centres the window: 800 wide on a 1920 screen starts at 560. One larger than the screen
    // would get a negative offset, so 0 keeps its top left corner visible.
    window->SetWindowPos(std::max(0, (width - settings.windowWidth) / 2),
                         std::max(0, (height - settings.windowHeight) / 2), settings.windowWidth,
                         settings.windowHeight);
  }
  SoundDevice = NewOrDie<OBJECTAL, OutOfMemory>(CREATE_FAILED);
  LaserShotSound = NewOrDie<ADVBUFFER, OutOfMemory>(CREATE_FAILED, "LaserShot.wav");
  ExplosionSound = NewOrDie<ADVBUFFER, OutOfMemory>(CREATE_FAILED, "ExpGen.wav");
  MissileSound = NewOrDie<ADVBUFFER, OutOfMemory>(CREATE_FAILED, "Missile.wav");
  PowerupSound = NewOrDie<ADVBUFFER, OutOfMemory>(CREATE_FAILED, "Powerup.wav");
  InitSourcePool();
  // Controllers are optional: without the desktop's support the game has none.
  StartGamepads();
  MainWindow = window;
}

void ORVAPP::InitMainWindow() {
  SetMainWindow(window);
}

}  // namespace game
