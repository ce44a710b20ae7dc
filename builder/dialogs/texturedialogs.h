// The texture dialogs: the manager of the level's texture table, the settings that scale,
// turn and shift a side's texture, and the coordinates of its four corners.
#pragma once

#include <string>

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

namespace builder {

// "Textures": lists the texture table in slot order and picks the current texture.
class ORVETEXTUREDLG : public EDITORDIALOG {
 public:
  enum : int {
    ID_LOAD = 101,
    ID_DELETE = 102,
    ID_LIST = 103,
    ID_REFRESH = 104,
    ID_REPLACE = 105,
    ID_APPLY = 106
  };

  // "Alkalmaz" makes the chosen texture currentTexture.
  ORVETEXTUREDLG(FRAMEWINDOW* parent, ORVLEVEL& level, int32_t& currentTexture);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;
  // The chooser of the bitmap files: the chosen path, or "" when cancelled.
  virtual std::string ChooseBitmap();
  // Whether a texture that sides show goes all the same, they left untextured: Igen.
  virtual bool ConfirmDeleteUsed(int sides);

 private:
  void FillList();
  ORVLEVEL& level_;
  int32_t& currentTexture_;
};

// "TexSettings": the selected side's coordinates scaled, turned about a reference corner
// and shifted. The dialog stays open after each "Alkalmaz".
class ORVETEXSETDLG : public EDITORDIALOG {
 public:
  enum : int {
    ID_OFFSET_S = 4,
    ID_OFFSET_T = 5,
    ID_SCALE_S = 6,
    ID_SCALE_T = 7,
    ID_ROTATION = 9,
    ID_APPLY = 18,
    ID_CANCEL = 19,
    ID_REFERENCE = 102,
  };

  ORVETEXSETDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  const SELECTION& selection_;
};

// "TexCalculate": the four corners' coordinates, typed or completed from two adjacent ones.
class ORVETEXCALCDLG : public EDITORDIALOG {
 public:
  enum : int { ID_S0 = 101, ID_T0 = 111, ID_OK = 115, ID_CALCULATE = 116, ID_CANCEL = 105 };

  ORVETEXCALCDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  void ReadFields(std::string s[4], std::string t[4]) const;
  void ShowCoords(const TEXCOORD t[4]);
  ORVLEVEL& level_;
  const SELECTION& selection_;
};

}  // namespace builder
