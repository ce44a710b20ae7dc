/*
 * Builds a level out of unit cells on an integer grid by driving the same segment, texture, light
 * and placement functions an editor would, through a selection set in code. A map from cell to
 * segment number ties the grid to the level's tables, and each segment's look, along with textures
 * for single sides, is only noted while the shape is made. Dress then turns those notes into
 * textures, so cells, wall types and looks have to be settled before it runs. Finish comes last:
 * it lights the level, drops unused textures, checks the result and saves it. Most misuse or a
 * full table ends the program, while Finish reports its failures by returning false.
 */
#include "levelkit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "orv/edit/lighting.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/encoding.h"
#include "orv/levelcheck.h"
#include "orv/spaceship.h"
#include "orv/texture.h"

namespace {

// Both tables are indexed by DIRECTION, so their order must follow the enum: up, down, east, west,
// south, north. South is +z and north is -z, which is why a room further north has smaller k.
constexpr CELLPOS STEPS[DIRECTION_COUNT] = {{0, 1, 0},  {0, -1, 0}, {1, 0, 0},
                                            {-1, 0, 0}, {0, 0, 1},  {0, 0, -1}};
constexpr DIRECTION OPPOSITES[DIRECTION_COUNT] = {DOWN, UP, WEST, EAST, NORTH, SOUTH};

// One repeat of a texture covers a whole cell wall: twice what "restore" lays down.
constexpr float TEXTURE_SCALE = 2.0f;

VECTOR3D Vector(DIRECTION d) {
  const CELLPOS s = STEPS[d];
  return {static_cast<float>(s.i), static_cast<float>(s.j), static_cast<float>(s.k)};
}

// Exits on the spot, so callers need no error path after it. The level being built is not written,
// because saving is the last step of Finish.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "orvdemolevels: %s\n", what);
  std::exit(1);
}

// A zero vector comes back unchanged rather than being divided by its zero length.
VECTOR3D Unit(const VECTOR3D& v) {
  const float l = Length(v);
  return l > 0.0f ? v / l : v;
}

}  // namespace

CELLPOS Step(DIRECTION d) {
  return STEPS[d];
}

DIRECTION Opposite(DIRECTION d) {
  return OPPOSITES[d];
}

// Cell (0, 0, 0) is centred on the origin, so cell (-3, 0, 1) has its centre at (-3 * CELL, 0,
// CELL).
VECTOR3D CellCentre(const CELLPOS& c) {
  return {CELL * static_cast<float>(c.i), CELL * static_cast<float>(c.j), CELL * static_cast<float>(c.k)};
}

// Relies on the level already holding its first cube as segment 0, which becomes cell (0, 0, 0);
// everything else grows out of it. A name too long for the level's field is cut to fit.
LEVELKIT::LEVELKIT(ORVLEVEL& l, const char* name, const LOOK& firstLook) : level(l) {
  std::snprintf(level.name, sizeof level.name, "%s", name);
  cells[{0, 0, 0}] = 0;
  looks[0] = firstLook;
}

// Never returns a missing segment: an unknown cell ends the program. Code that merely wants to
// know whether a cell exists has to ask Has first.
int LEVELKIT::SegmentOf(const CELLPOS& c) const {
  const auto it = cells.find(c);
  if (it == cells.end()) {
    std::fprintf(stderr, "orvdemolevels: no cell at (%d, %d, %d)\n", c.i, c.j, c.k);
    std::exit(1);
  }
  return it->second;
}

// Side numbers are not tied to compass directions, so the side is found by geometry: the one whose
// centre, seen from the segment's centre, lies closest to d. In a cube the right side scores 1,
// the opposite one -1 and the other four 0.
int LEVELKIT::SideFacing(int s, DIRECTION d) {
  const SEGMENT& segment = *level.segments[s];
  VECTOR3D centre;
  for (const int v : segment.vertex) centre += *level.vertices[v];
  centre = centre / 8.0f;
  int best = 0;
  // Lower than any cosine, so the first side is always taken as a starting candidate.
  float bestDot = -2.0f;
  for (int side = 0; side < SIDE_COUNT; ++side) {
    VECTOR3D c[4];
    level.SideCornerPoints(s, side, c);
    const VECTOR3D sideCentre = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
    const float dot = Dot(Unit(sideCentre - centre), Vector(d));
    if (dot > bestDot) {
      bestDot = dot;
      best = side;
    }
  }
  return best;
}

// The editing functions act on a selection, so it is set before each of them. Work on a whole
// segment passes side 0, where the side does not matter.
void LEVELKIT::Select(int segment, int side) {
  selection = {segment, side, 0};
}

