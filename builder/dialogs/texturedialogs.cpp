/*
 * Manages the level's texture table and edits how a texture lies on the selected side. The manager
 * works with positions in its list, which it passes to the table functions, so the list must be
 * refilled after each change to the table. The settings and coordinate dialogs look the side up
 * through a reference to the selection, refuse to open without one, and look it up again when a
 * command needs it. Changes go directly into the level and there is no undo step here.
 */
#include "builder/dialogs/texturedialogs.h"

#include <cstdlib>
#include <string>

#include "orv/edit/textures.h"
#include "orv/encoding.h"
#include "orv/filedialog.h"
#include "orv/filelookup.h"
#include "orv/services.h"
#include "orv/texture.h"

namespace builder {

namespace {

constexpr int PATH_BUFFER = 512;
constexpr const char* BITMAP_EXTENSION = "bmp";
constexpr const char* BITMAP_DESCRIPTION = "Bitképek"_cp1250;
constexpr const char* INFO_CAPTION = "[i]";

}  // namespace

// Enter and a double-click both arrive as ID_APPLY. The level and currentTexture are held by
// reference and must outlive the dialog.
ORVETEXTUREDLG::ORVETEXTUREDLG(FRAMEWINDOW* parent, ORVLEVEL& level, int32_t& currentTexture)
    : EDITORDIALOG(parent, "Textúra manager"_cp1250, ID_APPLY),
      level_(level),
      currentTexture_(currentTexture) {}

void ORVETEXTUREDLG::SetupWindow() {
  FillList();
}

// Rebuilds the list from the occupied slots. Empty slots are skipped, so a list position is not a
// slot number: with slots 0, 2 and 5 in use the entries are 0, 1 and 2, and a current texture of 5
// selects entry 2.
void ORVETEXTUREDLG::FillList() {
  ListClear(ID_LIST);
  for (int slot = 0; slot < MAX_TEXTURES; ++slot) {
    if (!level_.textures[slot]) continue;
    const int entry = ListAddString(ID_LIST, level_.textures[slot]->fileName);
    ListSetImage(ID_LIST, entry, level_.textures[slot]->glName);
    // currentTexture_ is a slot number, so it is compared with slot and not with entry.
    if (slot == currentTexture_) ListSetSelIndex(ID_LIST, entry);
  }
}

std::string ORVETEXTUREDLG::ChooseBitmap() {
  // The buffer starts zeroed, so the result is an empty string if the chooser writes nothing into
  // it.
  char path[PATH_BUFFER] = {};
  OpenFileDialog(path, PATH_BUFFER, BITMAP_EXTENSION, BITMAP_DESCRIPTION);
  return path;
}

bool ORVETEXTUREDLG::ConfirmDeleteUsed(int sides) {
  const std::string text = "A textúrát "_cp1250 + std::to_string(sides) +
                           " oldal használja. Törlöd, és azok az oldalak textúra nélkül maradnak?"_cp1250;
  return AskQuestion(text.c_str(), "Orvane Builder") == IDYES;
}

void ORVETEXTUREDLG::DrawContents() {
  Label("Textúrafájlok:"_cp1250);
  // A double-click chooses the texture, as Alkalmaz does.
  ListBox(ID_LIST, 8, 40, ID_APPLY);
  PushButton(ID_APPLY, "Alkalmaz");
  SameLine();
  PushButton(ID_LOAD, "Új betöltése"_cp1250);
  SameLine();
  PushButton(ID_DELETE, "Törlés"_cp1250);
  SameLine();
  PushButton(ID_REFRESH, "Frissítés"_cp1250);
  SameLine();
  PushButton(ID_REPLACE, "Csere");
}

void ORVETEXTUREDLG::EvCommand(int id) {
  // This is a list position, negative when no row is chosen. It is read before a file chooser or
  // question opens, so the command works on the row that was selected when it was given.
  const int selected = ListGetSelIndex(ID_LIST);
  switch (id) {
    case ID_LOAD: {
      const std::string path = ChooseBitmap();
      // An empty path means the chooser was cancelled, and the table stays as it is.
      if (path.empty()) return;
      AddTextureFile(level_, StoredTextureName(path, level_.Folder()).c_str());
      FillList();
      return;
    }
    case ID_DELETE: {
      if (selected < 0) return;
      // The count decides whether to ask: a texture that no side uses is deleted without a
      // question.
      const int sides = SidesUsingTextureAt(level_, selected);
      if (sides > 0 && !ConfirmDeleteUsed(sides)) return;
      DeleteTextureAt(level_, selected);
      // Removing an entry shifts the ones after it up by one, so the old positions are no longer
      // valid until the list is rebuilt.
      FillList();
      return;
    }
    case ID_REFRESH:
      // This rebuilds the list from the table and does not read the bitmap files again.
      FillList();
      return;
    case ID_REPLACE: {
      if (selected < 0) return;
      const std::string path = ChooseBitmap();
      if (path.empty()) return;
      ReplaceTextureAt(level_, StoredTextureName(path, level_.Folder()).c_str(), selected);
      FillList();
      return;
    }
    case ID_APPLY:
      if (selected < 0) return;
      // Converts the list position into the caller's current texture. Loading, deleting and
      // replacing have already changed the level by now, so leaving without this step does not
      // take them back.
      SelectTextureAt(level_, currentTexture_, selected);
      Close(IDOK);
      return;
    default:
      EDITORDIALOG::EvCommand(id);
  }
}

ORVETEXSETDLG::ORVETEXSETDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Textúrabeállítás"_cp1250, ID_APPLY, ID_CANCEL),
      level_(level),
      selection_(selection) {}

void ORVETEXSETDLG::SetupWindow() {
  if (!SelectedSide(level_, selection_)) {
    RefuseToOpen();
    return;
  }
  // The fields start at neutral values, scale 1 with no turn or shift, and not at anything read
  // from the side.
  SetDlgItemText(ID_SCALE_S, "1");
  SetDlgItemText(ID_SCALE_T, "1");
  SetDlgItemText(ID_ROTATION, "0");
  SetDlgItemText(ID_OFFSET_S, "0");
  SetDlgItemText(ID_OFFSET_T, "0");
  SetDlgItemText(ID_REFERENCE, "0");
}

void ORVETEXSETDLG::DrawContents() {
  BeginGroup("Nagyítás"_cp1250);
  LabelledField("S irányú:"_cp1250, ID_SCALE_S, 8);
  SameLine();
  Label("X");
  LabelledField("T irányú:"_cp1250, ID_SCALE_T, 8);
  SameLine();
  Label("X");
  EndGroup();
  LabelledField("Forgatás:"_cp1250, ID_ROTATION, 8);
  SameLine();
  Label("fok");
  BeginGroup("Eltolás"_cp1250);
  LabelledField("S irányú:"_cp1250, ID_OFFSET_S, 8);
  SameLine();
  Label("S koord.");
  LabelledField("T irányú:"_cp1250, ID_OFFSET_T, 8);
  SameLine();
  Label("T koord.");
  EndGroup();
  LabelledField("Referenciapont #:", ID_REFERENCE, 4);
  PushButton(ID_APPLY, "Alkalmaz");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVETEXSETDLG::EvCommand(int id) {
  if (id != ID_APPLY) {
    EDITORDIALOG::EvCommand(id);
    return;
  }
  // The selection can change while the dialog stays open, so the side is fetched for each press.
  // Without a side the press does nothing.
  SIDE* side = SelectedSide(level_, selection_);
  if (!side) return;
  TEXSETTINGS settings;
  settings.offsetS = FieldFloat(ID_OFFSET_S);
  settings.offsetT = FieldFloat(ID_OFFSET_T);
  settings.rotationDegrees = FieldFloat(ID_ROTATION);
  settings.scaleS = FieldFloat(ID_SCALE_S);
  settings.scaleT = FieldFloat(ID_SCALE_T);
  // The reference corner is read as a whole number, so "2.7" counts as 2.
  settings.reference = FieldLong(ID_REFERENCE);
  // The check returns a message for the user, or null when the settings are usable. It runs before
  // the side is touched, so refused settings leave the coordinates as they were.
  if (const char* problem = CheckTexSettings(settings)) {
    MessageBox(problem, INFO_CAPTION, MB_ICONINFORMATION);
    return;
  }
  // The side's own array is changed in place, so a second press starts from the result of the
  // first.
  ApplyTexSettings(side->texCoord, settings);
}

ORVETEXCALCDLG::ORVETEXCALCDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Textúrakoord. számítás"_cp1250, ID_OK, ID_CANCEL),
      level_(level),
      selection_(selection) {}

void ORVETEXCALCDLG::SetupWindow() {
  const SIDE* side = SelectedSide(level_, selection_);
  if (!side) {
    RefuseToOpen();
    return;
  }
  ShowCoords(side->texCoord);
}

void ORVETEXCALCDLG::ShowCoords(const TEXCOORD t[4]) {
  for (int i = 0; i < 4; ++i) {
    // The ids of a column run on from its base, 101 to 104 for S and 111 to 114 for T. ID_CANCEL
    // is 105 and ID_OK is 115, so a fifth row would collide with the buttons.
    SetFieldOneDecimal(ID_S0 + i, t[i].s);
    SetFieldOneDecimal(ID_T0 + i, t[i].t);
  }
}

// Returns the raw text, which lets CalculateTexCoords tell an empty field from a typed 0.
void ORVETEXCALCDLG::ReadFields(std::string s[4], std::string t[4]) const {
  for (int i = 0; i < 4; ++i) {
    s[i] = GetDlgItemText(ID_S0 + i);
    t[i] = GetDlgItemText(ID_T0 + i);
  }
}

void ORVETEXCALCDLG::DrawContents() {
  Label("    S:");
  SameLine();
  Label("           T:");
  for (int i = 0; i < 4; ++i) {
    // Builds the row labels "0:" to "3:". The character arithmetic holds for single digits.
    const char row[3] = {static_cast<char>('0' + i), ':', '\0'};
    Label(row);
    SameLine();
    EditField(ID_S0 + i, 8);
    SameLine();
    EditField(ID_T0 + i, 8);
  }
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CALCULATE, "Számítás"_cp1250);
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVETEXCALCDLG::EvCommand(int id) {
  std::string s[4], t[4];
  TEXCOORD coords[4];
  switch (id) {
    case ID_OK:
      ReadFields(s, t);
      for (int i = 0; i < 4; ++i) {
        // atof turns an empty field into 0. OK does not complete missing corners, so a partly
        // filled form has to go through ID_CALCULATE first.
        coords[i] = {static_cast<float>(std::atof(s[i].c_str())),
                     static_cast<float>(std::atof(t[i].c_str()))};
      }
      SetSelectedSideTexCoords(level_, selection_, coords);
      Close(IDOK);
      return;
    case ID_CALCULATE: {
      ReadFields(s, t);
      VECTOR3D corners[4];
      const bool found = SelectedSideCornerPoints(level_, selection_, corners);
      // Null takes the place of the corner points when the side has none to give, so the
      // uninitialised array is never passed on.
      if (!CalculateTexCoords(s, t, found ? corners : nullptr, coords)) {
        MessageBox(TEXCALC_NEEDS_TWO_MESSAGE, INFO_CAPTION, MB_ICONINFORMATION);
      }
      // The result goes back into the fields, where it can still be edited. The level is not
      // changed until OK.
      ShowCoords(coords);
      return;
    }
    default:
      EDITORDIALOG::EvCommand(id);
  }
}

}  // namespace builder
