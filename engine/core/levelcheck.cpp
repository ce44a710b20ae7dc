/*
 * Examines a level and lists what is wrong with it as problems, each with a kind, a severity, a
 * place and a text in code page 1250. LEVELCHECKER::Check drives one RUN over the level: first the
 * raw indices and links, then segment shapes and overlaps, then textures, then where things,
 * lights and points stand, and last what can be reached from the start. The order matters, because
 * earlier passes collect lists that later ones read, and a pass leaves out what it cannot judge
 * when an earlier one has reported it. Working buffers and texture file results stay in the
 * checker between runs. The functions at the end turn problems into lines of text, counts and
 * JSON.
 */
#include "orv/levelcheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "orv/bmpfile.h"
#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/filelookup.h"
#include "orv/lasershot.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace fs = std::filesystem;

namespace {

// The same room the renderer decodes into: a picture it refuses for size is refused here.
constexpr size_t IMAGE_BYTES = 3000000;

// Corner positions are judged against a tolerance that grows with the segment, so that
// the rounding of a large level's coordinates is never taken for a fault.
constexpr float SHAPE_TOLERANCE = 1e-3f;

// Indexed by PROBLEMKIND in ProblemKindName, so the order must follow the enum. A kind added
// without a name here would leave a null entry at the end of the table.
const char* const KIND_NAMES[PROBLEM_KIND_COUNT] = {
    "loader",          "bad-vertex",         "bad-segment-type",     "bad-wall-type",
    "bad-door-state",  "bad-door-corner",    "bad-texture-index",    "open-into-nothing",
    "shot-into-nothing", "opaque-window",    "missing-neighbour",    "one-sided-neighbour",
    "open-passage",    "one-sided-door",     "one-sided-shootthrough", "untextured-door",
    "twisted-segment", "concave-segment",    "inside-out-segment",   "flat-segment",
    "overlapping-segments", "unused-texture", "texture-missing",     "texture-unreadable",
    "texture-size",    "outside-segments",   "near-wall",            "no-start",
    "start-enclosed",  "unreachable-segment",
};

// Matches the exact class only: an object of a class derived from T gives false. The pointer must
// not be null, as typeid of a dereferenced null pointer throws.
template <typename T>
bool Is(const THING* thing) {
  return typeid(*thing) == typeid(T);
}

// The first five classes are matched exactly, while ITEM goes through dynamic_cast and so takes in
// derived classes too. There the item's kind picks the name and has to be a valid index of
// ITEM_CLASS_NAMES.
const char* ThingClassName(const THING* thing) {
  if (Is<SPACESHIP>(thing)) return SPACESHIP::CLASS_NAME;
  if (Is<LASERSHOT>(thing)) return LASERSHOT::CLASS_NAME;
  if (Is<TEMPEST>(thing)) return TEMPEST::CLASS_NAME;
  if (Is<EXPLOSION>(thing)) return EXPLOSION::CLASS_NAME;
  if (Is<SPARK>(thing)) return SPARK::CLASS_NAME;
  if (const auto* item = dynamic_cast<const ITEM*>(thing)) return ITEM_CLASS_NAMES[item->kind];
  return "THING";
}

// The range is tested before the slot is read, so any number from a level's records may be passed,
// including the -1 that stands for no neighbour.
bool ValidSegment(const ORVLEVEL& level, int index) {
  return index >= 0 && index < MAX_SEGMENTS && level.segments[index] != nullptr;
}

// Has to hold before SegmentCorners is called, which follows the vertex pointers without a test.
bool CornersValid(const ORVLEVEL& level, const SEGMENT& segment) {
  for (int k = 0; k < CORNER_COUNT; ++k) {
    const int v = segment.vertex[k];
    if (v < 0 || v >= MAX_VERTICES || !level.vertices[v]) return false;
  }
  return true;
}

// Sorting makes two sides comparable whatever corner they start at and whichever way they wind:
// vertices 7, 3, 9, 4 and 4, 9, 3, 7 both give 3, 4, 7, 9.
void SortedSideVertices(const SEGMENT& segment, int side, int out[SIDE_CORNER_COUNT]) {
  for (int i = 0; i < SIDE_CORNER_COUNT; ++i) out[i] = segment.vertex[sideCorners[side][i]];
  std::sort(out, out + SIDE_CORNER_COUNT);
}

// Compares vertex indices, not positions: two sides that coincide in space but use different
// vertices count as different.
bool SameSideVertices(const SEGMENT& a, int sa, const SEGMENT& b, int sb) {
  int va[SIDE_CORNER_COUNT];
  int vb[SIDE_CORNER_COUNT];
  SortedSideVertices(a, sa, va);
  SortedSideVertices(b, sb, vb);
  return std::equal(va, va + SIDE_CORNER_COUNT, vb);
}

// The side of b that leads back to a through side sa: the one with the same vertices,
// else the first that names a at all; -1 when none does.
int BackSide(const SEGMENT& a, int aIndex, int sa, const SEGMENT& b) {
  int first = -1;
  for (int j = 0; j < SIDE_COUNT; ++j) {
    if (b.neighbour[j] != aIndex) continue;
    if (SameSideVertices(a, sa, b, j)) return j;
    // Kept as a fallback while the search goes on for a side with the same vertices. It lets Links
    // tell a passage that does not close from a neighbour that does not link back.
    if (first == -1) first = j;
  }
  return first;
}

// A door counts whatever its doorState, so a closed door neither blocks the search in Reach nor
// excuses a side that leads nowhere.
bool LetsShipThrough(int32_t wallType) {
  return wallType == WALL_PASSABLE || wallType == WALL_DOOR;
}

// A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, but 96 & 95 is 64. The n
// > 0 test is needed because 0 & -1 is 0 as well.
bool PowerOfTwo(int32_t n) {
  return n > 0 && (n & (n - 1)) == 0;
}

VECTOR3D Centroid(const VECTOR3D corners[CORNER_COUNT]) {
  VECTOR3D sum(0, 0, 0);
  for (int k = 0; k < CORNER_COUNT; ++k) sum = sum + corners[k];
  return sum * (1.0f / CORNER_COUNT);
}

// The largest extent of the corners' box: the scale of the segment's tolerances.
float Extent(const VECTOR3D corners[CORNER_COUNT]) {
  VECTOR3D lo = corners[0];
  VECTOR3D hi = corners[0];
  for (int k = 1; k < CORNER_COUNT; ++k) {
    lo = {std::fmin(lo.x, corners[k].x), std::fmin(lo.y, corners[k].y), std::fmin(lo.z, corners[k].z)};
    hi = {std::fmax(hi.x, corners[k].x), std::fmax(hi.y, corners[k].y), std::fmax(hi.z, corners[k].z)};
  }
  return std::fmax(hi.x - lo.x, std::fmax(hi.y - lo.y, hi.z - lo.z));
}

// The inward normal of a triangle by the side winding: (a - b) x (a - c).
VECTOR3D InwardNormal(const VECTOR3D& a, const VECTOR3D& b, const VECTOR3D& c) {
  // For a = (0,0,0), b = (1,0,0), c = (0,1,0) this gives (0,0,1). The length is twice the area of
  // the triangle, which the flatness limits and the volume sum rely on.
  return Cross(a - b, a - c);
}

// A side plane through its first three corners, facing in; false for three corners on a line.
bool SidePlane(const VECTOR3D corners[CORNER_COUNT], int side, float extent, VECTOR3D& normal,
               VECTOR3D& origin) {
  const VECTOR3D& c0 = corners[sideCorners[side][0]];
  const VECTOR3D n = InwardNormal(c0, corners[sideCorners[side][1]], corners[sideCorners[side][2]]);
  const float length = Length(n);
  // The length is an area, so the limit grows with the square of the extent: 0.01 for an extent of
  // 100. Written as a negation so that a NaN length is refused too; normal and origin are then
  // left unset.
  if (!(length > extent * extent * 1e-6f)) return false;
  normal = n * (1.0f / length);
  origin = c0;
  return true;
}

// Every vertex index must be valid, since the pointers are followed unchecked; callers make sure
// with CornersValid or by taking segments from the sound list.
void SegmentCorners(const ORVLEVEL& level, const SEGMENT& segment, VECTOR3D out[CORNER_COUNT]) {
  for (int k = 0; k < CORNER_COUNT; ++k) out[k] = *level.vertices[segment.vertex[k]];
}

// Strictly inside the segment's side planes, by more than the tolerance.
bool DeepInside(const VECTOR3D corners[CORNER_COUNT], float extent, const VECTOR3D& point) {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    VECTOR3D n, o;
    // A side without a usable plane cannot bound the segment, so no point counts as inside it.
    if (!SidePlane(corners, s, extent, n, o)) return false;
    // With an extent of 100 the point must be more than 0.1 in front of each plane; a point on a
    // shared side is therefore not inside.
    if (Dot(point - o, n) <= extent * SHAPE_TOLERANCE) return false;
  }
  return true;
}

