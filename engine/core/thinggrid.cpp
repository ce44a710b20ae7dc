// The broad phase of the thing pairs. ThingsCollide is true only when one box centre's path
// during the step meets the other box, or the two bounding spheres of the boxes meet; both
// lie inside the things' reaches, so pairs whose reaches are apart are left out without
// changing any result.
#include <algorithm>
#include <cmath>

#include "orv/levelindex.h"
#include "orv/leveltick.h"
#include "orv/spaceship.h"
#include "orv/thing.h"

namespace {

// Values beyond this make a thing one that meets every other.
constexpr float SANE_MAGNITUDE = 1e15f;

bool Sane(float v) {
  return std::fabs(v) <= SANE_MAGNITUDE;  // false for NaN as well
}

}  // namespace

THINGREACH ReachOfThing(const THING& t) {
  return ReachOfThing(t, t.prevPosition);
}

THINGREACH ReachOfThing(const THING& t, const VECTOR3D& startPosition) {
  const ORIENTEDBOX box = BoxOfThing(t);
  // The same expressions as ThingsCollide: the centre now and where the step started it.
  const VECTOR3D now = box.C;
  const VECTOR3D start = startPosition + (box.C - t.position);
  const float halfDiagonal = Length(box.U) + Length(box.V) + Length(box.W);
  THINGREACH r{};
  r.bounded = Sane(now.x) && Sane(now.y) && Sane(now.z) && Sane(start.x) && Sane(start.y) && Sane(start.z) &&
              Sane(halfDiagonal);
  if (!r.bounded) return r;
  const float a[3] = {now.x, now.y, now.z};
  const float b[3] = {start.x, start.y, start.z};
  float magnitude = halfDiagonal;
  for (int c = 0; c < 3; ++c) magnitude = std::max({magnitude, std::fabs(a[c]), std::fabs(b[c])});
  // Room for the rounding of the box corners and of the hit tests.
  const float grow = halfDiagonal * 1.001f + magnitude * 1e-5f + 1e-3f;
  for (int c = 0; c < 3; ++c) {
    r.lo[c] = std::min(a[c], b[c]) - grow;
    r.hi[c] = std::max(a[c], b[c]) + grow;
  }
  return r;
}

bool ReachesMeet(const THINGREACH& a, const THINGREACH& b) {
  if (!a.bounded || !b.bounded) return true;
  for (int c = 0; c < 3; ++c) {
    if (a.hi[c] < b.lo[c] || b.hi[c] < a.lo[c]) return false;
  }
  return true;
}

namespace {

float HalfExtent(const THINGREACH& r) {
  return std::max({r.hi[0] - r.lo[0], r.hi[1] - r.lo[1], r.hi[2] - r.lo[2]}) * 0.5f;
}

}  // namespace

int64_t THINGGRID::CellOf(float x) const {
  return static_cast<int64_t>(std::floor(static_cast<double>(x) * static_cast<double>(inverseCell)));
}

unsigned THINGGRID::BucketOf(int64_t x, int64_t y, int64_t z) {
  const uint64_t h = static_cast<uint64_t>(x) * 73856093u ^ static_cast<uint64_t>(y) * 19349663u ^
                     static_cast<uint64_t>(z) * 83492791u;
  return static_cast<unsigned>((h ^ (h >> 17)) & (BUCKETS - 1));
}

void THINGGRID::Build(const THINGTABLE& things) {
  std::fill(head, head + BUCKETS, -1);
  outlierCount = 0;
  addedCount = 0;
  // The grid's looseness follows the common sizes; the few far larger things are outliers.
  float extents[MAX_THINGS];
  int count = 0;
  shipCount = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    kind[i] = NOT_FILED;
    isShip[i] = IsExactlySpaceship(things[i]);
    if (isShip[i]) {
      teamOf[i] = static_cast<const SPACESHIP*>(things[i])->team;
      ships[shipCount++] = i;
    }
    const THING* t = things[i];
    if (!t || t->ghost) continue;
    reach[i] = ReachOfThing(*t);
    if (reach[i].bounded) extents[count++] = HalfExtent(reach[i]);
  }
  looseness = 1e-3f;
  if (count > 0) {
    float* median = extents + count / 2;
    std::nth_element(extents, median, extents + count);
    const float largest = *std::max_element(extents, extents + count);
    looseness = std::max(1e-3f, std::min(largest, 4.0f * *median));
  }
  cellSize = 2.0f * looseness;
  inverseCell = 1.0f / cellSize;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (things[i] && !things[i]->ghost) File(i);
  }
  MarkTeamRuns();
}

void THINGGRID::MarkTeamRuns() {
  for (int k = shipCount - 1; k >= 0; --k) {
    shipTeam[k] = teamOf[ships[k]];
    teamRunEnd[k] = k + 1 < shipCount && teamOf[ships[k + 1]] == shipTeam[k] ? teamRunEnd[k + 1] : k + 1;
  }
}

void THINGGRID::File(int i) {
  const THINGREACH& r = reach[i];
  if (!r.bounded || HalfExtent(r) > looseness) {
    kind[i] = OUTLIER;
    int at = outlierCount++;
    while (at > 0 && outliers[at - 1] > i) {
      outliers[at] = outliers[at - 1];
      --at;
    }
    outliers[at] = i;
    return;
  }
  kind[i] = IN_GRID;
  for (int c = 0; c < 3; ++c) cell[i][c] = CellOf((r.lo[c] + r.hi[c]) * 0.5f);
  const unsigned bucket = BucketOf(cell[i][0], cell[i][1], cell[i][2]);
  prev[i] = -1;
  next[i] = head[bucket];
  if (head[bucket] >= 0) prev[head[bucket]] = i;
  head[bucket] = i;
}

