// The dialogs that set what a side or a segment is: the wall type, the segment type and
// the four corner colours.
#pragma once

#include <functional>

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

namespace builder {

// "WallTypes": one radio button per wall type.
class ORVEWALLTYPESDLG : public EDITORDIALOG {
 public:
  enum : int { ID_FIRST_TYPE = 101, ID_LAST_TYPE = 105, ID_APPLY = 106, ID_CANCEL = 107 };

  ORVEWALLTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);
  // The same choice for many sides at once: apply gets the wall type chosen.
  ORVEWALLTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection,
                   std::function<void(int32_t)> apply);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  const SELECTION& selection_;
  std::function<void(int32_t)> apply_;
};

// "SegmentTypes": one radio button per segment type.
class ORVESEGMENTTYPESDLG : public EDITORDIALOG {
 public:
  enum : int { ID_FIRST_TYPE = 101, ID_LAST_TYPE = 104, ID_OK = 105, ID_CANCEL = 106 };

  ORVESEGMENTTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  const SELECTION& selection_;
};

// "SetSideColor": the selected side's corner colours as 0..255 per component.
class ORVESETSIDECOLORDLG : public EDITORDIALOG {
 public:
  // Corner i: red, green, blue fields and its "Egyéni..." button at these plus 10 i.
  enum : int { ID_RED = 101, ID_GREEN = 102, ID_BLUE = 103, ID_CUSTOM = 104, ID_OK = 140, ID_CANCEL = 141 };

  ORVESETSIDECOLORDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  void DrawCorner(int corner);
  void ChooseCornerColour(int corner);
  ORVLEVEL& level_;
  const SELECTION& selection_;
};

// A colour component typed into a field, as the colour chooser takes it: the number
// truncated to an integer, modulo 256.
uint32_t ColourComponent(float typed);

}  // namespace builder