// Text beyond 599 bytes is cut off, so a very long file name shortens the message instead of
// overrunning the buffer. The arguments must match the format as in printf, so strings go in as
// char pointers.
std::string Format(const char* format, ...) {
  char text[600];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The default is reachable: Links passes the wall type of the neighbour's side as it stands in the
// record, possibly before that side has been examined itself.
const char* WallTypeText(int32_t wallType) {
  switch (wallType) {
    case WALL_PASSABLE: return "átjárható"_cp1250;
    case WALL_NORMAL: return "normál fal"_cp1250;
    case WALL_DOOR: return "ajtó"_cp1250;
    case WALL_SHOOTTHROUGH: return "átlőhető"_cp1250;
    case WALL_SEETHROUGH: return "átnézhető"_cp1250;
    default: return "ismeretlen"_cp1250;
  }
}

}  // namespace

// A box with its edges along the axes, from the smallest to the largest coordinates of a segment's
// corners.
struct SEGMENTBOX {
  VECTOR3D lo, hi;
};

// What a run works in, kept by the checker from one run to the next so that a check after
// each edit allocates nothing once the level has stopped growing.
struct CHECKSCRATCH {
  // The first two lists are filled by the passes and read by later steps; reached and boxes are
  // indexed by segment slot, while queue, order and pairs hold slot numbers.
  std::vector<int> sound;
  std::vector<std::pair<int, int>> windows;
  std::vector<uint8_t> reached;
  std::vector<int> queue;
  std::vector<int> order;
  std::vector<std::pair<int, int>> pairs;
  std::vector<SEGMENTBOX> boxes;
};

namespace {

// One run of the checks over a level.
class RUN {
 public:
  // Holds references only, so the level, the problem list and the scratch must outlive the run.
  RUN(const ORVLEVEL& level, std::vector<LEVELPROBLEM>& out, CHECKSCRATCH& scratch)
      : sound(scratch.sound),
        windows(scratch.windows),
        level(level),
        out(out),
        reached(scratch.reached),
        queue(scratch.queue),
        order(scratch.order),
        pairs(scratch.pairs),
        boxes(scratch.boxes) {
    // These two are appended to during the run and would otherwise keep entries of the previous
    // level. The other buffers are set up by the pass that uses them; clearing keeps the capacity.
    sound.clear();
    windows.clear();
  }

