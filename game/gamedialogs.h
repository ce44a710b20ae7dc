// The game's own dialogs: the game menu behind Esc, the message at a level's end and the
// settings.
#pragma once

#include <string>
#include <vector>

#include "game/settings.h"
#include "orv/dialog.h"
#include "orv/window.h"

namespace game {

// What the game menu and the end-of-level message close with.
enum GAMECHOICE {
  CHOICE_CONTINUE = 101,
  CHOICE_RESTART,
  CHOICE_CHOOSE_LEVEL,
  CHOICE_SETTINGS,
  CHOICE_QUIT,
  CHOICE_NEXT_LEVEL,
  CHOICE_RECORD,     // starts a recording, or stops the one going on
  CHOICE_PLAY_DEMO,
  CHOICE_SAVE,
  CHOICE_LOAD,
};

// Folytatás, Újrakezdés, Pálya választása, Beállítások, Felvétel indítása (leállítása while
// recording), Felvétel lejátszása…, Mentés, Betöltés, Kilépés. Esc goes on playing;
// the arrow keys move the choice that Enter takes.
class GAMEMENUDIALOG : public DIALOG {
 public:
  // recording: the entry that starts a recording stops the one going on instead.
  explicit GAMEMENUDIALOG(bool recording = false);
  int Selected() const { return selected; }

 protected:
  void DrawContents() override;
  void EvCommand(int id) override;
  bool EvDialogKey(const KEYSTROKE& key) override;
  int DefaultCommand() const override;

 private:
  int selected = 0;
  bool recording = false;
};

// The end of a level: lost (Enter plays it again) or won in the time given (Enter goes
// on to the next level). Esc leads to the level chooser either way.
class OUTCOMEDIALOG : public DIALOG {
 public:
  // seconds: the time the level took; < 0 for a lost level. bestSeconds: the best time
  // before this one, < 0 for none. explored: won by seeing the whole of a level without
  // enemies.
  explicit OUTCOMEDIALOG(int seconds, int bestSeconds = -1, bool explored = false);
  const std::vector<std::string>& Lines() const { return lines; }

 protected:
  void DrawContents() override;
  void EvCommand(int id) override;
  int DefaultCommand() const override { return won ? CHOICE_NEXT_LEVEL : CHOICE_RESTART; }

 private:
  bool won;
  std::vector<std::string> lines;  // Windows-1250
};

// Controls of the settings dialog. The key places are buttons:
// SETTINGS_KEY_BUTTON_FIRST + binding * KEYS_PER_BINDING + place.
enum {
  SETTINGS_ID_SENSITIVITY = 201,
  SETTINGS_ID_INVERT,
  SETTINGS_ID_FULLSCREEN,
  SETTINGS_ID_WIDTH,
  SETTINGS_ID_HEIGHT,
  SETTINGS_ID_VSYNC,
  SETTINGS_ID_FRAMECAP,
  SETTINGS_ID_VOLUME,
  SETTINGS_ID_FPS,
  SETTINGS_ID_DEFAULTS,
  SETTINGS_ID_MAP_PAUSES,
  SETTINGS_ID_RADAR_RANGE,
  SETTINGS_ID_MODES,
  SETTINGS_ID_FOV,
  SETTINGS_ID_BRIGHTNESS,
  SETTINGS_ID_HUD,
  SETTINGS_ID_RESOLUTION,
  SETTINGS_KEY_BUTTON_FIRST = 300,
};

// Edits a copy of the settings; IDOK leaves the edited ones in Result().
class SETTINGSDIALOG : public DIALOG {
 public:
  explicit SETTINGSDIALOG(const SETTINGS& settings);
  const SETTINGS& Result() const { return settings; }
  // The binding and key place waiting for a key press, or -1.
  int Capturing() const { return captureBinding; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;
  bool EvDialogKey(const KEYSTROKE& key) override;

 private:
  void ShowValues();
  bool TakeValues();

  SETTINGS settings;
  std::vector<SCREENMODE> modes;  // the display's, for the size list
  int captureBinding = -1;
  int captureSlot = 0;
};

// The line of the time a level took, "m:ss".
std::string FormatPlayTime(int seconds);

}  // namespace game
