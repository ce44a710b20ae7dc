#include "builder/orvewindow.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "builder/commands.h"
#include "builder/dialogs/leveldialogs.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "orv/datadir.h"
#include "orv/edit/testplay.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/menu.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/process.h"
#include "orv/systemreason.h"
#include "orv/texture.h"

namespace builder {

ORVEWINDOW* MainWindow = nullptr;

namespace {

struct COMMANDHANDLER {
  int command;
  void (ORVEWINDOW::*handler)();
};

// Every command the window answers; the menu shows any other disabled.
constexpr COMMANDHANDLER COMMAND_HANDLERS[] = {
    {CM_FILENEW, &ORVEWINDOW::CmNew},
    {CM_FILEOPEN, &ORVEWINDOW::CmOpen},
    {CM_FILESAVE, &ORVEWINDOW::CmSave},
    {CM_FILESAVEAS, &ORVEWINDOW::CmSaveAs},
    {CM_FILEEXIT, &ORVEWINDOW::CmExit},
    {CM_TESTPLAY, &ORVEWINDOW::CmTestPlay},
    {CM_CHECKLEVEL, &ORVEWINDOW::CmCheckLevel},
    {CM_LEVELNAME, &ORVEWINDOW::CmLevelName},
    {CM_UNDO, &ORVEWINDOW::CmUndo},
    {CM_WELDVERTICES, &ORVEWINDOW::CmWeldVertices},
    {CM_REDO, &ORVEWINDOW::CmRedo},
    {CM_GROWSEGMENT, &ORVEWINDOW::CmGrowSegment},
    {CM_JOINMODE, &ORVEWINDOW::CmJoinMode},
    {CM_SEGMENTTYPES, &ORVEWINDOW::CmSegmentTypes},
    {CM_DELETESEGMENT, &ORVEWINDOW::CmDeleteSegment},
    {CM_POINTZPLUS, &ORVEWINDOW::CmPointZPlus},
    {CM_POINTZMINUS, &ORVEWINDOW::CmPointZMinus},
    {CM_POINTXPLUS, &ORVEWINDOW::CmPointXPlus},
    {CM_POINTXMINUS, &ORVEWINDOW::CmPointXMinus},
    {CM_POINTYPLUS, &ORVEWINDOW::CmPointYPlus},
    {CM_POINTYMINUS, &ORVEWINDOW::CmPointYMinus},
    {CM_NEXTCORNER, &ORVEWINDOW::CmNextCorner},
    {CM_POINTSETTINGS, &ORVEWINDOW::CmPointSettings},
    {CM_RESTORETEXTURE, &ORVEWINDOW::CmRestoreTexture},
    {CM_TEXTURES, &ORVEWINDOW::CmTextures},
    {CM_APPLYTEXTURE, &ORVEWINDOW::CmApplyTexture},
    {CM_TEXSETTINGS, &ORVEWINDOW::CmTexSettings},
    {CM_TEXCALCULATE, &ORVEWINDOW::CmTexCalculate},
    {CM_CLEARSIDETEXTURE, &ORVEWINDOW::CmClearSideTexture},
    {CM_SIDECOLOUR, &ORVEWINDOW::CmSideColour},
    {CM_FITMODE, &ORVEWINDOW::CmFitMode},
    {CM_WALLTYPES, &ORVEWINDOW::CmWallTypes},
    {CM_NEWLIGHT, &ORVEWINDOW::CmNewLight},
    {CM_COMPUTELIGHTING, &ORVEWINDOW::CmComputeLighting},
    {CM_DELETENEARESTLIGHT, &ORVEWINDOW::CmDeleteNearestLight},
    {CM_FULLLIGHTING, &ORVEWINDOW::CmFullLighting},
    {CM_LIGHTSETTINGS, &ORVEWINDOW::CmLightSettings},
    {CM_PLACEENEMYSHIP, &ORVEWINDOW::CmPlaceEnemyShip},
    {CM_DELETENEARESTPOINT, &ORVEWINDOW::CmDeleteNearestPoint},
    {CM_PLACESTARTPOINT, &ORVEWINDOW::CmPlaceStartPoint},
    {CM_PLACEENERGY, &ORVEWINDOW::CmPlaceEnergy},
    {CM_PLACETEMPEST, &ORVEWINDOW::CmPlaceTempest},
    {CM_PLACESHIELD, &ORVEWINDOW::CmPlaceShield},
    {CM_PLACELASERBOOST, &ORVEWINDOW::CmPlaceLaserBoost},
    {CM_PLACESHIPLEVEL, &ORVEWINDOW::CmPlaceShipLevel},
    {CM_DELETENEARESTTHING, &ORVEWINDOW::CmDeleteNearestThing},
    {CM_SELECTALL, &ORVEWINDOW::CmSelectAll},
    {CM_SELECTNONE, &ORVEWINDOW::CmSelectNone},
    {CM_COPY, &ORVEWINDOW::CmCopy},
    {CM_CUT, &ORVEWINDOW::CmCut},
    {CM_PASTE, &ORVEWINDOW::CmPaste},
    {CM_DUPLICATE, &ORVEWINDOW::CmDuplicate},
    {CM_MOVEXPLUS, &ORVEWINDOW::CmMoveXPlus},
    {CM_MOVEXMINUS, &ORVEWINDOW::CmMoveXMinus},
    {CM_MOVEYPLUS, &ORVEWINDOW::CmMoveYPlus},
    {CM_MOVEYMINUS, &ORVEWINDOW::CmMoveYMinus},
    {CM_MOVEZPLUS, &ORVEWINDOW::CmMoveZPlus},
    {CM_MOVEZMINUS, &ORVEWINDOW::CmMoveZMinus},
    {CM_TURNX, &ORVEWINDOW::CmTurnX},
    {CM_TURNY, &ORVEWINDOW::CmTurnY},
    {CM_TURNZ, &ORVEWINDOW::CmTurnZ},
    {CM_TURNBY, &ORVEWINDOW::CmTurnBy},
    {CM_MIRRORX, &ORVEWINDOW::CmMirrorX},
    {CM_MIRRORY, &ORVEWINDOW::CmMirrorY},
    {CM_MIRRORZ, &ORVEWINDOW::CmMirrorZ},
    {CM_SCALEBY, &ORVEWINDOW::CmScaleBy},
    {CM_GROUPTEXTURE, &ORVEWINDOW::CmGroupTexture},
    {CM_GROUPFIT, &ORVEWINDOW::CmGroupFit},
    {CM_GROUPRESTORE, &ORVEWINDOW::CmGroupRestore},
    {CM_GROUPWALLTYPE, &ORVEWINDOW::CmGroupWallType},
    {CM_GRIDFINER, &ORVEWINDOW::CmGridFiner},
    {CM_GRIDCOARSER, &ORVEWINDOW::CmGridCoarser},
    {CM_GOTOSEGMENT, &ORVEWINDOW::CmGotoSegment},
    {CM_HOMECAMERA, &ORVEWINDOW::CmHomeCamera},
    {CM_HELPTOPICS, &ORVEWINDOW::CmKeys},
    {CM_HELPABOUT, &ORVEWINDOW::CmAbout},
    {CM_VIEWLAYOUT, &ORVEWINDOW::CmViewLayout},
    {CM_GRIDSHOWN, &ORVEWINDOW::CmGridShown},
};

// Posted at start, so that the question comes over the first frame of the window.
constexpr int CMD_OFFER_LEFT_WORK = -1;

void KeepWorkAtSessionEnd() {
  if (MainWindow) MainWindow->KeepWork();
}

const COMMANDHANDLER* FindHandler(int command) {
  for (const COMMANDHANDLER& h : COMMAND_HANDLERS) {
    if (h.command == command) return &h;
  }
  return nullptr;
}

// The file a save is about to replace is kept beside it as NAME.bak, so that a save of a
// level broken by mistake still leaves the last good one. A failed copy is said, and the
// save goes on: it never destroys the old file before the new one is whole.
void KeepBackup(const char* path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  const std::string backup = std::string(path) + ".bak";
  std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    const std::string text = "A biztonsági másolat nem készült el: "_cp1250 + Utf8ToCp1250(backup) + " (" +
                             Utf8ToCp1250(SystemReason(error.value())) + ")";
    ShowMessage(text.c_str(), "HIBA!", MB_ICONERROR);
  }
}

}  // namespace

