/*
 * Draws the in-game menu, the message at a level's end and the settings editor, and turns what the
 * player presses into a result for the caller. The first two close with a GAMECHOICE, and
 * cancelling is mapped to one of those choices as well. The settings editor works on its own copy:
 * SetupWindow fills the lists and ShowValues puts the copy into the controls, DrawContents lays
 * them out, and TakeValues reads them back when OK is pressed. Key bindings take another path,
 * since EvCommand picks a key place and EvDialogKey writes the next key straight into the copy.
 */
#include "game/gamedialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orv/encoding.h"

namespace game {

namespace {

// One line of the game menu. The id goes to MenuEntry and DefaultCommand, and is also the value
// the dialog closes with.
struct MENUITEM {
  int id;
  const char* text;
};

// The order here is the order on screen, not that of the enum. GAMEMENUDIALOG::selected is an
// index into this table and starts at 0, so the first entry is the one Enter takes at the start.
constexpr MENUITEM GAME_MENU[] = {
    {CHOICE_CONTINUE, "Folytatás"_cp1250},
    {CHOICE_RESTART, "Újrakezdés"_cp1250},
    {CHOICE_CHOOSE_LEVEL, "Pálya választása"_cp1250},
    {CHOICE_SETTINGS, "Beállítások"_cp1250},
    {CHOICE_RECORD, "Felvétel indítása"_cp1250},
    {CHOICE_PLAY_DEMO, "Felvétel lejátszása…"_cp1250},
    {CHOICE_SAVE, "Mentés"_cp1250},
    {CHOICE_LOAD, "Betöltés"_cp1250},
    {CHOICE_QUIT, "Kilépés"_cp1250},
};
constexpr const char* STOP_RECORDING_TEXT = "Felvétel leállítása"_cp1250;
constexpr int GAME_MENU_SIZE = sizeof GAME_MENU / sizeof GAME_MENU[0];
// Wide enough for the longest entry, so the menu is one column of equal buttons.
constexpr int MENU_BUTTON_CHARS = 20;
constexpr int KEY_BUTTON_CHARS = 12;

// The names the settings menu shows for the bindings, in their order.
constexpr const char* BINDING_LABELS[BINDING_COUNT] = {
    "Előre"_cp1250,
    "Hátra"_cp1250,
    "Csúszás balra"_cp1250,
    "Csúszás jobbra"_cp1250,
    "Fel"_cp1250,
    "Le"_cp1250,
    "Fordulás balra"_cp1250,
    "Fordulás jobbra"_cp1250,
    "Orr le"_cp1250,
    "Orr fel"_cp1250,
    "Dőlés balra"_cp1250,
    "Dőlés jobbra"_cp1250,
    "Rakétaindító váltása"_cp1250,
};

// Tells whether a key has a fixed meaning in the game and so can't be bound. EvDialogKey asks this
// before it changes any binding.
bool IsReservedKey(uint32_t id) {
  constexpr uint32_t RESERVED[] = {CODE_TOGGLE_SHIP_CONTROL, CODE_TOGGLE_CAMERA_FOLLOW, CODE_SUPPLY_MENU,
                                   CODE_PAUSE, CODE_PAUSE_KEY, CODE_MAP};
  // The menu codes are one unbroken run, so they are tested as a range with both ends included.
  if (id >= static_cast<uint32_t>(CODE_MENU_FIRST) && id <= static_cast<uint32_t>(CODE_MENU_LAST))
    return true;
  for (const uint32_t r : RESERVED) {
    if (id == r) return true;
  }
  return false;
}

}  // namespace

// Minutes are not split into hours: 125 gives "2:05" and 3725 gives "62:05". The callers here pass
// only times of 0 or more, as negative values mean a lost level or no best time.
std::string FormatPlayTime(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

GAMEMENUDIALOG::GAMEMENUDIALOG(bool r) : DIALOG(nullptr, "Orvane"), recording(r) {}

void GAMEMENUDIALOG::DrawContents() {
  for (int i = 0; i < GAME_MENU_SIZE; ++i) {
    // Only the text changes while recording. The id stays CHOICE_RECORD, so the caller has to know
    // whether that means start or stop.
    const bool stop = recording && GAME_MENU[i].id == CHOICE_RECORD;
    const std::string text =
        std::string(i == selected ? "> " : "  ") + (stop ? STOP_RECORDING_TEXT : GAME_MENU[i].text);
    bool pointed = false;
    MenuEntry(GAME_MENU[i].id, text.c_str(), i == selected, pointed, MENU_BUTTON_CHARS);
    // The pointer and the arrow keys share one selection. This entry's text is already made by
    // now, so the "> " mark moves to it at the next draw.
    if (pointed) selected = i;
  }
}

void GAMEMENUDIALOG::EvCommand(int id) {
  // Cancelling counts as going on with the game, so the caller never has to handle IDCANCEL.
  CloseWindow(id == IDCANCEL ? CHOICE_CONTINUE : id);
}

bool GAMEMENUDIALOG::EvDialogKey(const KEYSTROKE& key) {
  if (key.virtualKey == KEY_UP || key.virtualKey == KEY_DOWN) {
    const int step = key.virtualKey == KEY_UP ? -1 : 1;
    // Adding the size keeps the left side of % from going negative, so the choice wraps at both
    // ends. With nine entries, Up from 0 gives (0 - 1 + 9) % 9 = 8, and Down from 8 gives 18 % 9 =
    // 0.
    selected = (selected + step + GAME_MENU_SIZE) % GAME_MENU_SIZE;
    return true;
  }
  return false;
}

int GAMEMENUDIALOG::DefaultCommand() const {
  return GAME_MENU[selected].id;
}

// The lines are built once here and DrawContents only shows them. The sign of seconds alone
// decides won; for a lost level the other two arguments have no effect.
OUTCOMEDIALOG::OUTCOMEDIALOG(int seconds, int bestSeconds, bool explored)
    : DIALOG(nullptr, "Orvane"), won(seconds >= 0) {
  if (won) {
    lines.push_back(explored ? "Győztél! Bejártad az egész pályát."_cp1250
                             : "Győztél! Egyetlen ellenséges hajó sem maradt."_cp1250);
    lines.push_back("Idő: "_cp1250 + FormatPlayTime(seconds));
    // Only a strictly shorter time is a new best. With a best of 120, a time of 95 is announced as
    // new beside the old "2:00", while another 120 goes to the branch below and shows the best
    // time as it stands.
    if (bestSeconds < 0 || seconds < bestSeconds) {
      lines.push_back(bestSeconds < 0 ? "Ez az első győzelmed ezen a pályán: ez a legjobb idő."_cp1250
                                      : "Új legjobb idő! Az eddigi: "_cp1250 + FormatPlayTime(bestSeconds));
    } else {
      lines.push_back("Legjobb idő: "_cp1250 + FormatPlayTime(bestSeconds));
    }
  } else {
    lines.push_back("A hajód megsemmisült."_cp1250);
  }
}

void OUTCOMEDIALOG::DrawContents() {
  for (const std::string& line : lines) Label(line.c_str());
  Label("");
  // The button marked Enter must have the same id as DefaultCommand returns in the header, so
  // change the two together.
  if (won) {
    PushButton(CHOICE_NEXT_LEVEL, "Következő pálya (Enter)"_cp1250);
  } else {
    PushButton(CHOICE_RESTART, "Újrakezdés (Enter)"_cp1250);
  }
  SameLine();
  PushButton(CHOICE_CHOOSE_LEVEL, "Pálya választása (Esc)"_cp1250);
  SameLine();
  PushButton(CHOICE_QUIT, "Kilépés"_cp1250);
}

void OUTCOMEDIALOG::EvCommand(int id) {
  CloseWindow(id == IDCANCEL ? CHOICE_CHOOSE_LEVEL : id);
}

SETTINGSDIALOG::SETTINGSDIALOG(const SETTINGS& s) : DIALOG(nullptr, "Beállítások"_cp1250), settings(s) {}

void SETTINGSDIALOG::SetupWindow() {
  // The modes are read once and kept, because both lists are filled in this order and their line
  // numbers are later used as indexes into it. The lists must be full before ShowValues selects
  // lines in them.
  modes = ScreenModes();
  for (const SCREENMODE& m : modes) {
    ListAddString(SETTINGS_ID_MODES, (std::to_string(m.width) + " x " + std::to_string(m.height)).c_str());
  }
  // The full screen's list: the desktop's own mode first, then the display's.
  ListAddString(SETTINGS_ID_RESOLUTION, "Asztali felbontás"_cp1250);
  for (const SCREENMODE& m : modes) {
    ListAddString(SETTINGS_ID_RESOLUTION, (std::to_string(m.width) + " x " + std::to_string(m.height)).c_str());
  }
  ShowValues();
}

// Copies settings into the controls, replacing whatever was typed there; TakeValues goes the other
// way. The key places are not set here because DrawContents reads them from settings at each draw.
void SETTINGSDIALOG::ShowValues() {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(settings.mouseTurnPerPixel));
  SetDlgItemText(SETTINGS_ID_SENSITIVITY, text);
  CheckDlgButton(SETTINGS_ID_INVERT, settings.invertPitch);
  CheckDlgButton(SETTINGS_ID_FULLSCREEN, settings.fullScreen);
  SetDlgItemText(SETTINGS_ID_WIDTH, std::to_string(settings.windowWidth).c_str());
  SetDlgItemText(SETTINGS_ID_HEIGHT, std::to_string(settings.windowHeight).c_str());
  CheckDlgButton(SETTINGS_ID_VSYNC, settings.vsync);
  SetDlgItemText(SETTINGS_ID_FRAMECAP, std::to_string(settings.frameCap).c_str());
  // The volume is kept as 0 to 1 and shown in percent. Adding 0.5 before the cast rounds to the
  // nearest, so a product just below 35 still shows 35 and not 34.
  SetDlgItemText(SETTINGS_ID_VOLUME,
                 std::to_string(static_cast<int>(settings.volume * 100.0f + 0.5f)).c_str());
  CheckDlgButton(SETTINGS_ID_FPS, settings.showFps);
  CheckDlgButton(SETTINGS_ID_MAP_PAUSES, settings.mapPauses);
  SetDlgItemText(SETTINGS_ID_RADAR_RANGE, std::to_string(settings.radarRange).c_str());
  std::snprintf(text, sizeof text, "%g", static_cast<double>(settings.fieldOfView));
  SetDlgItemText(SETTINGS_ID_FOV, text);
  std::snprintf(text, sizeof text, "%g", static_cast<double>(settings.brightness));
  SetDlgItemText(SETTINGS_ID_BRIGHTNESS, text);
  SetDlgItemText(SETTINGS_ID_HUD, std::to_string(settings.hudSize).c_str());
  // Stays -1 when the window size is not one of the display's modes, as a size typed by hand may
  // be.
  int mode = -1;
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i].width == settings.windowWidth && modes[i].height == settings.windowHeight)
      mode = static_cast<int>(i);
  }
  ListSetSelIndex(SETTINGS_ID_MODES, mode);
  // A mode the display no longer offers shows no line, and is kept until another is picked.
  int resolution = settings.screenWidth > 0 ? -1 : 0;
  for (size_t i = 0; i < modes.size() && settings.screenWidth > 0; ++i) {
    if (modes[i].width == settings.screenWidth && modes[i].height == settings.screenHeight)
      resolution = static_cast<int>(i) + 1;
  }
  ListSetSelIndex(SETTINGS_ID_RESOLUTION, resolution);
}

