#include "game/orvwindow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "game/gamedialogs.h"
#include "game/levelcatalog.h"
#include "game/levelmenu.h"
#include "game/ratereport.h"
#include "game/savemenu.h"
#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/gamepad.h"
#include "orv/objectal.h"
#include "orv/platform.h"
#include "orv/replacefile.h"
#include "orv/savegame.h"
#include "orv/radar.h"
#include "orv/texture.h"

namespace game {

ORVWINDOW* MainWindow = nullptr;
ORVRENDER* GameRenderer = nullptr;
GAMEKERNEL* Kernel = nullptr;

namespace {

constexpr int CMD_GAME_MENU = 1;
constexpr int CMD_OUTCOME = 2;

}  // namespace

namespace {

// A session that ends (a signal, the display lost) leaves the recording whole.
void FinishRecordingAtSessionEnd() {
  if (Kernel) Kernel->StopRecording();
}

}  // namespace

void OutOfMemory(const char* text) {
  ShowMessage(text, "", MB_ICONERROR);
  std::abort();
}

ORVWINDOW::ORVWINDOW(std::string path, const SETTINGS& s, std::string sPath,
                     std::vector<std::string> problems)
    : FRAMEWINDOW("Orvane"),
      levelPath(std::move(path)),
      settings(s),
      framed(!s.fullScreen),
      settingsPath(std::move(sPath)),
      settingsProblems(std::move(problems)) {}

ORVWINDOW::~ORVWINDOW() {
  Destroy();
}

void ORVWINDOW::EvDestroy() {
  SetSessionEndHook(nullptr);
  if (GameRenderer) GameRenderer->SetScene(nullptr);
  delete Kernel;
  Kernel = nullptr;
  delete ExplosionTexture;
  ExplosionTexture = nullptr;
  if (Renderer == GameRenderer) Renderer = nullptr;
  delete GameRenderer;
  GameRenderer = nullptr;
}

int ORVWINDOW::Show(DIALOG& dialog) {
  DIALOG* const outer = shownDialog;
  shownDialog = &dialog;
  const int result = dialog.Execute();
  shownDialog = outer;
  return result;
}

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

// Over the whole screen the kernel measures the pointer on the screen, as the game always
// has; in a window of its own, in the window. In play the pointer is captured: it stands
// where its whole motion since the last SetCursorPos would have taken it, past the
// screen's edge if need be.
void ORVWINDOW::GetCursorPos(int& x, int& y) const {
  if (PointerCaptured()) {
    int dx = 0, dy = 0;
    const_cast<ORVWINDOW*>(this)->TakePointerMotion(dx, dy);
    pointerX += dx;
    pointerY += dy;
    x = pointerX;
    y = pointerY;
    return;
  }
  if (settings.fullScreen) {
    GetScreenCursorPos(x, y);
  } else {
    FRAMEWINDOW::GetCursorPos(x, y);
  }
}

void ORVWINDOW::SetCursorPos(int x, int y) {
  pointerX = x;
  pointerY = y;
  if (settings.fullScreen) {
    SetScreenCursorPos(x, y);
  } else {
    FRAMEWINDOW::SetCursorPos(x, y);
  }
}

void ORVWINDOW::ShowCursor(bool visible) {
  FRAMEWINDOW::ShowCursor(visible);
}

int ORVWINDOW::EvCreate() {
  constexpr const char* FAILED = "ORVWINDOW::EvCreate: Not enough mem.";
  if (!settingsProblems.empty()) {
    std::string text = "A " + settingsPath + " fájl hibás sorai helyett az alapértékek érvényesek:";
    for (const std::string& line : settingsProblems) text += "\n" + line;
    ShowMessage(Utf8ToCp1250(text).c_str(), "HIBA!", MB_ICONWARNING);
  }
  GameRenderer = NewOrDie<ORVRENDER, OutOfMemory>(FAILED, this);
  Renderer = GameRenderer;
  // Without a level named on the command line the player picks one in the level menu.
  if (levelPath.empty() && !ChooseLevel(levelPath, "Kilépés (Esc)"_cp1250)) EndProgram(0);
  Kernel = NewOrDie<GAMEKERNEL, OutOfMemory>(FAILED, *this, *GameRenderer, levelPath.c_str(),
                                             settings.difficulty, startMode);
  ApplySettings();
  GameRenderer->SetScene(Kernel);
  // Behind another window the frozen level needs no frames; a timedemo runs on regardless.
  GameRenderer->SetRestWhenBehind(!startMode.timedemo);
  ExplosionTexture = NewOrDie<TEXTURE, OutOfMemory>(FAILED, "SmallExplosion.bmp");
  SetSessionEndHook(FinishRecordingAtSessionEnd);
  return 0;
}

void ORVWINDOW::ApplySettings() {
  Kernel->input.bindings = settings.bindings;
  Kernel->mouseTurnPerPixel = settings.mouseTurnPerPixel;
  Kernel->invertPitch = settings.invertPitch;
  Kernel->showFps = settings.showFps;
  Kernel->mapPauses = settings.mapPauses;
  RadarRange = static_cast<float>(settings.radarRange);
  SetListenerGain(settings.volume);
  GameRenderer->fieldOfView = settings.fieldOfView;
  GameRenderer->brightness = settings.brightness;
  SetHudSize(static_cast<float>(settings.hudSize) / 100.0f);
  // A timedemo's frames are paced by nothing but its steps.
  const bool unpaced = Kernel->Timedemo();
  GameRenderer->SetVsync(settings.vsync && !unpaced);
  // The cap is for frames that no display refresh paces.
  GameRenderer->SetFrameCap(settings.vsync || unpaced ? 0 : settings.frameCap);
}

// The path is a copy: it may be the level path of the kernel that goes here.
void ORVWINDOW::StartLevel(std::string path, const DEMOMODE& mode) {
  GameRenderer->SetScene(nullptr);
  delete Kernel;
  Kernel = nullptr;
  // Only the kernel made here may read the demo it plays back.
  if (!mode.playback) playback.reset();
  // The camera starts where a new renderer's does, for a level without a start point.
  GameRenderer->eye = {0.0f, 0.0f, 0.0f};
  GameRenderer->up = {0.0f, 1.0f, 0.0f};
  GameRenderer->forward = {0.0f, 0.0f, -1.0f};
  GameRenderer->right = {1.0f, 0.0f, 0.0f};
  Kernel = NewOrDie<GAMEKERNEL, OutOfMemory>("ORVWINDOW::StartLevel: Not enough mem.", *this, *GameRenderer,
                                             path.c_str(), settings.difficulty, mode);
  ApplySettings();
  GameRenderer->SetScene(Kernel);
  outcomePosted = false;
}

bool ORVWINDOW::StartPlayback(const std::string& demoPath, bool timedemo) {
  auto demo = std::make_unique<DEMO>();
  std::string levelFound;
  std::string reason;
  if (!OpenDemo(demoPath, *demo, levelFound, reason)) {
    ShowMessage(Utf8ToCp1250(reason).c_str(), "HIBA!", MB_ICONERROR);
    return false;
  }
  // The kernel that may still read the old demo goes first.
  GameRenderer->SetScene(nullptr);
  delete Kernel;
  Kernel = nullptr;
  playback = std::move(demo);
  DEMOMODE mode;
  mode.playback = playback.get();
  mode.timedemo = timedemo;
  StartLevel(levelFound, mode);
  return true;
}

void ORVWINDOW::StartRecording() {
  DEMOMODE mode;
  mode.recordPath = NewDemoPath(Kernel->LevelPath());
  if (mode.recordPath.empty()) {
    ShowMessage(Utf8ToCp1250("A felvételek mappája (" + UserDemoFolder() + ") nem hozható létre.").c_str(), "HIBA!",
                MB_ICONERROR);
    return;
  }
  StartLevel(Kernel->LevelPath(), mode);
}

void ORVWINDOW::StopRecording() {
  if (Kernel) Kernel->StopRecording();
}

namespace {

void TellError(const std::string& utf8) {
  ShowMessage(Utf8ToCp1250(utf8).c_str(), "HIBA!", MB_ICONERROR);
}

}  // namespace

bool ORVWINDOW::SaveGame(std::string path) {
  if (!Kernel->CanSave()) {
    Kernel->ShowNotice(Kernel->PlayingBack() ? "Felvétel lejátszása közben nem lehet menteni."
                                             : "A pálya véget ért: nincs mit menteni.");
    return false;
  }
  const SAVEGAME save = Kernel->TakeSave();
  const std::string folder = UserSaveFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (path.empty()) path = NewSavePath(folder, save.levelPath, save.savedAt);
  std::string reason;
  if (!ReplaceFile(path, WriteSaveGame(save), reason)) {
    TellError("A játék nem menthető ide: " + path + " (" + reason + ")");
    return false;
  }
  Kernel->ShowNotice("Játék elmentve.");
  return true;
}

// Everything is checked before the game played so far is left: the save, and that its
// level is still the file it was saved on.
bool ORVWINDOW::LoadGame(const std::string& path) {
  SAVEGAME save;
  std::string reason;
  if (!LoadSaveGame(path, save, reason)) {
    TellError(reason);
    return false;
  }
  bool readable = false;
  const DIGEST levelHash = FileHash(save.levelPath, readable);
  if (!readable) {
    TellError("A mentett játék pályája nem olvasható: " + save.levelPath);
    return false;
  }
  if (levelHash != save.levelHash) {
    TellError("A mentett játék pályája (" + save.levelPath + ") azóta megváltozott; a mentés nem tölthető be.");
    return false;
  }
  StartLevel(save.levelPath);
  // Only a fault of the program's own can get here: the level it was saved on is playing
  // afresh then, and the game played before is gone all the same.
  if (!Kernel->RestoreSave(save, reason)) {
    TellError(reason + " A pálya elölről indul.");
    return true;
  }
  Kernel->ShowNotice("Játék betöltve.");
  return true;
}

void ORVWINDOW::QuickSave() {
  SaveGame();
}

void ORVWINDOW::QuickLoad() {
  const std::vector<SAVEENTRY> saves = ListSaves(UserSaveFolder());
  if (saves.empty()) {
    Kernel->ShowNotice("Nincs mentett játék.");
    return;
  }
  // Only damaged files: the first one's reason is told.
  if (!saves.front().problem.empty()) {
    TellError(saves.front().problem);
    return;
  }
  LoadGame(saves.front().path);
}

bool ORVWINDOW::RunSaveMenu(bool saving) {
  SAVEMENUDIALOG menu(ListSaves(UserSaveFolder()), saving);
  if (Show(menu) != IDOK) return false;
  return saving ? SaveGame(menu.ChosenPath()) : LoadGame(menu.ChosenPath());
}

// The difficulty chosen in the menu is kept with the settings.
bool ORVWINDOW::ChooseLevel(std::string& path, const char* cancelText) {
  const BESTTIMES best(BestTimesPath());
  LEVELMENUDIALOG menu(*this, MenuLevels(), best, settings.difficulty, cancelText,
                       Kernel ? Kernel->LevelPath() : std::string());
  if (Show(menu) != IDOK) return false;
  path = menu.ChosenPath();
  if (menu.Difficulty() != settings.difficulty) {
    settings.difficulty = menu.Difficulty();
    SaveSettingsOrTell();
  }
  return true;
}

std::string ORVWINDOW::ChooseAnotherLevel() {
  std::string path;
  return ChooseLevel(path, "Kilépés (Esc)"_cp1250) ? path : std::string();
}

bool ORVWINDOW::ChooseAndStartLevel() {
  std::string path;
  if (!ChooseLevel(path, "Vissza (Esc)")) return false;
  StartLevel(path);
  return true;
}

void ORVWINDOW::RunSettings() {
  SETTINGSDIALOG dialog(settings);
  if (Show(dialog) != IDOK) return;
  const SETTINGS before = settings;
  settings = dialog.Result();
  ApplySettings();
  // A framed window takes its new size at once, and full screen its new mode; full screen or
  // not waits for the next start.
  if (framed && (settings.windowWidth != before.windowWidth || settings.windowHeight != before.windowHeight)) {
    int width = 0, height = 0;
    ScreenSize(width, height);
    SetWindowPos(std::max(0, (width - settings.windowWidth) / 2), std::max(0, (height - settings.windowHeight) / 2),
                 settings.windowWidth, settings.windowHeight);
  }
  if (!framed && (settings.screenWidth != before.screenWidth || settings.screenHeight != before.screenHeight))
    SetScreenMode(settings.screenWidth, settings.screenHeight);
  SaveSettingsOrTell();
}

void ORVWINDOW::SaveSettingsOrTell() {
  std::string reason;
  if (!SaveSettings(settingsPath, settings, reason)) {
    const std::string text = Utf8ToCp1250("A beállítások nem menthetők: " + reason);
    ShowMessage(text.c_str(), "HIBA!", MB_ICONERROR);
  }
}

// The level rests behind the menu; Esc or Folytatás goes back to it as it was.
void ORVWINDOW::RunGameMenu() {
  const bool wasPaused = Kernel->Paused();
  Kernel->SetPaused(true, false);
  for (;;) {
    GAMEMENUDIALOG menu(Kernel->Recording());
    switch (Show(menu)) {
      case CHOICE_RESTART:
        StartLevel(Kernel->LevelPath());
        return;
      case CHOICE_CHOOSE_LEVEL:
        if (ChooseAndStartLevel()) return;
        continue;
      case CHOICE_SAVE:
        if (!Kernel->CanSave()) {
          SaveGame();  // says why not
          continue;
        }
        if (!RunSaveMenu(true)) continue;
        Kernel->SetPaused(wasPaused);
        return;
      case CHOICE_LOAD:
        if (RunSaveMenu(false)) return;
        continue;
      case CHOICE_SETTINGS:
        RunSettings();
        continue;
      case CHOICE_RECORD:
        if (Kernel->Recording()) {
          Kernel->StopRecording();
          Kernel->SetPaused(wasPaused);
        } else {
          StartRecording();
        }
        return;
      case CHOICE_PLAY_DEMO: {
        const std::string demoPath = ChooseDemoFile();
        if (!demoPath.empty() && StartPlayback(demoPath)) return;
        continue;
      }
      case CHOICE_QUIT:
      case IDCANCEL:  // the window was closed under the menu (Esc is Folytatás)
        StopRecording();
        EndProgram(0);
      default:
        Kernel->SetPaused(wasPaused);
        return;
    }
  }
}

void ORVWINDOW::RunOutcome() {
  Kernel->SetPaused(true, false);
  const bool won = Kernel->Outcome() == LEVEL_WON;
  const int seconds = won ? SecondsOfSteps(Kernel->WinningStep()) : -1;
  // The best time is the one before this game: a new best shows beside the one it beat.
  int bestSeconds = -1;
  if (won) {
    BESTTIMES best(BestTimesPath());
    const DIFFICULTY difficulty = Kernel->Level().difficulty;
    const int64_t before = best.Best(Kernel->LevelPath(), difficulty);
    bestSeconds = before >= 0 ? SecondsOfSteps(before) : -1;
    best.Offer(Kernel->LevelPath(), difficulty, Kernel->WinningStep());
  }
  for (;;) {
    OUTCOMEDIALOG message(seconds, bestSeconds, won && !Kernel->HadEnemies());
    switch (Show(message)) {
      case CHOICE_NEXT_LEVEL:
        StartLevel(NextLevelFile(Kernel->LevelPath()));
        return;
      case CHOICE_RESTART:
        StartLevel(Kernel->LevelPath());
        return;
      case CHOICE_QUIT:
      case IDCANCEL:  // the window was closed under the message (Esc is the chooser)
        StopRecording();
        EndProgram(0);
      default:
        // A cancelled chooser leaves the message up again.
        if (ChooseAndStartLevel()) return;
    }
  }
}

// One of the game's dialogs at a time: a level that ended in the pass that opened the
// menu is told once the menu has closed.
void ORVWINDOW::EvCommand(int id) {
  if (id == CMD_GAME_MENU && !shownDialog) RunGameMenu();
  if (id == CMD_OUTCOME) {
    if (shownDialog) {
      outcomePosted = false;
    } else {
      RunOutcome();
    }
  }
}

// The pointer turns the ship only in play: under a menu, a box, the pause or the end of
// the level, or behind another window, its motion is the desktop's and is dropped, and
// play starts again from a pointer that stands still at the centre.
void ORVWINDOW::CatchPointerInPlay() {
  const bool play = IsActive() && !Kernel->Paused() && !shownDialog && !IsDialogOpen();
  if (play == PointerCaptured()) return;
  CapturePointer(play);
  if (!play) return;
  int right = 0, bottom = 0;
  GetClientRect(right, bottom);
  SetCursorPos(right / 2, bottom / 2);
}

void ORVWINDOW::ReadPad() {
  const GAMEPADSTATE pad = ReadGamepad();
  GAMEPADINPUT& in = Kernel->input.pad;
  in.leftX = pad.leftX;
  in.leftY = pad.leftY;
  in.rightX = pad.rightX;
  in.rightY = pad.rightY;
  in.rollLeft = pad.buttons[PAD_LEFT_SHOULDER];
  in.rollRight = pad.buttons[PAD_RIGHT_SHOULDER];
  in.firePrimary = pad.rightTrigger > GAMEPAD_TRIGGER_HELD;
  in.fireSecondary = pad.leftTrigger > GAMEPAD_TRIGGER_HELD;
}

// Start is Esc's game menu, Back the pause; Y opens the supply menu, A, X and Y take its
// first, second and third entries and B goes back in it.
void ORVWINDOW::EvGamepadButton(int button, bool down) {
  if (!down) return;
  if (button == PAD_START) {
    PostCommand(CMD_GAME_MENU);
    return;
  }
  if (button == PAD_BACK || (Kernel->Paused() && button == PAD_A)) {
    Kernel->SetPaused(!Kernel->Paused());
    return;
  }
  if (Kernel->Paused() || Kernel->MapOpen()) return;
  int32_t& code = Kernel->input.LastKeyCode;
  // Y opens the menu, and in the open menu takes the third entry.
  if (button == PAD_Y) code = Kernel->SupplyMenuOpen() ? SupplyMenuEntryCode(2) : CODE_SUPPLY_MENU;
  if (button == PAD_A) code = SupplyMenuEntryCode(0);
  if (button == PAD_X) code = SupplyMenuEntryCode(1);
  if (button == PAD_B && Kernel->SupplyMenuOpen()) code = CODE_MENU_BACK;
}

// A framed window may be resized: the view fills it again.
void ORVWINDOW::EvSize(int width, int height) {
  MakeCurrent();
  glViewport(0, 0, width, height);
}

// The steps due come first, so that the frame shows the poses of this very moment.
void ORVWINDOW::EvPaint() {
  CatchPointerInPlay();
  ReadPad();
  Kernel->RunMap();
  Kernel->Run();
  GameRenderer->Render();
  if (Kernel->Outcome() != LEVEL_PLAYING && !outcomePosted && !shownDialog) {
    outcomePosted = true;
    PostCommand(CMD_OUTCOME);
  }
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
  }}