void LEVELKIT::Grow(const CELLPOS& from, DIRECTION d, const LOOK& look) {
  const CELLPOS to = from + Step(d);
  if (Has(to)) Fail("a cell grows where one is already");
  const int parent = SegmentOf(from);
  const int side = SideFacing(parent, d);
  Select(parent, side);
  if (!GrowSegment(level, selection)) Fail("the segment table or the vertex table is full");
  // The new segment's number is read back from the parent's side, where growing has linked it.
  const int grown = level.segments[parent]->neighbour[side];
  cells[to] = grown;
  looks[grown] = look;
}

// Returns the last cell grown, or from itself when count is 0. Two cells east of (4, 0, -1) end at
// (6, 0, -1), ready for a room that starts at 7.
CELLPOS LEVELKIT::Corridor(const CELLPOS& from, DIRECTION d, int count, const LOOK& look) {
  CELLPOS at = from;
  for (int n = 0; n < count; ++n) {
    Grow(at, d, look);
    at = at + Step(d);
  }
  return at;
}

void LEVELKIT::Join(int a, int sa, int b, int sb) {
  // The join dialog's corner number is whichever corner of the clicked side meets the
  // selected side's corner 0; here it is found by where the corners lie.
  VECTOR3D pa[4], pb[4];
  level.SideCornerPoints(a, sa, pa);
  level.SideCornerPoints(b, sb, pb);
  for (int shift = 0; shift < 4; ++shift) {
    bool match = true;
    // Sides facing each other run round their corners in opposite senses, hence the 3 minus. With
    // shift 1, corners 0, 1, 2, 3 of the first side must meet corners 2, 1, 0, 3 of the second,
    // each within 0.01 units.
    for (int i = 0; i < 4 && match; ++i) match = Length(pa[i] - pb[(3 - (shift + i) % 4 + 4) % 4]) < 0.01f;
    if (match) {
      JoinSides(level, a, sa, b, sb, shift);
      return;
    }
  }
  Fail("two sides to be joined do not lie on each other");
}

void LEVELKIT::Open(const CELLPOS& a, DIRECTION d) {
  const int sa = SegmentOf(a);
  const int sb = SegmentOf(a + Step(d));
  const int sideA = SideFacing(sa, d);
  // Already joined, as a cell is with the one it grew from; Room counts on this when it opens a
  // cell towards its own parent.
  if (level.segments[sa]->neighbour[sideA] != -1) return;
  Join(sa, sideA, sb, SideFacing(sb, Opposite(d)));
}

void LEVELKIT::Room(const CELLBOX& box, const CELLPOS& entrance, const LOOK& look) {
  // The entrance must exist beforehand, either as the level's first cell or grown from a
  // neighbouring corridor. It takes on the room's look here, since it may have been grown with
  // another.
  if (!box.Contains(entrance) || !Has(entrance)) Fail("a room's entrance is not one of its cells");
  looks[SegmentOf(entrance)] = look;
  // Cells grow in rows along x, then the rows grow into a layer along y, then the layers
  // along z; each new cell is then opened into the neighbours that came before it. In
  // this order a join only ever moves corners of sides that are still closed walls.
  auto growTowards = [&](const CELLPOS& c, const CELLPOS& origin) {
    if (Has(c)) return;
    DIRECTION d;
    // Picks the parent one step nearer the entrance, settling z first, then y, then x. With the
    // entrance at (0, 0, 0), cell (2, 1, -3) grows north out of (2, 1, -2), which the loops below
    // have made by then.
    if (c.k != origin.k)
      d = c.k > origin.k ? SOUTH : NORTH;
    else if (c.j != origin.j)
      d = c.j > origin.j ? UP : DOWN;
    else
      d = c.i > origin.i ? EAST : WEST;
    Grow(c + Step(Opposite(d)), d, look);
    const CELLPOS west = c + Step(WEST), below = c + Step(DOWN);
    // Looking west and below is enough, because a neighbour added later on the east or above opens
    // back to this cell or grew from it. The box test keeps walls shut towards cells outside the
    // room.
    if (box.Contains(west) && Has(west)) Open(west, EAST);
    if (box.Contains(below) && Has(below)) Open(below, UP);
  };
  const CELLPOS e = entrance;
  // Lists the coordinates outwards from the entrance, leaving out its own: from 0 within -3..3 it
  // gives 1, 2, 3, -1, -2, -3. Each one thus has its inner neighbour in place.
  auto away = [](int from, int low, int high) {
    std::vector<int> order;
    for (int v = from + 1; v <= high; ++v) order.push_back(v);
    for (int v = from - 1; v >= low; --v) order.push_back(v);
    return order;
  };
  for (const int i : away(e.i, box.low.i, box.high.i)) growTowards({i, e.j, e.k}, e);
  for (const int j : away(e.j, box.low.j, box.high.j)) {
    for (int i = box.low.i; i <= box.high.i; ++i) growTowards({i, j, e.k}, e);
  }
  for (const int k : away(e.k, box.low.k, box.high.k)) {
    for (int j = box.low.j; j <= box.high.j; ++j) {
      for (int i = box.low.i; i <= box.high.i; ++i) growTowards({i, j, k}, e);
    }
  }
}

