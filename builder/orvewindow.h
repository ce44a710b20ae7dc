// The editor's main window: its view, its menu and accelerators, and the handlers that
// turn keys, clicks and commands into camera motion, selection and edits.
#pragma once

#include <cstdint>
#include <memory>

#include "orv/window.h"

class MENU;

constexpr const char* EDITOR_TITLE = "Orvane Builder";
constexpr const char* EDITOR_CAPTION_FORMAT = "%s - Orvane Builder";
constexpr int EDITOR_WIDTH = 640;
constexpr int EDITOR_HEIGHT = 480;
// The level files the choosers offer (description Windows-1250: "Orvane pályák").
constexpr const char* LEVEL_EXTENSION = "ORVLevel";
constexpr const char* LEVEL_DESCRIPTION = "Orvane p\xE1ly\xE1k";
constexpr int PATH_CAPACITY = 512;

class ORVEWINDOW : public FRAMEWINDOW {
 public:
  ORVEWINDOW();
  ~ORVEWINDOW() override;

  // Whether a command has a handler; the menu shows the others disabled.
  static bool HasHandler(int command);

  // The command handlers.
  void CmOpen();
  void CmSave();
  void CmSaveAs();
  // What Open and Save As do with the path their chooser returned.
  void OpenLevel(const char* path);
  void SaveLevelAs(const char* path);
  void CmNextCorner();
  void CmJoinMode();
  void CmFitMode();
  // The editing commands (editcommands.cpp).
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
  void CmPlaceEnemyShip();
  void CmPlaceStartPoint();
  void CmDeleteNearestPoint();
  void CmPlaceShield();
  void CmPlaceEnergy();
  void CmPlaceTempest();
  void CmPlaceLaserBoost();
  void CmPlaceShipLevel();
  void CmDeleteNearestThing();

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
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvCommand(int id) override;

 private:
  void EnableCommands(MENU& menu);
  void SetCaptionFromPath(const char* path);
};

// The program's main window; made by the application object.
extern ORVEWINDOW* MainWindow;