ORVEWINDOW::ORVEWINDOW() : FRAMEWINDOW(EDITOR_TITLE), gameProgram(ExecutableDirectory() + "/orv") {}

ORVEWINDOW::~ORVEWINDOW() {
  if (IsOpen()) Destroy();
}

bool ORVEWINDOW::HasHandler(int command) {
  return FindHandler(command) != nullptr || (command >= CM_RECENT0 && command < CM_RECENT0 + RECENT_FILE_COUNT);
}

int ORVEWINDOW::EvCreate() {
  Renderer = new ORVERENDER(this);
  CurrentLevel = new ORVLEVEL("");
  Kernel->NewLevel();
  CurrentLevel->DisableDisplayList();
  menu = BuildEditorMenu();
  EnableCommands(*menu);
  SetMenu(menu.get());
  settingsPath = EditorSettingsPath();
  recent = LoadRecentFiles(settingsPath);
  RefreshRecentMenu();
  menu->CheckMenuItem(CM_GRIDSHOWN, Kernel->gridShown);
  // The accelerators are a fixed table (ACCELERATORS) that TranslateKey reads.
  ExplosionTexture = new TEXTURE("SmallExplosion.bmp");
  journal.Reset(*CurrentLevel, Kernel->selection);
  if (!startLevel.empty()) OpenLevel(startLevel.c_str());
  recovery = std::make_unique<RECOVERY>();
  autosaveMs = AutosaveSeconds() * 1000;
  SetSessionEndHook(KeepWorkAtSessionEnd);
  PostCommand(CMD_OFFER_LEFT_WORK);
  return 0;
}

