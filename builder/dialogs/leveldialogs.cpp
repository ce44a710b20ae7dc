#include "builder/dialogs/leveldialogs.h"

#include <cstring>
#include <string>

const char* const LEVEL_NAME_TOO_LONG_MESSAGE = "A p\xE1lya neve legfeljebb 29 karakter lehet.";

ORVESAVEQUESTIONDLG::ORVESAVEQUESTIONDLG(FRAMEWINDOW* parent)
    : EDITORDIALOG(parent, "Orvane Builder", ID_YES, ID_CANCEL) {}

void ORVESAVEQUESTIONDLG::DrawContents() {
  Label("A p\xE1lya v\xE1ltozott. Mented?");
  PushButton(ID_YES, "Igen");
  SameLine();
  PushButton(ID_NO, "Nem");
  SameLine();
  PushButton(ID_CANCEL, "M\xE9gse");
}

void ORVESAVEQUESTIONDLG::EvCommand(int id) {
  if (id == ID_YES || id == ID_NO) {
    Close(id);
    return;
  }
  EDITORDIALOG::EvCommand(id);
}

bool ORVESAVEQUESTIONDLG::EvDialogKey(const KEYSTROKE& key) {
  if (!key.down || key.repeat || key.modifiers != 0) return false;
  if (key.virtualKey == 'I')
    PostCommand(ID_YES);
  else if (key.virtualKey == 'N')
    PostCommand(ID_NO);
  else
    return false;
  return true;
}

SAVEANSWER ORVESAVEQUESTIONDLG::Answer() const {
  switch (ClosedWith()) {
    case ID_YES:
      return SAVE_YES;
    case ID_NO:
      return SAVE_NO;
    default:
      return SAVE_CANCEL;
  }
}

SAVEANSWER AskToSaveChanges(FRAMEWINDOW* parent) {
  ORVESAVEQUESTIONDLG dialog(parent);
  dialog.Execute();
  return dialog.Answer();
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