  void Add(PROBLEMKIND kind, PROBLEMSEVERITY severity, const PROBLEMPLACE& place, std::string text) {
    out.push_back({kind, severity, place, std::move(text)});
  }

  // An index left at -1 is not part of the place: PlaceText and ProblemsJson skip negative ones.
  static PROBLEMPLACE Segment(int segment, int side = -1, int corner = -1) {
    PROBLEMPLACE p;
    p.segment = segment;
    p.side = side;
    p.corner = corner;
    return p;
  }

  // Works on the bare numbers and presumes nothing about them, so it can run on a damaged level.
  // Through Links it also fills windows, which Check reads once the textures are known.
  void Records() {
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      const SEGMENT* segment = level.segments[i];
      if (!segment) continue;
      for (int k = 0; k < CORNER_COUNT; ++k) {
        const int v = segment->vertex[k];
        // Unlike CornersValid this does not stop at the first bad corner, so each one is reported
        // with its number.
        if (v < 0 || v >= MAX_VERTICES || !level.vertices[v]) {
          Add(PROBLEM_BAD_VERTEX, PROBLEM_ERROR, Segment(i, -1, k),
              Format("a csúcs nem létező csúcspontra mutat (%d)"_cp1250, v));
        }
      }
      if (segment->segmentType < 0 || segment->segmentType >= SEGMENT_TYPE_COUNT) {
        Add(PROBLEM_BAD_SEGMENT_TYPE, PROBLEM_ERROR, Segment(i),
            Format("ismeretlen szegmenstípus (%d)"_cp1250, segment->segmentType));
      }
      // All sides are checked for bad values before any link is followed, which keeps the two
      // sorts of problem grouped within a segment.
      for (int s = 0; s < SIDE_COUNT; ++s) SideRecord(i, s, segment->side[s]);
      for (int s = 0; s < SIDE_COUNT; ++s) Links(i, s, *segment);
    }
  }

