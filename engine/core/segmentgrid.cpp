// Point location through a grid of segment reaches. The exact test stays SegmentHoldsPoint's;
// the grid only leaves out segments that cannot accept the point, so the first candidate in
// slot order that accepts it is the first segment of the plain scan that does.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "orv/levelindex.h"
#include "orv/topology.h"

namespace {

// Corners beyond this make a segment one that is tried for every point.
constexpr double SANE_COORDINATE = 1e7;
// Unit roundoff of float.
constexpr double FLOAT_ROUNDOFF = 1.0 / 16777216.0;

struct HALFSPACE {
  double a[3];
  double b;  // a . x >= b
};

bool Finite(const VECTOR3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double MaxAbs(const VECTOR3D& v) {
  return std::max({std::fabs(static_cast<double>(v.x)), std::fabs(static_cast<double>(v.y)),
                   std::fabs(static_cast<double>(v.z))});
}

double Det3(const double* r0, const double* r1, const double* r2) {
  return r0[0] * (r1[1] * r2[2] - r1[2] * r2[1]) - r0[1] * (r1[0] * r2[2] - r1[2] * r2[0]) +
         r0[2] * (r1[0] * r2[1] - r1[1] * r2[0]);
}

// The half-spaces that hold every point the float test accepts with |coordinates| <= limit.
// The test computes fl(fl(p - c0) . n) and rejects only a negative result; its error is at
// most about 4u (|p| + |c0|) |n|1, so a point it accepts lies at most twice that behind
// the exact plane. Accepted points at zero distance from c0 (where the cosine is 2) are
// inside as well.
int AcceptedRegion(const VECTOR3D (&corner)[8], double limit, HALFSPACE (&out)[12]) {
  int count = 0;
  for (const auto& side : sideCorners) {
    const VECTOR3D& c0 = corner[side[0]];
    const VECTOR3D n = PlaneNormal(c0, corner[side[1]], corner[side[2]]);
    const double n1 = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
    const double slack = 8.0 * FLOAT_ROUNDOFF * (limit + MaxAbs(c0)) * n1 + 1e-20;
    HALFSPACE& h = out[count++];
    h.a[0] = n.x;
    h.a[1] = n.y;
    h.a[2] = n.z;
    h.b = h.a[0] * c0.x + h.a[1] * c0.y + h.a[2] * c0.z - slack;
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (const double sign : {1.0, -1.0}) {
      HALFSPACE& h = out[count++];
      h.a[0] = h.a[1] = h.a[2] = 0.0;
      h.a[axis] = sign;
      h.b = -limit;
    }
  }
  return count;
}

// The bounding box of the region, from its vertices (every feasible meeting point of three
// planes). Rounding may admit a point a little outside; it can only grow the box. False
// when no vertex was found.
bool RegionBox(const HALFSPACE* h, int count, double tolerance, double box[6]) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      for (int k = j + 1; k < count; ++k) {
        const double det = Det3(h[i].a, h[j].a, h[k].a);
        if (det == 0.0) continue;
        // Cramer's rule with the right-hand sides put in column by column.
        double x[3];
        for (int c = 0; c < 3; ++c) {
          double r0[3] = {h[i].a[0], h[i].a[1], h[i].a[2]};
          double r1[3] = {h[j].a[0], h[j].a[1], h[j].a[2]};
          double r2[3] = {h[k].a[0], h[k].a[1], h[k].a[2]};
          r0[c] = h[i].b;
          r1[c] = h[j].b;
          r2[c] = h[k].b;
          x[c] = Det3(r0, r1, r2) / det;
        }
        if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) continue;
        bool feasible = true;
        for (int m = 0; m < count && feasible; ++m) {
          feasible = h[m].a[0] * x[0] + h[m].a[1] * x[1] + h[m].a[2] * x[2] >= h[m].b - tolerance;
        }
        if (!feasible) continue;
        for (int c = 0; c < 3; ++c) {
          box[c] = any ? std::min(box[c], x[c]) : x[c];
          box[c + 3] = any ? std::max(box[c + 3], x[c]) : x[c];
        }
        any = true;
      }
    }
  }
  return any;
}

