#include "orv/edit/segments.h"

#include <cmath>
#include <vector>

#include "orv/platform.h"

namespace {

template <typename T>
int FreeSlots(T* const* table, int size, int wanted) {
  int found = 0;
  for (int i = 0; i < size && found < wanted; ++i) {
    if (!table[i]) ++found;
  }
  return found;
}

SEGMENT* SegmentAt(const ORVLEVEL& level, int i) {
  if (i < 0 || i >= MAX_SEGMENTS) return nullptr;
  return level.segments[i];
}

void MakePassage(SIDE& side) {
  side.texture = -1;
  side.wallType = WALL_PASSABLE;
}

}  // namespace

bool GrowSegment(ORVLEVEL& level) {
  SEGMENT* from = level.SelectedSegment();
  if (!from || level.selectedSide < 0 || level.selectedSide > 5) return false;
  const int side = level.selectedSide;
  if (from->neighbour[side] != -1) {
    Beep();
    return false;
  }
  const VECTOR3D* corners = level.SideCornerPoints(level.selectedSegment, side);
  // All four vertices and the segment must fit, or a half-built segment would be left.
  if (!corners || FreeSlots(level.vertices, MAX_VERTICES, 4) < 4 ||
      FreeSlots(level.segments, MAX_SEGMENTS, 1) < 1) {
    Beep();
    return false;
  }
  const VECTOR3D q[4] = {corners[0], corners[1], corners[2], corners[3]};
  const VECTOR3D outward = Cross(q[2] - q[0], q[1] - q[0]);
  const float area = Length(outward);
  if (!(area > 0.0f) || !std::isfinite(area)) {
    Beep();
    return false;
  }
  const VECTOR3D n = outward / area;
  const float depth =
      (Length(q[1] - q[0]) + Length(q[2] - q[1]) + Length(q[3] - q[2]) + Length(q[0] - q[3])) * 0.25f;

  int r[4];
  int v[4];
  for (int i = 0; i < 4; ++i) r[i] = from->vertex[sideCorners[side][i]];
  for (int i = 0; i < 4; ++i) v[i] = level.Add(q[i] + n * depth);

  SEGMENT grown;
  const int slots[8] = {v[2], v[3], v[1], v[0], r[2], r[3], r[1], r[0]};
  for (int k = 0; k < 8; ++k) grown.vertex[k] = slots[k];
  for (SIDE& s : grown.side) {
    s = from->side[side];
    s.wallType = WALL_NORMAL;
  }
  grown.neighbour[5] = level.selectedSegment;
  MakePassage(grown.side[5]);
  const int k = level.Add(grown);

  from->neighbour[side] = k;
  MakePassage(from->side[side]);
  return true;
}

bool PickAndJoin(ORVLEVEL& level, const std::function<bool()>& pick, int shift) {
  if (!level.SelectedSide()) return false;
  const int a = level.selectedSegment;
  const int sa = level.selectedSide;
  if (!pick()) return false;
  return JoinSides(level, a, sa, level.selectedSegment, level.selectedSide, shift);
}

bool JoinSides(ORVLEVEL& level, int a, int sa, int b, int sb, int shift) {
  if (a == b && sa == sb) return false;
  SEGMENT* first = SegmentAt(level, a);
  SEGMENT* second = SegmentAt(level, b);
  if (!first || !second || sa < 0 || sa > 5 || sb < 0 || sb > 5) return false;
  for (int i = 0; i < 4; ++i) {
    // Any number typed into the join dialog still names a corner of the side.
    const int m = ((shift + i) % 4 + 4) % 4;
    second->vertex[sideCorners[sb][3 - m]] = first->vertex[sideCorners[sa][i]];
  }
  MakePassage(second->side[sb]);
  second->neighbour[sb] = a;
  MakePassage(first->side[sa]);
  first->neighbour[sa] = b;
  RemoveUnusedVertices(level);
  return true;
}

void DeleteSelectedSegment(ORVLEVEL& level) {
  if (level.SelectedSegment()) DeleteSegment(level, level.selectedSegment);
}

void DeleteSegment(ORVLEVEL& level, int i) {
  SEGMENT* segment = SegmentAt(level, i);
  if (!segment) return;
  for (int s = 0; s < 6; ++s) {
    if (segment->neighbour[s] != -1) Unlink(level, i, s);
  }
  delete segment;
  level.segments[i] = nullptr;
  RemoveUnusedVertices(level);
}

void Unlink(ORVLEVEL& level, int i, int s) {
  SEGMENT* segment = SegmentAt(level, i);
  if (!segment || s < 0 || s > 5) return;
  const int n = segment->neighbour[s];
  if (n == -1) return;
  segment->neighbour[s] = -1;
  segment->side[s].wallType = WALL_NORMAL;
  SEGMENT* other = SegmentAt(level, n);
  if (!other) return;
  for (int k = 0; k < 6; ++k) {
    if (other->neighbour[k] == i) {
      other->neighbour[k] = -1;
      other->side[k].wallType = WALL_NORMAL;
    }
  }
}

// One pass over the segments marks the vertices in use: the same result as asking every
// segment about every vertex, without its 40000 x 5000 cost.
void RemoveUnusedVertices(ORVLEVEL& level) {
  std::vector<bool> used(MAX_VERTICES, false);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (const int v : segment->vertex) {
      if (v >= 0 && v < MAX_VERTICES) used[v] = true;
    }
  }
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (level.vertices[v] && !used[v]) {
      delete level.vertices[v];
      level.vertices[v] = nullptr;
    }
  }
}

void MoveSelectedCorner(ORVLEVEL& level, float dx, float dy, float dz) {
  VECTOR3D* corner = level.SelectedCornerVertex();
  if (corner) *corner += VECTOR3D(dx, dy, dz);
}
