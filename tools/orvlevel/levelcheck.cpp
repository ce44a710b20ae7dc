/*
 * Examines a level without changing it, writing a line for each fault found, and can also print a
 * listing of its contents. CheckLevel is the way in for checking: it has a CHECKER go through the
 * segments and then the placed things and points, and afterwards looks for a start point and for
 * the texture files. Broken references, values out of range and misplaced objects count as
 * problems and form the return value, while a missing start or texture file is only a warning,
 * counted separately.
 */
#include "levelcheck.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <typeinfo>

#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/filelookup.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/topology.h"

namespace {

// True for exactly the class T, not for classes derived from it. The pointer must not be null,
// since typeid on a null object throws.
template <typename T>
bool Is(const THING* thing) {
  return typeid(*thing) == typeid(T);
}

const char* ThingClassName(const THING* thing) {
  if (Is<SPACESHIP>(thing)) return SPACESHIP::CLASS_NAME;
  if (Is<LASERSHOT>(thing)) return LASERSHOT::CLASS_NAME;
  if (Is<TEMPEST>(thing)) return TEMPEST::CLASS_NAME;
  if (Is<EXPLOSION>(thing)) return EXPLOSION::CLASS_NAME;
  if (Is<SPARK>(thing)) return SPARK::CLASS_NAME;
  // Items are matched by dynamic_cast, so classes derived from ITEM are caught too; the kind then
  // picks the name.
  if (const auto* item = dynamic_cast<const ITEM*>(thing)) return ITEM_CLASS_NAMES[item->kind];
  return "THING";
}

// The range is tested before the table is read, so a wild index from a damaged level never reaches
// the lookup.
bool ValidVertex(const ORVLEVEL& level, int index) {
  return index >= 0 && index < MAX_VERTICES && level.vertices[index] != nullptr;
}

bool ValidSegment(const ORVLEVEL& level, int index) {
  return index >= 0 && index < MAX_SEGMENTS && level.segments[index] != nullptr;
}

// Neighbouring segments may list the corners of a common side in different orders. Sorting makes
// them comparable: 7, 2, 9, 4 and 4, 9, 2, 7 both become 2, 4, 7, 9.
std::array<int, 4> SortedSideVertices(const SEGMENT& segment, int side) {
  std::array<int, 4> v;
  for (int i = 0; i < 4; ++i) v[i] = segment.vertex[sideCorners[side][i]];
  std::sort(v.begin(), v.end());
  return v;
}

// Keeps the level, the output and a running count of problems for one check. The count is never
// reset, so each check needs an object of its own.
class CHECKER {
 public:
  CHECKER(const ORVLEVEL& level, std::FILE* out) : level(level), out(out) {}

  // Empty slots in the segment table are normal and are skipped. A result of 0 means that no
  // problem was found.
  int Run() {
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      if (level.segments[i]) CheckSegment(i, *level.segments[i]);
    }
    CheckPlacements();
    return problems;
  }

 private:
  // The arguments go straight to fprintf, so their types must fit the format and strings must be
  // passed as C strings. The line end is added here and left out of the messages.
  template <typename... A>
  void Problem(const char* format, A... args) {
    std::fprintf(out, format, args...);
    std::fputc('\n', out);
    ++problems;
  }

  void CheckSegment(int index, const SEGMENT& segment) {
    for (int k = 0; k < CORNER_COUNT; ++k) {
      if (!ValidVertex(level, segment.vertex[k])) {
        Problem("segment %d: corner %d names vertex %d, which does not exist", index, k, segment.vertex[k]);
      }
    }
    if (segment.segmentType < 0 || segment.segmentType >= SEGMENT_TYPE_COUNT) {
      Problem("segment %d: segment type %d is not 0..%d", index, segment.segmentType, SEGMENT_TYPE_COUNT - 1);
    }
    // Every side is examined even after an earlier fault, so one run can report several problems
    // for the same segment.
    for (int s = 0; s < SIDE_COUNT; ++s) {
      CheckSide(index, s, segment.side[s]);
      CheckNeighbour(index, s, segment);
    }
  }