// The share of its full slide by which a door side's moving corners stand displaced.
float SlideOf(const SIDE& side) {
  return side.doorState == DOOR_OPEN ? 1.0f : side.doorPosition;
}

bool WithinSlide(float slide) {
  return slide >= 0.0f && slide <= 1.0f;  // false for NaN
}

// Whether every door panel stays between closed and open during a step: now, and after a
// hit turns a door and its partner to opening (the partner then slides by its position
// whatever state it had).
bool DoorsStayTame(const ORVLEVEL& level) {
  DOORLIST& list = *level.doorList;
  list.Refresh(level);
  const DOORLIST::DOOR* doors = list.Doors();
  for (int d = 0; d < list.Count(); ++d) {
    const SIDE& side = *doors[d].self;
    if (!WithinSlide(SlideOf(side))) return false;
    if (side.doorState != DOOR_CLOSED && side.doorState != DOOR_CLOSING) continue;
    const SIDE* partner = doors[d].partner;
    if (partner && partner->wallType == WALL_DOOR && !WithinSlide(partner->doorPosition)) return false;
  }
  return true;
}

// SegmentHoldsPoint's test with the corners and normals it would compute.
bool HoldsPoint(const VECTOR3D (&corner)[CORNER_COUNT], const VECTOR3D (&normal)[SIDE_COUNT],
                const VECTOR3D& point) {
  for (int k = 0; k < SIDE_COUNT; ++k) {
    const VECTOR3D toPoint = point - corner[sideCorners[k][0]];
    // The cosine is this product over positive lengths (or 2): it can only be negative when
    // the product is, and the roots are taken only then.
    if (Dot(toPoint, normal[k]) < 0.0f && CosAngle(toPoint, normal[k]) < 0.0f) return false;
  }
  return true;
}

}  // namespace

SEGMENTGRID::SEGMENTGRID() = default;

void SEGMENTGRID::Refresh(const ORVLEVEL& level) {
  doorsJudged = false;
  // Nothing of the shape changed since the grid was last found to match it.
  const uint64_t now = level.ShapeVersion();
  if (built && refreshed == &level && version == now) return;
  version = now;
  refreshed = &level;
  // The corners are functions of the segments' vertex slots and of what those slots hold.
  bool same = built;
  for (int i = 0; i < MAX_SEGMENTS && same; ++i) {
    // The records lie all over the heap: ask for them a few ahead, so that the waits overlap.
    if (i + PREFETCH_AHEAD < MAX_SEGMENTS && level.segments[i + PREFETCH_AHEAD])
      __builtin_prefetch(level.segments[i + PREFETCH_AHEAD]->vertex);
    const SEGMENT* segment = level.segments[i];
    same = segment == address[i] &&
           (!segment || std::memcmp(segment->vertex, vertexOf[i], sizeof vertexOf[i]) == 0);
  }
  for (int k = 0; k < usedCount && same; ++k) {
    if (k + PREFETCH_AHEAD < usedCount && level.vertices[usedVertex[k + PREFETCH_AHEAD]])
      __builtin_prefetch(level.vertices[usedVertex[k + PREFETCH_AHEAD]]);
    const VECTOR3D* vertex = level.vertices[usedVertex[k]];
    same = (vertex != nullptr) == usedPresent[k] &&
           (!vertex || std::memcmp(vertex, &usedValue[k], sizeof(VECTOR3D)) == 0);
  }
  if (!same) Build(level);
}

bool SEGMENTGRID::SweepsIndexed() const {
  if (!doorsJudged && refreshed) {
    doorsTame = DoorsStayTame(*refreshed);
    doorsJudged = true;
  }
  return doorsTame;
}

