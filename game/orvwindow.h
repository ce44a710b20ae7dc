// The game's main window: a borderless window over the whole screen that makes the
// renderer and the kernel, turns keys and mouse buttons into the kernel's input state and
// drives the program from its paint passes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/gamekernel.h"
#include "game/settings.h"
#include "orv/dialog.h"
#include "game/ratereport.h"
#include "orv/window.h"

namespace game {

// The end of the game when its window or application objects cannot be made: a box with
// the text and no caption, then an abnormal end.
[[noreturn]] void OutOfMemory(const char* text);

class ORVWINDOW : public FRAMEWINDOW, public GAMEHOST {
 public:
  // levelPath: the level to play, or empty for the level chooser. settingsPath: where
  // the settings menu saves them; problems: the damaged lines found there (UTF-8), told
  // once when the window opens.
  explicit ORVWINDOW(std::string levelPath, const SETTINGS& settings = SETTINGS{},
                     std::string settingsPath = SettingsPath(), std::vector<std::string> problems = {});

  ~ORVWINDOW() override;

  const SETTINGS& Settings() const { return settings; }
  // The game's own dialog on the screen (menu, end of level, settings), or null.
  const DIALOG* ShownDialog() const { return shownDialog; }
  // Leaves the level played for another (or the same one afresh), recording it or playing
  // a demo of it back as the mode says.
  void StartLevel(std::string path, const DEMOMODE& mode = {});
  // What the first level does besides being played: a recording, a playback, a timedemo.
  void SetStartMode(const DEMOMODE& mode) { startMode = mode; }
  // A demo played in place of the level (its level found and checked first); false, with
  // the reason shown, when it cannot be played.
  bool StartPlayback(const std::string& demoPath, bool timedemo = false);
  // The game recorded afresh from the start of the level played, into the user's demo folder.
  void StartRecording();
  // Ends a recording so that nothing of it is lost (before the program ends, too).
  void StopRecording();
  // The game played into the save file given, or into a new one of the user's save folder
  // when the path is empty; false, with the reason told, when it cannot be saved.
  bool SaveGame(std::string path = "");
  // The level of the save played on from where it was saved; false, with the reason told
  // and the game played so far kept, when the save cannot be loaded.
  bool LoadGame(const std::string& path);
  // F6 and F9: a new save, and the newest one loaded.
  void QuickSave();
  void QuickLoad();

  // GAMEHOST; the cursor in screen coordinates, as the kernel measures it.
  bool IsActiveWindow() const override;
  void GetClientRect(int& right, int& bottom) const override;
  void GetCursorPos(int& x, int& y) const override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool visible) override;
  // The level menu again, leaving it (Esc) ending the game.
  std::string ChooseAnotherLevel() override;

 protected:
  int EvCreate() override;
  // What EvCreate made goes with the window's context.
  void EvDestroy() override;
  void EvPaint() override;
  void EvSize(int width, int height) override;
  void EvKeyDown(const KEYSTROKE& key) override;
  void EvKeyUp(const KEYSTROKE& key) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvSysCommand(uint32_t command) override;
  void EvCommand(int id) override;
  void EvGamepadButton(int button, bool down) override;

 private:
  // The pad's sticks, shoulders and triggers into the kernel's input, every pass.
  void ReadPad();
  void CatchPointerInPlay();
  void ApplySettings();
  void RunGameMenu();
  void RunOutcome();
  // The level menu; false when it was cancelled.
  bool ChooseLevel(std::string& path, const char* cancelText);
  // The level menu from within the game; false when it was cancelled.
  bool ChooseAndStartLevel();
  // The list of saves to save into (or over) or to load; false when it was left.
  bool RunSaveMenu(bool saving);
  void RunSettings();
  void SaveSettingsOrTell();

  void ScheduleNextPass();

  std::string levelPath;
  DEMOMODE startMode;
  // The demo played back; the kernel reads it while it lives.
  std::unique_ptr<DEMO> playback;
  RATEREPORT rates;
  SETTINGS settings;
  // The window was opened framed, not over the whole screen.
  bool framed;
  std::string settingsPath;
  std::vector<std::string> settingsProblems;
  // Runs one of the game's dialogs, known as shown meanwhile.
  int Show(DIALOG& dialog);

  DIALOG* shownDialog = nullptr;
  // The captured pointer, where the kernel's last SetCursorPos put it and its motion since
  // took it (screen coordinates over the whole screen, else client coordinates).
  mutable int pointerX = 0, pointerY = 0;
  // The end of the level played has been offered.
  bool outcomePosted = false;
};

// The program-wide references of the game.
extern ORVWINDOW* MainWindow;
// The game's renderer; the engine reads the same object through Renderer.
extern ORVRENDER* GameRenderer;
extern GAMEKERNEL* Kernel;

}  // namespace game