// The level outlives the window; its textures die with the context.
void ORVEWINDOW::EvDestroy() {
  SetPanel(nullptr);
  // A clean end: what the user chose to keep or throw away is decided.
  SetSessionEndHook(nullptr);
  if (recovery) recovery->Remove();
  delete ExplosionTexture;
  ExplosionTexture = nullptr;
  SetMenu(nullptr);
  menu.reset();
  delete Renderer;
  Renderer = nullptr;
}

// Items with a handler are enabled, the rest disabled, whatever the resource said.
void ORVEWINDOW::EnableCommands(MENU& m) {
  for (const MENU::ITEM& item : m.Items()) {
    if (item.popup) {
      EnableCommands(*item.popup);
    } else if (!item.separator) {
      m.EnableMenuItem(item.id, HasHandler(item.id));
    }
  }
}

// The view rests until something changes what it shows: an edit, a camera step that moved
// the camera, the blink, the desktop's repaint; a menu or dialog over it draws at the
// frame rate while it is open. The steps come first, so that a frame shows the camera
// where its step has just put it.
void ORVEWINDOW::EvPaint() {
  Kernel->Run();
  ORVERENDER& view = *EditorView();
  view.SetRestUntilAsked(!IsMenuOpen() && !IsDialogOpen());
  uint32_t blinkDue = 0;
  const bool blinking = Kernel->NextBlink(blinkDue);
  if (blinking && static_cast<int32_t>(TickCount() - blinkDue) >= 0) view.RequestBlinkFrame();
  view.Render();
  // Sleep until the next frame, camera step or blink falls due.
  uint32_t frameDue = 0;
  if (view.NextFrameDue(frameDue)) ScheduleWakeAt(frameDue);
  if (blinking && Kernel->NextBlink(blinkDue)) ScheduleWakeAt(blinkDue);
  ScheduleWakeAt(Kernel->stepClock.NextDue());
  FollowRecovery();
}

void ORVEWINDOW::FollowRecovery() {
  if (!Modified()) {
    autosaveArmed = false;
    if (recovery->Written()) recovery->Remove();
    return;
  }
  if (autosaveMs == 0) return;
  const uint32_t now = TickCount();
  if (!autosaveArmed) {
    autosaveArmed = true;
    autosaveDue = now + autosaveMs;
  }
  if (static_cast<int32_t>(now - autosaveDue) >= 0) {
    std::string reason;
    recovery->Write(*CurrentLevel, reason);
    autosaveDue = now + autosaveMs;
  }
  ScheduleWakeAt(autosaveDue);
}

