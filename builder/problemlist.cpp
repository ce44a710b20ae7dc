// The level checker inside the editor: the problem list beside the view, and what a save
// says about the level it wrote.
#include <algorithm>
#include <cmath>
#include <memory>

#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/levelcheck.h"
#include "orv/orvlevel.h"
#include "orv/thing.h"
#include "orv/vector3d.h"

namespace builder {

namespace {

// The list leaves the status line under it readable.
constexpr int PROBLEM_LIST_WIDTH = 320;

// The corner slot as a corner of a side that holds it: the first side in order.
bool SideOfCornerSlot(int slot, int& side, int& corner) {
  // Corner slots are shared between sides, so the first match in side order wins and overwrites
  // whatever side the caller had put in. When no side holds the slot, both outputs keep the
  // caller's values.
  for (int s = 0; s < SIDE_COUNT; ++s) {
    for (int c = 0; c < SIDE_CORNER_COUNT; ++c) {
      if (sideCorners[s][c] != slot) continue;
      side = s;
      corner = c;
      return true;
    }
  }
  return false;
}

// Averages the vertices the segment still has: of the whole segment when side is negative, else
// only of that side's corners. Missing or out-of-range vertices are skipped, so a damaged segment
// can still be looked at. With none left it returns false and out is untouched.
bool SegmentCentre(const ORVLEVEL& level, int segment, int side, VECTOR3D& out) {
  if (segment < 0 || segment >= MAX_SEGMENTS || !level.segments[segment]) return false;
  VECTOR3D sum(0, 0, 0);
  int count = 0;
  for (int k = 0; k < CORNER_COUNT; ++k) {
    if (side >= 0 && std::find(sideCorners[side], sideCorners[side] + SIDE_CORNER_COUNT, k) ==
                         sideCorners[side] + SIDE_CORNER_COUNT)
      continue;
    const int v = level.segments[segment]->vertex[k];
    if (v < 0 || v >= MAX_VERTICES || !level.vertices[v]) continue;
    sum = sum + *level.vertices[v];
    ++count;
  }
  if (count == 0) return false;
  out = sum * (1.0f / static_cast<float>(count));
  return true;
}

// The camera stays where it is and turns until it looks at the point, keeping as much of
// its up direction as it can.
void TurnCameraTo(ORVERENDER& view, const VECTOR3D& target) {
  const VECTOR3D toward = target - view.eye;
  const float distance = Length(toward);
  // A target at the eye gives no direction. The negated test turns away a NaN distance as well.
  if (!(distance > 1e-3f)) return;
  const VECTOR3D forward = toward * (1.0f / distance);
  // Takes from up its part along the new forward: forward (0,0,1) and up (0,0.6,0.8) leave
  // (0,0.6,0), scaled below to (0,1,0).
  VECTOR3D up = view.up - forward * Dot(view.up, forward);
  // Looking straight along the old up leaves nothing of it, so the reversed right vector stands
  // in.
  if (!(Length(up) > 1e-3f)) up = view.right * -1.0f - forward * Dot(view.right * -1.0f, forward);
  if (!(Length(up) > 1e-3f)) return;
  up = up * (1.0f / Length(up));
  // The view is written only after every test has passed, so a refused turn leaves its three axes
  // consistent.
  view.forward = forward;
  view.up = up;
  view.right = Cross(forward, up);
}

}  // namespace

// The checker is kept between calls and rebuilt only when the level's folder changes. A level
// without a path uses the current folder. CurrentLevel must not be null here.
LEVELCHECKER& ORVEWINDOW::Checker() {
  const std::string folder = CurrentLevel->path.empty() ? "." : LevelFolder(CurrentLevel->path);
  if (!checker || folder != checkerFolder) {
    checkerFolder = folder;
    checker = std::make_unique<LEVELCHECKER>(std::vector<std::string>{folder, "."});
  }
  return *checker;
}

void ORVEWINDOW::CmCheckLevel() {
  problemPanel.width = PROBLEM_LIST_WIDTH;
  problemPanel.bottomMargin = STATUS_BAR_HEIGHT;
  problemPanel.onClick = [this](int line) { ShowProblem(line); };
  problemPanel.onClose = [this] {
    SetPanel(nullptr);
    listedProblems.clear();
    EditorView()->RequestFrame();
  };
  // The panel must be set first, as RefreshProblems does nothing while the list is not the
  // window's panel.
  SetPanel(&problemPanel);
  RefreshProblems();
}

// Panel line i and listedProblems[i] are filled in the same order, which is what lets a click's
// line number serve as the problem's index.
void ORVEWINDOW::RefreshProblems() {
  if (!ProblemListOpen() || !CurrentLevel) return;
  listedProblems = Checker().Check(*CurrentLevel);
  problemPanel.title = "Hibák: "_cp1250 + CountsLine(CountProblems(listedProblems));
  problemPanel.lines.clear();
  for (const LEVELPROBLEM& p : listedProblems) problemPanel.lines.push_back(ProblemLine(p));
  if (listedProblems.empty()) problemPanel.lines.push_back("A pályán nincs hiba."_cp1250);
}

void ORVEWINDOW::ShowProblem(int i) {
  if (i < 0 || i >= static_cast<int>(listedProblems.size()) || !CurrentLevel) return;
  const PROBLEMPLACE& place = listedProblems[static_cast<size_t>(i)].place;
  const ORVLEVEL& level = *CurrentLevel;
  VECTOR3D target;
  bool found = false;
  if (place.segment >= 0 && place.segment < MAX_SEGMENTS && level.segments[place.segment]) {
    int side = place.side >= 0 ? place.side : 0;
    int corner = 0;
    if (place.corner >= 0) SideOfCornerSlot(place.corner, side, corner);
    Kernel->selection.segment = place.segment;
    Kernel->selection.side = side;
    Kernel->selection.corner = corner;
    // Passes the problem's own side, not the selected one: with side -1 the selection falls back
    // to side 0, but the camera turns to the middle of the whole segment.
    found = SegmentCentre(level, place.segment, place.side, target);
  } else if (place.thing >= 0 && place.thing < MAX_THINGS && level.things[place.thing]) {
    target = level.things[place.thing]->position;
    found = true;
  } else if (place.light >= 0 && place.light < MAX_STATICLIGHTS && level.staticLights[place.light]) {
    target = level.staticLights[place.light]->position;
    found = true;
  } else if (place.point >= 0 && place.point < MAX_SPECPOINTS && level.specPoints[place.point]) {
    target = level.specPoints[place.point]->position;
    found = true;
  } else if (place.texture >= 0 && place.texture < MAX_TEXTURES && level.textures[place.texture]) {
    // A texture has no position, so it only becomes the current one and the camera stays.
    Kernel->currentTexture = place.texture;
  }
  if (found) TurnCameraTo(*EditorView(), target);
  EditorView()->RequestFrame();
}

}  // namespace builder
