/*
 * Asks for the number that a turn or a scale needs, and for the turn also the axis. Both dialogs
 * take the same path: SetupWindow puts a default in the fields, DrawContents lays out the controls
 * under the same ids, and EvCommand passes the text through ParseNumber on OK. A bad entry brings
 * up a message and leaves the dialog open, so the results count only after a close with IDOK.
 */
#include "builder/dialogs/groupdialogs.h"

#include <cmath>
#include <cstdlib>

#include "orv/encoding.h"

namespace builder {

namespace {

constexpr const char* INFO_CAPTION = "[i]";

}  // namespace

bool ParseNumber(const std::string& text, float& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  // strtod leaves end at begin when it finds no number, as in an empty field. value stays
  // unwritten on both failing paths.
  if (end == begin) return false;
  while (*end == ' ') ++end;
  // Finiteness is tested after narrowing to float, because 1e39 is finite as a double but not as a
  // float.
  if (*end != '\0' || !std::isfinite(static_cast<float>(parsed))) return false;
  value = static_cast<float>(parsed);
  return true;
}

ORVETURNDLG::ORVETURNDLG(FRAMEWINDOW* parent) : EDITORDIALOG(parent, "Forgatás"_cp1250, ID_OK, ID_CANCEL) {}

void ORVETURNDLG::SetupWindow() {
  CheckRadioButton(ID_AXIS_X, ID_AXIS_Z, ID_AXIS_Y);
  SetDlgItemText(ID_ANGLE, "45");
}

void ORVETURNDLG::DrawContents() {
  BeginGroup("Tengely"_cp1250);
  RadioButton(ID_AXIS_X, "X", ID_AXIS_X, ID_AXIS_Z);
  SameLine();
  RadioButton(ID_AXIS_Y, "Y", ID_AXIS_X, ID_AXIS_Z);
  SameLine();
  RadioButton(ID_AXIS_Z, "Z", ID_AXIS_X, ID_AXIS_Z);
  EndGroup();
  LabelledField("Szög (fok):"_cp1250, ID_ANGLE, 10);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVETURNDLG::EvCommand(int id) {
  if (id != ID_OK) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  if (!ParseNumber(GetDlgItemText(ID_ANGLE), degrees_)) {
    MessageBox("A szög egy szám legyen (fokban)!"_cp1250, INFO_CAPTION);
    return;
  }
  axis_ = IsDlgButtonChecked(ID_AXIS_X) ? AXIS_X : IsDlgButtonChecked(ID_AXIS_Z) ? AXIS_Z : AXIS_Y;
  Close(IDOK);
}

ORVESCALEDLG::ORVESCALEDLG(FRAMEWINDOW* parent) : EDITORDIALOG(parent, "Nagyítás"_cp1250, ID_OK, ID_CANCEL) {}

void ORVESCALEDLG::SetupWindow() {
  SetDlgItemText(ID_FACTOR, "2");
}

void ORVESCALEDLG::DrawContents() {
  LabelledField("Szorzó:"_cp1250, ID_FACTOR, 10);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVESCALEDLG::EvCommand(int id) {
  if (id != ID_OK) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  // factor_ already holds the parsed number when its sign is tested, so -3 is stored and then
  // refused.
  if (!ParseNumber(GetDlgItemText(ID_FACTOR), factor_) || !(factor_ > 0.0f)) {
    MessageBox("A szorzó pozitív szám legyen!"_cp1250, INFO_CAPTION);
    return;
  }
  Close(IDOK);
}

}  // namespace builder