  void CheckSide(int index, int s, const SIDE& side) {
    const bool textureLoaded =
        side.texture >= 0 && side.texture < MAX_TEXTURES && level.textures[side.texture];
    // A texture of -1 stands for none and passes; any other number must name a loaded slot.
    if (side.texture != -1 && !textureLoaded) {
      Problem("segment %d side %d: texture %d is not loaded", index, s, side.texture);
    }
    if (side.wallType < 0 || side.wallType >= WALL_TYPE_COUNT) {
      Problem("segment %d side %d: wall type %d is not 0..%d", index, s, side.wallType, WALL_TYPE_COUNT - 1);
    }
    if (side.doorState < 0 || side.doorState >= DOOR_STATE_COUNT) {
      Problem("segment %d side %d: door state %d is not 0..%d", index, s, side.doorState,
              DOOR_STATE_COUNT - 1);
    }
    if (side.doorCorner < 0 || side.doorCorner > 3) {
      Problem("segment %d side %d: door corner %d is not 0..3", index, s, side.doorCorner);
    }
  }

  void CheckNeighbour(int index, int s, const SEGMENT& segment) {
    const int n = segment.neighbour[s];
    // A neighbour of -1 is a closed wall, with nothing on the other side to compare.
    if (n == -1) return;
    if (!ValidSegment(level, n)) {
      Problem("segment %d side %d: neighbour %d does not exist", index, s, n);
      // Without an existing neighbour the checks below would follow a null pointer or read outside
      // the table.
      return;
    }
    const SEGMENT& other = *level.segments[n];
    bool leadsBack = false;
    bool shared = false;
    // The loop goes through all the sides instead of stopping at the first one leading back,
    // because two segments can be linked by more than one side and a later one may be the match.
    for (int j = 0; j < SIDE_COUNT; ++j) {
      if (other.neighbour[j] != index) continue;
      leadsBack = true;
      // Vertex numbers are compared, not positions: two separate vertices at the same point do not
      // make a shared side.
      if (SortedSideVertices(segment, s) == SortedSideVertices(other, j)) shared = true;
    }
    if (!leadsBack) {
      // Only one of the two messages appears: a missing way back already explains why no side is
      // shared.
      Problem("segment %d side %d: neighbour %d does not lead back to segment %d", index, s, n, index);
    } else if (!shared) {
      Problem("segment %d side %d: neighbour %d has no side back with the same four vertices", index, s, n);
    }
  }

  bool InsideASegment(const VECTOR3D& point) const {
    // FindSegment needs somewhere to put the segment it finds; only its return value matters here,
    // with -1 meaning that the point lies in none.
    SEGMENT* holder = nullptr;
    return FindSegment(level, point, &holder) != -1;
  }

  // Catches, for instance, an item placed in the middle of a cell that was deleted to make a
  // pillar.
  void CheckPlacements() {
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* thing = level.things[i];
      if (!thing) continue;
      // An explosion is placed by its centre; its position plays no part.
      const auto* explosion = dynamic_cast<const EXPLOSION*>(thing);
      const VECTOR3D p = explosion ? explosion->centre : thing->position;
      if (!InsideASegment(p)) {
        Problem("thing %d (%s) at (%g, %g, %g) is in no segment", i, ThingClassName(thing), p.x, p.y, p.z);
      }
    }
    for (int i = 0; i < MAX_SPECPOINTS; ++i) {
      const SPECPOINT* point = level.specPoints[i];
      if (!point || InsideASegment(point->position)) continue;
      Problem("special point %d (kind %d) at (%g, %g, %g) is in no segment", i, point->kind,
              point->position.x, point->position.y, point->position.z);
    }
  }

  const ORVLEVEL& level;
  std::FILE* out;
  int problems = 0;
};

