/*
 * Shows the saves as a list and leaves the path of the one taken in chosen, empty for a new save.
 * SetupWindow fills the rows, EvDialogKey moves the selection and EvCommand turns the selected row
 * back into a save. Filling and taking must keep to the same order: when saving, the extra first
 * row pushes save i to row i + 1, and Rows counts it in.
 */
#include "game/savemenu.h"

#include <ctime>
#include <filesystem>

#include "orv/encoding.h"
#include "orv/keys.h"

namespace game {

namespace {

constexpr int LIST_ROWS = 10;
constexpr int LIST_CHARS = 48;
constexpr int CMD_TAKE = 1;
constexpr const char* DIFFICULTY_WORDS[] = {"Könnyű"_cp1250, "Normál"_cp1250, "Nehéz"_cp1250};

int Rows(const std::vector<SAVEENTRY>& saves, bool saving) {
  return static_cast<int>(saves.size()) + (saving ? 1 : 0);
}

}  // namespace

std::string SaveLine(const SAVEGAME& save) {
  const std::time_t at = static_cast<std::time_t>(save.savedAt);
  std::tm local{};
  localtime_r(&at, &local);
  char when[32] = {};
  std::strftime(when, sizeof when, "%Y.%m.%d. %H:%M:%S", &local);
  // A level without a name of its own goes by its file's.
  const std::string name =
      save.levelName.empty() ? std::filesystem::path(save.levelPath).stem().string() : save.levelName;
  // A difficulty outside 0 to 2 would index past the three words, so it shows as the middle one: 7
  // gives Normál.
  const int d = save.difficulty >= 0 && save.difficulty <= 2 ? save.difficulty : 1;
  return name + " - " + when + " (" + DIFFICULTY_WORDS[d] + ")";
}

SAVEMENUDIALOG::SAVEMENUDIALOG(std::vector<SAVEENTRY> s, bool save)
    : DIALOG(nullptr, save ? "Mentés"_cp1250 : "Betöltés"_cp1250), saves(std::move(s)), saving(save) {}

void SAVEMENUDIALOG::SetupWindow() {
  if (saving) ListAddString(SAVEMENU_ID_LIST, "Új mentés"_cp1250);
  // A damaged save keeps its row, under its file name, so that the rows still match the indexes
  // EvCommand works out.
  for (const SAVEENTRY& entry : saves) {
    const std::string line = entry.problem.empty()
                                 ? SaveLine(entry.save)
                                 : std::filesystem::path(entry.path).filename().string() + " - sérült"_cp1250;
    ListAddString(SAVEMENU_ID_LIST, line.c_str());
  }
  if (Rows(saves, saving) > 0) ListSetSelIndex(SAVEMENU_ID_LIST, 0);
}

void SAVEMENUDIALOG::DrawContents() {
  if (Rows(saves, saving) == 0) {
    Label("Nincs mentett játék."_cp1250);
  } else {
    if (saving) Label("Új mentés, vagy egy régi felülírása:"_cp1250);
    ListBox(SAVEMENU_ID_LIST, LIST_ROWS, LIST_CHARS, CMD_TAKE);
    PushButton(IDOK, saving ? "Mentés (Enter)"_cp1250 : "Betöltés (Enter)"_cp1250);
    SameLine();
  }
  PushButton(IDCANCEL, "Vissza (Esc)");
}

void SAVEMENUDIALOG::EvCommand(int id) {
  if (id == IDOK || id == CMD_TAKE) {
    const int selected = ListGetSelIndex(SAVEMENU_ID_LIST);
    // Enter on an empty list ends here and leaves the dialog open.
    if (selected < 0 || selected >= Rows(saves, saving)) return;
    // When saving, row 0 gives -1, the new save with its empty path, and row 3 gives saves[2].
    const int index = saving ? selected - 1 : selected;
    // A damaged file is told, not loaded; saving may write over it.
    if (!saving && !saves[static_cast<size_t>(index)].problem.empty()) {
      MessageBox(Utf8ToCp1250(saves[static_cast<size_t>(index)].problem).c_str(), "HIBA!", MB_ICONERROR);
      return;
    }
    chosen = index >= 0 ? saves[static_cast<size_t>(index)].path : std::string();
    CloseWindow(IDOK);
    return;
  }
  DIALOG::EvCommand(id);
}

bool SAVEMENUDIALOG::EvDialogKey(const KEYSTROKE& key) {
  const int count = Rows(saves, saving);
  if (count == 0 || (key.virtualKey != KEY_UP && key.virtualKey != KEY_DOWN)) return false;
  const int step = key.virtualKey == KEY_UP ? -1 : 1;
  const int selected = ListGetSelIndex(SAVEMENU_ID_LIST);
  // Adding count keeps the remainder from going negative: with 4 rows, Up from row 0 gives (0 - 1
  // + 4) % 4 = 3.
  ListSetSelIndex(SAVEMENU_ID_LIST, selected < 0 ? 0 : (selected + step + count) % count);
  return true;
}

}  // namespace game
