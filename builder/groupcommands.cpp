// The main window's commands on many elements at once (the group, the clipboard, the
// transforms, textures and wall types on the whole group, the grid), and those of getting
// around and of help.
#include <algorithm>
#include <cmath>
#include <string>

#include "builder/commands.h"
#include "builder/dialogs/groupdialogs.h"
#include "builder/dialogs/helpdialogs.h"
#include "builder/dialogs/typedialogs.h"
#include "builder/kernel.h"
#include "builder/mapview.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/clipboard.h"
#include "orv/commandline.h"
#include "orv/edit/camera.h"
#include "orv/encoding.h"
#include "orv/menu.h"
#include "orv/edit/group.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/edit/transform.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"

namespace builder {

namespace {

void Refuse(const std::string& reason) {
  ShowMessage(reason.c_str(), "HIBA!", MB_ICONERROR);
}

// What a copy of the group would hold; a beep when there is nothing to copy.
bool CopyOfSelection(GROUP& copy) {
  copy = CopyGroup(*CurrentLevel, Kernel->group, Kernel->selection);
  // On false the caller's group has already been overwritten with the empty copy, so it must not
  // be used.
  if (copy.Empty()) {
    Beep();
    return false;
  }
  return true;
}

}  // namespace

void ORVEWINDOW::CmSelectAll() {
  SelectAll(*CurrentLevel, Kernel->group);
}

void ORVEWINDOW::CmSelectNone() {
  Kernel->group.Clear();
}

void ORVEWINDOW::CmCopy() {
  GROUP copy;
  if (!CopyOfSelection(copy)) return;
  if (!SetClipboardText(GroupToText(copy))) Refuse("A vágólap nem vette át a pályarészletet."_cp1250);
}

// The text goes to the clipboard before anything is deleted. If the clipboard refuses it, the
// level and the group stay as they were and the piece is not lost.
void ORVEWINDOW::CmCut() {
  GROUP copy;
  if (!CopyOfSelection(copy)) return;
  if (!SetClipboardText(GroupToText(copy))) {
    Refuse("A vágólap nem vette át a pályarészletet."_cp1250);
    return;
  }
  DeleteGroup(*CurrentLevel, Kernel->group, Kernel->selection);
  // The group holds slot numbers. Kept after the deletion, they would name empty slots, or
  // whatever is put into those slots later.
  Kernel->group.Clear();
}

void ORVEWINDOW::CmPaste() {
  GROUP group;
  std::string reason;
  // The text is read into a group of its own first, so unreadable clipboard text ends with a
  // message before the level is touched.
  if (!GroupFromText(ClipboardText(), group, reason)) {
    Refuse(reason);
    return;
  }
  PasteHere(group);
}

void ORVEWINDOW::CmDuplicate() {
  GROUP copy;
  if (CopyOfSelection(copy)) PasteHere(copy);
}

// Shared by CmPaste and CmDuplicate. Works out where the copy goes, from the 3D view or from the
// map under the pointer, and makes the pasted elements the new group. On a refusal the group and
// the selection keep their old values.
bool ORVEWINDOW::PasteHere(const GROUP& group) {
  const ORVERENDER& view = *EditorView();
  // This offset stands unless the pointer is over a map and the group has bounds; the block below
  // then replaces it whole.
  VECTOR3D offset = PasteOffset(group, view.eye, view.forward, Kernel->SnapGrid());
  // With the pointer over a map the group's middle goes under the pointer; across the
  // map's plane it keeps its place.
  int x = 0, y = 0;
  GetCursorPos(x, y);
  VIEWPANE panes[MAX_PANES];
  const int pane = PaneAt(panes, Kernel->Panes(panes), x, y);
  VECTOR3D low, high;
  // A negative pane means that the pointer is over none, a negative map that the pane is the 3D
  // view.
  if (pane >= 0 && panes[pane].map >= 0 && GroupBounds(group, low, high)) {
    const MAPKIND kind = static_cast<MAPKIND>(panes[pane].map);
    float u, v, cu, cv;
    PaneToMap(Kernel->maps[kind], panes[pane].rect, x, y, u, v);
    MapUV(kind, (low + high) * 0.5f, cu, cv);
    const float grid = Kernel->SnapGrid();
    // The offset is rounded, not the final place, so corners that were on the grid stay on it.
    // With a grid of 5, the pointer at u = 22 and the middle at 10, 12 / 5 = 2.4 rounds to 2: the
    // copy moves by 10 and its middle lands at 20.
    const auto snap = [grid](float d) { return grid > 0.0f ? std::round(d / grid) * grid : d; };
    offset = MapAxisU(kind) * snap(u - cu) + MapAxisV(kind) * snap(v - cv);
  }
  GROUPSELECTION pasted;
  std::string reason;
  if (!PasteGroup(*CurrentLevel, group, offset, pasted, reason)) {
    Refuse(reason);
    return false;
  }
  // The copy is what the next command works on.
  Kernel->group = pasted;
  // Side and corner start from 0, since the old ones belonged to another segment. A paste without
  // segments leaves the selection alone.
  if (!pasted.segments.empty()) Kernel->selection = {*pasted.segments.begin(), 0, 0};
  return true;
}

// TransformGroup refuses either before it changes anything or after putting vertices and segments
// back, so a refusal needs no more than the message.
void ORVEWINDOW::TransformSelection(const GROUPTRANSFORM& transform) {
  std::string reason;
  if (!TransformGroup(*CurrentLevel, Kernel->group, Kernel->selection, transform, reason)) Refuse(reason);
}

// The step comes from Grid and not from SnapGrid: where SnapGrid is zero, which pasting takes as
// no snapping, the command would move nothing.
void ORVEWINDOW::CmMoveXPlus() {
  TransformSelection(MoveBy({Kernel->Grid(), 0.0f, 0.0f}));
}
void ORVEWINDOW::CmMoveXMinus() {
  TransformSelection(MoveBy({-Kernel->Grid(), 0.0f, 0.0f}));
}
void ORVEWINDOW::CmMoveYPlus() {
  TransformSelection(MoveBy({0.0f, Kernel->Grid(), 0.0f}));
}
void ORVEWINDOW::CmMoveYMinus() {
  TransformSelection(MoveBy({0.0f, -Kernel->Grid(), 0.0f}));
}
void ORVEWINDOW::CmMoveZPlus() {
  TransformSelection(MoveBy({0.0f, 0.0f, Kernel->Grid()}));
}
void ORVEWINDOW::CmMoveZMinus() {
  TransformSelection(MoveBy({0.0f, 0.0f, -Kernel->Grid()}));
}
// A quarter turn takes its sine and cosine from a table of exact 0, 1 and -1, so the matrix has no
// trigonometric rounding in it. About x it carries +y to +z, about y +z to +x, about z +x to +y.
void ORVEWINDOW::CmTurnX() {
  TransformSelection(TurnQuarters(AXIS_X, 1));
}
void ORVEWINDOW::CmTurnY() {
  TransformSelection(TurnQuarters(AXIS_Y, 1));
}
void ORVEWINDOW::CmTurnZ() {
  TransformSelection(TurnQuarters(AXIS_Z, 1));
}
void ORVEWINDOW::CmTurnBy() {
  ORVETURNDLG dialog(this);
  if (dialog.Execute() == IDOK) TransformSelection(TurnDegrees(dialog.Axis(), dialog.Degrees()));
}
// The mirror plane goes through the middle of the group's bounds, so the group stays in its place.
// The negative determinant makes TransformGroup reorder the corners of the segments as well.
void ORVEWINDOW::CmMirrorX() {
  TransformSelection(MirrorAlong(AXIS_X));
}
void ORVEWINDOW::CmMirrorY() {
  TransformSelection(MirrorAlong(AXIS_Y));
}
void ORVEWINDOW::CmMirrorZ() {
  TransformSelection(MirrorAlong(AXIS_Z));
}
void ORVEWINDOW::CmScaleBy() {
  ORVESCALEDLG dialog(this);
  // A tiny factor is turned down by TransformGroup, which tests the determinant, here the factor
  // cubed: 0.005 gives 0.000000125, below its limit of 0.000001.
  if (dialog.Execute() == IDOK) TransformSelection(ScaleBy(dialog.Factor()));
}

void ORVEWINDOW::CmGroupTexture() {
  const auto sides = SidesToWorkOn(*CurrentLevel, Kernel->group, Kernel->selection, SIDES_TO_DRESS);
  // An empty slot as the current texture is turned down before the first side is changed.
  if (sides.empty() || !CurrentLevel->textures[Kernel->currentTexture]) {
    Beep();
    return;
  }
  for (const SELECTION& side : sides) ApplyTexture(*CurrentLevel, side, Kernel->currentTexture);
}

// From the selected side, or from the first side of the group when the selected one is
// not among them.
void ORVEWINDOW::CmGroupFit() {
  const auto sides = SidesToWorkOn(*CurrentLevel, Kernel->group, Kernel->selection, SIDES_TO_DRESS);
  if (sides.empty()) {
    Beep();
    return;
  }
  const SELECTION& current = Kernel->selection;
  // The corner is left out of the comparison, because a group's side is the same side whichever
  // corner is selected.
  const bool inGroup = std::any_of(sides.begin(), sides.end(), [&](const SELECTION& s) {
    return s.segment == current.segment && s.side == current.side;
  });
  if (FitTexturesAcross(*CurrentLevel, sides, inGroup ? current : sides.front()) == 0) Beep();
}

void ORVEWINDOW::CmGroupRestore() {
  const auto sides = SidesToWorkOn(*CurrentLevel, Kernel->group, Kernel->selection, SIDES_TO_DRESS);
  if (sides.empty()) {
    Beep();
    return;
  }
  for (const SELECTION& side : sides) RestoreTexture(*CurrentLevel, side);
}

void ORVEWINDOW::CmGroupWallType() {
  const auto sides = SidesToWorkOn(*CurrentLevel, Kernel->group, Kernel->selection, SIDES_BETWEEN);
  if (sides.empty()) {
    Beep();
    return;
  }
  // The list of sides is settled before the dialog opens. The callback holds it by reference,
  // which works because both live until Execute has returned.
  ORVEWALLTYPESDLG dialog(this, *CurrentLevel, Kernel->selection, [&](int32_t type) {
    for (const SELECTION& side : sides) SetSelectedWallType(*CurrentLevel, side, type);
  });
  dialog.Execute();
}

void ORVEWINDOW::CmGotoSegment() {
  ORVEGOTOSEGMENTDLG dialog(this, *CurrentLevel, Kernel->selection.segment);
  VECTOR3D middle;
  // A segment without a middle to go to leaves camera and selection alone. Otherwise the eye moves
  // there with its direction kept, and the side and corner numbers carry over to the new segment.
  if (dialog.Execute() == IDOK && SegmentMiddle(*CurrentLevel, dialog.Segment(), middle)) {
    Renderer->eye = middle;
    Kernel->selection = {dialog.Segment(), Kernel->selection.side, Kernel->selection.corner};
  }
}

void ORVEWINDOW::CmHomeCamera() {
  VECTOR3D eye;
  if (HomeEye(*CurrentLevel, Renderer->forward, eye))
    Renderer->eye = eye;
  else
    Beep();
}

void ORVEWINDOW::CmKeys() {
  ORVEKEYSDLG dialog(this);
  dialog.Execute();
}

void ORVEWINDOW::CmAbout() {
  const std::string text = std::string(EDITOR_TITLE) + " " + OrvaneVersion() +
                           "\nAz Orvane pályaszerkesztője."_cp1250;
  ShowMessage(text.c_str(), "Névjegy"_cp1250, MB_ICONINFORMATION);
}

void ORVEWINDOW::CmViewLayout() {
  // The layouts follow each other in a ring: the remainder takes the last one back to 0.
  Kernel->layout = static_cast<VIEWLAYOUT>((Kernel->layout + 1) % LAYOUT_COUNT);
}
void ORVEWINDOW::CmGridShown() {
  // Kernel's flag is the one that counts and the menu tick follows it, so the command works
  // without a menu too.
  Kernel->gridShown = !Kernel->gridShown;
  if (menu) menu->CheckMenuItem(CM_GRIDSHOWN, Kernel->gridShown);
}

void ORVEWINDOW::CmGridFiner() {
  // gridStep is kept from 0 to GRID_STEP_COUNT - 1; at either end the command does nothing.
  if (Kernel->gridStep > 0) --Kernel->gridStep;
}
void ORVEWINDOW::CmGridCoarser() {
  if (Kernel->gridStep < GRID_STEP_COUNT - 1) ++Kernel->gridStep;
}

}  // namespace builder
