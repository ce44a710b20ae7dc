// The game's main window: a borderless window over the whole screen that makes the
// renderer and the kernel, turns keys and mouse buttons into the kernel's input state and
// drives the program from its paint passes.
#pragma once

#include <string>

#include "game/gamekernel.h"
#include "game/ratereport.h"
#include "orv/window.h"

class ORVWINDOW : public FRAMEWINDOW, public GAMEHOST {
 public:
  // levelPath: the level to play, or empty for the level chooser.
  explicit ORVWINDOW(std::string levelPath);

  // GAMEHOST; the cursor in screen coordinates, as the kernel measures it.
  bool IsActiveWindow() const override;
  void GetClientRect(int& right, int& bottom) const override;
  void GetCursorPos(int& x, int& y) const override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override;

 protected:
  int EvCreate() override;
  void EvPaint() override;
  void EvKeyDown(const KEYSTROKE& key) override;
  void EvKeyUp(const KEYSTROKE& key) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvSysCommand(uint32_t command) override;

 private:
  void ScheduleNextPass();

  std::string levelPath;
  RATEREPORT rates;
};

// The program-wide references of the game.
extern ORVWINDOW* MainWindow;
// The game's renderer; the engine reads the same object through Renderer.
extern ORVRENDER* GameRenderer;
extern GAMEKERNEL* Kernel;