void ORVEWINDOW::KeepWork() {
  if (!CurrentLevel || !recovery) return;
  journal.Commit(*CurrentLevel, Kernel->selection);
  if (!Modified()) {
    recovery->Remove();
    return;
  }
  std::string reason;
  if (recovery->Write(*CurrentLevel, reason)) {
    std::fprintf(stderr, "orvbuilder: %s\n", recovery->LevelFile().c_str());
  } else {
    std::fprintf(stderr, "orvbuilder: %s\n", reason.c_str());
  }
}

void ORVEWINDOW::OfferLeftWork() {
  for (const RECOVERY::LEFTWORK& work : recovery->FindLeftWork()) {
    switch (AskQuestion(LeftWorkQuestion(work).c_str(), EDITOR_TITLE)) {
      case IDYES:
        // One level at a time: the others are asked for at the next start.
        if (TakeLeftWork(work)) return;
        break;
      case IDNO:
        RECOVERY::Discard(work);
        break;
      default:
        break;
    }
  }
}

// The kept level comes back under the file it belongs to, with its changes still unsaved,
// and this editor keeps it from now on.
bool ORVEWINDOW::TakeLeftWork(const RECOVERY::LEFTWORK& work) {
  ORVLEVEL* const kept = new ORVLEVEL("");
  if (!kept->LoadLevel(work.levelFile.c_str())) {
    delete kept;
    return false;
  }
  delete CurrentLevel;
  CurrentLevel = kept;
  CurrentLevel->path = work.path;
  Kernel->NewLevel();
  LevelReplaced();
  journal.MarkUnsaved();
  UpdateCaption();
  std::string reason;
  if (recovery->Write(*CurrentLevel, reason)) RECOVERY::Discard(work);
  return true;
}

bool ORVEWINDOW::TranslateKey(const KEYSTROKE& key) {
  const int command = TranslateAccelerator(key);
  if (command == 0) return false;
  PostCommand(command);
  return true;
}

void ORVEWINDOW::EvKeyDown(const KEYSTROKE& key) {
  Kernel->EvKeyDown(key.flags);
}
void ORVEWINDOW::EvKeyUp(const KEYSTROKE& key) {
  Kernel->EvKeyUp(key.flags);
}
// A press above the client area is on the menu bar, which the view does not own.
void ORVEWINDOW::EvLButtonDown(int x, int y) {
  if (y < 0) return;
  const uint32_t held = HeldModifiers();
  Kernel->group.Prune(*CurrentLevel);
  journal.BeginEdit(Kernel->selection);
  // A press in a map view selects there and may start a drag, which is one edit until the
  // button comes up.
  if (Kernel->MapPress(x, y, (held & KEYMOD_SHIFT) != 0)) {
    if (!Kernel->Dragging()) EndClickEdit();
    return;
  }
  // Shift+click gathers a group; in join and fit mode a click keeps its meaning.
  if ((held & KEYMOD_SHIFT) && !Kernel->JoinMode() && !Kernel->FitMode()) {
    Kernel->GroupClick(x, y, (held & KEYMOD_CTRL) != 0);
    Renderer->RequestFrame();
    return;
  }
  Kernel->EvLButtonDown(x, y);
  // A click in join or fit mode edits the level.
  EndClickEdit();
}
// In join mode the side under the pointer is outlined.
void ORVEWINDOW::EvMouseMove(int x, int y) {
  if (Kernel->MapDrag(x, y)) {
    Renderer->RequestFrame();
    return;
  }
  const int segment = Kernel->hoverSegment, side = Kernel->hoverSide;
  Kernel->EvMouseMove(x, y);
  if (Kernel->hoverSegment != segment || Kernel->hoverSide != side) Renderer->RequestFrame();
}
void ORVEWINDOW::EvLButtonUp(int, int) {
  if (!Kernel->Dragging()) return;
  Kernel->MapRelease();
  EndClickEdit();
}
void ORVEWINDOW::EvMButtonDown(int x, int y) {
  Kernel->MapPanStart(x, y);
}
void ORVEWINDOW::EvMButtonUp(int, int) {
  if (Kernel->Dragging()) Kernel->MapRelease();
}
void ORVEWINDOW::EvMouseWheel(int x, int y, int notches) {
  if (Kernel->MapWheel(x, y, notches)) Renderer->RequestFrame();
}
void ORVEWINDOW::EndClickEdit() {
  journal.Commit(*CurrentLevel, Kernel->selection);
  UpdateCaption();
  RefreshProblems();
  Renderer->RequestFrame();
}
void ORVEWINDOW::EvRButtonDown(int, int) {
  Kernel->EvRButtonDown();
}
void ORVEWINDOW::EvRButtonUp(int, int) {
  Kernel->EvRButtonUp();
}

