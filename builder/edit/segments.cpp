/*
 * Edits a level's segments: grows new ones out of a side, joins and unlinks sides, deletes
 * segments, sets wall types and welds vertices that lie close together. Segments name their
 * vertices and neighbours by slot number, so an edit must keep shared vertex numbers, the links at
 * both ends of a passage and the wall types in step. Joining, deleting and welding finish their
 * renumbering or removal before RemoveUnusedVertices drops what no segment names any more.
 * NearestJoinShift, JoinSpoilsShape and JoinNeedsConfirmation only read the level, so they can be
 * asked before JoinSides changes it.
 */
#include "orv/edit/segments.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

#include "orv/edit/group.h"
#include "orv/levelcheck.h"
#include "orv/platform.h"

namespace {

// Gives null for an index out of range as well as for an empty slot, so a neighbour of -1 can be
// passed straight in.
SEGMENT* SegmentAt(const ORVLEVEL& level, int i) {
  if (i < 0 || i >= MAX_SEGMENTS) return nullptr;
  return level.segments[i];
}

// The corner of side sb that corner i of side sa goes to.
int JoinedCorner(int shift, int i) {
  // The inner sum brings negative shifts into 0 to 3 as well, and the 3 - reverses the order,
  // since sides that face each other list their corners in opposite directions. Shift 1 pairs
  // corners 0, 1, 2, 3 with 2, 1, 0, 3; shift -1 pairs corner 0 with 0.
  return 3 - ((shift + i) % 4 + 4) % 4;
}

// Changes one end only; the caller sets the neighbour and treats the other end.
void MakePassage(SIDE& side) {
  side.texture = -1;
  side.wallType = WALL_PASSABLE;
}

}  // namespace

// Extrudes the selected side into a new segment that reuses the side's four vertices and adds four
// outer ones. The tests that can refuse come before the first Add, so a refusal leaves the level
// as it was.
bool GrowSegment(ORVLEVEL& level, const SELECTION& selection, float grid) {
  SEGMENT* from = SelectedSegment(level, selection);
  if (!from || selection.side < 0 || selection.side >= SIDE_COUNT) return false;
  const int side = selection.side;
  if (from->neighbour[side] != -1) {
    Beep();
    return false;
  }
  VECTOR3D corners[4];
  // All four vertices and the segment must fit, or a half-built segment would be left.
  if (!level.SideCornerPoints(selection.segment, side, corners) ||
      level.vertices.Count() > MAX_VERTICES - 4 || level.segments.Count() == MAX_SEGMENTS) {
    Beep();
    return false;
  }
  const VECTOR3D q[4] = {corners[0], corners[1], corners[2], corners[3]};
  // Points out of the old segment. For corners (0,0,0), (1,0,0), (1,1,0), (0,1,0) it is (0,0,-1),
  // so the new corners land at z = -1. Its length is zero when the first three corners lie on one
  // line.
  const VECTOR3D outward = Cross(q[2] - q[0], q[1] - q[0]);
  const float area = Length(outward);
  // Written as a negation so that NaN is refused along with zero.
  if (!(area > 0.0f) || !std::isfinite(area)) {
    Beep();
    return false;
  }
  const VECTOR3D n = outward / area;
  // The depth is the mean edge length, which keeps the new segment in proportion: a side of 4 by 2
  // grows 3 deep.
  const float depth =
      (Length(q[1] - q[0]) + Length(q[2] - q[1]) + Length(q[3] - q[2]) + Length(q[0] - q[3])) * 0.25f;

  int r[4];
  int v[4];
  for (int i = 0; i < 4; ++i) r[i] = from->vertex[sideCorners[side][i]];
  VECTOR3D outer[4];
  for (int i = 0; i < 4; ++i) outer[i] = q[i] + n * depth;
  if (grid > 0.0f) {
    // With a grid of 5, 12.6 becomes round(2.52) * 5 = 15.
    const auto snap = [grid](float c) { return std::round(c / grid) * grid; };
    VECTOR3D snapped[4];
    for (int i = 0; i < 4; ++i) snapped[i] = {snap(outer[i].x), snap(outer[i].y), snap(outer[i].z)};
    // The corners in the slot order the new segment will have.
    const VECTOR3D corners[CORNER_COUNT] = {snapped[2], snapped[3], snapped[1], snapped[0], q[2], q[3], q[1], q[0]};
    // Snapping is all or nothing: if it would spoil the shape, the four unsnapped corners are
    // used.
    if (ShapeOfCorners(corners) == SHAPE_SOUND) std::copy(snapped, snapped + 4, outer);
  }
  for (int i = 0; i < 4; ++i) v[i] = level.Add(outer[i]);

  SEGMENT grown;
  // Slots 0 to 3 take the new outer vertices and 4 to 7 the old side's own. Sharing those numbers
  // is what makes the two segments meet. The order must match the corners tested for shape above.
  const int slots[CORNER_COUNT] = {v[2], v[3], v[1], v[0], r[2], r[3], r[1], r[0]};
  for (int k = 0; k < CORNER_COUNT; ++k) grown.vertex[k] = slots[k];
  for (SIDE& s : grown.side) {
    // The old side has to be copied before MakePassage clears its texture further down, or the new
    // walls would start without one.
    s = from->side[side];
    s.wallType = WALL_NORMAL;
  }
  // Side 5 is the one built on the old side's vertices, so it carries the link back.
  grown.neighbour[5] = selection.segment;
  MakePassage(grown.side[5]);
  const int k = level.Add(grown);

  from->neighbour[side] = k;
  MakePassage(from->side[side]);
  return true;
}