void SEGMENTGRID::Build(const ORVLEVEL& level) {
  ++builds;
  built = true;
  double largest = 0.0;
  int sane[MAX_SEGMENTS];
  int saneCount = 0;
  everywhereCount = 0;
  std::fill(slotOfAddress, slotOfAddress + ADDRESS_BUCKETS, -1);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    present[i] = segment != nullptr;
    address[i] = segment;
    if (!segment) continue;
    std::memcpy(vertexOf[i], segment->vertex, sizeof vertexOf[i]);
    // The first slot of an address wins, as in the scan.
    unsigned bucket = AddressBucket(segment);
    while (slotOfAddress[bucket] >= 0 && address[slotOfAddress[bucket]] != segment) {
      bucket = (bucket + 1) & (ADDRESS_BUCKETS - 1);
    }
    if (slotOfAddress[bucket] < 0) slotOfAddress[bucket] = i;
    double extent = 0.0;
    bool finite = true;
    for (int k = 0; k < CORNER_COUNT; ++k) {
      corners[i][k] = SegmentCorner(level, *segment, k);
      finite = finite && Finite(corners[i][k]);
      extent = std::max(extent, MaxAbs(corners[i][k]));
    }
    for (int k = 0; k < SIDE_COUNT; ++k) {
      const int* q = sideCorners[k];
      sideNormal[i][k] = PlaneNormal(corners[i][q[0]], corners[i][q[1]], corners[i][q[2]]);
    }
    if (finite && extent <= SANE_COORDINATE) {
      sane[saneCount++] = i;
      largest = std::max(largest, extent);
    }
  }
  // Every vertex slot a corner names, once.
  bool named[MAX_VERTICES] = {};
  usedCount = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!present[i]) continue;
    for (const int v : vertexOf[i]) {
      if (v < 0 || v >= MAX_VERTICES || named[v]) continue;
      named[v] = true;
      usedVertex[usedCount] = v;
      usedPresent[usedCount] = level.vertices[v] != nullptr;
      usedValue[usedCount] = level.vertices[v] ? *level.vertices[v] : VECTOR3D{};
      ++usedCount;
    }
  }
  pointLimit = 2.0 * largest + 1000.0;
  const double tolerance = 1e-7 * pointLimit;
  const double pad = 1e-6 * pointLimit + 8.0 * FLOAT_ROUNDOFF * 4.0 * pointLimit;

  // Reaches of the bounded segments; the others join the everywhere list.
  bool inGrid[MAX_SEGMENTS] = {};
  for (int s = 0; s < saneCount; ++s) {
    const int i = sane[s];
    HALFSPACE h[12];
    const int count = AcceptedRegion(corners[i], pointLimit, h);
    double* box = reach[i];
    if (!RegionBox(h, count, tolerance, box)) continue;
    for (int c = 0; c < 3; ++c) {
      box[c] -= pad;
      box[c + 3] += pad;
    }
    inGrid[i] = true;
  }
  int gridSlots[MAX_SEGMENTS];
  int gridCount = 0;
  for (int s = 0; s < saneCount; ++s) {
    if (inGrid[sane[s]]) gridSlots[gridCount++] = sane[s];
  }
  PlaceSegments(gridCount, gridSlots);
  PlaceSweepReaches(level);
}

long SEGMENTGRID::CellRange(const double box[6], int from[3], int to[3]) const {
  long cells = 1;
  for (int c = 0; c < 3; ++c) {
    if (std::isnan(box[c]) || std::isnan(box[c + 3])) {
      from[c] = 0;
      to[c] = dims[c] - 1;
      cells *= dims[c];
      continue;
    }
    // Clamped in double first: a far box must not overflow the conversion.
    const double lo = std::clamp(std::floor((box[c] - origin[c]) / cellSize), 0.0, dims[c] - 1.0);
    const double hi = std::clamp(std::floor((box[c + 3] - origin[c]) / cellSize), 0.0, dims[c] - 1.0);
    from[c] = static_cast<int>(lo);
    to[c] = static_cast<int>(hi);
    cells *= to[c] - from[c] + 1;
  }
  return cells;
}

