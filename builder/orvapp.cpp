/*
 * Builds the editor's global objects at start and frees them at exit, except the level and the
 * sounds. The window is owned here; MainWindow is only a plain pointer to it.
 */
#include "builder/orvapp.h"

#include <new>
#include <utility>

#include "builder/kernel.h"
#include "builder/orvewindow.h"
#include "orv/buffer.h"
#include "orv/objectal.h"
#include "orv/platform.h"

namespace builder {

int ScreenWidth = 0;
int ScreenHeight = 0;

ORVAPP::ORVAPP(std::string levelPath) : levelPath(std::move(levelPath)) {}

// The level and the sound sets live until the process ends.
ORVAPP::~ORVAPP() {
  window.reset();
  MainWindow = nullptr;
  delete Kernel;
  Kernel = nullptr;
  delete SoundDevice;
  SoundDevice = nullptr;
}

void ORVAPP::InitApplication() {
  ScreenSize(ScreenWidth, ScreenHeight);
  window = std::make_unique<ORVEWINDOW>();
  // EvCreate reads this, so it must be set before the window is created.
  window->startLevel = levelPath;
  window->SetStyle(WS_OVERLAPPEDWINDOW);
  window->SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
  // EvCreate and EvPaint use Kernel without a null check, so it has to exist before the window
  // opens.
  Kernel = new KERNEL(window.get());
  MainWindow = window.get();
  SoundDevice = new OBJECTAL();
  LaserShotSound = new ADVBUFFER("LaserShot.wav");
  ExplosionSound = new ADVBUFFER("ExpGen.wav");
  MissileSound = new ADVBUFFER("Missile.wav");
  PowerupSound = new ADVBUFFER("Powerup.wav");
}

void ORVAPP::InitMainWindow() {
  SetMainWindow(window.get());
}

}  // namespace builder