bool PickAndJoin(ORVLEVEL& level, const SELECTION& selection, const std::function<bool()>& pick, int shift) {
  if (!SelectedSide(level, selection)) return false;
  // The pick changes the selection that this reference looks at, so the first side is noted before
  // it runs.
  const int a = selection.segment;
  const int sa = selection.side;
  if (!pick()) return false;
  return JoinSides(level, a, sa, selection.segment, selection.side, shift);
}

// Side sb of b takes over the vertex numbers of side sa of a, so it is b that moves; then the two
// sides are linked as a passage. Bad indices, or a side joined to itself, return false with
// nothing changed. The resulting shape is not tested here; JoinSpoilsShape answers that
// beforehand.
bool JoinSides(ORVLEVEL& level, int a, int sa, int b, int sb, int shift) {
  if (a == b && sa == sb) return false;
  SEGMENT* first = SegmentAt(level, a);
  SEGMENT* second = SegmentAt(level, b);
  if (!first || !second || sa < 0 || sa >= SIDE_COUNT || sb < 0 || sb >= SIDE_COUNT) return false;
  int replaced[4], by[4];
  for (int i = 0; i < 4; ++i) {
    // Any number typed into the join dialog still names a corner of the side.
    int32_t& corner = second->vertex[sideCorners[sb][JoinedCorner(shift, i)]];
    // The old number is kept before it is overwritten, because the loop below looks for it in the
    // other segments.
    replaced[i] = corner;
    by[i] = first->vertex[sideCorners[sa][i]];
    corner = by[i];
  }
  // The segments that shared the replaced corners with b follow it, so b's other passages
  // keep sharing their corners instead of tearing open. a itself keeps its shape.
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    SEGMENT* other = level.segments[k];
    if (!other || k == a) continue;
    for (int32_t& v : other->vertex) {
      for (int i = 0; i < 4; ++i) {
        // Corners that were already shared need no change. The break allows one replacement per
        // corner: with pairs 7 to 9 and 9 to 4, a corner 7 must end at 9 and not go on to 4.
        if (v == replaced[i] && replaced[i] != by[i]) {
          v = by[i];
          break;
        }
      }
    }
  }
  MakePassage(second->side[sb]);
  second->neighbour[sb] = a;
  MakePassage(first->side[sa]);
  first->neighbour[sa] = b;
  RemoveUnusedVertices(level);
  return true;
}

// Tries the four pairings and takes the one with the smallest sum of corner distances; a tie keeps
// the lower shift. Gives 0 if either side's corners cannot be had.
int NearestJoinShift(const ORVLEVEL& level, int a, int sa, int b, int sb) {
  VECTOR3D pa[4], pb[4];
  if (!level.SideCornerPoints(a, sa, pa) || !level.SideCornerPoints(b, sb, pb)) return 0;
  int best = 0;
  float bestSum = 0.0f;
  for (int shift = 0; shift < 4; ++shift) {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += Length(pa[i] - pb[JoinedCorner(shift, i)]);
    // Shift 0 is taken unconditionally, so the initial bestSum is never compared against.
    if (shift == 0 || sum < bestSum) {
      best = shift;
      bestSum = sum;
    }
  }
  return best;
}