void ORVEWINDOW::EvCommand(int id) {
  if (id >= CM_RECENT0 && id < CM_RECENT0 + RECENT_FILE_COUNT) {
    OpenRecent(id - CM_RECENT0);
    Renderer->RequestFrame();
    return;
  }
  if (id == CMD_OFFER_LEFT_WORK) {
    OfferLeftWork();
    Renderer->RequestFrame();
    return;
  }
  const COMMANDHANDLER* h = FindHandler(id);
  if (!h) return;
  journal.BeginEdit(Kernel->selection);
  // An undo or a delete may have emptied slots of the group.
  Kernel->group.Prune(*CurrentLevel);
  (this->*h->handler)();
  // Kilép may have closed the window, and with it the program's last use of the level.
  if (!IsOpen() || !CurrentLevel) return;
  journal.Commit(*CurrentLevel, Kernel->selection);
  UpdateCaption();
  RefreshProblems();
  // Whatever the command did, the next frame shows it.
  Renderer->RequestFrame();
}

void ORVEWINDOW::EvSysCommand(uint32_t command) {
  if (command == SC_CLOSE) CmExit();
}

void ORVEWINDOW::CmUndo() {
  if (!journal.Undo(*CurrentLevel, Kernel->selection)) Beep();
}
void ORVEWINDOW::CmRedo() {
  if (!journal.Redo(*CurrentLevel, Kernel->selection)) Beep();
}

void ORVEWINDOW::CmNextCorner() {
  Kernel->NextCorner();
}
void ORVEWINDOW::CmJoinMode() {
  Kernel->JoinModeCommand();
}
void ORVEWINDOW::CmFitMode() {
  Kernel->FitModeCommand();
}

void ORVEWINDOW::UpdateCaption() {
  std::string caption = Modified() ? "*" : "";
  if (CurrentLevel && !CurrentLevel->path.empty()) {
    // The path holds the file system's bytes (UTF-8); the caption is Windows-1250.
    const std::string shown = Utf8ToCp1250(CurrentLevel->path);
    std::string named(shown.size() + std::char_traits<char>::length(EDITOR_CAPTION_FORMAT), '\0');
    const int n = std::snprintf(named.data(), named.size(), EDITOR_CAPTION_FORMAT, shown.c_str());
    named.resize(n > 0 ? static_cast<size_t>(n) : 0);
    caption += named;
  } else {
    caption += EDITOR_TITLE;
  }
  if (caption != Caption()) SetCaption(caption.c_str());
}

// The level choosers start in the folder of the level being edited.
void ORVEWINDOW::FollowLevelFolder() {
  if (!CurrentLevel->path.empty())
    SetChooserFolder(LEVEL_EXTENSION, std::filesystem::path(CurrentLevel->path).parent_path().string());
}

// A level that was loaded or made anew starts a journal of its own.
void ORVEWINDOW::LevelReplaced() {
  // The group named slots of the level that is gone.
  Kernel->group.Clear();
  FollowLevelFolder();
  CurrentLevel->DisableDisplayList();
  journal.Reset(*CurrentLevel, Kernel->selection);
  UpdateCaption();
}

bool ORVEWINDOW::ConfirmDiscard() {
  journal.Commit(*CurrentLevel, Kernel->selection);
  if (!Modified()) return true;
  switch (AskToSaveChanges()) {
    case SAVE_YES:
      CmSave();
      // A cancelled chooser or a failed save leaves the changes unsaved: stay.
      return !Modified();
    case SAVE_NO:
      return true;
    case SAVE_CANCEL:
      break;
  }
  return false;
}

void ORVEWINDOW::CmNew() {
  if (!ConfirmDiscard()) return;
  delete CurrentLevel;
  CurrentLevel = new ORVLEVEL("");
  Kernel->NewLevel();
  LevelReplaced();
}

void ORVEWINDOW::CmExit() {
  if (!ConfirmDiscard()) return;
  Destroy();
}

