/*
 * Puts the yes-or-no questions about the level to the user and edits the level's name in place.
 * The questions reduce the answer of AskQuestion to a value the caller can branch on, with
 * anything but a clear yes or no taken as the cautious choice. The name dialog copies the
 * fixed-size field out, checks the length of the typed text and writes it back on OK.
 */
#include "builder/dialogs/leveldialogs.h"

#include <cstring>
#include <string>

#include "orv/encoding.h"
#include "orv/platform.h"

namespace builder {

// The 29 is written out in the text and has to follow LEVEL_NAME_SIZE - 1 if that changes. The
// extern declaration in the header gives this const external linkage.
const char* const LEVEL_NAME_TOO_LONG_MESSAGE = "A pálya neve legfeljebb 29 karakter lehet."_cp1250;

SAVEANSWER AskToSaveChanges() {
  switch (AskQuestion("A pálya változott. Mented?"_cp1250, "Orvane Builder")) {
    case IDYES:
      return SAVE_YES;
    case IDNO:
      return SAVE_NO;
    // Whatever is neither yes nor no counts as cancel, so changes are not dropped by accident.
    default:
      return SAVE_CANCEL;
  }
}

bool ConfirmOddJoin(bool sameSegment) {
  const char* text = sameSegment ? "A két oldal ugyanannak a szegmensnek az oldala. Mégis összekötöd?"_cp1250
                                 : "A két oldal nem néz egymással szembe. Mégis összekötöd?"_cp1250;
  return AskQuestion(text, "Orvane Builder") == IDYES;
}

bool ConfirmTwistingJoin() {
  return AskQuestion("A csatlakozás kicsavarja a szegmenst. Mégis összekötöd?"_cp1250, "Orvane Builder") == IDYES;
}

ORVELEVELNAMEDLG::ORVELEVELNAMEDLG(FRAMEWINDOW* parent, ORVLEVEL& level)
    : EDITORDIALOG(parent, "Pálya neve"_cp1250, ID_OK, ID_CANCEL), level_(level) {}

void ORVELEVELNAMEDLG::SetupWindow() {
  // The bounded length keeps the read inside the field even when the stored name has no
  // terminator.
  SetDlgItemText(ID_NAME, std::string(level_.name, strnlen(level_.name, LEVEL_NAME_SIZE - 1)).c_str());
}

void ORVELEVELNAMEDLG::DrawContents() {
  LabelledField("Név:"_cp1250, ID_NAME, 30);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVELEVELNAMEDLG::EvCommand(int id) {
  if (id != ID_OK) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  const std::string name = GetDlgItemText(ID_NAME);
  // The size counts bytes, which are characters in the one-byte code page. One byte of the field
  // is kept for the terminator.
  if (name.size() > static_cast<size_t>(LEVEL_NAME_SIZE - 1)) {
    MessageBox(LEVEL_NAME_TOO_LONG_MESSAGE, "[i]");
    return;
  }
  // Clearing the whole field first removes the tail of a longer old name and supplies the
  // terminator, which memcpy does not write.
  std::memset(level_.name, 0, sizeof level_.name);
  std::memcpy(level_.name, name.data(), name.size());
  Close(IDOK);
}

}  // namespace builder