void SEGMENTGRID::PlaceSweepReaches(const ORVLEVEL& level) {
  const int cellCount = dims[0] * dims[1] * dims[2];
  std::fill(sweepStart, sweepStart + cellCount + 1, 0);
  bool listed[MAX_SEGMENTS] = {};
  long used = 0;
  sweepEverywhereCount = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!present[i]) continue;
    // Every side as if it were a door with any corner and any slide: each corner moves
    // along one of the side's edges at most once over, towards one of these four points.
    float* box = sweepReach[i];
    bool sane = true;
    for (int c = 0; c < 3; ++c) {
      box[c] = std::numeric_limits<float>::infinity();
      box[c + 3] = -std::numeric_limits<float>::infinity();
    }
    for (int k = 0; k < SIDE_COUNT; ++k) {
      VECTOR3D c[4];
      SideCornerPositions(level, *level.segments[i], k, c);
      const VECTOR3D points[8] = {c[0],
                                  c[1],
                                  c[2],
                                  c[3],
                                  c[2] + c[0] - c[1],
                                  c[3] + c[1] - c[2],
                                  c[0] + c[2] - c[3],
                                  c[1] + c[3] - c[0]};
      float* sideBox = sideReach[i][k];
      for (int a = 0; a < 3; ++a) {
        sideBox[a] = std::numeric_limits<float>::infinity();
        sideBox[a + 3] = -std::numeric_limits<float>::infinity();
      }
      for (const VECTOR3D& p : points) {
        sane = sane && Finite(p) && MaxAbs(p) <= 4.0 * SANE_COORDINATE;
        const float xyz[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
          box[a] = std::min(box[a], xyz[a]);
          box[a + 3] = std::max(box[a + 3], xyz[a]);
          sideBox[a] = std::min(sideBox[a], xyz[a]);
          sideBox[a + 3] = std::max(sideBox[a + 3], xyz[a]);
        }
      }
    }
    sweepBounded[i] = sane;
    if (!sane) continue;
    double grown[6];
    const double magnitude = std::max({std::fabs(box[0]), std::fabs(box[1]), std::fabs(box[2]),
                                       std::fabs(box[3]), std::fabs(box[4]), std::fabs(box[5])});
    const float pad = static_cast<float>(magnitude * 1e-5 + 1e-3);
    for (int a = 0; a < 3; ++a) {
      box[a] -= pad;
      box[a + 3] += pad;
      grown[a] = box[a];
      grown[a + 3] = box[a + 3];
      // Each side's box gets the room of the whole segment's, which is at least its own.
      for (float(&sideBox)[6] : sideReach[i]) {
        sideBox[a] -= pad;
        sideBox[a + 3] += pad;
      }
    }
    int from[3], to[3];
    const long cells = CellRange(grown, from, to);
    if (cells > MAX_CELLS_PER_SEGMENT || used + cells > MAX_ENTRIES) continue;
    used += cells;
    listed[i] = true;
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x) ++sweepStart[(z * dims[1] + y) * dims[0] + x + 1];
  }
  for (int c = 0; c < cellCount; ++c) sweepStart[c + 1] += sweepStart[c];
  std::copy(sweepStart, sweepStart + cellCount, cursor);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!present[i]) continue;
    if (!listed[i]) {
      sweepEverywhere[sweepEverywhereCount++] = i;
      continue;
    }
    double grown[6];
    for (int a = 0; a < 6; ++a) grown[a] = sweepReach[i][a];
    int from[3], to[3];
    CellRange(grown, from, to);
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x) sweepEntries[cursor[(z * dims[1] + y) * dims[0] + x]++] = i;
  }
}

bool SEGMENTGRID::SweepMayTouch(int slot, const double lo[3], const double hi[3]) const {
  if (!sweepBounded[slot]) return true;
  const float* r = sweepReach[slot];
  return !(hi[0] < r[0] || hi[1] < r[1] || hi[2] < r[2] || lo[0] > r[3] || lo[1] > r[4] || lo[2] > r[5]);
}

bool SEGMENTGRID::SideMayTouch(int slot, int side, const double lo[3], const double hi[3]) const {
  if (!sweepBounded[slot]) return true;
  const float* r = sideReach[slot][side];
  return !(hi[0] < r[0] || hi[1] < r[1] || hi[2] < r[2] || lo[0] > r[3] || lo[1] > r[4] || lo[2] > r[5]);
}

