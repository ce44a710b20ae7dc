// The dialogs of segment editing: the corner shift of the join and the selected corner's
// coordinates.
#pragma once

#include "builder/dialogs/editordialog.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

namespace builder {

// "SetMergeShift": which corner of the clicked side meets corner 0 of the selected one.
class ORVESETMERGESHIFTDLG : public EDITORDIALOG {
 public:
  enum : int { ID_CORNER = 101, ID_OK = 102 };

  // shift: the join proposed, shown as its corner number; also what Shift() gives when
  // the dialog is left without OK.
  ORVESETMERGESHIFTDLG(FRAMEWINDOW* parent, int shift);
  // After OK, 3 minus the number typed; otherwise the shift it was given.
  int Shift() const { return shift_; }

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  int shift_;
};

// "PointSettings": the selected corner's coordinates.
class ORVEPOINTSETTINGSDLG : public EDITORDIALOG {
 public:
  enum : int { ID_X = 105, ID_Y = 106, ID_Z = 107, ID_OK = 108, ID_CANCEL = 109 };

  ORVEPOINTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection);

 protected:
  void SetupWindow() override;
  void DrawContents() override;
  void EvCommand(int id) override;

 private:
  ORVLEVEL& level_;
  const SELECTION& selection_;
};

}  // namespace builder
