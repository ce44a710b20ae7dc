// Indexes behind the level's per-step questions: which segment holds a point, and which
// pairs of things may hit each other. Each hands its question to the same exact test that
// the plain scan of the whole table uses, only for fewer candidates, tried in the same slot
// order, so every answer is the scan's answer. The scans stay callable (FindSegmentScan,
// ORVLEVEL::StepCollideScan) for comparison.
#pragma once

#include <cstdint>

#include "orv/orvlevel.h"
#include "orv/vector3d.h"

// How many records ahead the scans of the segment table ask for the memory they will read.
constexpr int PREFETCH_AHEAD = 8;
// Asks for the cache lines of a segment's wall types, for a scan that will read them. The door
// fields lie in other lines and are read only for the few door sides: asking for them too
// would nearly double the scan's traffic.
inline void PrefetchSides(const SEGMENT* segment) {
  if (!segment) return;
  for (const SIDE& side : segment->side) __builtin_prefetch(&side.wallType);
}

// A uniform grid of the segments' reach. A segment is listed in every cell that its
// accepted region can touch: the region of its six half-spaces, grown by the rounding that
// the float test can make, so that no point the test accepts falls outside its cells.
// Segments whose region cannot be bounded that way (unbounded, huge or non-finite corners)
// are tried for every point.
class SEGMENTGRID {
 public:
  SEGMENTGRID();
  SEGMENTGRID(const SEGMENTGRID&) = delete;
  SEGMENTGRID& operator=(const SEGMENTGRID&) = delete;

  // Compares the level's segment corners with those the grid was built from and rebuilds
  // when anything differs. Allocation-free.
  void Refresh(const ORVLEVEL& level);
  // FindSegment's answer while the geometry is the one of the last Refresh.
  int Locate(const ORVLEVEL& level, const VECTOR3D& point, SEGMENT** out) const;
  // Locate's answers for many points at once, the same as one by one; the points' waits for
  // memory overlap.
  void LocateEach(const ORVLEVEL& level, const VECTOR3D* const* points, int count, int* out) const;
  // Nonzero while some FIXEDGEOMETRY scope vouches that the geometry stays as refreshed.
  int trust = 0;
  // How many times the grid was built; the tests watch that edits are noticed.
  int builds = 0;
  // Segments tried for every point (unbounded, damaged or too large for the grid).
  int EverywhereCount() const { return everywhereCount; }
  // ORVLEVEL::SegmentIndex's answer (the lowest slot holding the segment, or -1) from a
  // table of the segments' addresses.
  int IndexOf(const SEGMENT* segment) const;
  // The eight corners of the segment in the slot as SegmentCorner reads them, while the
  // geometry is the one of the last Refresh; what is read here is not read through the
  // vertex table.
  const VECTOR3D* Corners(int slot) const { return corners[slot]; }

  // The sweeps of a thing that is outside every segment try every segment. A segment
  // whose sides (with any door panel slid anywhere between closed and open) stay farther
  // than the radius from the path cannot be touched, and is left out. Valid while every
  // door's slide stays within that range for the rest of the step: the first question
  // after a Refresh looks at the doors as they stand then, and at what a hit can make of
  // them, so that a step which sweeps nothing never reads them.
  bool SweepsIndexed() const;
  // The segments above `after` whose sides may come within the box, ascending, in out
  // (MAX_SEGMENTS entries); -1 when the box is too wide to be worth it.
  int SweepCandidates(const double lo[3], const double hi[3], int after, int* out) const;
  // Whether the sides of the segment in the slot may come within the box.
  bool SweepMayTouch(int slot, const double lo[3], const double hi[3]) const;
  // The same for one side of it.
  bool SideMayTouch(int slot, int side, const double lo[3], const double hi[3]) const;
  // Asks for the boxes that SweepMayTouch and SideMayTouch read for the slot, so that a sweep
  // of a few segments waits for their memory once rather than segment by segment.
  void PrefetchSweepBoxes(int slot) const {
    if (slot < 0 || slot >= MAX_SEGMENTS) return;
    __builtin_prefetch(&sweepReach[slot]);
    const char* sides = reinterpret_cast<const char*>(&sideReach[slot]);
    for (unsigned at = 0; at < sizeof sideReach[slot]; at += 64) __builtin_prefetch(sides + at);
    __builtin_prefetch(sides + sizeof sideReach[slot] - 1);
  }

 private:
  void Build(const ORVLEVEL& level);
  void PlaceSegments(int count, const int* slots);