// Rehearses JoinSides on copied vertex numbers and reports whether a segment it would move ends up
// unsound. The replacement rules here must stay the same as those in JoinSides, or the answer
// describes a different join.
bool JoinSpoilsShape(const ORVLEVEL& level, int a, int sa, int b, int sb, int shift) {
  const SEGMENT* first = SegmentAt(level, a);
  const SEGMENT* second = SegmentAt(level, b);
  if (!first || !second || sa < 0 || sa >= SIDE_COUNT || sb < 0 || sb >= SIDE_COUNT) return false;
  int replaced[4], by[4];
  for (int i = 0; i < 4; ++i) {
    replaced[i] = second->vertex[sideCorners[sb][JoinedCorner(shift, i)]];
    by[i] = first->vertex[sideCorners[sa][i]];
  }
  // The segments JoinSides moves: b by its side's corners, every other one but a by the
  // vertices it shared with them.
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    const SEGMENT* segment = level.segments[k];
    // a keeps its shape and is skipped, unless two sides of the same segment are being joined;
    // then it moves as b.
    if (!segment || (k == a && k != b)) continue;
    int vertex[CORNER_COUNT];
    std::copy(segment->vertex, segment->vertex + CORNER_COUNT, vertex);
    bool moved = false;
    if (k == b) {
      for (int i = 0; i < 4; ++i) vertex[sideCorners[sb][JoinedCorner(shift, i)]] = by[i];
      moved = true;
    } else {
      for (int& v : vertex) {
        for (int i = 0; i < 4; ++i) {
          if (v == replaced[i] && replaced[i] != by[i]) {
            v = by[i];
            moved = true;
            break;
          }
        }
      }
    }
    if (!moved) continue;
    VECTOR3D corners[CORNER_COUNT];
    bool valid = true;
    for (int c = 0; c < CORNER_COUNT; ++c) {
      const int v = vertex[c];
      // Once false, valid stays false, and the range tests come before the table is indexed. A
      // segment with a missing vertex is not judged.
      valid = valid && v >= 0 && v < MAX_VERTICES && level.vertices[v];
      if (valid) corners[c] = *level.vertices[v];
    }
    if (valid && ShapeOfCorners(corners) != SHAPE_SOUND) return true;
  }
  return false;
}

// Sides that face each other have opposed normals, for example (0,0,1) and (0,0,-1) with product
// -1, and need no question. A right angle gives 0 and asks, as does NaN through the negated test.
// Joining a segment to itself asks whatever the angle.
bool JoinNeedsConfirmation(const ORVLEVEL& level, int a, int sa, int b, int sb) {
  if (a == b) return true;
  VECTOR3D pa[4], pb[4];
  if (!level.SideCornerPoints(a, sa, pa) || !level.SideCornerPoints(b, sb, pb)) return false;
  const VECTOR3D na = PlaneNormal(pa[0], pa[1], pa[2]);
  const VECTOR3D nb = PlaneNormal(pb[0], pb[1], pb[2]);
  return !(Dot(na, nb) < 0.0f);
}

void DeleteSelectedSegment(ORVLEVEL& level, const SELECTION& selection) {
  if (SelectedSegment(level, selection)) DeleteSegment(level, selection.segment);
}

void DeleteSegment(ORVLEVEL& level, int i) {
  SEGMENT* segment = SegmentAt(level, i);
  if (!segment) return;
  for (int s = 0; s < SIDE_COUNT; ++s) {
    // Unlink looks the segment up by its slot, so the links must go before the segment is removed.
    if (segment->neighbour[s] != -1) Unlink(level, i, s);
  }
  level.segments.Remove(i);
  RemoveUnusedVertices(level);
}

void Unlink(ORVLEVEL& level, int i, int s) {
  SEGMENT* segment = SegmentAt(level, i);
  if (!segment || s < 0 || s >= SIDE_COUNT) return;
  const int n = segment->neighbour[s];
  if (n == -1) return;
  segment->neighbour[s] = -1;
  segment->side[s].wallType = WALL_NORMAL;
  SEGMENT* other = SegmentAt(level, n);
  if (!other) return;
  // The far end is found by its link rather than by geometry, and any side of the neighbour that
  // leads to i is closed.
  for (int k = 0; k < SIDE_COUNT; ++k) {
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
      // The range test keeps a bad vertex number in a segment from indexing outside the table.
      if (v >= 0 && v < MAX_VERTICES) used[v] = true;
    }
  }
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (level.vertices[v] && !used[v]) {
      level.vertices.Remove(v);
    }
  }
}

void MoveSelectedCorner(ORVLEVEL& level, const SELECTION& selection, float dx, float dy, float dz) {
  VECTOR3D* corner = SelectedCornerVertex(level, selection);
  // Vertices are shared by number, so the segments that name this one change shape with it.
  if (corner) *corner += VECTOR3D(dx, dy, dz);
}

void SetSelectedWallType(ORVLEVEL& level, const SELECTION& selection, int32_t wallType) {
  SIDE* side = SelectedSide(level, selection);
  if (!side) return;
  side->wallType = wallType;
  const SEGMENT* segment = SelectedSegment(level, selection);
  const int n = segment->neighbour[selection.side];
  SEGMENT* other = SegmentAt(level, n);
  const int back = level.SideTowards(n, selection.segment);
  if (!other || back < 0) return;
  int32_t& partner = other->side[back].wallType;
  const auto twoSided = [](int32_t t) {
    return t == WALL_DOOR || t == WALL_SHOOTTHROUGH || t == WALL_SEETHROUGH;
  };
  // Doors, shoot-through and see-through walls are set at both ends. Passable is passed on only to
  // undo such a type: a door opposite opens too, but a normal wall opposite stays.
  if (twoSided(wallType) || (wallType == WALL_PASSABLE && twoSided(partner))) partner = wallType;
}

