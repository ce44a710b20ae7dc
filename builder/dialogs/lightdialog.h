// The light dialogs: a new static light of the typed colour and brightness at the camera,
// and the colour and brightness of the light nearest the camera.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

namespace builder {

// "NewLight".
class ORVENEWLIGHTDLG : public EDITORDIALOG {
 public:
  enum : int {
    ID_RED = 102,
    ID_CUSTOM = 103,
    ID_GREEN = 104,
    ID_OK = 105,
    ID_BLUE = 106,
    ID_CANCEL = 107,
    ID_BRIGHTNESS = 109,
  };

  // eye: the camera position, read when OK puts the light there (it must outlive the dialog).
  ORVENEWLIGHTDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  const VECTOR3D& eye_;
};

// "Fényforrás beállítása": the fields of the new-light dialog, showing the nearest light.
class ORVELIGHTSETTINGSDLG : public EDITORDIALOG {
 public:
  enum : int {
    ID_RED = 102,
    ID_CUSTOM = 103,
    ID_GREEN = 104,
    ID_OK = 105,
    ID_BLUE = 106,
    ID_CANCEL = 107,
    ID_BRIGHTNESS = 109,
  };

  ORVELIGHTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye);
  // The light the dialog changes, -1 when there was none (the dialog refused to open).
  int Light() const { return light_; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  int light_;
  char title_[48] = {};
};

}  // namespace builder
