#include "game/orvapp.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "game/settings.h"
#include "orv/buffer.h"
#include "orv/gamepad.h"
#include "orv/objectal.h"
#include "orv/platform.h"

namespace game {

namespace {

constexpr const char* CREATE_FAILED = "ORVWINDOW::EvCreate: Not enough mem.";

template <typename T>
T* Create(const char* failureText, const auto&... args) {
  T* object = new (std::nothrow) T(args...);
  if (!object) {
    ShowMessage(failureText, "", MB_ICONERROR);
    std::abort();
  }
  return object;
}

}  // namespace

void ORVAPP::InitApplication() {
  int width = 0, height = 0;
  ScreenSize(width, height);
  const std::string settingsPath = SettingsPath();
  std::vector<std::string> problems;
  const SETTINGS settings = LoadSettings(settingsPath, problems);
  window = Create<ORVWINDOW>("ORVWINDOW::ORVWINDOW", levelPath, settings, settingsPath, problems);
  if (settings.fullScreen) {
    window->SetStyle(WS_POPUP);
    // One pixel right of the screen's left edge, as the game has always stood.
    window->SetWindowPos(1, 0, width, height);
  } else {
    window->SetStyle(WS_OVERLAPPEDWINDOW);
    window->SetWindowPos(std::max(0, (width - settings.windowWidth) / 2),
                         std::max(0, (height - settings.windowHeight) / 2), settings.windowWidth,
                         settings.windowHeight);
  }
  SoundDevice = Create<OBJECTAL>(CREATE_FAILED);
  LaserShotSound = Create<ADVBUFFER>(CREATE_FAILED, "LaserShot.wav");
  ExplosionSound = Create<ADVBUFFER>(CREATE_FAILED, "ExpGen.wav");
  MissileSound = Create<ADVBUFFER>(CREATE_FAILED, "Missile.wav");
  PowerupSound = Create<ADVBUFFER>(CREATE_FAILED, "Powerup.wav");
  InitSourcePool();
  // Controllers are optional: without the desktop's support the game has none.
  StartGamepads();
  MainWindow = window;
}

void ORVAPP::InitMainWindow() {
  SetMainWindow(window);
}

}  // namespace game