int SEGMENTGRID::SweepCandidates(const double lo[3], const double hi[3], int after, int* out) const {
  const double box[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
  int from[3], to[3];
  if (CellRange(box, from, to) > MAX_SWEEP_QUERY_CELLS) return -1;
  if (++query == 0) {
    std::fill(seen, seen + MAX_SEGMENTS, 0u);
    query = 1;
  }
  int count = 0;
  for (int z = from[2]; z <= to[2]; ++z) {
    for (int y = from[1]; y <= to[1]; ++y) {
      for (int x = from[0]; x <= to[0]; ++x) {
        const int cell = (z * dims[1] + y) * dims[0] + x;
        for (int e = sweepStart[cell]; e < sweepStart[cell + 1]; ++e) {
          const int s = sweepEntries[e];
          if (s <= after || seen[s] == query) continue;
          seen[s] = query;
          const float* r = sweepReach[s];
          if (hi[0] < r[0] || hi[1] < r[1] || hi[2] < r[2] || lo[0] > r[3] || lo[1] > r[4] || lo[2] > r[5])
            continue;
          out[count++] = s;
        }
      }
    }
  }
  for (int k = 0; k < sweepEverywhereCount; ++k) {
    if (sweepEverywhere[k] > after) out[count++] = sweepEverywhere[k];
  }
  std::sort(out, out + count);
  return count;
}

void SEGMENTGRID::PlaceSegments(int count, const int* slots) {
  // The grid spans the reaches; about four cells per segment.
  double lo[3] = {0.0, 0.0, 0.0};
  double hi[3] = {1.0, 1.0, 1.0};
  for (int s = 0; s < count; ++s) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = s ? std::min(lo[c], reach[slots[s]][c]) : reach[slots[s]][c];
      hi[c] = s ? std::max(hi[c], reach[slots[s]][c + 3]) : reach[slots[s]][c + 3];
    }
  }
  double extent[3];
  double longest = 0.0;
  for (int c = 0; c < 3; ++c) {
    extent[c] = hi[c] - lo[c];
    longest = std::max(longest, extent[c]);
    origin[c] = lo[c];
  }
  const double target = std::clamp(4.0 * count, 1.0, static_cast<double>(MAX_CELLS));
  cellSize = std::max({std::cbrt(std::max(extent[0], longest / 64.0) * std::max(extent[1], longest / 64.0) *
                                 std::max(extent[2], longest / 64.0) / target),
                       longest / 256.0, 1e-3});
  for (;;) {
    long total = 1;
    for (int c = 0; c < 3; ++c) {
      dims[c] = std::max(1, static_cast<int>(std::ceil(extent[c] / cellSize)));
      total *= dims[c];
    }
    if (total <= MAX_CELLS) break;
    cellSize *= 1.25;
  }

  auto cellRange = [&](const double* box, int from[3], int to[3]) { return CellRange(box, from, to); };

  const int cellCount = dims[0] * dims[1] * dims[2];
  std::fill(cellStart, cellStart + cellCount + 1, 0);
  bool everywhereToo[MAX_SEGMENTS] = {};
  long used = 0;
  for (int s = 0; s < count; ++s) {
    int from[3], to[3];
    const long cells = cellRange(reach[slots[s]], from, to);
    if (cells > MAX_CELLS_PER_SEGMENT || used + cells > MAX_ENTRIES) {
      everywhereToo[slots[s]] = true;
      continue;
    }
    used += cells;
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x) ++cellStart[(z * dims[1] + y) * dims[0] + x + 1];
  }
  for (int c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
  int* const fill = cursor;
  std::copy(cellStart, cellStart + cellCount, fill);
  // Slots go in ascending, so every cell's list is in slot order.
  for (int s = 0; s < count; ++s) {
    if (everywhereToo[slots[s]]) continue;
    int from[3], to[3];
    cellRange(reach[slots[s]], from, to);
    const CELLENTRY entry = EntryOf(slots[s]);
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x) entries[fill[(z * dims[1] + y) * dims[0] + x]++] = entry;
  }
  // Everything not in the grid, ascending.
  bool gridded[MAX_SEGMENTS] = {};
  for (int s = 0; s < count; ++s) gridded[slots[s]] = !everywhereToo[slots[s]];
  everywhereCount = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (present[i] && !gridded[i]) everywhere[everywhereCount++] = i;
  }
}

SEGMENTGRID::CELLENTRY SEGMENTGRID::EntryOf(int slot) const {
  CELLENTRY entry{slot, {}};
  for (int c = 0; c < 6; ++c) {
    const double bound = reach[slot][c];
    float f = static_cast<float>(bound);
    // Rounded outwards: every point inside the double box is inside the float one.
    if (c < 3 && static_cast<double>(f) > bound) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    if (c >= 3 && static_cast<double>(f) < bound) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    entry.reach[c] = f;
  }
  return entry;
}

