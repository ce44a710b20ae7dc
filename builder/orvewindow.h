// The editor's main window: its view, its menu and accelerators, and the handlers that
// turn keys, clicks and commands into camera motion, selection and edits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "builder/recentfiles.h"
#include "builder/recovery.h"
#include "orv/edit/journal.h"
#include "orv/encoding.h"
#include "orv/levelcheck.h"
#include "orv/window.h"

class MENU;
struct GROUP;
struct GROUPTRANSFORM;

namespace builder {

constexpr const char* EDITOR_TITLE = "Orvane Builder";
constexpr const char* EDITOR_CAPTION_FORMAT = "%s - Orvane Builder";
constexpr int EDITOR_WIDTH = 640;
constexpr int EDITOR_HEIGHT = 480;
// The level files the choosers offer (description Windows-1250: "Orvane pályák").
constexpr const char* LEVEL_EXTENSION = "ORVLevel";
constexpr const char* LEVEL_DESCRIPTION = "Orvane pályák"_cp1250;
constexpr int PATH_CAPACITY = 512;

class ORVEWINDOW : public FRAMEWINDOW {
 public:
  ORVEWINDOW();
  ~ORVEWINDOW() override;

  // Whether a command has a handler; the menu shows the others disabled.
  static bool HasHandler(int command);

  // The command handlers.
  void CmNew();
  void CmOpen();
  void CmSave();
  void CmSaveAs();
  void CmExit();
  void CmTestPlay();
  void CmUndo();
  void CmRedo();
  // What Open and Save As do with the path their chooser returned.
  void OpenLevel(const char* path);
  void SaveLevelAs(const char* path);
  void CmNextCorner();
  void CmJoinMode();
  void CmFitMode();
  // The editing commands (editcommands.cpp).
  void CmLevelName();
  void CmWeldVertices();
  void CmGrowSegment();
  void CmDeleteSegment();
  void CmPointZPlus();
  void CmPointZMinus();
  void CmPointXPlus();
  void CmPointXMinus();
  void CmPointYPlus();
  void CmPointYMinus();
  void CmPointSettings();
  void CmSegmentTypes();
  void CmRestoreTexture();
  void CmTextures();
  void CmApplyTexture();
  void CmTexSettings();
  void CmTexCalculate();
  void CmClearSideTexture();
  void CmSideColour();
  void CmWallTypes();
  void CmNewLight();
  void CmComputeLighting();
  void CmDeleteNearestLight();
  void CmFullLighting();
  void CmLightSettings();
  void CmPlaceEnemyShip();
  void CmPlaceStartPoint();
  void CmDeleteNearestPoint();
  void CmPlaceShield();
  void CmPlaceEnergy();
  void CmPlaceTempest();
  void CmPlaceLaserBoost();
  void CmPlaceShipLevel();
  void CmDeleteNearestThing();
  // The group commands (groupcommands.cpp).
  void CmSelectAll();
  void CmSelectNone();
  void CmCopy();
  void CmCut();
  void CmPaste();
  void CmDuplicate();
  void CmMoveXPlus();
  void CmMoveXMinus();
  void CmMoveYPlus();
  void CmMoveYMinus();
  void CmMoveZPlus();
  void CmMoveZMinus();
  void CmTurnX();
  void CmTurnY();
  void CmTurnZ();
  void CmTurnBy();
  void CmMirrorX();
  void CmMirrorY();
  void CmMirrorZ();
  void CmScaleBy();
  void CmGroupTexture();
  void CmGroupFit();
  void CmGroupRestore();
  void CmGroupWallType();
  void CmGridFiner();
  void CmGridCoarser();
  // Getting around and help (groupcommands.cpp).
  void CmGotoSegment();
  void CmHomeCamera();
  void CmKeys();
  void CmAbout();
  void CmViewLayout();
  void CmGridShown();
  // The group as the paste made it lands in front of the camera; false (the reason
  // shown) when it does not fit.
  bool PasteHere(const GROUP& group);
  // A transform of the group, refused with its reason in a message.
  void TransformSelection(const GROUPTRANSFORM& transform);
  // "Hibák keresése": the level checker's problems in a list beside the view, which stays
  // open and follows every edit until its close box is clicked.
  void CmCheckLevel();
  bool ProblemListOpen() const { return Panel() == &problemPanel; }
  const std::vector<LEVELPROBLEM>& ListedProblems() const { return listedProblems; }
  // The click on problem i: its segment and side (or its thing, light or point) are
  // selected and the camera turns to it.
  void ShowProblem(int i);
  // What the last save found in the level, for the status line (Windows-1250; empty
  // before the first save).
  std::string saveReport;

  // The level's edits since it was made, loaded or saved; every command and click ends
  // with a commit, so each becomes one step.
  EDITJOURNAL journal;
  // The caption shows "*" while the level has changes that are not saved.
  bool Modified() const { return journal.Modified(); }
  // "A pálya változott. Mented?" when there are changes: true when the level may go
  // (saved, or thrown away by choice), false when the user chose to stay.
  bool ConfirmDiscard();

  // The level files opened or saved last, and the settings file that keeps them.
  RECENTFILES recent;
  std::string settingsPath;
  void OpenRecent(int n);
  // The level named on the command line, opened once the window is made.
  std::string startLevel;
  // The level as it is goes to the recovery file when it has unsaved changes, and the
  // file goes when it has none: at a session's end that asks nobody, and now and then.
  void KeepWork();
  // The work that editors which ended without a save left behind, offered one by one.
  void OfferLeftWork();

  // The game test play starts: the one beside the editor.
  std::string gameProgram;

  float pointStep = 1.0f;
  std::unique_ptr<MENU> menu;
  int32_t mergeShift = 0;

 protected:
  int EvCreate() override;
  void EvDestroy() override;
  void EvPaint() override;
  bool TranslateKey(const KEYSTROKE& key) override;
  void EvKeyDown(const KEYSTROKE& key) override;
  void EvKeyUp(const KEYSTROKE& key) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvMButtonUp(int x, int y) override;
  void EvMouseWheel(int x, int y, int notches) override;
  void EvMouseMove(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvCommand(int id) override;
  // Closing asks about unsaved changes first, like Kilép; its question runs its own passes
  // from inside the event, as the default close destroys the window from there.
  void EvSysCommand(uint32_t command) override;

 private:
  void EnableCommands(MENU& menu);
  void UpdateCaption();
  void LevelReplaced();
  void FollowLevelFolder();
  void NoteRecent(const std::string& path);
  // What a click (or a drag, once its button is up) changed becomes one step.
  void EndClickEdit();
  void RefreshRecentMenu();
  void RefreshProblems();
  // Texture files are looked for beside the level and in the data folder.
  LEVELCHECKER& Checker();

  LISTPANEL problemPanel;
  std::unique_ptr<LEVELCHECKER> checker;
  std::string checkerFolder;
  std::vector<LEVELPROBLEM> listedProblems;
  bool TakeLeftWork(const RECOVERY::LEFTWORK& work);
  // The autosave: the recovery file follows the level every so often while it is modified.
  void FollowRecovery();

  std::unique_ptr<RECOVERY> recovery;
  uint32_t autosaveMs = 0;
  bool autosaveArmed = false;
  uint32_t autosaveDue = 0;
};

// The program's main window; made by the application object.
extern ORVEWINDOW* MainWindow;

}  // namespace builder
