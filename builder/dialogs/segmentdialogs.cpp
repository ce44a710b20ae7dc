/*
 * Edits the corner pairing of a join and the coordinates of the selected corner. The join dialog
 * works on its own copy of the shift, which the caller fetches afterwards, while the point dialog
 * writes straight into the level. Both change their target on OK and leave cancelling to the base
 * class.
 */
#include "builder/dialogs/segmentdialogs.h"

#include <string>

#include "orv/edit/segments.h"
#include "orv/encoding.h"

namespace builder {

ORVESETMERGESHIFTDLG::ORVESETMERGESHIFTDLG(FRAMEWINDOW* parent, int shift)
    : EDITORDIALOG(parent, "Két szegmens összekötése"_cp1250, ID_OK), shift_(shift) {}

void ORVESETMERGESHIFTDLG::SetupWindow() {
  // The user sees a corner number, not the shift. EvCommand converts back with the counterpart
  // function, so the two conversions must remain inverses.
  SetDlgItemText(ID_CORNER, std::to_string(MergeCornerFromShift(shift_)).c_str());
}

void ORVESETMERGESHIFTDLG::DrawContents() {
  Label("Csúcs száma, amelyik az első oldal 0-ás csúcsához megy:"_cp1250);
  EditField(ID_CORNER, 6);
  PushButton(ID_OK, "OK");
}

void ORVESETMERGESHIFTDLG::EvCommand(int id) {
  if (id == ID_OK) {
    // Typing 2 gives shift 1. Text without a leading number reads as corner 0.
    shift_ = MergeShiftFromCorner(FieldLong(ID_CORNER));
    Close(IDOK);
    return;
  }
  EDITORDIALOG::EvCommand(id);
}

ORVEPOINTSETTINGSDLG::ORVEPOINTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Pont beállítások"_cp1250, ID_OK, ID_CANCEL),
      level_(level),
      selection_(selection) {}

void ORVEPOINTSETTINGSDLG::SetupWindow() {
  // Null means there is no corner to edit, and the dialog closes before the fields are filled.
  const VECTOR3D* corner = SelectedCornerVertex(level_, selection_);
  if (!corner) {
    RefuseToOpen();
    return;
  }
  SetFieldOneDecimal(ID_X, corner->x);
  SetFieldOneDecimal(ID_Y, corner->y);
  SetFieldOneDecimal(ID_Z, corner->z);
}

void ORVEPOINTSETTINGSDLG::DrawContents() {
  BeginGroup("Koordináták"_cp1250);
  LabelledField("x=", ID_X, 10);
  LabelledField("y=", ID_Y, 10);
  LabelledField("z=", ID_Z, 10);
  EndGroup();
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVEPOINTSETTINGSDLG::EvCommand(int id) {
  if (id == ID_OK) {
    // The corner is looked up again because selection_ refers to the caller's live selection. If
    // it no longer yields a corner, nothing is written, but the dialog still closes with IDOK.
    if (VECTOR3D* corner = SelectedCornerVertex(level_, selection_)) {
      *corner = {FieldFloat(ID_X), FieldFloat(ID_Y), FieldFloat(ID_Z)};
    }
    Close(IDOK);
  } else {
    EDITORDIALOG::EvCommand(id);
  }
}

}  // namespace builder
