/*
 * Turns the editor's key tables into readable lines and lets the user type the number of a segment
 * to go to. KeyListLines walks the accelerator and camera tables, and the key dialog copies its
 * lines into a list box. The segment dialog starts from the current segment and closes with IDOK
 * once the number names an existing one.
 */
#include "builder/dialogs/helpdialogs.h"

#include <cstdio>
#include <cstdlib>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "orv/encoding.h"
#include "orv/keys.h"

namespace builder {

namespace {

constexpr const char* INFO_CAPTION = "[i]";

// The camera's motions by their MOTION number.
const char* const MOTION_NAMES[MOTION_COUNT] = {
    "előre"_cp1250,         "hátra"_cp1250,         "csúszás balra"_cp1250, "csúszás jobbra"_cp1250,
    "fel",                  "le",                   "fordulás balra"_cp1250, "fordulás jobbra"_cp1250,
    "orr le",               "orr fel",              "dőlés balra"_cp1250,   "dőlés jobbra"_cp1250,
};

// The cursor-block twin of a keypad key, when the keyboard has one.
std::string KeyNames(uint8_t scanCode) {
  std::string names = KeyIdName(scanCode);
  // The same scan code with the extended flag names the twin key. It is added when it has a name
  // of its own, so a key without a twin keeps a single name.
  const std::string twin = KeyIdName(scanCode | KEYFLAG_EXTENDED);
  if (!twin.empty() && twin != names) names += " / " + twin;
  return names;
}

}  // namespace

std::vector<std::string> KeyListLines() {
  std::vector<std::string> lines;
  for (const ACCELERATOR& a : ACCELERATORS) lines.push_back(AcceleratorName(a) + "  " + CommandText(a.command));
  // The action indexes MOTION_NAMES directly, so each binding's action must be below MOTION_COUNT
  // and the names must stay in MOTION order.
  for (const ACTIONBINDING& b : ACTION_BINDINGS)
    lines.push_back(KeyNames(b.scanCode) + "  kamera: "_cp1250 + MOTION_NAMES[b.action]);
  // The mouse gestures come from neither table, so these lines have to be edited by hand when the
  // gestures change.
  lines.push_back("jobb egérgomb nyomva  körbenézés"_cp1250);
  lines.push_back("bal kattintás  oldal kijelölése"_cp1250);
  lines.push_back("Shift+kattintás, Ctrl+Shift+kattintás  csoportba, csoportból"_cp1250);
  return lines;
}

// The level is held by reference and must outlive the dialog.
ORVEGOTOSEGMENTDLG::ORVEGOTOSEGMENTDLG(FRAMEWINDOW* parent, const ORVLEVEL& level, int current)
    : EDITORDIALOG(parent, "Ugrás szegmensre"_cp1250, ID_OK, ID_CANCEL), level_(level), segment_(current) {}

void ORVEGOTOSEGMENTDLG::SetupWindow() {
  // A negative current segment, meaning none, is shown as 0.
  SetFieldInteger(ID_SEGMENT, segment_ < 0 ? 0 : segment_);
}

void ORVEGOTOSEGMENTDLG::DrawContents() {
  LabelledField("Szegmens száma:"_cp1250, ID_SEGMENT, 8);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVEGOTOSEGMENTDLG::EvCommand(int id) {
  if (id != ID_OK) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  const std::string text = GetDlgItemText(ID_SEGMENT);
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The range tests must come before the lookup, which would otherwise index outside the table. A
  // number too big for long comes back from strtol as LONG_MAX and fails the upper bound. Unlike
  // ParseNumber, this refuses trailing blanks: "12 " stops at the blank.
  if (end == text.c_str() || *end != '\0' || n < 0 || n >= MAX_SEGMENTS || !level_.segments[static_cast<int>(n)]) {
    MessageBox("Nincs ilyen szegmens a pályán."_cp1250, INFO_CAPTION);
    return;
  }
  segment_ = static_cast<int>(n);
  Close(IDOK);
}

ORVEKEYSDLG::ORVEKEYSDLG(FRAMEWINDOW* parent) : EDITORDIALOG(parent, "Billentyűk"_cp1250, ID_OK) {}

void ORVEKEYSDLG::SetupWindow() {
  // Clearing first keeps the lines from doubling if the setup runs again.
  ListClear(ID_LIST);
  for (const std::string& line : KeyListLines()) ListAddString(ID_LIST, line.c_str());
}

void ORVEKEYSDLG::EvCommand(int id) {
  if (id == ID_OK)
    Close(IDOK);
  else
    EDITORDIALOG::EvCommand(id);
}

void ORVEKEYSDLG::DrawContents() {
  ListBox(ID_LIST, 20, 60);
  PushButton(ID_OK, "OK");
}

}  // namespace builder
