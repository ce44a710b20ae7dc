/*
 * Runs the dialog in which the player picks a level and a difficulty. SetupWindow gets each
 * level's preview from the cache or draws it, makes the textures and fills the list; textures and
 * levels share their indices from then on. Mouse and keys both change difficulty and then call
 * FillList, because the lines show the best time at that difficulty. EvCommand leaves the path in
 * chosen before it closes the window with IDOK. MenuLevels supplies the entries from the working
 * directory and the player's folder.
 */
#include "game/levelmenu.h"

#include <filesystem>
#include <utility>

#include "game/gamedialogs.h"
#include "game/gamekernel.h"
#include "game/levelpreview.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/platform.h"

namespace game {

namespace {

constexpr int LIST_ROWS = 8;
constexpr int LIST_CHARS = 44;
// The chosen level's picture, beside the list.
constexpr float PREVIEW_SHOWN = 192.0f;
// ListBox is given this id, and EvCommand treats it just like IDOK.
constexpr int CMD_START = 1;
constexpr const char* UNPLAYABLE_TEXT = "sérült pályafájl: ismeretlen tárgyat tartalmaz"_cp1250;
constexpr const char* UNPLAYABLE_MESSAGE = "Ez a pályafájl ismeretlen tárgyat tartalmaz, nem játszható."_cp1250;

// Indexed by the DIFFICULTY value, as are the radio button ids counted from LEVELMENU_ID_EASY; the
// three orders must agree.
constexpr const char* DIFFICULTY_LABELS[DIFFICULTY_COUNT] = {"Könnyű"_cp1250, "Normál"_cp1250,
                                                             "Nehéz"_cp1250};

}  // namespace

// cancel is the text of the cancel button, and p the path of the level to be selected when the
// menu opens.
LEVELMENUDIALOG::LEVELMENUDIALOG(GLSURFACE& s, std::vector<LEVELENTRY> l, const BESTTIMES& b, DIFFICULTY d,
                                 const char* cancel, std::string p)
    : DIALOG(nullptr, "Pálya választása"_cp1250),
      surface(s),
      levels(std::move(l)),
      best(b),
      difficulty(d),
      cancelText(cancel),
      played(std::move(p)) {}

LEVELMENUDIALOG::~LEVELMENUDIALOG() {
  // Texture names belong to a GL context, so the surface's own must be current before they are
  // deleted.
  surface.MakeCurrent();
  for (const uint32_t t : textures) DeletePreviewTexture(t);
}

// A level seen for the first time is drawn now and kept for the next time.
void LEVELMENUDIALOG::SetupWindow() {
  surface.MakeCurrent();
  const std::string cache = PreviewCacheFolder();
  // A damaged file is told once, when it is first drawn, not at every showing of the menu.
  for (LEVELENTRY& level : levels) {
    if (LoadCachedPreview(cache, level)) continue;
    DrawPreview(level);
    // The cache has no field for unplayable: a saved entry would come back with the flag false and
    // look playable. Such a level is therefore drawn again at each opening.
    if (!level.unplayable) SaveCachedPreview(cache, level);
  }
  // One texture for each level, in the same order. This must come before FillList, which reads
  // textures[i].
  for (const LEVELENTRY& level : levels) textures.push_back(PreviewTexture(level.picture));
  CheckRadioButton(LEVELMENU_ID_EASY, LEVELMENU_ID_HARD, LEVELMENU_ID_EASY + static_cast<int>(difficulty));
  FillList();
  // When no level has the played path, the first is selected.
  int first = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].path == played) first = static_cast<int>(i);
  }
  if (!levels.empty()) ListSetSelIndex(LEVELMENU_ID_LIST, first);
}

std::string LEVELMENUDIALOG::BestText(const LEVELENTRY& level) const {
  const int64_t steps = best.Best(level.path, difficulty);
  return steps < 0 ? std::string("-") : FormatPlayTime(SecondsOfSteps(steps));
}

// The entries' lines carry the best time of the difficulty chosen.
void LEVELMENUDIALOG::FillList() {
  // The selection is taken before the list is emptied and set again at the end, so a change of
  // difficulty keeps the chosen level. At the first filling there is none to restore, and
  // SetupWindow selects one afterwards.
  const int selected = ListGetSelIndex(LEVELMENU_ID_LIST);
  ListClear(LEVELMENU_ID_LIST);
  for (size_t i = 0; i < levels.size(); ++i) {
    const LEVELENTRY& level = levels[i];
    const std::string line =
        level.name + (level.userLevel ? " (saját)"_cp1250 : "") + " - " +
        (level.unplayable ? std::string(UNPLAYABLE_TEXT)
                          : std::to_string(level.segments) + " szegmens, " + std::to_string(level.enemies) +
                                " ellenség, legjobb idő: "_cp1250 + BestText(level));
    const int index = ListAddString(LEVELMENU_ID_LIST, line.c_str());
    ListSetImage(LEVELMENU_ID_LIST, index, textures[i]);
  }
  if (selected >= 0) ListSetSelIndex(LEVELMENU_ID_LIST, selected);
}