  static constexpr int MAX_CELLS = 65536;
  static constexpr int MAX_ENTRIES = MAX_SEGMENTS * 64;
  // A segment reaching more cells than this is tried everywhere instead.
  static constexpr int MAX_CELLS_PER_SEGMENT = 512;

  // What the exact test reads of each slot: whether it holds a segment and its eight corners,
  // and, to compare cheaply, the corners' vertex slots and what those held.
  int32_t vertexOf[MAX_SEGMENTS][CORNER_COUNT] = {};
  int usedVertex[MAX_SEGMENTS * CORNER_COUNT] = {};
  bool usedPresent[MAX_SEGMENTS * CORNER_COUNT] = {};
  VECTOR3D usedValue[MAX_SEGMENTS * CORNER_COUNT];
  int usedCount = 0;
  bool present[MAX_SEGMENTS] = {};
  const SEGMENT* address[MAX_SEGMENTS] = {};
  // Open addressing from a segment's address to its slot.
  static constexpr int ADDRESS_BUCKETS = 16384;
  int slotOfAddress[ADDRESS_BUCKETS] = {};
  static unsigned AddressBucket(const SEGMENT* segment);
  VECTOR3D corners[MAX_SEGMENTS][CORNER_COUNT];
  // Accepted regions as boxes, in double: [slot][min x, min y, min z, max x, max y, max z].
  double reach[MAX_SEGMENTS][6] = {};

  // Points beyond this in any coordinate, and non-finite ones, are left to the plain scan.
  double pointLimit = 0.0;
  double origin[3] = {};
  double cellSize = 1.0;
  int dims[3] = {1, 1, 1};
  int cellStart[MAX_CELLS + 1] = {};
  int cursor[MAX_CELLS] = {};
  // A cell's segments come with their reaches, widened to float, so that a point's
  // candidates are read in one run instead of from all over the reach table.
  struct CELLENTRY {
    int slot;
    float reach[6];
  };
  CELLENTRY entries[MAX_ENTRIES];
  CELLENTRY EntryOf(int slot) const;
  // The cell holding the point, or -1 for a point the grid leaves to the plain scan.
  int CellOfPoint(const VECTOR3D& point) const;
  int LocateIn(const ORVLEVEL& level, const VECTOR3D& point, int cell, SEGMENT** out) const;
  // The side planes' normals of SegmentHoldsPoint, as the corners of the last Build make them.
  VECTOR3D sideNormal[MAX_SEGMENTS][SIDE_COUNT];
  int everywhere[MAX_SEGMENTS] = {};
  int everywhereCount = 0;
  bool built = false;
  // The level's shape version when the grid was last found to match it.
  uint64_t version = 0;

  // The same cells listing the segments by the boxes their sides can reach.
  float sweepReach[MAX_SEGMENTS][6] = {};
  float sideReach[MAX_SEGMENTS][SIDE_COUNT][6] = {};
  bool sweepBounded[MAX_SEGMENTS] = {};
  int sweepStart[MAX_CELLS + 1] = {};
  int sweepEntries[MAX_ENTRIES] = {};
  int sweepEverywhere[MAX_SEGMENTS] = {};
  int sweepEverywhereCount = 0;
  mutable bool doorsTame = false;
  mutable bool doorsJudged = false;
  const ORVLEVEL* refreshed = nullptr;
  mutable unsigned seen[MAX_SEGMENTS] = {};
  mutable unsigned query = 0;
  void PlaceSweepReaches(const ORVLEVEL& level);
  // The cells a box covers, clamped to the grid; returns their count.
  long CellRange(const double box[6], int from[3], int to[3]) const;
  static constexpr int MAX_SWEEP_QUERY_CELLS = 4096;
};

// The level's door sides in the order of a walk over every segment's sides, each with the
// side that faces it (as StepDoors finds it), so that the step looks at the doors alone
// instead of at every side. Made again when the level's shape version has changed; states
// and positions are read where they stand, so changing them needs no notice.
class DOORLIST {
 public:
  struct DOOR {
    int segment;
    int side;
    SIDE* self;
    SIDE* partner;  // null: none
  };
  void Refresh(const ORVLEVEL& level);
  int Count() const { return count; }
  const DOOR* Doors() const { return doors; }
  // How many times the list was made; the tests watch that edits are noticed.
  int builds = 0;

 private:
  DOOR doors[MAX_SEGMENTS * SIDE_COUNT];
  int count = 0;
  bool made = false;
  uint64_t version = 0;
};

