#include "builder/dialogs/leveldialogs.h"

#include <cstring>
#include <string>

const char* const LEVEL_NAME_TOO_LONG_MESSAGE = "A p\xE1lya neve legfeljebb 29 karakter lehet.";

ORVEQUESTIONDLG::ORVEQUESTIONDLG(FRAMEWINDOW* parent, const char* text, bool withCancel)
    : EDITORDIALOG(parent, "Orvane Builder", ID_YES, withCancel ? ID_CANCEL : ID_NO),
      text_(text),
      withCancel_(withCancel) {}

void ORVEQUESTIONDLG::DrawContents() {
  Label(text_);
  PushButton(ID_YES, "Igen");
  SameLine();
  PushButton(ID_NO, "Nem");
  if (!withCancel_) return;
  SameLine();
  PushButton(ID_CANCEL, "M\xE9gse");
}

void ORVEQUESTIONDLG::EvCommand(int id) {
  if (id == ID_YES || id == ID_NO) {
    Close(id);
    return;
  }
  EDITORDIALOG::EvCommand(id);
}

bool ORVEQUESTIONDLG::EvDialogKey(const KEYSTROKE& key) {
  if (!key.down || key.repeat || key.modifiers != 0) return false;
  if (key.virtualKey == 'I')
    PostCommand(ID_YES);
  else if (key.virtualKey == 'N')
    PostCommand(ID_NO);
  else
    return false;
  return true;
}

SAVEANSWER ORVEQUESTIONDLG::Answer() const {
  switch (ClosedWith()) {
    case ID_YES:
      return SAVE_YES;
    case ID_NO:
      return SAVE_NO;
    default:
      return withCancel_ ? SAVE_CANCEL : SAVE_NO;
  }
}

SAVEANSWER AskToSaveChanges(FRAMEWINDOW* parent) {
  ORVEQUESTIONDLG dialog(parent, "A p\xE1lya v\xE1ltozott. Mented?", true);
  dialog.Execute();
  return dialog.Answer();
}

bool ConfirmOddJoin(FRAMEWINDOW* parent, bool sameSegment) {
  ORVEQUESTIONDLG dialog(
      parent,
      sameSegment ? "A k\xE9t oldal ugyanannak a szegmensnek az oldala. M\xE9gis \xF6sszek\xF6t\xF6"
                    "d?"
                  : "A k\xE9t oldal nem n\xE9z egym\xE1ssal szembe. M\xE9gis \xF6sszek\xF6t\xF6"
                    "d?",
      false);
  dialog.Execute();
  return dialog.Answer() == SAVE_YES;
}

ORVELEVELNAMEDLG::ORVELEVELNAMEDLG(FRAMEWINDOW* parent, ORVLEVEL& level)
    : EDITORDIALOG(parent, "P\xE1lya neve", ID_OK, ID_CANCEL), level_(level) {}

void ORVELEVELNAMEDLG::SetupWindow() {
  SetDlgItemText(ID_NAME, std::string(level_.name, strnlen(level_.name, LEVEL_NAME_SIZE - 1)).c_str());
}

void ORVELEVELNAMEDLG::DrawContents() {
  LabelledField("N\xE9v:", ID_NAME, 30);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "M\xE9gse");
}

void ORVELEVELNAMEDLG::EvCommand(int id) {
  if (id != ID_OK) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  const std::string name = GetDlgItemText(ID_NAME);
  if (name.size() > static_cast<size_t>(LEVEL_NAME_SIZE - 1)) {
    MessageBox(LEVEL_NAME_TOO_LONG_MESSAGE, "[i]");
    return;
  }
  std::memset(level_.name, 0, sizeof level_.name);
  std::memcpy(level_.name, name.data(), name.size());
  Close(IDOK);
}