  // Segments with a bad vertex are passed over, as they have no shape to judge and Records has
  // already reported them. The overlap search has to wait until the loop has completed the list of
  // sound segments.
  void Shapes() {
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      const SEGMENT* segment = level.segments[i];
      if (!segment || !CornersValid(level, *segment)) continue;
      int side = -1;
      int corner = -1;
      const SEGMENTSHAPE shape = ShapeOfSegment(level, *segment, &side, &corner);
      LEVELPROBLEM problem;
      if (ShapeProblem(shape, i, side, corner, problem)) out.push_back(std::move(problem));
      // Overlaps are judged between sound segments only: the side planes of the others
      // do not bound what they hold.
      if (shape == SHAPE_SOUND) sound.push_back(i);
    }
    Overlaps();
  }

  // Sets the whole array itself, so the caller need not initialise it. An index that is out of
  // range or names an empty slot marks nothing; SideRecord reports it.
  void TextureUse(bool used[MAX_TEXTURES]) {
    std::fill(used, used + MAX_TEXTURES, false);
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      const SEGMENT* segment = level.segments[i];
      if (!segment) continue;
      for (int s = 0; s < SIDE_COUNT; ++s) {
        const int t = segment->side[s].texture;
        if (t >= 0 && t < MAX_TEXTURES && level.textures[t]) used[t] = true;
      }
    }
  }

  // Looks for the segment that holds each thing, light and special point. A thing or point outside
  // all segments is an error, a light only a warning; things that are inside are also measured
  // against the walls.
  void Placements() {
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* thing = level.things[i];
      if (!thing) continue;
      // An explosion is placed by its centre; its position plays no part.
      const auto* explosion = dynamic_cast<const EXPLOSION*>(thing);
      const VECTOR3D p = explosion ? explosion->centre : thing->position;
      PROBLEMPLACE place;
      place.thing = i;
      SEGMENT* holder = nullptr;
      const int segment = FindSegmentScan(level, p, &holder);
      if (segment == -1) {
        Add(PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_ERROR, place,
            Format("a cucc (%s) egy szegmensben sincs (%g, %g, %g)"_cp1250, ThingClassName(thing), p.x, p.y,
                   p.z));
        // Without a holding segment holder has nothing to measure against, so the wall test must
        // be skipped.
        continue;
      }
      NearWall(place, ThingClassName(thing), segment, *holder, p, thing->radius);
    }
    for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
      const STATICLIGHT* light = level.staticLights[i];
      if (!light) continue;
      SEGMENT* holder = nullptr;
      if (FindSegmentScan(level, light->position, &holder) != -1) continue;
      PROBLEMPLACE place;
      place.light = i;
      Add(PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_WARNING, place,
          Format("a fényforrás egy szegmensben sincs (%g, %g, %g)"_cp1250, light->position.x, light->position.y,
                 light->position.z));
    }
    for (int i = 0; i < MAX_SPECPOINTS; ++i) {
      const SPECPOINT* point = level.specPoints[i];
      if (!point) continue;
      SEGMENT* holder = nullptr;
      if (FindSegmentScan(level, point->position, &holder) != -1) continue;
      PROBLEMPLACE place;
      place.point = i;
      Add(PROBLEM_OUTSIDE_SEGMENTS, PROBLEM_ERROR, place,
          Format("a pont egy szegmensben sincs (%g, %g, %g)"_cp1250, point->position.x, point->position.y,
                 point->position.z));
    }
  }

  // A breadth-first search from the first start point in slot order. The queue is never shortened:
  // head walks along it, so at the end it lists the segments reached.
  void Reach() {
    int startPoint = -1;
    for (int i = 0; i < MAX_SPECPOINTS && startPoint == -1; ++i) {
      if (level.specPoints[i] && level.specPoints[i]->kind == SPECPOINT_START) startPoint = i;
    }
    if (startPoint == -1) {
      Add(PROBLEM_NO_START, PROBLEM_ERROR, PROBLEMPLACE(), "nincs kezdőpont"_cp1250);
      return;
    }
    SEGMENT* holder = nullptr;
    const int start = FindSegmentScan(level, level.specPoints[startPoint]->position, &holder);
    if (start == -1) return;  // reported with the placements
    reached.assign(MAX_SEGMENTS, 0);
    queue.clear();
    reached[start] = 1;
    queue.push_back(start);
    for (size_t head = 0; head < queue.size(); ++head) {
      const SEGMENT& segment = *level.segments[queue[head]];
      for (int s = 0; s < SIDE_COUNT; ++s) {
        const int n = segment.neighbour[s];
        // Only the wall type on the near side decides, so a passage open from one side can be
        // crossed in that direction alone. ValidSegment must come before reached[n], which it
        // keeps within bounds.
        if (!LetsShipThrough(segment.side[s].wallType) || !ValidSegment(level, n) || reached[n]) continue;
        // Marked when queued, not when visited, so a segment reached by two ways enters the queue
        // once and loops in the level come to an end.
        reached[n] = 1;
        queue.push_back(n);
      }
    }
    // Only the starting segment itself is in the queue, so no side of it led on. The segments left
    // over are still listed one by one below.
    if (queue.size() == 1) {
      PROBLEMPLACE place;
      place.point = startPoint;
      Add(PROBLEM_START_ENCLOSED, PROBLEM_ERROR, place,
          Format("a kezdőpont szegmenséből (%d. szegmens) nem lehet kijutni"_cp1250, start));
    }
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      if (!level.segments[i] || reached[i]) continue;
      Add(PROBLEM_UNREACHABLE_SEGMENT, PROBLEM_WARNING, Segment(i),
          "a kezdőpontból nem lehet ide eljutni"_cp1250);
    }
  }

  std::vector<int>& sound;  // segments whose shape is sound, in slot order

 private:
  void SideRecord(int i, int s, const SIDE& side) {
    // -1 means no texture and is allowed; any other value must name a filled slot. The range is
    // tested before the table is read.
    if (side.texture != -1 && (side.texture < 0 || side.texture >= MAX_TEXTURES || !level.textures[side.texture])) {
      Add(PROBLEM_BAD_TEXTURE_INDEX, PROBLEM_ERROR, Segment(i, s),
          Format("a textúra sorszáma nincs a textúratáblában (%d)"_cp1250, side.texture));
    }
    if (side.wallType < 0 || side.wallType >= WALL_TYPE_COUNT) {
      Add(PROBLEM_BAD_WALL_TYPE, PROBLEM_ERROR, Segment(i, s),
          Format("ismeretlen faltípus (%d)"_cp1250, side.wallType));
    }
    if (side.doorState < 0 || side.doorState >= DOOR_STATE_COUNT) {
      Add(PROBLEM_BAD_DOOR_STATE, PROBLEM_ERROR, Segment(i, s),
          Format("ismeretlen ajtóállapot (%d)"_cp1250, side.doorState));
    }
    if (side.doorCorner < 0 || side.doorCorner > 3) {
      Add(PROBLEM_BAD_DOOR_CORNER, PROBLEM_ERROR, Segment(i, s),
          Format("az ajtó csúcsa nem 0 és 3 közötti (%d)"_cp1250, side.doorCorner));
    }
    // Looks for -1 alone: a door with some other invalid index has already been reported as a bad
    // texture index.
    if (side.wallType == WALL_DOOR && side.texture == -1) {
      Add(PROBLEM_UNTEXTURED_DOOR, PROBLEM_ERROR, Segment(i, s),
          "az ajtó oldala textúrázatlan: a játékban nem látszik"_cp1250);
    }
  }

  // Judges a link from this side only; the far side gets its turn with its own segment. A door
  // facing a normal wall is thus reported once, on the door's side. The early returns matter, as
  // each later test needs a neighbour that exists and links back.
  void Links(int i, int s, const SEGMENT& segment) {
    const SIDE& side = segment.side[s];
    const int n = segment.neighbour[s];
    if (n == -1) {
      if (LetsShipThrough(side.wallType)) {
        Add(PROBLEM_OPEN_INTO_NOTHING, PROBLEM_ERROR, Segment(i, s),
            Format("%s oldal, mögötte nincs szegmens: a hajó kirepül a pályáról"_cp1250,
                   side.wallType == WALL_DOOR ? "ajtó"_cp1250 : "átjárható"_cp1250));
      } else if (side.wallType == WALL_SHOOTTHROUGH) {
        Add(PROBLEM_SHOT_INTO_NOTHING, PROBLEM_ERROR, Segment(i, s),
            "átlőhető oldal, mögötte nincs szegmens: a lövések kirepülnek a pályáról"_cp1250);
      } else if (side.wallType == WALL_SEETHROUGH) {
        // Whether such a window is a problem depends on its texture having transparent texels,
        // which is not known until Check has read the files.
        windows.push_back({i, s});
      }
      return;
    }
    // Negative numbers other than -1 end up here too, along with those past the table and those of
    // empty slots.
    if (!ValidSegment(level, n)) {
      Add(PROBLEM_MISSING_NEIGHBOUR, PROBLEM_ERROR, Segment(i, s),
          Format("a szomszéd szegmens nem létezik (%d)"_cp1250, n));
      return;
    }
    const SEGMENT& other = *level.segments[n];
    const int back = BackSide(segment, i, s, other);
    if (back == -1) {
      Add(PROBLEM_ONE_SIDED_NEIGHBOUR, PROBLEM_ERROR, Segment(i, s),
          Format("a szomszéd (%d. szegmens) nem kapcsolódik vissza ide"_cp1250, n));
      return;
    }
    // No return here: the wall types on both sides can still be compared, even when back is only
    // the fallback side.
    if (!SameSideVertices(segment, s, other, back)) {
      Add(PROBLEM_OPEN_PASSAGE, PROBLEM_ERROR, Segment(i, s),
          Format("az átjáró nem zárul: a túloldal (%d. szegmens, %d. oldal) csúcspontjai mások"_cp1250, n,
                 back));
    }
    const int32_t there = other.side[back].wallType;
    if (side.wallType == WALL_DOOR && there != WALL_DOOR) {
      Add(PROBLEM_ONE_SIDED_DOOR, PROBLEM_ERROR, Segment(i, s),
          Format("ajtó az átjárónak csak ezen az oldalán: a túloldal (%d. szegmens, %d. oldal) %s"_cp1250, n,
                 back, WallTypeText(there)));
    }
    if (side.wallType == WALL_SHOOTTHROUGH && there != WALL_SHOOTTHROUGH) {
      Add(PROBLEM_ONE_SIDED_SHOOTTHROUGH, PROBLEM_ERROR, Segment(i, s),
          Format("átlőhető az átjárónak csak ezen az oldala: a túloldal (%d. szegmens, %d. oldal) %s"_cp1250, n,
                 back, WallTypeText(there)));
    }
  }

  // Sweeps along x so that not every pair needs the costly test. Boxes are sorted by their low x
  // and each is compared with those after it until one starts beyond its end.
  void Overlaps() {
    // Indexed by slot. Slots of segments that are not sound may hold boxes of an earlier run, but
    // nothing reads them, as order is a copy of sound.
    boxes.resize(MAX_SEGMENTS);
    for (const int i : sound) {
      VECTOR3D c[CORNER_COUNT];
      SegmentCorners(level, *level.segments[i], c);
      SEGMENTBOX& b = boxes[i];
      b.lo = b.hi = c[0];
      for (int k = 1; k < CORNER_COUNT; ++k) {
        b.lo = {std::fmin(b.lo.x, c[k].x), std::fmin(b.lo.y, c[k].y), std::fmin(b.lo.z, c[k].z)};
        b.hi = {std::fmax(b.hi.x, c[k].x), std::fmax(b.hi.y, c[k].y), std::fmax(b.hi.z, c[k].z)};
      }
    }
    order = sound;
    // Equal low x values are ordered by slot, so the result does not depend on how the sort treats
    // ties. NaN cannot upset the comparison, since ShapeOfCorners calls a segment with a NaN
    // corner flat.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return boxes[a].lo.x < boxes[b].lo.x || (boxes[a].lo.x == boxes[b].lo.x && a < b);
    });
    pairs.clear();
    for (size_t x = 0; x < order.size(); ++x) {
      const int a = order[x];
      const SEGMENTBOX& ba = boxes[a];
      for (size_t y = x + 1; y < order.size(); ++y) {
        const int b = order[y];
        const SEGMENTBOX& bb = boxes[b];
        // All later boxes start at least as far along x. If a spans 0 to 10, a box starting at 4
        // is tested and one starting at 10 ends the search, since touching is not overlapping.
        if (bb.lo.x >= ba.hi.x) break;
        if (bb.lo.y >= ba.hi.y || bb.hi.y <= ba.lo.y || bb.lo.z >= ba.hi.z || bb.hi.z <= ba.lo.z) continue;
        // Tested both ways because a small segment within a large one has points in the large one,
        // while no sampled point of the large one need lie in the small.
        if (Overlap(a, b) || Overlap(b, a)) pairs.push_back({std::min(a, b), std::max(a, b)});
      }
    }
    // The sweep finds pairs in x order; sorting lists them by slot. Each pair is reported once, at
    // its lower segment, with the higher one named in the text.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [a, b] : pairs) {
      Add(PROBLEM_OVERLAPPING_SEGMENTS, PROBLEM_ERROR, Segment(a),
          Format("a szegmens átfed egy másikkal (%d. szegmens)"_cp1250, b));
    }
  }

  // Whether a point of a (its corners, side centres and centre, each drawn a little
  // towards the centre, so that sides a shares with b do not count) lies deep inside b.
  bool Overlap(int a, int b) const {
    VECTOR3D ca[CORNER_COUNT];
    VECTOR3D cb[CORNER_COUNT];
    SegmentCorners(level, *level.segments[a], ca);
    SegmentCorners(level, *level.segments[b], cb);
    const VECTOR3D centre = Centroid(ca);
    const float extent = Extent(cb);
    // Moves the point a twentieth of the way to the centre: a corner 100 away moves by 5.
    const auto inward = [&](const VECTOR3D& p) { return p + (centre - p) * 0.05f; };
    if (DeepInside(cb, extent, centre)) return true;
    for (int k = 0; k < CORNER_COUNT; ++k) {
      if (DeepInside(cb, extent, inward(ca[k]))) return true;
    }
    for (int s = 0; s < SIDE_COUNT; ++s) {
      VECTOR3D mid(0, 0, 0);
      for (int i = 0; i < SIDE_CORNER_COUNT; ++i) mid = mid + ca[sideCorners[s][i]];
      // The factor of 0.25 averages the four corners summed above.
      if (DeepInside(cb, extent, inward(mid * 0.25f))) return true;
    }
    return false;
  }

  // Gives at most one warning for a thing, for the first side in order that is too close, even if
  // others are closer.
  void NearWall(const PROBLEMPLACE& place, const char* className, int segmentIndex, const SEGMENT& segment,
                const VECTOR3D& p, float radius) {
    // The negated test also skips a NaN radius, besides zero and negative ones.
    if (!(radius > 0.0f) || !CornersValid(level, segment)) return;
    VECTOR3D c[CORNER_COUNT];
    SegmentCorners(level, segment, c);
    const float extent = Extent(c);
    for (int s = 0; s < SIDE_COUNT; ++s) {
      // A passable side with a segment behind it is no wall. A door still counts as one, as does a
      // passable side that leads nowhere.
      if (segment.side[s].wallType == WALL_PASSABLE && ValidSegment(level, segment.neighbour[s])) continue;
      VECTOR3D n, o;
      if (!SidePlane(c, s, extent, n, o)) continue;
      const float d = Dot(p - o, n);
      // d is the signed distance from the side's plane, positive inwards. A thing of radius 5 at a
      // distance of 3.2 is reported; one exactly 5 away is not.
      if (d >= radius) continue;
      Add(PROBLEM_NEAR_WALL, PROBLEM_WARNING, place,
          Format("a cucc (%s) közelebb van a falhoz (%d. szegmens, %d. oldal: %.1f), mint a sugara (%.1f)"_cp1250,
                 className, segmentIndex, s, d, radius));
      return;
    }
  }

 public:
  std::vector<std::pair<int, int>>& windows;  // see-through sides into nothing

 private:
  const ORVLEVEL& level;
  std::vector<LEVELPROBLEM>& out;
  std::vector<uint8_t>& reached;
  std::vector<int>& queue;
  std::vector<int>& order;
  std::vector<std::pair<int, int>>& pairs;
  std::vector<SEGMENTBOX>& boxes;
};

}  // namespace

