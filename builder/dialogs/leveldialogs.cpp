#include "builder/dialogs/leveldialogs.h"

#include <cstring>
#include <string>

#include "orv/platform.h"

namespace builder {

const char* const LEVEL_NAME_TOO_LONG_MESSAGE = "A p\xE1lya neve legfeljebb 29 karakter lehet.";

SAVEANSWER AskToSaveChanges() {
  switch (AskQuestion("A p\xE1lya v\xE1ltozott. Mented?", "Orvane Builder")) {
    case IDYES:
      return SAVE_YES;
    case IDNO:
      return SAVE_NO;
    default:
      return SAVE_CANCEL;
  }
}

bool ConfirmOddJoin(bool sameSegment) {
  const char* text = sameSegment
                         ? "A k\xE9t oldal ugyanannak a szegmensnek az oldala. M\xE9gis \xF6sszek\xF6t\xF6"
                           "d?"
                         : "A k\xE9t oldal nem n\xE9z egym\xE1ssal szembe. M\xE9gis \xF6sszek\xF6t\xF6"
                           "d?";
  return AskQuestion(text, "Orvane Builder") == IDYES;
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

}  // namespace builder