void ORVEWINDOW::CmOpen() {
  if (!ConfirmDiscard()) return;
  char path[PATH_CAPACITY];
  OpenFileDialog(path, PATH_CAPACITY, LEVEL_EXTENSION, LEVEL_DESCRIPTION);
  if (path[0] != '\0') OpenLevel(path);
}

// The file is read into a level of its own, taken only when it was read whole: a file that
// fails leaves the old level, its name, its history and its edits, so that the next save
// cannot land on the file that failed.
void ORVEWINDOW::OpenLevel(const char* path) {
  ORVLEVEL* opened = new ORVLEVEL("");
  if (!opened->LoadLevel(path)) {
    delete opened;
    return;
  }
  delete CurrentLevel;
  CurrentLevel = opened;
  LevelReplaced();
  NoteRecent(path);
}

void ORVEWINDOW::CmSaveAs() {
  char path[PATH_CAPACITY];
  SaveFileDialog(path, PATH_CAPACITY, LEVEL_EXTENSION, LEVEL_DESCRIPTION);
  if (path[0] != '\0') SaveLevelAs(path);
}

void ORVEWINDOW::SaveLevelAs(const char* path) {
  // A failed save keeps the file the level was saved to before, so that F2 still goes there.
  const std::string previous = CurrentLevel->path;
  journal.Commit(*CurrentLevel, Kernel->selection);
  KeepBackup(path);
  if (CurrentLevel->SaveLevel(path)) {
    journal.MarkSaved();
    // The save is never refused for the level's faults, but the designer hears of them.
    saveReport = "Mentve: "_cp1250 + CountsLine(CountProblems(Checker().Check(*CurrentLevel)));
    FollowLevelFolder();
    UpdateCaption();
    NoteRecent(path);
    return;
  }
  CurrentLevel->path = previous;
}

void ORVEWINDOW::OpenRecent(int n) {
  if (n < 0 || n >= static_cast<int>(recent.paths.size())) return;
  // Opening may reorder the list the path is in.
  const std::string path = recent.paths[static_cast<size_t>(n)];
  if (!ConfirmDiscard()) return;
  OpenLevel(path.c_str());
}

// A list that cannot be kept is said on stderr only: it must not get in the way of the
// open or save it follows.
void ORVEWINDOW::NoteRecent(const std::string& path) {
  recent.Note(path);
  std::string reason;
  if (!SaveRecentFiles(settingsPath, recent, reason)) std::fprintf(stderr, "orvbuilder: %s\n", reason.c_str());
  RefreshRecentMenu();
}

void ORVEWINDOW::RefreshRecentMenu() {
  MENU* list = menu ? menu->FindPopup(RECENT_FILES_CAPTION) : nullptr;
  if (!list) return;
  list->RemoveAll();
  if (recent.paths.empty()) list->AppendItem("(még nincs)"_cp1250, CM_RECENT0, false);
  for (size_t i = 0; i < recent.paths.size(); ++i) {
    // "&1" to "&8" choose them from the keyboard; the path is shown as the file system has it.
    const std::string caption = "&" + std::to_string(i + 1) + " " + Utf8ToCp1250(recent.paths[i]);
    list->AppendItem(caption.c_str(), CM_RECENT0 + static_cast<int>(i), true);
  }
}

void ORVEWINDOW::CmSave() {
  if (CurrentLevel->path.empty()) {
    CmSaveAs();
    return;
  }
  const std::string path = CurrentLevel->path;
  SaveLevelAs(path.c_str());
}

// The level goes to a file of its own, so that neither the level's file nor its unsaved
// changes are touched; the game runs beside the editor, which stays open.
void ORVEWINDOW::CmTestPlay() {
  const std::string file = TemporaryFilePath("TestPlay.ORVLevel");
  if (!WriteTestLevel(*CurrentLevel, Renderer->eye, file)) return;
  std::string reason;
  if (!StartDetached(gameProgram, file, reason)) {
    const std::string text =
        "A játék nem indult el: "_cp1250 + Utf8ToCp1250(gameProgram) + " (" + Utf8ToCp1250(reason) + ")";
    ShowMessage(text.c_str(), "HIBA!", MB_ICONERROR);
  }
}

}  // namespace builder