// The tests run from the broadest fault to the finest, and the first that applies is the answer.
// Both output pointers may be null; otherwise they receive -1 wherever the answer names no side or
// corner.
SEGMENTSHAPE ShapeOfCorners(const VECTOR3D corners[CORNER_COUNT], int* sideOut, int* cornerOut) {
  int side = -1;
  int corner = -1;
  // Captures side and corner by reference, so whatever a test has just set is what gets written
  // out.
  const auto answer = [&](SEGMENTSHAPE shape) {
    if (sideOut) *sideOut = side;
    if (cornerOut) *cornerOut = corner;
    return shape;
  };
  const float extent = Extent(corners);
  const VECTOR3D centre = Centroid(corners);
  // Six times the volume, summed over the triangles of the sides as they face the centre.
  float volume = 0.0f;
  // In a cube of edge 1 with its sides facing in, each triangle adds 0.5, so the twelve give 6 for
  // a volume of 1. Sides facing out give -6.
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const VECTOR3D& c0 = corners[sideCorners[s][0]];
    const VECTOR3D& c1 = corners[sideCorners[s][1]];
    const VECTOR3D& c2 = corners[sideCorners[s][2]];
    const VECTOR3D& c3 = corners[sideCorners[s][3]];
    volume += Dot(centre - c0, InwardNormal(c0, c1, c2)) + Dot(centre - c0, InwardNormal(c0, c2, c3));
  }
  // The limit grows with the cube of the extent: at an extent of 10 it is 0.1, against 6000 for a
  // full cube. A NaN volume also counts as flat.
  if (!(std::fabs(volume) > extent * extent * extent * 1e-4f)) return answer(SHAPE_FLAT);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    const VECTOR3D& c0 = corners[sideCorners[s][0]];
    const VECTOR3D& c1 = corners[sideCorners[s][1]];
    const VECTOR3D& c2 = corners[sideCorners[s][2]];
    const VECTOR3D& c3 = corners[sideCorners[s][3]];
    // The two halves of a side that crosses itself face opposite ways, whichever diagonal
    // splits it.
    if (Dot(InwardNormal(c0, c1, c3), InwardNormal(c1, c2, c3)) < 0.0f ||
        Dot(InwardNormal(c0, c1, c2), InwardNormal(c0, c2, c3)) < 0.0f) {
      side = s;
      return answer(SHAPE_TWISTED);
    }
  }
  // Must come before the plane test: with the planes facing out, the opposite corners would lie
  // behind them and the segment would be called concave.
  if (volume < 0.0f) return answer(SHAPE_INSIDE_OUT);
  for (int s = 0; s < SIDE_COUNT; ++s) {
    VECTOR3D n, o;
    // A segment can have volume and still have a side whose first three corners lie on a line;
    // that is answered as flat too.
    if (!SidePlane(corners, s, extent, n, o)) {
      side = s;
      return answer(SHAPE_FLAT);
    }
    // Includes the side's own corners, since the plane runs through three of them and the fourth
    // may lie off it. At an extent of 100 a corner may be up to 0.1 behind.
    for (int k = 0; k < CORNER_COUNT; ++k) {
      if (Dot(corners[k] - o, n) < -extent * SHAPE_TOLERANCE) {
        side = s;
        corner = k;
        return answer(SHAPE_CONCAVE);
      }
    }
  }
  return answer(SHAPE_SOUND);
}

