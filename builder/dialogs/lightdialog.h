// The new-light dialog: a static light of the typed colour and brightness at the camera.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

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

  // eye: where the light goes.
  ORVENEWLIGHTDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  VECTOR3D eye_;
};
