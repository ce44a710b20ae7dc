/*
 * Common ground for the editor's dialogs: it moves numbers and colours between values and text
 * fields, and closes the dialog through Close, which records the result before the window goes.
 */
#include "builder/dialogs/editordialog.h"

#include <cstdio>
#include <cstdlib>

#include "orv/colourdialog.h"
#include "orv/platform.h"

namespace builder {

EDITORDIALOG::EDITORDIALOG(FRAMEWINDOW* parent, const char* caption, int okId, int cancelId)
    : DIALOG(parent, caption), okId_(okId), cancelId_(cancelId) {}

void EDITORDIALOG::Close(int result) {
  closedWith_ = result;
  CloseWindow(result);
}

void EDITORDIALOG::RefuseToOpen() {
  Beep();
  Close(IDCANCEL);
}

void EDITORDIALOG::EvCommand(int id) {
  // Both cancel ids end as IDCANCEL, so callers test for one value. The OK id is not acted on
  // here.
  if (id == IDCANCEL || id == cancelId_) Close(IDCANCEL);
}

void EDITORDIALOG::SetFieldOneDecimal(int id, float value) {
  // Even the largest float needs only about 42 characters in this format.
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  SetDlgItemText(id, text);
}

void EDITORDIALOG::SetFieldInteger(int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemText(id, text);
}

float EDITORDIALOG::FieldFloat(int id) const {
  // Text that does not start with a number reads as 0.
  return static_cast<float>(std::atof(GetDlgItemText(id).c_str()));
}

long EDITORDIALOG::FieldLong(int id) const {
  // strtol saturates where atol would overflow.
  return std::strtol(GetDlgItemText(id).c_str(), nullptr, 10);
}

void EDITORDIALOG::LabelledField(const char* label, int id, int widthChars) {
  Label(label);
  SameLine();
  EditField(id, widthChars);
}

void EDITORDIALOG::SetColourFields(int redId, int greenId, int blueId, uint32_t rgb) {
  SetFieldInteger(redId, static_cast<int>(RedOf(rgb)));
  SetFieldInteger(greenId, static_cast<int>(GreenOf(rgb)));
  SetFieldInteger(blueId, static_cast<int>(BlueOf(rgb)));
}

}  // namespace builder