namespace {

// Follows parents to the vertex that is its own parent, shortening the path on the way: with 9 to
// 5 to 2, parent[9] becomes 2 at once.
int Root(std::vector<int>& parent, int v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

bool SameCorners(const SEGMENT& x, int sx, const SEGMENT& y, int sy) {
  int cx[4], cy[4];
  for (int i = 0; i < 4; ++i) {
    cx[i] = x.vertex[sideCorners[sx][i]];
    cy[i] = y.vertex[sideCorners[sy][i]];
  }
  // Sorting makes the comparison ignore the starting corner and direction: 3, 8, 5, 1 matches 8,
  // 3, 1, 5.
  std::sort(cx, cx + 4);
  std::sort(cy, cy + 4);
  return std::equal(cx, cx + 4, cy);
}

// Every segment names the lowest vertex of its cluster, the others go, and passages whose
// far side lost its link back get it again.
void RelinkWelded(ORVLEVEL& level, std::vector<int>& parent);

}  // namespace

// Returns how many vertices were merged away. Nearness chains: if A is near B and B near C, all
// three become one, even when A and C are further apart than WELD_DISTANCE. The cluster takes the
// position of its lowest vertex, not an average.
int WeldVertices(ORVLEVEL& level) {
  std::vector<int> present;
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (level.vertices[v]) present.push_back(v);
  }
  // Sorted along x, only a short run of followers can be near enough.
  std::sort(present.begin(), present.end(), [&](int p, int q) {
    return level.vertices[p]->x < level.vertices[q]->x ||
           (level.vertices[p]->x == level.vertices[q]->x && p < q);
  });
  std::vector<int> parent(MAX_VERTICES);
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t i = 0; i < present.size(); ++i) {
    const VECTOR3D& p = *level.vertices[present[i]];
    for (size_t j = i + 1; j < present.size(); ++j) {
      const VECTOR3D& q = *level.vertices[present[j]];
      // Later vertices have an x at least as large, so none of them can be near enough either.
      if (q.x - p.x > WELD_DISTANCE) break;
      if (!(Length(q - p) <= WELD_DISTANCE)) continue;
      const int rp = Root(parent, present[i]), rq = Root(parent, present[j]);
      // The lower slot stays, so a cluster ends at its lowest vertex.
      parent[std::max(rp, rq)] = std::min(rp, rq);
    }
  }
  int welded = 0;
  for (const int v : present) {
    // Roots survive and are not counted, so a cluster of three adds 2.
    if (Root(parent, v) != v) ++welded;
  }
  // The renumbering has to come before the joining below, since sides share vertex numbers only
  // after it.
  if (welded > 0) RelinkWelded(level, parent);
  // Sides that now lie on the same corners, facing each other, become a passage.
  std::set<int> all;
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    if (level.segments[k]) all.insert(k);
  }
  JoinMeetingSides(level, all);
  return welded;
}

namespace {

void RelinkWelded(ORVLEVEL& level, std::vector<int>& parent) {
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    SEGMENT* segment = level.segments[k];
    if (!segment) continue;
    for (int32_t& v : segment->vertex) {
      if (v >= 0 && v < MAX_VERTICES) v = Root(parent, v);
    }
  }
  // Merged vertices are unnamed only once the segments have been renumbered, so this call must
  // follow that loop.
  RemoveUnusedVertices(level);
  // A passage whose far side lost its link back (its corners were apart) gets it again.
  for (int k = 0; k < MAX_SEGMENTS; ++k) {
    const SEGMENT* segment = level.segments[k];
    if (!segment) continue;
    for (int s = 0; s < SIDE_COUNT; ++s) {
      const int n = segment->neighbour[s];
      SEGMENT* other = SegmentAt(level, n);
      if (!other || n == k || level.SideTowards(n, k) >= 0) continue;
      for (int t = 0; t < SIDE_COUNT; ++t) {
        // Only an unlinked side on the same four vertices qualifies, so an existing link is not
        // overwritten.
        if (other->neighbour[t] != -1 || !SameCorners(*segment, s, *other, t)) continue;
        other->neighbour[t] = k;
        if (segment->side[s].wallType == WALL_PASSABLE)
          MakePassage(other->side[t]);
        else
          other->side[t].wallType = segment->side[s].wallType;
        break;
      }
    }
  }
}

}  // namespace