void THINGGRID::Unfile(int i) {
  if (kind[i] == OUTLIER) {
    int at = 0;
    while (outliers[at] != i) ++at;
    for (; at + 1 < outlierCount; ++at) outliers[at] = outliers[at + 1];
    --outlierCount;
  } else if (kind[i] == IN_GRID) {
    if (prev[i] >= 0) {
      next[prev[i]] = next[i];
    } else {
      head[BucketOf(cell[i][0], cell[i][1], cell[i][2])] = next[i];
    }
    if (next[i] >= 0) prev[next[i]] = prev[i];
  }
  kind[i] = NOT_FILED;
}

void THINGGRID::Move(const THINGTABLE& things, int i) {
  if (kind[i] == NOT_FILED) return;
  Unfile(i);
  reach[i] = ReachOfThing(*things[i]);
  File(i);
}

int THINGGRID::Candidates(int i, int after, int* out) const {
  return Gather(reach[i], after, out);
}

void THINGGRID::NoteShip(const THINGTABLE& things, int i) {
  const bool ship = IsExactlySpaceship(things[i]);
  // A new ship in the slot of an old one may fly for another team.
  const int32_t team = ship ? static_cast<const SPACESHIP*>(things[i])->team : 0;
  if (ship == isShip[i] && (!ship || team == teamOf[i])) return;
  const bool listed = isShip[i];
  isShip[i] = ship;
  teamOf[i] = team;
  int at = 0;
  while (at < shipCount && ships[at] < i) ++at;
  if (ship && !listed) {
    for (int k = shipCount; k > at; --k) ships[k] = ships[k - 1];
    ships[at] = i;
    ++shipCount;
  } else if (!ship) {
    for (int k = at; k + 1 < shipCount; ++k) ships[k] = ships[k + 1];
    --shipCount;
  }
  MarkTeamRuns();
}

SHIPSLOTS ShipSlots(const ORVLEVEL& level) {
  const THINGGRID& grid = *level.thingGrid;
  if (!grid.live) return {nullptr, MAX_THINGS, nullptr, nullptr};
  int count = 0;
  const int* list = grid.Ships(count);
  return {list, count, grid.shipTeam, grid.teamRunEnd};
}

void THINGGRID::Refile(const THINGTABLE& things, int i) {
  NoteShip(things, i);
  Unfile(i);
  const THING* t = things[i];
  if (!t || t->ghost) return;
  reach[i] = ReachOfThing(*t);
  File(i);
}

void THINGGRID::NoteAdded(int slot) {
  if (addedCount < MAX_THINGS) added[addedCount++] = slot;
}

void THINGGRID::FileAdded(const THINGTABLE& things) {
  for (int k = 0; k < addedCount; ++k) Refile(things, added[k]);
  addedCount = 0;
}

int THINGGRID::Meeting(const THINGREACH& r, int* out) const {
  int count = Gather(r, -1, out);
  if (addedCount == 0) return count;
  // Newly added things are not filed yet; none of them is among the gathered.
  for (int k = 0; k < addedCount; ++k) out[count++] = added[k];
  std::sort(out, out + count);
  return static_cast<int>(std::unique(out, out + count) - out);
}

int THINGGRID::Gather(const THINGREACH& r, int after, int* out) const {
  int count = 0;
  int64_t from[3] = {0, 0, 0};
  int64_t to[3] = {-1, -1, -1};
  double cells = 1.0;
  if (r.bounded) {
    for (int c = 0; c < 3; ++c) {
      // A filed thing that meets this reach has its centre within the looseness of it.
      const float margin = looseness * 1.01f + (std::fabs(r.lo[c]) + std::fabs(r.hi[c])) * 1e-6f;
      from[c] = CellOf(r.lo[c] - margin);
      to[c] = CellOf(r.hi[c] + margin);
      cells *= static_cast<double>(to[c] - from[c] + 1);
    }
  }
  if (!r.bounded || cells > MAX_QUERY_CELLS) {
    for (int j = after + 1; j < MAX_THINGS; ++j) {
      if (kind[j] != NOT_FILED && ReachesMeet(r, reach[j])) out[count++] = j;
    }
    return count;
  }
  for (int64_t z = from[2]; z <= to[2]; ++z) {
    for (int64_t y = from[1]; y <= to[1]; ++y) {
      for (int64_t x = from[0]; x <= to[0]; ++x) {
        for (int j = head[BucketOf(x, y, z)]; j >= 0; j = next[j]) {
          if (j <= after || cell[j][0] != x || cell[j][1] != y || cell[j][2] != z) continue;
          if (ReachesMeet(r, reach[j])) out[count++] = j;
        }
      }
    }
  }
  for (int k = 0; k < outlierCount; ++k) {
    const int j = outliers[k];
    if (j > after && ReachesMeet(r, reach[j])) out[count++] = j;
  }
  std::sort(out, out + count);
  return static_cast<int>(std::unique(out, out + count) - out);
}
