/*
 * Lets the user view and change the wall type, segment type and corner colours of the current
 * selection. Each dialog holds references to the level and the selection, so both must outlive it.
 * SetupWindow looks up the selected side or segment, fills the controls from it and, with nothing
 * to edit, refuses to open. EvCommand looks the target up afresh when the user accepts, writes the
 * control values into the level and closes; commands a dialog does not handle itself go on to
 * EDITORDIALOG.
 */
#include "builder/dialogs/typedialogs.h"

#include <cmath>
#include <utility>

#include "orv/colourdialog.h"
#include "orv/edit/segments.h"
#include "orv/encoding.h"

namespace builder {

namespace {

constexpr float TO_UNIT = 1.0f / 255.0f;

const char* const WALL_TYPE_BUTTONS[WALL_TYPE_COUNT] = {
    "Átjárható"_cp1250, "Normál fal"_cp1250, "Ajtó"_cp1250, "Átlőhető"_cp1250, "Átnézhető"_cp1250,
};
const char* const SEGMENT_TYPE_BUTTONS[SEGMENT_TYPE_COUNT] = {
    "Normál"_cp1250,
    "Újratöltő"_cp1250,
    "Hajójavító"_cp1250,
    "Támogatási"_cp1250,
};
const char* const CORNER_GROUPS[4] = {"0. pont", "1. pont", "2. pont", "3. pont"};

}  // namespace

// Drops the fraction, then wraps into 0..255: 300.7 gives 300 and then 44, while -1.5 gives -1 and
// then 255.
uint32_t ColourComponent(float typed) {
  // Out-of-range numbers have no integer; only their low eight bits would count anyway.
  const double whole = std::trunc(static_cast<double>(typed));
  // Infinity and NaN must leave here, since fmod would give NaN for them and converting that to
  // int is undefined.
  if (!std::isfinite(whole)) return 0;
  // fmod keeps the sign of its first argument, so a negative remainder needs 256 added below.
  // Wrapping before the cast also keeps huge numbers within the range of int.
  const double wrapped = std::fmod(whole, 256.0);
  return static_cast<uint32_t>(static_cast<int>(wrapped < 0 ? wrapped + 256.0 : wrapped));
}

ORVEWALLTYPESDLG::ORVEWALLTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Falbeállítás"_cp1250, ID_APPLY, ID_CANCEL),
      level_(level),
      selection_(selection) {}

ORVEWALLTYPESDLG::ORVEWALLTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection,
                                   std::function<void(int32_t)> apply)
    : ORVEWALLTYPESDLG(parent, level, selection) {
  // An empty function leaves the dialog in its single-side mode, because the other methods test
  // apply_ to tell the modes apart.
  apply_ = std::move(apply);
}

void ORVEWALLTYPESDLG::SetupWindow() {
  const SIDE* side = SelectedSide(level_, selection_);
  // With a callback the dialog can open without a selected side; the choice then starts at
  // WALL_NORMAL.
  if (!side && !apply_) {
    RefuseToOpen();
    return;
  }
  CheckRadioButton(ID_FIRST_TYPE, ID_LAST_TYPE, ID_FIRST_TYPE + (side ? side->wallType : WALL_NORMAL));
}

