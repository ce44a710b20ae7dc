// The light dialogs: a new static light of the typed colour and brightness at the camera,
// and the colour and brightness of the light nearest the camera.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"

namespace builder {

// The brightest light the dialogs take: one that gives a corner 1000 units straight ahead
// full colour. A brighter one washes out a whole level; a typing slip is far likelier.
constexpr float MAX_LIGHT_BRIGHTNESS = 1000000.0f;

// What both light dialogs are: the colour fields with a chooser for them, the brightness,
// OK and Mégse. They differ in where the chooser starts and in what OK does.
class LIGHTDIALOG : public EDITORDIALOG {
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

 protected:
  LIGHTDIALOG(FRAMEWINDOW* parent, const char* caption);

  void DrawContents() override;
  void EvCommand(int id) override;
  // The colour the chooser shows first.
  virtual uint32_t ChooserStart() const = 0;
  // OK, with the fields as numbers: colours 0..255 and a brightness of 0..MAX_LIGHT_BRIGHTNESS,
  // else an "[i]" box names the range and the dialog stays open.
  virtual void Apply(float red, float green, float blue, float brightness) = 0;
};

// "NewLight".
class ORVENEWLIGHTDLG : public LIGHTDIALOG {
 public:
  // eye: the camera position, read when OK puts the light there (it must outlive the dialog).
  ORVENEWLIGHTDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye);

 protected:
  void SetupWindow() override;
  // White, whatever the fields hold.
  uint32_t ChooserStart() const override;
  void Apply(float red, float green, float blue, float brightness) override;

 private:
  ORVLEVEL& level_;
  const VECTOR3D& eye_;
};

// "Fényforrás beállítása": the fields of the new-light dialog, showing the nearest light.
class ORVELIGHTSETTINGSDLG : public LIGHTDIALOG {
 public:
  ORVELIGHTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye);
  // The light the dialog changes, -1 when there was none (the dialog refused to open).
  int Light() const { return light_; }

 protected:
  void SetupWindow() override;
  // The light's number above the fields.
  void DrawContents() override;
  // The colour the fields hold.
  uint32_t ChooserStart() const override;
  void Apply(float red, float green, float blue, float brightness) override;

 private:
  ORVLEVEL& level_;
  int light_;
  char title_[48] = {};
};

}  // namespace builder
