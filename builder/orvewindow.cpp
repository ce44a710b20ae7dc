#include "builder/orvewindow.h"

#include <cstdio>
#include <new>
#include <string>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/menu.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/texture.h"

ORVEWINDOW* MainWindow = nullptr;

namespace {

struct COMMANDHANDLER {
  int command;
  void (ORVEWINDOW::*handler)();
};

// Every command the window answers. "Új", "Kilép", "Help Topics" and "About" have none,
// so the menu shows them disabled.
constexpr COMMANDHANDLER COMMAND_HANDLERS[] = {
    {CM_FILEOPEN, &ORVEWINDOW::CmOpen},
    {CM_FILESAVE, &ORVEWINDOW::CmSave},
    {CM_FILESAVEAS, &ORVEWINDOW::CmSaveAs},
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
    {CM_PLACEENEMYSHIP, &ORVEWINDOW::CmPlaceEnemyShip},
    {CM_DELETENEARESTPOINT, &ORVEWINDOW::CmDeleteNearestPoint},
    {CM_PLACESTARTPOINT, &ORVEWINDOW::CmPlaceStartPoint},
    {CM_PLACEENERGY, &ORVEWINDOW::CmPlaceEnergy},
    {CM_PLACETEMPEST, &ORVEWINDOW::CmPlaceTempest},
    {CM_PLACESHIELD, &ORVEWINDOW::CmPlaceShield},
    {CM_PLACELASERBOOST, &ORVEWINDOW::CmPlaceLaserBoost},
    {CM_PLACESHIPLEVEL, &ORVEWINDOW::CmPlaceShipLevel},
    {CM_DELETENEARESTTHING, &ORVEWINDOW::CmDeleteNearestThing},
};

const COMMANDHANDLER* FindHandler(int command) {
  for (const COMMANDHANDLER& h : COMMAND_HANDLERS) {
    if (h.command == command) return &h;
  }
  return nullptr;
}

}  // namespace

ORVEWINDOW::ORVEWINDOW() : FRAMEWINDOW(EDITOR_TITLE) {}

ORVEWINDOW::~ORVEWINDOW() {
  if (IsOpen()) Destroy();
}

bool ORVEWINDOW::HasHandler(int command) {
  return FindHandler(command) != nullptr;
}

int ORVEWINDOW::EvCreate() {
  Renderer = new ORVERENDER(this);
  CurrentLevel = new ORVLEVEL("");
  CurrentLevel->DisableDisplayList();
  menu = BuildEditorMenu();
  EnableCommands(*menu);
  SetMenu(menu.get());
  // The accelerators are a fixed table (ACCELERATORS) that TranslateKey reads.
  ExplosionTexture = new TEXTURE("SmallExplosion.bmp");
  return 0;
}

// The level outlives the window; its textures die with the context.
void ORVEWINDOW::EvDestroy() {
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

void ORVEWINDOW::EvPaint() {
  Renderer->Render();
  Kernel->Run();
  // Sleep until the next frame or camera step falls due.
  uint32_t frameDue = 0;
  if (EditorView()->NextFrameDue(frameDue)) ScheduleWakeAt(frameDue);
  ScheduleWakeAt(Kernel->stepClock.NextDue());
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
  Kernel->EvLButtonDown(x, y);
}
void ORVEWINDOW::EvRButtonDown(int, int) {
  Kernel->EvRButtonDown();
}
void ORVEWINDOW::EvRButtonUp(int, int) {
  Kernel->EvRButtonUp();
}

void ORVEWINDOW::EvCommand(int id) {
  if (const COMMANDHANDLER* h = FindHandler(id)) (this->*h->handler)();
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

void ORVEWINDOW::SetCaptionFromPath(const char* path) {
  // The path holds the file system's bytes (UTF-8); the caption is Windows-1250.
  const std::string shown = Utf8ToCp1250(path);
  std::string caption(shown.size() + std::char_traits<char>::length(EDITOR_CAPTION_FORMAT), '\0');
  const int n = std::snprintf(caption.data(), caption.size(), EDITOR_CAPTION_FORMAT, shown.c_str());
  caption.resize(n > 0 ? static_cast<size_t>(n) : 0);
  SetCaption(caption.c_str());
}

void ORVEWINDOW::CmOpen() {
  char path[PATH_CAPACITY];
  OpenFileDialog(path, PATH_CAPACITY, LEVEL_EXTENSION, LEVEL_DESCRIPTION);
  if (path[0] != '\0') OpenLevel(path);
}

void ORVEWINDOW::OpenLevel(const char* path) {
  CurrentLevel->LoadLevel(path);
  CurrentLevel->DisableDisplayList();
  // A file that could not be read at all left the old level in place, under its old name.
  if (CurrentLevel->path && std::string(CurrentLevel->path) == path) SetCaptionFromPath(path);
}

void ORVEWINDOW::CmSaveAs() {
  char path[PATH_CAPACITY];
  SaveFileDialog(path, PATH_CAPACITY, LEVEL_EXTENSION, LEVEL_DESCRIPTION);
  if (path[0] != '\0') SaveLevelAs(path);
}

void ORVEWINDOW::SaveLevelAs(const char* path) {
  // A failed save keeps the file the level was saved to before, so that F2 still goes there.
  const std::string previous = CurrentLevel->path ? CurrentLevel->path : "";
  const bool hadPath = CurrentLevel->path != nullptr;
  if (CurrentLevel->SaveLevel(path)) {
    SetCaptionFromPath(path);
    return;
  }
  delete[] CurrentLevel->path;
  CurrentLevel->path = nullptr;
  if (hadPath) {
    CurrentLevel->path = new (std::nothrow) char[previous.size() + 1];
    if (!CurrentLevel->path) FatalError("SaveLevel: not enough mem.");
    previous.copy(CurrentLevel->path, previous.size());
    CurrentLevel->path[previous.size()] = '\0';
  }
}

void ORVEWINDOW::CmSave() {
  if (!CurrentLevel->path) {
    CmSaveAs();
    return;
  }
  CurrentLevel->SaveLevel();
}