void LEVELMENUDIALOG::DrawContents() {
  if (levels.empty()) {
    Label("Nincs pálya az adatmappában; a fájlválasztóval nyithatsz meg egyet."_cp1250);
  } else {
    ListBox(LEVELMENU_ID_LIST, LIST_ROWS, LIST_CHARS, CMD_START);
    SameLine();
    BeginGroup("Előnézet"_cp1250);
    const int selected = ListGetSelIndex(LEVELMENU_ID_LIST);
    // The index is checked against levels before it is used for both levels and textures; with no
    // valid selection an image of the same size is asked for with texture 0.
    if (selected >= 0 && selected < static_cast<int>(levels.size())) {
      const LEVELENTRY& level = levels[selected];
      Image(textures[selected], PREVIEW_SHOWN, PREVIEW_SHOWN);
      Label(level.name.c_str());
      Label(std::filesystem::path(level.path).filename().string().c_str());
      Label(("Szegmensek: " + std::to_string(level.segments)).c_str());
      Label(("Ellenséges hajók: "_cp1250 + std::to_string(level.enemies)).c_str());
      Label(("Legjobb idő: "_cp1250 + BestText(level)).c_str());
    } else {
      Image(0, PREVIEW_SHOWN, PREVIEW_SHOWN);
    }
    EndGroup();
  }
  Label("Nehézség:"_cp1250);
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    SameLine();
    if (RadioButton(LEVELMENU_ID_EASY + d, DIFFICULTY_LABELS[d], LEVELMENU_ID_EASY, LEVELMENU_ID_HARD)) {
      difficulty = static_cast<DIFFICULTY>(d);
      FillList();
    }
  }
  if (!levels.empty()) {
    PushButton(IDOK, "Indítás (Enter)"_cp1250);
    SameLine();
  }
  PushButton(LEVELMENU_ID_OPEN_FILE, "Fájl megnyitása…"_cp1250);
  SameLine();
  PushButton(IDCANCEL, cancelText.c_str());
}

void LEVELMENUDIALOG::EvCommand(int id) {
  if (id == IDOK || id == CMD_START) {
    const int selected = ListGetSelIndex(LEVELMENU_ID_LIST);
    // With an empty list there is no start button, but the command can still come from the
    // keyboard; the range test then leaves the menu open.
    if (selected < 0 || selected >= static_cast<int>(levels.size())) return;
    if (levels[selected].unplayable) {
      MessageBox(UNPLAYABLE_MESSAGE, "HIBA!", MB_ICONERROR);
      return;
    }
    chosen = levels[selected].path;
    CloseWindow(IDOK);
    return;
  }
  if (id == LEVELMENU_ID_OPEN_FILE) {
    // An empty path means that no file was chosen, and the menu stays open.
    const std::string path = ChooseLevelFile();
    if (path.empty()) return;
    // Loading it would end the game: the player may choose another.
    if (FileHoldsUnknownThing(path)) {
      MessageBox(UNPLAYABLE_MESSAGE, "HIBA!", MB_ICONERROR);
      return;
    }
    chosen = path;
    CloseWindow(IDOK);
    return;
  }
  DIALOG::EvCommand(id);
}

// Up and Down choose the level, Left and Right the difficulty: the keyboard and the pad's
// cross work the whole menu.
bool LEVELMENUDIALOG::EvDialogKey(const KEYSTROKE& key) {
  if (key.virtualKey == KEY_LEFT || key.virtualKey == KEY_RIGHT) {
    const int d = static_cast<int>(difficulty) + (key.virtualKey == KEY_LEFT ? -1 : 1);
    // The difficulty stops at both ends, while the list below wraps round. The key still counts as
    // handled.
    if (d < DIFFICULTY_EASY || d > DIFFICULTY_HARD) return true;
    difficulty = static_cast<DIFFICULTY>(d);
    // A key press does not go through RadioButton, so the mark is moved here.
    CheckRadioButton(LEVELMENU_ID_EASY, LEVELMENU_ID_HARD, LEVELMENU_ID_EASY + d);
    FillList();
    return true;
  }
  if (levels.empty() || (key.virtualKey != KEY_UP && key.virtualKey != KEY_DOWN)) return false;
  const int count = static_cast<int>(levels.size());
  const int step = key.virtualKey == KEY_UP ? -1 : 1;
  const int selected = ListGetSelIndex(LEVELMENU_ID_LIST);
  // Adding count keeps the sum from going negative, as % would keep the sign: with 5 levels, Up
  // from 0 gives (0 - 1 + 5) % 5 = 4, and Down from 4 gives 0.
  ListSetSelIndex(LEVELMENU_ID_LIST, selected < 0 ? 0 : (selected + step + count) % count);
  return true;
}

std::vector<LEVELENTRY> MenuLevels() {
  std::error_code ec;
  return ListLevels(std::filesystem::current_path(ec).string(), UserLevelFolder());
}

}  // namespace game