void ORVEWALLTYPESDLG::DrawContents() {
  BeginGroup("Faltípusok"_cp1250);
  for (int id = ID_FIRST_TYPE; id <= ID_LAST_TYPE; ++id) {
    RadioButton(id, WALL_TYPE_BUTTONS[id - ID_FIRST_TYPE], ID_FIRST_TYPE, ID_LAST_TYPE);
  }
  EndGroup();
  PushButton(ID_APPLY, "Alkalmaz");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVEWALLTYPESDLG::EvCommand(int id) {
  if (id == ID_APPLY) {
    // The dialog closes from inside this loop, so with no button checked Apply does nothing and
    // the dialog stays open.
    for (int button = ID_FIRST_TYPE; button <= ID_LAST_TYPE; ++button) {
      if (!IsDlgButtonChecked(button)) continue;
      if (apply_)
        apply_(button - ID_FIRST_TYPE);
      else
        SetSelectedWallType(level_, selection_, button - ID_FIRST_TYPE);
      Close(IDOK);
      return;
    }
  } else {
    EDITORDIALOG::EvCommand(id);
  }
}

ORVESEGMENTTYPESDLG::ORVESEGMENTTYPESDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Szegmenstípus beállítása"_cp1250, ID_OK, ID_CANCEL),
      level_(level),
      selection_(selection) {}

void ORVESEGMENTTYPESDLG::SetupWindow() {
  const SEGMENT* segment = SelectedSegment(level_, selection_);
  if (!segment) {
    RefuseToOpen();
    return;
  }
  CheckRadioButton(ID_FIRST_TYPE, ID_LAST_TYPE, ID_FIRST_TYPE + segment->segmentType);
}

void ORVESEGMENTTYPESDLG::DrawContents() {
  BeginGroup("Szegmenstípusok"_cp1250);
  for (int id = ID_FIRST_TYPE; id <= ID_LAST_TYPE; ++id) {
    RadioButton(id, SEGMENT_TYPE_BUTTONS[id - ID_FIRST_TYPE], ID_FIRST_TYPE, ID_LAST_TYPE);
  }
  EndGroup();
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

void ORVESEGMENTTYPESDLG::EvCommand(int id) {
  if (id == ID_OK) {
    // If the segment is gone by now, OK still closes the dialog but writes nothing.
    if (SEGMENT* segment = SelectedSegment(level_, selection_)) {
      for (int button = ID_FIRST_TYPE; button <= ID_LAST_TYPE; ++button) {
        if (IsDlgButtonChecked(button)) segment->segmentType = button - ID_FIRST_TYPE;
      }
    }
    Close(IDOK);
  } else {
    EDITORDIALOG::EvCommand(id);
  }
}

ORVESETSIDECOLORDLG::ORVESETSIDECOLORDLG(FRAMEWINDOW* parent, ORVLEVEL& level, const SELECTION& selection)
    : EDITORDIALOG(parent, "Oldalak színének beállítása"_cp1250, ID_OK, ID_CANCEL),
      level_(level),
      selection_(selection) {}

void ORVESETSIDECOLORDLG::SetupWindow() {
  const SIDE* side = SelectedSide(level_, selection_);
  if (!side) {
    RefuseToOpen();
    return;
  }
  // The level stores a component as a fraction of 255, so 0.5 appears as 127.5. Controls for
  // corner i are offset by 10 i: the green field of corner 2 is 102 + 20 = 122.
  for (int i = 0; i < 4; ++i) {
    const VECTOR3D& c = side->cornerColour[i];
    SetFieldOneDecimal(ID_RED + 10 * i, c.x * 255.0f);
    SetFieldOneDecimal(ID_GREEN + 10 * i, c.y * 255.0f);
    SetFieldOneDecimal(ID_BLUE + 10 * i, c.z * 255.0f);
  }
}

void ORVESETSIDECOLORDLG::DrawCorner(int corner) {
  const int base = 10 * corner;
  BeginGroup(CORNER_GROUPS[corner]);
  LabelledField("R:", ID_RED + base, 6);
  LabelledField("G:", ID_GREEN + base, 6);
  LabelledField("B:", ID_BLUE + base, 6);
  PushButton(ID_CUSTOM + base, "Egyéni..."_cp1250);
  EndGroup();
}

// The groups sit where the corners of a side seen face on are: 0 top left, 3 top right,
// 1 bottom left, 2 bottom right.
void ORVESETSIDECOLORDLG::DrawContents() {
  DrawCorner(0);
  SameLine();
  DrawCorner(3);
  DrawCorner(1);
  SameLine();
  DrawCorner(2);
  PushButton(ID_OK, "OK");
  SameLine();
  PushButton(ID_CANCEL, "Mégse"_cp1250);
}

// Changes the fields alone; the level keeps its old colour until OK, so Cancel still discards a
// chosen colour.
void ORVESETSIDECOLORDLG::ChooseCornerColour(int corner) {
  const int base = 10 * corner;
  const uint32_t initial =
      PackRgb(ColourComponent(FieldFloat(ID_RED + base)), ColourComponent(FieldFloat(ID_GREEN + base)),
              ColourComponent(FieldFloat(ID_BLUE + base)));
  SetColourFields(ID_RED + base, ID_GREEN + base, ID_BLUE + base, ChooseColour(Parent(), initial));
}

void ORVESETSIDECOLORDLG::EvCommand(int id) {
  // The four custom buttons have the ids 104, 114, 124 and 134, which stay clear of ID_OK at 140.
  for (int corner = 0; corner < 4; ++corner) {
    if (id == ID_CUSTOM + 10 * corner) {
      ChooseCornerColour(corner);
      return;
    }
  }
  if (id == ID_OK) {
    if (SIDE* side = SelectedSide(level_, selection_)) {
      for (int i = 0; i < 4; ++i) {
        // Fractions survive here, unlike on the way to the colour chooser: a typed 127.5 is stored
        // as 0.5.
        side->cornerColour[i] = {FieldFloat(ID_RED + 10 * i) * TO_UNIT,
                                 FieldFloat(ID_GREEN + 10 * i) * TO_UNIT,
                                 FieldFloat(ID_BLUE + 10 * i) * TO_UNIT};
      }
    }
    Close(IDOK);
  } else {
    EDITORDIALOG::EvCommand(id);
  }
}

}  // namespace builder