SEGMENTSHAPE ShapeOfSegment(const ORVLEVEL& level, const SEGMENT& segment, int* side, int* corner) {
  VECTOR3D c[CORNER_COUNT];
  for (int k = 0; k < CORNER_COUNT; ++k) c[k] = SegmentCorner(level, segment, k);
  return ShapeOfCorners(c, side, corner);
}

// The folders are searched in the order given. The scratch is made once and handed to each run.
LEVELCHECKER::LEVELCHECKER(std::vector<std::string> textureFolders)
    : folders(std::move(textureFolders)), scratch(std::make_unique<CHECKSCRATCH>()) {}

// Defined here, where CHECKSCRATCH is a complete type, as the unique_ptr needs that to delete it.
LEVELCHECKER::~LEVELCHECKER() = default;

// Finds the file and reads its time and size on every call, but decodes it again only if one of
// these has changed. Results are kept by the name as the level writes it, failures included, so
// textures with the same name share an entry.
const LEVELCHECKER::TEXTUREFILE& LEVELCHECKER::TextureFile(const std::string& name) {
  std::string path;
  std::string host = name;
  // Names may use backslashes: textures\wall.bmp in the folder levels is looked for as
  // levels/textures/wall.bmp.
  std::replace(host.begin(), host.end(), '\\', '/');
  if (!host.empty() && host.front() == '/') {
    path = FindFileIgnoringCase(host);
  } else {
    for (const std::string& folder : folders) {
      // An empty folder would turn the name into a path from the root.
      if (folder.empty()) continue;
      path = FindFileIgnoringCase(folder + "/" + host);
      if (!path.empty()) break;
    }
  }
  std::error_code error;
  int64_t stamp = -1;
  int64_t size = -1;
  if (!path.empty()) {
    // The overloads with an error code do not throw if the file vanishes after it was found. The
    // code is not looked at, because the values serve only for comparison with the stored ones.
    stamp = static_cast<int64_t>(fs::last_write_time(path, error).time_since_epoch().count());
    size = static_cast<int64_t>(fs::file_size(path, error));
  }
  TEXTUREFILE& file = textureFiles[name];
  if (file.checked && file.path == path && file.stamp == stamp && file.size == size) return file;
  // Starts from a blank entry so that no reason, size or key flag of the former file survives.
  file = TEXTUREFILE();
  file.checked = true;
  file.path = path;
  file.stamp = stamp;
  file.size = size;
  if (path.empty()) return file;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    file.reason = std::strerror(errno);
    return file;
  }
  BMPLAYOUT layout;
  if (const char* problem = ReadBmpLayout(in, IMAGE_BYTES, layout)) {
    file.reason = problem;
  } else {
    file.width = layout.width;
    file.height = layout.height;
    // The buffer is a member with room for the largest picture accepted, so it is reused from file
    // to file.
    image.resize(IMAGE_BYTES);
    DecodeBmp(in, layout, image.data(), 0.0f, 0.0f, 0.0f);
    const size_t texels = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height);
    // Texels take four bytes, and a zero in the fourth marks a transparent one. A single one is
    // enough, so the loop stops there.
    for (size_t i = 0; i < texels && !file.keyed; ++i) file.keyed = image[i * 4 + 3] == 0;
  }
  std::fclose(in);
  return file;
}