void LEVELKIT::SetWall(const CELLPOS& a, DIRECTION d, WALLTYPE type, const char* texture) {
  const int sa = SegmentOf(a);
  const int sb = SegmentOf(a + Step(d));
  const int sideA = SideFacing(sa, d);
  const int sideB = SideFacing(sb, Opposite(d));
  if (level.segments[sa]->neighbour[sideA] != sb) Fail("a wall type for two cells that are not joined");
  // The wall between two cells is two sides, one in each segment, and both get the type and the
  // texture. Only the pointer to the file name is kept until Dress, so it must live that long, as
  // a literal does.
  for (const auto& [segment, side] : {std::pair{sa, sideA}, std::pair{sb, sideB}}) {
    Select(segment, side);
    SelectedSide(level, selection)->wallType = type;
    wallTextures[{segment, side}] = texture;
  }
}

// Forgetting the cell as well as deleting its segment keeps Dress from visiting it and lets Has
// answer that the place is free.
void LEVELKIT::Remove(const CELLPOS& c) {
  const int s = SegmentOf(c);
  Select(s, 0);
  DeleteSelectedSegment(level, selection);
  cells.erase(c);
  looks.erase(s);
}

void LEVELKIT::SetType(const CELLPOS& c, SEGMENTTYPE type) {
  Select(SegmentOf(c), 0);
  SelectedSegment(level, selection)->segmentType = type;
}

void LEVELKIT::SetLook(const CELLPOS& c, const LOOK& look) {
  looks[SegmentOf(c)] = look;
}

void LEVELKIT::SetLook(const CELLBOX& box, const LOOK& look) {
  for (const auto& [c, s] : cells) {
    if (box.Contains(c)) looks[s] = look;
  }
}

void LEVELKIT::SetWallTexture(const CELLPOS& c, DIRECTION d, const char* texture) {
  const int s = SegmentOf(c);
  wallTextures[{s, SideFacing(s, d)}] = texture;
}

// Reuses the slot of a texture already loaded under this name, so each file is loaded once. New
// ones are looked for in the working directory, so the tool has to run where the bitmaps are.
int LEVELKIT::TextureIndex(const char* file) {
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (level.textures[i] && std::strcmp(level.textures[i]->fileName, file) == 0) return i;
  }
  // The texture manager's "load new": the file in the working directory, by its relative name.
  const std::string absolute = (std::filesystem::current_path() / file).string();
  const int slot = level.Add(RelativePath(absolute).c_str());
  if (slot < 0) Fail("the texture table is full");
  return slot;
}

void LEVELKIT::DressSide(int segment, int side, const char* texture, const VECTOR3D& preferredUp) {
  const int slot = TextureIndex(texture);
  // The selection goes by position in the list of textures, not by slot number, so the position
  // showing this slot is searched for. The search ends because TextureIndex returned a slot in
  // use.
  int position = 0;
  while (TextureSlotAt(level, position) != slot) ++position;
  Select(segment, side);
  SelectTextureAt(level, currentTexture, position);
  ApplyTexture(level, selection, currentTexture);
  RestoreTexture(level, selection);

  // Restore lays s along the edge from corner 0 to corner 1; the turn in the settings
  // dialog that brings t closest to the wanted up direction makes the picture upright.
  VECTOR3D c[4];
  SelectedSideCornerPoints(level, selection, c);
  const VECTOR3D sAxis = Unit(c[1] - c[0]);
  const VECTOR3D toC2 = c[2] - c[0];
  const VECTOR3D tAxis = Unit(toC2 - sAxis * Dot(toC2, sAxis));
  TEXSETTINGS settings;
  settings.scaleS = settings.scaleT = TEXTURE_SCALE;
  float best = -2.0f;
  for (const float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const float r = degrees * 3.1415926536f / 180.0f;
    // The four turns make t, s, -t and -s the upward axis in that order. If s points up on a wall,
    // they score 0, 1, 0 and -1, and 90 degrees wins. The small margin below keeps rounding noise
    // from replacing an equally good earlier turn.
    const float up = Dot(sAxis * std::sin(r) + tAxis * std::cos(r), preferredUp);
    if (up > best + 1e-3f) {
      best = up;
      settings.rotationDegrees = degrees;
    }
  }
  TEXCOORD t[4];
  std::memcpy(t, SelectedSide(level, selection)->texCoord, sizeof t);
  ApplyTexSettings(t, settings);
  SetSelectedSideTexCoords(level, selection, t);
}