// Backslashes are turned into slashes so that Windows-style names work, and upper and lower case
// are not told apart. A name that begins with a slash is looked up as it is; any other is tried in
// each folder in turn, so Sub\Wall.bmp with the folder "." becomes ./Sub/Wall.bmp.
bool TextureFileFound(const std::string& name, const std::vector<std::string>& folders) {
  std::string host = name;
  std::replace(host.begin(), host.end(), '\\', '/');
  if (!host.empty() && host.front() == '/') return !FindFileIgnoringCase(host).empty();
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    // An empty folder is skipped, because joining it to the name would give a path from the root
    // of the file system.
    return !folder.empty() && !FindFileIgnoringCase(folder + "/" + host).empty();
  });
}

}  // namespace

// Prints the totals first and then each occupied slot under its own number. Empty slots are left
// out, so the numbers can have gaps, but they match those in the checker's messages. Names are
// converted from code page 1250 to UTF-8 for output.
void PrintLevelInfo(const ORVLEVEL& level, std::FILE* out) {
  std::fprintf(out, "name: %s\n", Cp1250ToUtf8(level.name).c_str());
  std::fprintf(out, "vertices: %d\n", level.vertices.Count());
  std::fprintf(out, "segments: %d\n", level.segments.Count());
  std::fprintf(out, "textures: %d\n", level.textures.Count());
  std::fprintf(out, "things: %d\n", level.things.Count());
  std::fprintf(out, "lights: %d\n", level.staticLights.Count());
  std::fprintf(out, "specpoints: %d\n", level.specPoints.Count());
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (level.textures[i])
      std::fprintf(out, "texture %d: %s\n", i, Cp1250ToUtf8(level.textures[i]->fileName).c_str());
  }
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    std::fprintf(out, "segment %d: type %d, neighbours %d %d %d %d %d %d\n", i, s->segmentType,
                 s->neighbour[0], s->neighbour[1], s->neighbour[2], s->neighbour[3], s->neighbour[4],
                 s->neighbour[5]);
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!t) continue;
    std::fprintf(out, "thing %d: %s at (%g, %g, %g)\n", i, ThingClassName(t), t->position.x, t->position.y,
                 t->position.z);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    const STATICLIGHT* l = level.staticLights[i];
    if (!l) continue;
    std::fprintf(out, "light %d: at (%g, %g, %g), colour (%g, %g, %g), brightness %g\n", i, l->position.x,
                 l->position.y, l->position.z, l->colour.x, l->colour.y, l->colour.z, l->brightness);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    const SPECPOINT* p = level.specPoints[i];
    if (!p) continue;
    std::fprintf(out, "specpoint %d: kind %d at (%g, %g, %g)\n", i, p->kind, p->position.x, p->position.y,
                 p->position.z);
  }
}

// A bare file name such as Large.ORVLevel gives ".", and levels/Large.ORVLevel gives "levels". The
// dot matters because the texture search passes over empty folder names.
std::string FolderOf(const std::string& levelPath) {
  const std::string folder = std::filesystem::path(levelPath).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Returns the number of problems alone; the number of warnings goes to warningCount, which may be
// null if the caller does not want it.
int CheckLevel(const ORVLEVEL& level, const std::vector<std::string>& textureFolders, std::FILE* out,
               int* warningCount) {
  const int problems = CHECKER(level, out).Run();
  int warnings = 0;
  VECTOR3D start;
  if (!level.FindStartPoint(start)) {
    std::fprintf(out, "warning: the level has no start point\n");
    ++warnings;
  }
  std::set<std::string> named;
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (!level.textures[i]) continue;
    const std::string name = level.textures[i]->fileName;
    // A name is entered in the set before its file is looked for, so a texture loaded into two
    // slots is searched for once and draws at most one warning, with the lower slot number.
    if (!named.insert(name).second || TextureFileFound(name, textureFolders)) continue;
    std::fprintf(out, "warning: texture %d: the file %s is neither beside the level nor in the data folder\n",
                 i, Cp1250ToUtf8(name).c_str());
    ++warnings;
  }
  if (warningCount) *warningCount = warnings;
  return problems;
}