// The returned list belongs to the checker and is overwritten by the next call. Windows are judged
// after the texture loop because they need its readable and keyed results.
const std::vector<LEVELPROBLEM>& LEVELCHECKER::Check(const ORVLEVEL& level) {
  problems.clear();
  RUN run(level, problems, *scratch);
  run.Records();
  run.Shapes();

  bool used[MAX_TEXTURES];
  run.TextureUse(used);
  bool readable[MAX_TEXTURES] = {};
  bool keyed[MAX_TEXTURES] = {};
  for (int t = 0; t < MAX_TEXTURES; ++t) {
    const TEXTURE* texture = level.textures[t];
    if (!texture) continue;
    PROBLEMPLACE place;
    place.texture = t;
    const std::string name = texture->fileName;
    // An unused texture is still looked up below, so it can be reported both as unused and as
    // missing.
    if (!used[t]) {
      run.Add(PROBLEM_UNUSED_TEXTURE, PROBLEM_WARNING, place,
              Format("egyik oldal sem használja (%s)"_cp1250, name.c_str()));
    }
    const TEXTUREFILE& file = TextureFile(name);
    if (file.path.empty()) {
      run.Add(PROBLEM_TEXTURE_MISSING, PROBLEM_ERROR, place,
              Format("a textúrafájl nem található: %s"_cp1250, name.c_str()));
    } else if (!file.reason.empty()) {
      // The reason is converted so that the whole text is in code page 1250; ProblemsJson converts
      // all of it back to UTF-8.
      run.Add(PROBLEM_TEXTURE_UNREADABLE, PROBLEM_ERROR, place,
              Format("a textúrafájl nem tölthető be: %s (%s)"_cp1250, name.c_str(),
                     Utf8ToCp1250(file.reason).c_str()));
    } else {
      readable[t] = true;
      keyed[t] = file.keyed;
      if (!PowerOfTwo(file.width) || !PowerOfTwo(file.height)) {
        run.Add(PROBLEM_TEXTURE_SIZE, PROBLEM_WARNING, place,
                Format("a textúra mérete nem kettő hatványa: %s (%d×%d)"_cp1250, name.c_str(), file.width,
                       file.height));
      }
    }
  }
  for (const auto& [segment, side] : run.windows) {
    const int t = level.segments[segment]->side[side].texture;
    // The range test has to come first, as t may be -1 or a damaged index. A texture that could
    // not be read is left out, since nothing is known of its transparency.
    if (t < 0 || t >= MAX_TEXTURES || !readable[t] || keyed[t]) continue;
    run.Add(PROBLEM_OPAQUE_WINDOW, PROBLEM_WARNING, RUN::Segment(segment, side),
            "átnézhető oldal a semmibe, de a textúráján nincs átlátszó képpont"_cp1250);
  }
  run.Placements();
  run.Reach();
  return problems;
}