void LEVELKIT::Dress() {
  for (const auto& [cell, s] : cells) {
    const LOOK& look = looks.at(s);
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
      const DIRECTION direction = static_cast<DIRECTION>(d);
      const int side = SideFacing(s, direction);
      const SIDE& record = level.segments[s]->side[side];
      const auto special = wallTextures.find({s, side});
      const bool wall = level.segments[s]->neighbour[side] == -1;
      // A side with a neighbour is dressed only if it is not passable and has a texture of its
      // own, like a grate or a door. A closed wall always is, its own texture going before the
      // look.
      if (!wall && (record.wallType == WALL_PASSABLE || special == wallTextures.end())) continue;
      const char* texture = special != wallTextures.end() ? special->second
                            : direction == UP             ? look.ceiling
                            : direction == DOWN           ? look.floor
                                                          : look.walls;
      const bool level_ = direction == UP || direction == DOWN;
      // Floors and ceilings have no natural up, so their pictures point north; walls point theirs
      // up.
      DressSide(s, side, texture, level_ ? VECTOR3D{0.0f, 0.0f, -1.0f} : VECTOR3D{0.0f, 1.0f, 0.0f});
    }
  }
  selection.segment = -1;
}

void LEVELKIT::Lamp(const VECTOR3D& at, float r, float g, float b, float brightness) {
  if (AddLight(level, at, r, g, b, brightness) < 0) Fail("the light table is full");
}

// Forward should be level and not zero: up is fixed, so a sloping forward would leave the axes out
// of square. The ship is placed first, then its skill, team, shield and missiles are overwritten.
int LEVELKIT::Enemy(const VECTOR3D& at, const VECTOR3D& forward, int skill, int team, int missiles,
                    float shield) {
  EDITCAMERA camera;
  camera.eye = at;
  camera.forward = Unit(forward);
  camera.up = {0.0f, 1.0f, 0.0f};
  camera.right = Cross(camera.forward, camera.up);
  const int slot = PlaceEnemyShip(level, camera);
  if (slot < 0) Fail("the thing table is full");
  auto* ship = static_cast<SPACESHIP*>(level.things[slot]);
  ship->skill = skill;
  ship->team = team;
  ship->shield = shield;
  ship->missiles = missiles;
  return slot;
}

void LEVELKIT::Item(const VECTOR3D& at, ITEMKIND kind) {
  if (PlaceItem(level, kind, at) < 0) Fail("the thing table is full");
}

void LEVELKIT::Start(const VECTOR3D& at) {
  if (PlaceStartPoint(level, at) < 0) Fail("the special point table is full");
}

bool LEVELKIT::Finish(const std::string& path) {
  // Needs the final shape and all lamps, so nothing that affects light may be added after Finish.
  ComputeLighting(level);
  // The texture a new level starts with stays in the table when every wall was given
  // another: a designer opening the level would find an entry that nothing uses.
  bool used[MAX_TEXTURES] = {};
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (const SIDE& side : segment->side) {
      if (side.texture >= 0 && side.texture < MAX_TEXTURES) used[side.texture] = true;
    }
  }
  for (int t = 0; t < MAX_TEXTURES; ++t) {
    if (!used[t]) level.textures.Remove(t);
  }
  // A bundled level is a designer's example: not even a warning may stand.
  LEVELCHECKER checker({LevelFolder(path)});
  const std::vector<LEVELPROBLEM>& problems = checker.Check(level);
  for (const LEVELPROBLEM& problem : problems) {
    std::fprintf(stderr, "%s\n", Cp1250ToUtf8(ProblemLine(problem)).c_str());
  }
  // Stops before saving, so a level with any problem, even a warning, leaves an existing file of
  // that name untouched.
  if (!problems.empty()) {
    std::fprintf(stderr, "orvdemolevels: %s is not sound\n", path.c_str());
    return false;
  }
  if (!level.SaveLevel(path.c_str())) {
    std::fprintf(stderr, "orvdemolevels: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int LEVELKIT::SegmentCount() const {
  return static_cast<int>(cells.size());
}

int LEVELKIT::ThingCount() const {
  int n = 0;
  for (int i = 0; i < MAX_THINGS; ++i) n += level.things[i] != nullptr;
  return n;
}
