#include "builder/dialogs/segmentdialogs.h"

#include "orv/edit/segments.h"

namespace builder {

ORVESETMERGESHIFTDLG::ORVESETMERGESHIFTDLG(FRAMEWINDOW* parent, int shift)
    : EDITORDIALOG(parent, "K\xE9t szegmens \xF6sszek\xF6t\xE9se", ID_OK), shift_(shift) {}

void ORVESETMERGESHIFTDLG::SetupWindow() {
  SetDlgItemText(ID_CORNER, "3");
}

void ORVESETMERGESHIFTDLG::DrawContents() {
  Label(
      "Cs\xFA"
      "cs sz\xE1ma, amelyik az els\xF5 oldal 0-\xE1s cs\xFA"
      "cs\xE1hoz megy:");
  EditField(ID_CORNER, 6);
  PushButton(ID_OK, "OK");
}

void ORVESETMERGESHIFTDLG::EvCommand(int id) {
  if (id == ID_OK) {
    shift_ = MergeShiftFromCorner(FieldLong(ID_CORNER));
    Close(IDOK);
    return;
  }
  EDITORDIALOG::EvCommand(id);
}

ORVEPOINTSETTINGSDLG::ORVEPOINTSETTINGSDLG(FRAMEWINDOW* parent, ORVLEVEL& level)
    : EDITORDIALOG(parent, "Pont be\xE1ll\xEDt\xE1sok", ID_OK, ID_CANCEL), level_(level) {}

void ORVEPOINTSETTINGSDLG::SetupWindow() {
  const VECTOR3D* corner = level_.SelectedCornerVertex();
  if (!corner) {
    RefuseToOpen();
    return;
  }
  SetFieldOneDecimal(ID_X, corner->x);
  SetFieldOneDecimal(ID_Y, corner->y);
  SetFieldOneDecimal(ID_Z, corner->z);
}

void ORVEPOINTSETTINGSDLG::DrawContents() {
  BeginGroup("Koordin\xE1t\xE1k");
  LabelledField("x=", ID_X, 10);
  LabelledField("y=", ID_Y, 10);
  LabelledField("z=", ID_Z, 10);
  EndGroup();
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "M\xE9gse");
}

void ORVEPOINTSETTINGSDLG::EvCommand(int id) {
  if (id == ID_OK) {
    if (VECTOR3D* corner = level_.SelectedCornerVertex()) {
      *corner = {FieldFloat(ID_X), FieldFloat(ID_Y), FieldFloat(ID_Z)};
    }
    Close(IDOK);
  } else {
    EDITORDIALOG::EvCommand(id);
  }
}

}  // namespace builder