PROBLEMCOUNTS CountProblems(const std::vector<LEVELPROBLEM>& problems) {
  PROBLEMCOUNTS counts;
  // The conditional picks the counter itself, which is then incremented; whatever is not an error
  // counts as a warning.
  for (const LEVELPROBLEM& p : problems) (p.severity == PROBLEM_ERROR ? counts.errors : counts.warnings)++;
  return counts;
}

const char* SeverityText(PROBLEMSEVERITY severity) {
  return severity == PROBLEM_ERROR ? "hiba" : "figyelmeztetés"_cp1250;
}

// Segment 3 with side 2 gives "3. szegmens, 2. oldal". Numbers are the slot numbers counted from
// 0, negative ones are left out, and a place with none set gives an empty text.
std::string PlaceText(const PROBLEMPLACE& place) {
  std::string text;
  const auto part = [&](int32_t index, const char* noun) {
    if (index < 0) return;
    if (!text.empty()) text += ", ";
    text += Format("%d. %s", index, noun);
  };
  part(place.segment, "szegmens");
  part(place.side, "oldal");
  part(place.corner, "csúcs"_cp1250);
  part(place.thing, "cucc");
  part(place.light, "fényforrás"_cp1250);
  part(place.point, "különleges pont"_cp1250);
  part(place.texture, "textúra"_cp1250);
  return text;
}

// Returns false for a sound shape, but problem has been reset by then, so its earlier contents are
// lost in any case. side and corner are used only for the shapes that name them.
bool ShapeProblem(SEGMENTSHAPE shape, int segment, int side, int corner, LEVELPROBLEM& problem) {
  problem = {};
  problem.severity = PROBLEM_ERROR;
  problem.place.segment = segment;
  switch (shape) {
    case SHAPE_SOUND:
      return false;
    case SHAPE_FLAT:
      problem.kind = PROBLEM_FLAT_SEGMENT;
      problem.text = "a szegmens térfogata nulla"_cp1250;
      return true;
    case SHAPE_TWISTED:
      problem.kind = PROBLEM_TWISTED_SEGMENT;
      problem.place.side = side;
      problem.text = "a szegmens ki van csavarva: az oldal önmagát metszi"_cp1250;
      return true;
    case SHAPE_INSIDE_OUT:
      problem.kind = PROBLEM_INSIDE_OUT_SEGMENT;
      problem.text = "a szegmens ki van fordítva: az oldalai kifelé néznek"_cp1250;
      return true;
    case SHAPE_CONCAVE:
      problem.kind = PROBLEM_CONCAVE_SEGMENT;
      problem.place.side = side;
      problem.place.corner = corner;
      problem.text = Format("a szegmens nem konvex: a %d. csúcsa az oldal síkja mögött van"_cp1250, corner);
      return true;
  }
  // Reached only by a value that is none of the cases above.
  return false;
}

// An empty place is dropped together with its colon, so the text then follows the severity
// directly.
std::string ProblemLine(const LEVELPROBLEM& problem) {
  const std::string place = PlaceText(problem.place);
  return std::string(SeverityText(problem.severity)) + ": " + (place.empty() ? "" : place + ": ") + problem.text;
}

std::string CountsLine(const PROBLEMCOUNTS& counts) {
  return Format("%d hiba, %d figyelmeztetés"_cp1250, counts.errors, counts.warnings);
}

// The bound guards the table against a value past the last kind.
const char* ProblemKindName(PROBLEMKIND kind) {
  return kind < PROBLEM_KIND_COUNT ? KIND_NAMES[kind] : "unknown";
}

namespace {

void JsonString(std::string& out, const std::string& utf8) {
  out += '"';
  for (const char c : utf8) {
    // Plain char may be signed, in which case the bytes of accented letters would be negative and
    // be taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += Format("\\u%04x", u);
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

// Each text is converted from code page 1250 before it is escaped; the kind names are plain ASCII
// and need no conversion. An empty list gives [] and a newline.
std::string ProblemsJson(const std::vector<LEVELPROBLEM>& problems) {
  std::string out = "[";
  for (size_t i = 0; i < problems.size(); ++i) {
    const LEVELPROBLEM& p = problems[i];
    out += i == 0 ? "\n  {" : ",\n  {";
    out += "\"severity\": ";
    JsonString(out, Cp1250ToUtf8(SeverityText(p.severity)));
    out += ", \"kind\": ";
    JsonString(out, ProblemKindName(p.kind));
    out += ", \"place\": ";
    JsonString(out, Cp1250ToUtf8(PlaceText(p.place)));
    const auto field = [&](const char* name, int32_t value) {
      // Zero is written, being a valid slot; a negative index leaves the field out altogether.
      if (value >= 0) out += Format(", \"%s\": %d", name, value);
    };
    field("segment", p.place.segment);
    field("side", p.place.side);
    field("corner", p.place.corner);
    field("thing", p.place.thing);
    field("light", p.place.light);
    field("point", p.place.point);
    field("texture", p.place.texture);
    out += ", \"text\": ";
    JsonString(out, Cp1250ToUtf8(p.text));
    out += "}";
  }
  out += problems.empty() ? "]\n" : "\n]\n";
  return out;
}

// For levels/one.lev this is levels, and for a bare one.lev it is "." rather than an empty name,
// which TextureFile would skip as a folder.
std::string LevelFolder(const std::string& levelPath) {
  const std::string folder = fs::path(levelPath).parent_path().string();
  return folder.empty() ? "." : folder;
}