void SETTINGSDIALOG::DrawContents() {
  BeginGroup("Irányítás"_cp1250);
  // The key places first, in two even columns, then what they do.
  for (int b = 0; b < BINDING_COUNT; ++b) {
    for (int slot = 0; slot < KEYS_PER_BINDING; ++slot) {
      if (slot > 0) SameLine();
      const uint32_t key = settings.bindings.keys[b][slot];
      const bool waiting = captureBinding == b && captureSlot == slot;
      const std::string text = waiting ? "nyomj egy billentyűt..."_cp1250 : (key ? KeyIdName(key) : "-");
      // The id holds both the binding and the place; EvCommand takes it apart again, so the two
      // formulas must match.
      PushButton(SETTINGS_KEY_BUTTON_FIRST + b * KEYS_PER_BINDING + slot, text.c_str(), KEY_BUTTON_CHARS);
    }
    SameLine();
    Label(BINDING_LABELS[b]);
  }
  EndGroup();
  BeginGroup("Egér"_cp1250);
  Label("Érzékenység (radián/pixel)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_SENSITIVITY, 10);
  CheckBox(SETTINGS_ID_INVERT, "Fordított függőleges irány"_cp1250);
  EndGroup();
  BeginGroup("Kép"_cp1250);
  CheckBox(SETTINGS_ID_FULLSCREEN, "Teljes képernyő (a következő indításkor)"_cp1250);
  Label("Felbontás teljes képernyőn"_cp1250);
  ListBox(SETTINGS_ID_RESOLUTION, 4, 20);
  Label("Ablak mérete a kijelző módjai közül vagy tetszőleges"_cp1250);
  // A mode picked from the display's list fills in the size.
  if (ListBox(SETTINGS_ID_MODES, 4, 14)) {
    const int mode = ListGetSelIndex(SETTINGS_ID_MODES);
    // The index is checked because the list may have no line selected. Only the two text fields
    // change here; settings gets the size when TakeValues reads them.
    if (mode >= 0 && mode < static_cast<int>(modes.size())) {
      SetDlgItemText(SETTINGS_ID_WIDTH, std::to_string(modes[mode].width).c_str());
      SetDlgItemText(SETTINGS_ID_HEIGHT, std::to_string(modes[mode].height).c_str());
    }
  }
  SameLine();
  EditField(SETTINGS_ID_WIDTH, 6);
  SameLine();
  Label("x");
  SameLine();
  EditField(SETTINGS_ID_HEIGHT, 6);
  CheckBox(SETTINGS_ID_VSYNC, "Függőleges szinkron"_cp1250);
  Label("Képkocka korlát (kép/s, 0: nincs)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_FRAMECAP, 6);
  CheckBox(SETTINGS_ID_FPS, "Képkocka számláló"_cp1250);
  Label("Látószög (fok, 60-110)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_FOV, 6);
  Label("Fényerő (0.5-2, 1: változatlan)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_BRIGHTNESS, 6);
  Label("Kijelző mérete (%, 75-200)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_HUD, 6);
  EndGroup();
  BeginGroup("Hang"_cp1250);
  Label("Hangerő (%)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_VOLUME, 6);
  EndGroup();
  BeginGroup("Térkép és radar"_cp1250);
  CheckBox(SETTINGS_ID_MAP_PAUSES, "A térkép megállítja a játékot"_cp1250);
  Label("A radar hatótávolsága (egység)"_cp1250);
  SameLine();
  EditField(SETTINGS_ID_RADAR_RANGE, 6);
  EndGroup();
  PushButton(IDOK, "OK");
  SameLine();
  PushButton(IDCANCEL, "Mégse"_cp1250);
  SameLine();
  PushButton(SETTINGS_ID_DEFAULTS, "Alapértékek"_cp1250);
}

// Checks and reads the controls into a copy, and stops with a message at the first bad field.
// Since settings is written only at the end, a refused OK changes nothing in it. The copy starts
// from settings, so key bindings already edited are carried along.
bool SETTINGSDIALOG::TakeValues() {
  SETTINGS s = settings;
  auto number = [&](int id, double low, double high, double& out) {
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be a number within the limits, so "75%" is refused. The test for empty
    // text is needed because strtod gives 0 for it, which would pass where the lower limit is 0,
    // as with the frame cap.
    return !text.empty() && *end == '\0' && out >= low && out <= high;
  };
  double value = 0.0;
  if (!number(SETTINGS_ID_SENSITIVITY, MOUSE_TURN_MIN, MOUSE_TURN_MAX, value)) {
    MessageBox("Az érzékenység 0.0001 és 0.01 közötti szám."_cp1250, "[i]");
    return false;
  }
  s.mouseTurnPerPixel = static_cast<float>(value);
  if (!number(SETTINGS_ID_WIDTH, WINDOW_SIZE_MIN, WINDOW_SIZE_MAX, value)) {
    MessageBox("Az ablak szélessége 320 és 16384 közötti egész."_cp1250, "[i]");
    return false;
  }
  s.windowWidth = static_cast<int>(value);
  if (!number(SETTINGS_ID_HEIGHT, WINDOW_SIZE_MIN, WINDOW_SIZE_MAX, value)) {
    MessageBox("Az ablak magassága 320 és 16384 közötti egész."_cp1250, "[i]");
    return false;
  }
  s.windowHeight = static_cast<int>(value);
  if (!number(SETTINGS_ID_FRAMECAP, 0, FRAME_CAP_MAX, value)) {
    MessageBox("A képkocka korlát 0 és 1000 közötti egész."_cp1250, "[i]");
    return false;
  }
  s.frameCap = static_cast<int>(value);
  if (!number(SETTINGS_ID_VOLUME, 0, 100, value)) {
    MessageBox("A hangerő 0 és 100 közötti szám."_cp1250, "[i]");
    return false;
  }
  s.volume = static_cast<float>(value / 100.0);
  // The range is kept as a whole number, so 1500.5 is refused and not cut to 1500.
  if (!number(SETTINGS_ID_RADAR_RANGE, RADAR_RANGE_MIN, RADAR_RANGE_MAX, value) || value != std::floor(value)) {
    MessageBox("A radar hatótávolsága 200 és 20000 közötti egész."_cp1250, "[i]");
    return false;
  }
  s.radarRange = static_cast<int>(value);
  if (!number(SETTINGS_ID_FOV, FIELD_OF_VIEW_MIN, FIELD_OF_VIEW_MAX, value)) {
    MessageBox("A látószög 60 és 110 fok közötti szám."_cp1250, "[i]");
    return false;
  }
  s.fieldOfView = static_cast<float>(value);
  if (!number(SETTINGS_ID_BRIGHTNESS, BRIGHTNESS_MIN, BRIGHTNESS_MAX, value)) {
    MessageBox("A fényerő 0.5 és 2 közötti szám."_cp1250, "[i]");
    return false;
  }
  s.brightness = static_cast<float>(value);
  if (!number(SETTINGS_ID_HUD, HUD_SIZE_MIN, HUD_SIZE_MAX, value) || value != std::floor(value)) {
    MessageBox("A kijelző mérete 75 és 200 közötti egész."_cp1250, "[i]");
    return false;
  }
  s.hudSize = static_cast<int>(value);
  const int resolution = ListGetSelIndex(SETTINGS_ID_RESOLUTION);
  if (resolution == 0) {
    s.screenWidth = s.screenHeight = 0;
  } else if (resolution > 0 && resolution <= static_cast<int>(modes.size())) {
    s.screenWidth = modes[resolution - 1].width;
    s.screenHeight = modes[resolution - 1].height;
  }
  s.invertPitch = IsDlgButtonChecked(SETTINGS_ID_INVERT);
  s.fullScreen = IsDlgButtonChecked(SETTINGS_ID_FULLSCREEN);
  s.vsync = IsDlgButtonChecked(SETTINGS_ID_VSYNC);
  s.showFps = IsDlgButtonChecked(SETTINGS_ID_FPS);
  s.mapPauses = IsDlgButtonChecked(SETTINGS_ID_MAP_PAUSES);
  settings = s;
  return true;
}

void SETTINGSDIALOG::EvCommand(int id) {
  if (id >= SETTINGS_KEY_BUTTON_FIRST && id < SETTINGS_KEY_BUTTON_FIRST + BINDING_COUNT * KEYS_PER_BINDING) {
    // Undoes the id formula of DrawContents. With two places to a binding, id 307 is offset 7, so
    // binding 7 / 2 = 3 and place 7 % 2 = 1. Pressing another key button while one waits simply
    // moves the wait there.
    captureBinding = (id - SETTINGS_KEY_BUTTON_FIRST) / KEYS_PER_BINDING;
    captureSlot = (id - SETTINGS_KEY_BUTTON_FIRST) % KEYS_PER_BINDING;
    return;
  }
  if (id == SETTINGS_ID_DEFAULTS) {
    // Resets everything, key bindings included, and drops a waiting key place so that the next key
    // press isn't bound. This and the key edits change settings at once, so Result() may differ
    // from the settings passed in even after a cancel.
    settings = SETTINGS{};
    captureBinding = -1;
    ShowValues();
    return;
  }
  // When a field is refused the command stops here and the base class never sees the OK, so the
  // player can correct the value.
  if (id == IDOK && !TakeValues()) return;
  DIALOG::EvCommand(id);
}

// While a key place waits, the next key goes there: Esc leaves it as it was, Delete
// empties it. A key taken by another place moves here.
bool SETTINGSDIALOG::EvDialogKey(const KEYSTROKE& key) {
  // Repeats of a key held down are not taken, so a key still held when the wait begins doesn't
  // bind itself.
  if (captureBinding < 0 || key.repeat) return false;
  uint32_t(&keys)[BINDING_COUNT][KEYS_PER_BINDING] = settings.bindings.keys;
  if (key.virtualKey == KEY_DELETE) {
    keys[captureBinding][captureSlot] = 0;
  } else if (key.virtualKey != KEY_ESCAPE) {
    // An id of 0 can't be stored, since 0 marks an empty place. A refused key is still reported as
    // handled and leaves captureBinding alone, so the place goes on waiting for another key.
    const uint32_t id = KeyIdOf(key.flags);
    // Keys with a meaning of their own (Esc, the digits, S, V, B, P, Pause, Tab) stay theirs.
    if (id == 0 || IsReservedKey(id)) return true;
    // The id is cleared everywhere before it is stored, so a key never sits in two places. The
    // other order would wipe out the new binding too.
    for (auto& binding : keys) {
      for (uint32_t& k : binding) {
        if (k == id) k = 0;
      }
    }
    keys[captureBinding][captureSlot] = id;
  }
  // Reached after a new key, Delete and Esc alike, so each of them ends the wait.
  captureBinding = -1;
  return true;
}

}  // namespace game
