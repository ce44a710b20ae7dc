// The editing commands of the main window: each calls one level operation on the level
// being edited, or runs one dialog on it.
#include <cmath>
#include <utility>

#include "builder/dialogs/leveldialogs.h"
#include "builder/dialogs/lightdialog.h"
#include "builder/dialogs/segmentdialogs.h"
#include "builder/dialogs/texturedialogs.h"
#include "builder/dialogs/typedialogs.h"
#include "builder/kernel.h"
#include "builder/orvewindow.h"
#include "orv/edit/camera.h"
#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/selection.h"

namespace builder {

namespace {

// The result of Execute is dropped, so a dialog run this way has to apply its changes itself.
// std::forward hands *CurrentLevel on as an lvalue, so a constructor that takes a reference gets
// the level being edited and not a copy.
template <typename DIALOGTYPE, typename... ARGS>
void RunDialog(ORVEWINDOW* owner, ARGS&&... args) {
  DIALOGTYPE dialog(owner, std::forward<ARGS>(args)...);
  dialog.Execute();
}

EDITCAMERA Camera() {
  return CameraOf(*Renderer);
}

// A corner key takes the corner to the next grid line that way while the grid is on (a
// whole step once the corner is on the grid), else by the unit step.
void StepCorner(float VECTOR3D::*axis, float direction, float unit) {
  // Null when the selection names no corner to move; the key then does nothing, without a beep.
  const VECTOR3D* corner = SelectedCornerVertex(*CurrentLevel, Kernel->selection);
  if (!corner) return;
  const float grid = Kernel->SnapGrid();
  const float at = (*corner).*axis;
  // Just the stepped axis is written below. The other two components must stay zero, or the corner
  // would drift sideways.
  VECTOR3D by;
  if (grid > 0.0f) {
    const float line = direction > 0.0f ? std::floor(at / grid) + 1.0f : std::ceil(at / grid) - 1.0f;
    by.*axis = line * grid - at;
  } else {
    by.*axis = direction * unit;
  }
  // The move is handed over as an offset and not as the target line, which is why the corner's
  // present place was subtracted above.
  MoveSelectedCorner(*CurrentLevel, Kernel->selection, by.x, by.y, by.z);
}

}  // namespace

void ORVEWINDOW::CmLevelName() {
  RunDialog<ORVELEVELNAMEDLG>(this, *CurrentLevel);
}

void ORVEWINDOW::CmWeldVertices() {
  WeldVertices(*CurrentLevel);
}

void ORVEWINDOW::CmGrowSegment() {
  GrowSegment(*CurrentLevel, Kernel->selection, Kernel->SnapGrid());
}
void ORVEWINDOW::CmDeleteSegment() {
  DeleteSelectedSegment(*CurrentLevel, Kernel->selection);
}

// For the six corner keys pointStep counts just while SnapGrid gives no positive grid; otherwise
// the sign alone decides which grid line is taken.
void ORVEWINDOW::CmPointZPlus() {
  StepCorner(&VECTOR3D::z, 1.0f, pointStep);
}
void ORVEWINDOW::CmPointZMinus() {
  StepCorner(&VECTOR3D::z, -1.0f, pointStep);
}
void ORVEWINDOW::CmPointXPlus() {
  StepCorner(&VECTOR3D::x, 1.0f, pointStep);
}
void ORVEWINDOW::CmPointXMinus() {
  StepCorner(&VECTOR3D::x, -1.0f, pointStep);
}
void ORVEWINDOW::CmPointYPlus() {
  StepCorner(&VECTOR3D::y, 1.0f, pointStep);
}
void ORVEWINDOW::CmPointYMinus() {
  StepCorner(&VECTOR3D::y, -1.0f, pointStep);
}
void ORVEWINDOW::CmPointSettings() {
  RunDialog<ORVEPOINTSETTINGSDLG>(this, *CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmSegmentTypes() {
  RunDialog<ORVESEGMENTTYPESDLG>(this, *CurrentLevel, Kernel->selection);
}

void ORVEWINDOW::CmRestoreTexture() {
  RestoreTexture(*CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmTextures() {
  RunDialog<ORVETEXTUREDLG>(this, *CurrentLevel, Kernel->currentTexture);
}
// Uses the same currentTexture that CmTextures hands to its dialog and that NewLevel sets back to
// 0.
void ORVEWINDOW::CmApplyTexture() {
  ApplyTexture(*CurrentLevel, Kernel->selection, Kernel->currentTexture);
}
void ORVEWINDOW::CmTexSettings() {
  RunDialog<ORVETEXSETDLG>(this, *CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmTexCalculate() {
  RunDialog<ORVETEXCALCDLG>(this, *CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmClearSideTexture() {
  ClearSideTexture(*CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmSideColour() {
  RunDialog<ORVESETSIDECOLORDLG>(this, *CurrentLevel, Kernel->selection);
}
void ORVEWINDOW::CmWallTypes() {
  RunDialog<ORVEWALLTYPESDLG>(this, *CurrentLevel, Kernel->selection);
}

void ORVEWINDOW::CmNewLight() {
  RunDialog<ORVENEWLIGHTDLG>(this, *CurrentLevel, Renderer->eye);
}
void ORVEWINDOW::CmComputeLighting() {
  ComputeLighting(*CurrentLevel);
}
void ORVEWINDOW::CmDeleteNearestLight() {
  DeleteNearestLight(*CurrentLevel, Renderer->eye);
}
void ORVEWINDOW::CmLightSettings() {
  RunDialog<ORVELIGHTSETTINGSDLG>(this, *CurrentLevel, Renderer->eye);
}
void ORVEWINDOW::CmFullLighting() {
  FullLighting(*CurrentLevel);
}

// PlaceEnemyShip has to run first, because its result is an argument of PlaceInView. It needs the
// whole camera, where PlaceItem below makes do with the eye.
void ORVEWINDOW::CmPlaceEnemyShip() {
  PlaceInView(*CurrentLevel, PlaceEnemyShip(*CurrentLevel, Camera()), Camera());
}
void ORVEWINDOW::CmPlaceStartPoint() {
  PlaceStartPoint(*CurrentLevel, Renderer->eye);
}
void ORVEWINDOW::CmDeleteNearestPoint() {
  DeleteNearestSpecPoint(*CurrentLevel, Renderer->eye);
}
// The item commands differ in the item kind alone: PlaceItem gets the eye, then PlaceInView gets
// its result together with the camera.
void ORVEWINDOW::CmPlaceShield() {
  PlaceInView(*CurrentLevel, PlaceItem(*CurrentLevel, ITEM_SHIELD, Renderer->eye), Camera());
}
void ORVEWINDOW::CmPlaceEnergy() {
  PlaceInView(*CurrentLevel, PlaceItem(*CurrentLevel, ITEM_ENERGY, Renderer->eye), Camera());
}
void ORVEWINDOW::CmPlaceTempest() {
  PlaceInView(*CurrentLevel, PlaceItem(*CurrentLevel, ITEM_TEMPEST, Renderer->eye), Camera());
}
void ORVEWINDOW::CmPlaceLaserBoost() {
  PlaceInView(*CurrentLevel, PlaceItem(*CurrentLevel, ITEM_LASERBOOST, Renderer->eye), Camera());
}
void ORVEWINDOW::CmPlaceShipLevel() {
  PlaceInView(*CurrentLevel, PlaceItem(*CurrentLevel, ITEM_SHIPLEVEL, Renderer->eye), Camera());
}
void ORVEWINDOW::CmDeleteNearestThing() {
  DeleteNearestThing(*CurrentLevel, Renderer->eye);
}

}  // namespace builder
