#include "builder/dialogs/lightdialog.h"

#include "orv/colourdialog.h"
#include "orv/edit/lighting.h"

namespace {

constexpr uint32_t WHITE_RGB = 0xFFFFFF;

}  // namespace

ORVENEWLIGHTDLG::ORVENEWLIGHTDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const VECTOR3D& eye)
    : EDITORDIALOG(parent, "\xDAj f\xE9nyforr\xE1s", ID_OK), level_(level), eye_(eye) {}

void ORVENEWLIGHTDLG::SetupWindow() {
  SetDlgItemText(ID_RED, "255");
  SetDlgItemText(ID_GREEN, "255");
  SetDlgItemText(ID_BLUE, "255");
  SetDlgItemText(ID_BRIGHTNESS, "10000");
}

void ORVENEWLIGHTDLG::DrawContents() {
  BeginGroup("Sz\xEDn");
  Label("R:");
  SameLine();
  EditField(ID_RED, 6);
  Label("G:");
  SameLine();
  EditField(ID_GREEN, 6);
  Label("B:");
  SameLine();
  EditField(ID_BLUE, 6);
  PushButton(ID_CUSTOM, "Egy\xE9ni...");
  EndGroup();
  Label("F\xE9nyess\xE9g:");
  SameLine();
  EditField(ID_BRIGHTNESS, 10);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "M\xE9gse");
}

void ORVENEWLIGHTDLG::EvCommand(int id) {
  switch (id) {
    case ID_CUSTOM: {
      // The chooser always starts from white, whatever the fields hold.
      const uint32_t chosen = ChooseColour(Parent(), WHITE_RGB);
      SetFieldInteger(ID_RED, static_cast<int>(RedOf(chosen)));
      SetFieldInteger(ID_GREEN, static_cast<int>(GreenOf(chosen)));
      SetFieldInteger(ID_BLUE, static_cast<int>(BlueOf(chosen)));
      return;
    }
    case ID_OK:
      AddLight(level_, eye_, FieldFloat(ID_RED), FieldFloat(ID_GREEN), FieldFloat(ID_BLUE),
               FieldFloat(ID_BRIGHTNESS));
      Close(IDOK);
      return;
    case ID_CANCEL:
      Close(IDCANCEL);
      return;
    default:
      EDITORDIALOG::EvCommand(id);
  }
}