// While one lives, FindSegment answers from the level's grid. It refreshes the grid on entry;
// the geometry (vertex positions, segment corners, segment slots) must not change while it
// lives. The level's step holds one; so may tests and benchmarks.
class FIXEDGEOMETRY {
 public:
  explicit FIXEDGEOMETRY(const ORVLEVEL& level);
  ~FIXEDGEOMETRY();
  FIXEDGEOMETRY(const FIXEDGEOMETRY&) = delete;
  FIXEDGEOMETRY& operator=(const FIXEDGEOMETRY&) = delete;

 private:
  SEGMENTGRID& grid;
};

// The reach of a thing during one step: an axis box around the path of its box centre
// grown by its box's half-diagonal bound, so that two things whose reaches do not meet
// cannot hit each other (ORVLEVEL::ThingsCollide is false for them).
struct THINGREACH {
  float lo[3];
  float hi[3];
  // False for a thing with non-finite or enormous values: it has to meet every thing.
  bool bounded;
};
THINGREACH ReachOfThing(const THING& thing);
// The same for a thing that started the step at `start` instead of its prevPosition.
THINGREACH ReachOfThing(const THING& thing, const VECTOR3D& start);
bool ReachesMeet(const THINGREACH& a, const THINGREACH& b);

// A loose hash grid of the things that can take part in pairs (present and not ghosts),
// each filed in one cell by the centre of its reach; things much larger than the rest, and
// unbounded ones, are kept apart in short lists.
class THINGGRID {
 public:
  // Files every thing of the table anew.
  void Build(const THINGTABLE& things);
  // Files thing i again after it has moved.
  void Move(const THINGTABLE& things, int i);
  // The things with slot above `after` whose reach may meet thing i's, ascending; returns
  // their count. out holds at least MAX_THINGS entries.
  int Candidates(int i, int after, int* out) const;

  // While the update pass runs, FindTouchingThing asks the grid. Every thing is filed again
  // right after its own update; things added during the pass are tried for every query
  // until their creator's update has returned. This rests on what every Update keeps to:
  // it moves, turns or ghosts only its own thing and the things it has just created.
  bool live = false;
  void Refile(const THINGTABLE& things, int i);
  void NoteAdded(int slot);
  void FileAdded(const THINGTABLE& things);
  // The filed and newly added things whose reach may meet r, ascending.
  int Meeting(const THINGREACH& r, int* out) const;
  // During the pass: the slots holding a thing of exactly class SPACESHIP, ascending.
  const int* Ships(int& count) const {
    count = shipCount;
    return ships;
  }
  // Beside the list: each listed ship's team, and the index just past the run of listed
  // ships of that same team that it starts or continues. A team changes only with the ship.
  int32_t shipTeam[MAX_THINGS] = {};
  int teamRunEnd[MAX_THINGS] = {};

 private:
  static constexpr int BUCKETS = 4096;
  // A query wider than this many cells walks every filed thing instead.
  static constexpr int MAX_QUERY_CELLS = 512;

  void File(int i);
  void Unfile(int i);
  int64_t CellOf(float x) const;
  static unsigned BucketOf(int64_t x, int64_t y, int64_t z);

  enum : uint8_t { NOT_FILED = 0, IN_GRID, OUTLIER };
  THINGREACH reach[MAX_THINGS] = {};
  uint8_t kind[MAX_THINGS] = {};
  int64_t cell[MAX_THINGS][3] = {};
  int next[MAX_THINGS] = {};
  int prev[MAX_THINGS] = {};
  int head[BUCKETS] = {};
  // Large and unbounded things, ascending: every query looks at them.
  int outliers[MAX_THINGS] = {};
  int outlierCount = 0;
  int added[MAX_THINGS] = {};
  int addedCount = 0;
  int ships[MAX_THINGS] = {};
  int shipCount = 0;
  bool isShip[MAX_THINGS] = {};
  int32_t teamOf[MAX_THINGS] = {};
  void NoteShip(const THINGTABLE& things, int i);
  void MarkTeamRuns();
  int Gather(const THINGREACH& r, int after, int* out) const;
  // Half-extent limit of things filed in the grid, and the grid's cell size.
  float looseness = 1.0f;
  float cellSize = 2.0f;
  float inverseCell = 0.5f;
};

// The slots that can hold a thing of exactly class SPACESHIP, in ascending order: while the
// update pass runs, the level's list of them; otherwise every slot. Slot k is At(k). With
// the list come the ships' teams, so that a run of one team can be passed over whole.
struct SHIPSLOTS {
  const int* list;
  int count;
  const int32_t* team;
  const int* teamRunEnd;
  int At(int k) const { return list ? list[k] : k; }
};
SHIPSLOTS ShipSlots(const ORVLEVEL& level);