void ORVWINDOW::EvKeyDown(const KEYSTROKE& key) {
  const int32_t code = KeyDownCode(key.flags);
  if (code == CODE_PAUSE || code == CODE_PAUSE_KEY) {
    Kernel->SetPaused(!Kernel->Paused());
    return;
  }
  // Esc is the supply menu's while that is open, else it opens the game menu.
  if (code == CODE_MENU_BACK && (Kernel->PlayingBack() || !Kernel->SupplyMenuOpen())) {
    PostCommand(CMD_GAME_MENU);
    return;
  }
  if (key.virtualKey == KEY_F1 + 5 && !key.repeat) {
    QuickSave();
    return;
  }
  if (key.virtualKey == KEY_F1 + 8 && !key.repeat) {
    QuickLoad();
    return;
  }
  // A playback takes no input of its own: it only goes faster or slower and lets the
  // view leave the ship.
  if (Kernel->PlayingBack()) {
    if (code == CODE_PLAYBACK_SLOWER) Kernel->ChangePlaybackSpeed(-1);
    if (code == CODE_PLAYBACK_FASTER) Kernel->ChangePlaybackSpeed(1);
    if (code == CODE_TOGGLE_CAMERA_FOLLOW) Kernel->ToggleCameraFollow();
    return;
  }
  if (Kernel->Paused()) {
    // Held keys are still followed, so that nothing stays held after the pause.
    Kernel->input.KeyDown(key.flags);
    return;
  }
  if (code == CODE_MAP) {
    Kernel->ToggleMap();
    return;
  }
  if (Kernel->MapOpen()) {
    Kernel->MapKeyDown(key.flags);
    return;
  }
  if (code == CODE_TOGGLE_SHIP_CONTROL) {
    Kernel->ToggleShipControl();
  } else if (code == CODE_TOGGLE_CAMERA_FOLLOW) {
    Kernel->ToggleCameraFollow();
  }
  Kernel->input.KeyDown(key.flags);
}

void ORVWINDOW::EvKeyUp(const KEYSTROKE& key) {
  Kernel->MapKeyUp(key.flags);
  Kernel->input.KeyUp(key.flags);
}

// A click into a paused game only ends the pause; it fires nothing.
void ORVWINDOW::EvLButtonDown(int, int) {
  if (Kernel->Paused()) {
    Kernel->SetPaused(false);
    return;
  }
  if (Kernel->MapOpen()) return;
  Kernel->input.FirePrimaryHeld = 1;
}
void ORVWINDOW::EvLButtonUp(int, int) {
  Kernel->input.FirePrimaryHeld = 0;
}
void ORVWINDOW::EvRButtonDown(int, int) {
  if (Kernel->Paused()) {
    Kernel->SetPaused(false);
    return;
  }
  if (Kernel->MapOpen()) return;
  Kernel->input.FireSecondaryHeld = 1;
}
void ORVWINDOW::EvRButtonUp(int, int) {
  Kernel->input.FireSecondaryHeld = 0;
}

// Closing ends the game on the spot, without any cleanup; nothing else gets through.
void ORVWINDOW::EvSysCommand(uint32_t command) {
  if (command != SC_CLOSE) return;
  StopRecording();
  EndProgram(0);
}

}  // namespace game