int SEGMENTGRID::CellOfPoint(const VECTOR3D& point) const {
  const double p[3] = {point.x, point.y, point.z};
  // Non-finite and far points are where the float test's own overflow decides.
  if (!(std::fabs(p[0]) <= pointLimit && std::fabs(p[1]) <= pointLimit && std::fabs(p[2]) <= pointLimit))
    return -1;
  int cellOf[3];
  for (int c = 0; c < 3; ++c) {
    cellOf[c] = std::clamp(static_cast<int>(std::floor((p[c] - origin[c]) / cellSize)), 0, dims[c] - 1);
  }
  return (cellOf[2] * dims[1] + cellOf[1]) * dims[0] + cellOf[0];
}

int SEGMENTGRID::Locate(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out) const {
  return LocateIn(level, point, CellOfPoint(point), out);
}

void SEGMENTGRID::LocateEach(const ORVLEVEL& level, const VECTOR3D* const* points, int count, int* out) const {
  // Three stages a few points apart: the cell's start, then its first entries, then the
  // first candidate's corners are asked for before the point's own turn comes.
  constexpr int STEP = 4;
  constexpr int RING = 4 * STEP;
  int cells[RING];
  for (int i = 0; i < count + 3 * STEP; ++i) {
    if (i < count) {
      const int cell = cells[i % RING] = CellOfPoint(*points[i]);
      if (cell >= 0) __builtin_prefetch(cellStart + cell);
    }
    const int j = i - STEP;
    if (j >= 0 && j < count && cells[j % RING] >= 0) __builtin_prefetch(entries + cellStart[cells[j % RING]]);
    const int k = i - 2 * STEP;
    if (k >= 0 && k < count && cells[k % RING] >= 0) {
      const int cell = cells[k % RING];
      if (cellStart[cell] < cellStart[cell + 1]) __builtin_prefetch(corners[entries[cellStart[cell]].slot]);
    }
    const int m = i - 3 * STEP;
    if (m >= 0) out[m] = LocateIn(level, *points[m], cells[m % RING], nullptr);
  }
}

int SEGMENTGRID::LocateIn(const ORVLEVEL& level, const VECTOR3D& point, int cell, SEGMENT** out) const {
  if (cell < 0) return FindSegmentScan(level, point, out);
  const CELLENTRY* a = entries + cellStart[cell];
  const CELLENTRY* const aEnd = entries + cellStart[cell + 1];
  const int* b = everywhere;
  const int* const bEnd = everywhere + everywhereCount;
  while (a < aEnd || b < bEnd) {
    const bool fromGrid = b == bEnd || (a < aEnd && a->slot < *b);
    int s;
    if (fromGrid) {
      const float* box = a->reach;
      s = a++->slot;
      if (point.x < box[0] || point.y < box[1] || point.z < box[2] || point.x > box[3] || point.y > box[4] ||
          point.z > box[5])
        continue;
    } else {
      s = *b++;
    }
    if (!HoldsPoint(corners[s], sideNormal[s], point)) continue;
    SEGMENT* const segment = level.segments[s];
    if (out) *out = segment;
    return s;
  }
  if (out) *out = nullptr;
  return -1;
}

unsigned SEGMENTGRID::AddressBucket(const SEGMENT* segment) {
  const uint64_t a = reinterpret_cast<uintptr_t>(segment);
  return static_cast<unsigned>((a >> 4) ^ (a >> 17)) & (ADDRESS_BUCKETS - 1);
}

int SEGMENTGRID::IndexOf(const SEGMENT* segment) const {
  if (!segment) return -1;
  for (unsigned bucket = AddressBucket(segment);; bucket = (bucket + 1) & (ADDRESS_BUCKETS - 1)) {
    const int slot = slotOfAddress[bucket];
    if (slot < 0) return -1;
    if (address[slot] == segment) return slot;
  }
}

FIXEDGEOMETRY::FIXEDGEOMETRY(const ORVLEVEL& level) : grid(*level.segmentGrid) {
  if (grid.trust == 0) grid.Refresh(level);
  ++grid.trust;
}

FIXEDGEOMETRY::~FIXEDGEOMETRY() {
  --grid.trust;
}
