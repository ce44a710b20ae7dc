#include "game/orvwindow.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "game/ratereport.h"
#include "orv/platform.h"
#include "orv/texture.h"

ORVWINDOW* MainWindow = nullptr;
ORVRENDER* GameRenderer = nullptr;
GAMEKERNEL* Kernel = nullptr;

namespace {

[[noreturn]] void OutOfMemory(const char* text) {
  ShowMessage(text, "", MB_ICONERROR);
  std::abort();
}

}  // namespace

ORVWINDOW::ORVWINDOW(std::string path) : FRAMEWINDOW("Orvane"), levelPath(std::move(path)) {}

bool ORVWINDOW::IsActiveWindow() const {
  return IsActive();
}

void ORVWINDOW::GetClientRect(int& right, int& bottom) const {
  right = bottom = 0;
  if (IsMinimised()) return;
  const RECT client = FRAMEWINDOW::GetClientRect();
  right = client.right;
  bottom = client.bottom;
}

void ORVWINDOW::GetCursorPos(int& x, int& y) const {
  GetScreenCursorPos(x, y);
}

void ORVWINDOW::SetCursorPos(int x, int y) {
  SetScreenCursorPos(x, y);
}

void ORVWINDOW::ShowCursor(bool visible) {
  FRAMEWINDOW::ShowCursor(visible);
}

int ORVWINDOW::EvCreate() {
  constexpr const char* FAILED = "ORVWINDOW::EvCreate: Not enough mem.";
  GameRenderer = new (std::nothrow) ORVRENDER(this);
  if (!GameRenderer) OutOfMemory(FAILED);
  Renderer = GameRenderer;
  Kernel = new (std::nothrow) GAMEKERNEL(*this, *GameRenderer, levelPath.c_str());
  if (!Kernel) OutOfMemory(FAILED);
  GameRenderer->SetScene(Kernel);
  // Behind another window the frozen level needs no frames.
  GameRenderer->SetRestWhenBehind(true);
  ExplosionTexture = new (std::nothrow) TEXTURE("SmallExplosion.bmp");
  if (!ExplosionTexture) OutOfMemory(FAILED);
  return 0;
}

// The steps due come first, so that the frame shows the poses of this very moment.
void ORVWINDOW::EvPaint() {
  Kernel->Run();
  GameRenderer->Render();
  ScheduleNextPass();
}

// Sleep until the next frame or step falls due, whichever comes first.
void ORVWINDOW::ScheduleNextPass() {
  uint32_t frameDue = 0;
  if (GameRenderer->NextFrameDue(frameDue)) ScheduleWakeAt(frameDue);
  ScheduleWakeAt(Kernel->StepClock().NextDue());
  if (ReportRates) {
    rates.Sample(GameRenderer->framesDrawn, Kernel->StepsRun());
    ScheduleWakeAt(rates.NextDue());
  }
}

void ORVWINDOW::EvKeyDown(const KEYSTROKE& key) {
  const int32_t code = KeyDownCode(key.flags);
  if (code == CODE_TOGGLE_SHIP_CONTROL) {
    Kernel->ToggleShipControl();
  } else if (code == CODE_TOGGLE_CAMERA_FOLLOW) {
    Kernel->ToggleCameraFollow();
  }
  Kernel->input.KeyDown(code);
}

void ORVWINDOW::EvKeyUp(const KEYSTROKE& key) {
  Kernel->input.KeyUp(KeyUpCode(key.flags));
}

void ORVWINDOW::EvLButtonDown(int, int) {
  Kernel->input.FirePrimaryHeld = 1;
}
void ORVWINDOW::EvLButtonUp(int, int) {
  Kernel->input.FirePrimaryHeld = 0;
}
void ORVWINDOW::EvRButtonDown(int, int) {
  Kernel->input.FireSecondaryHeld = 1;
}
void ORVWINDOW::EvRButtonUp(int, int) {
  Kernel->input.FireSecondaryHeld = 0;
}

// Closing ends the game on the spot, without any cleanup; nothing else gets through.
void ORVWINDOW::EvSysCommand(uint32_t command) {
  if (command == SC_CLOSE) EndProgram(0);
}
