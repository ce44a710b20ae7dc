// The demo level: a start room, a corridor closed by a door, a flaring passage and a hall
// with a recharger bay on one side and a support bay on the other. Built with the level's
// own Add operations and saved as the game reads it; the corner colours are lit from a few
// lamps, which are stored as the level's static lights as well.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/texture.h"
#include "resgen.h"

namespace {

// One repeat of a texture covers this many world units along each side edge.
constexpr float TEXTURE_SPAN = 200.0f;
constexpr float AMBIENT = 0.22f;
// Distance at which a lamp gives half its colour.
constexpr float LAMP_REACH = 260.0f;

enum SIDENAME { CEILING = 0, RIGHT_WALL = 1, FLOOR = 2, LEFT_WALL = 3, NEAR_END = 4, FAR_END = 5 };

struct LAMP {
  VECTOR3D position;
  VECTOR3D colour;
};

constexpr LAMP LAMPS[] = {
    {{0.0f, 80.0f, 0.0f}, {0.95f, 0.9f, 0.8f}},         // start room
    {{0.0f, 80.0f, -400.0f}, {0.9f, 0.75f, 0.55f}},     // behind the door
    {{0.0f, 250.0f, -1000.0f}, {0.85f, 0.9f, 1.0f}},    // hall
    {{400.0f, 0.0f, -1000.0f}, {0.35f, 0.6f, 1.0f}},    // recharger bay
    {{-400.0f, 0.0f, -1000.0f}, {0.45f, 1.0f, 0.55f}},  // support bay
};

struct STYLE {
  int ceiling, floor, walls, nearEnd, farEnd;
};

struct HULL8 {
  VECTOR3D corner[CORNER_COUNT];  // slot k: bit 0 chooses +x, bit 1 -y, bit 2 -z
};

HULL8 Cuboid(const VECTOR3D& low, const VECTOR3D& high) {
  HULL8 h;
  for (int k = 0; k < CORNER_COUNT; ++k) {
    h.corner[k] = {(k & 1) ? high.x : low.x, (k & 2) ? low.y : high.y, (k & 4) ? low.z : high.z};
  }
  return h;
}

// A square cross-section about the z axis that widens from nearHalf at nearZ to farHalf at
// farZ (farZ < nearZ).
HULL8 Flare(float nearZ, float nearHalf, float farZ, float farHalf) {
  HULL8 h;
  for (int k = 0; k < CORNER_COUNT; ++k) {
    const float half = (k & 4) ? farHalf : nearHalf;
    h.corner[k] = {(k & 1) ? half : -half, (k & 2) ? -half : half, (k & 4) ? farZ : nearZ};
  }
  return h;
}

VECTOR3D LitColour(const VECTOR3D& point) {
  VECTOR3D c{AMBIENT, AMBIENT, AMBIENT};
  for (const LAMP& lamp : LAMPS) {
    const VECTOR3D d = point - lamp.position;
    const float ratio = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / LAMP_REACH;
    const float strength = 1.0f / (1.0f + ratio * ratio);
    c.x += lamp.colour.x * strength;
    c.y += lamp.colour.y * strength;
    c.z += lamp.colour.z * strength;
  }
  return {std::fmin(c.x, 1.0f), std::fmin(c.y, 1.0f), std::fmin(c.z, 1.0f)};
}

class DEMOBUILDER {
 public:
  explicit DEMOBUILDER(ORVLEVEL& l) : level(l) {}

  int Texture(const char* file) {
    for (int i = 0; i < MAX_TEXTURES; ++i) {
      if (level.textures[i] && std::strcmp(level.textures[i]->fileName, file) == 0) return i;
    }
    return Check(level.Add(file), file);
  }

  // A segment with its own walls; joins later open the sides it shares with others.
  int Segment(const HULL8& hull, const STYLE& style, int32_t segmentType) {
    SEGMENT s;
    for (int k = 0; k < CORNER_COUNT; ++k) s.vertex[k] = Vertex(hull.corner[k]);
    const int textureOf[SIDE_COUNT] = {style.ceiling, style.walls,   style.floor,
                                       style.walls,   style.nearEnd, style.farEnd};
    for (int k = 0; k < SIDE_COUNT; ++k) Dress(s.side[k], hull, k, textureOf[k]);
    s.segmentType = segmentType;
    return Check(level.Add(s), "segment");
  }

  // Restyles an existing segment (the level's first cube) in place.
  void Restyle(int index, const HULL8& hull, const STYLE& style) {
    SEGMENT& s = *level.segments[index];
    const int textureOf[SIDE_COUNT] = {style.ceiling, style.walls,   style.floor,
                                       style.walls,   style.nearEnd, style.farEnd};
    for (int k = 0; k < SIDE_COUNT; ++k) Dress(s.side[k], hull, k, textureOf[k]);
  }

  // Joins side sa of segment a with side sb of segment b. An open passage shows nothing (no
  // texture); a door shows its texture from both sides.
  void Join(int a, int sa, int b, int sb, int32_t wallType, int doorTexture = -1) {
    SEGMENT& A = *level.segments[a];
    SEGMENT& B = *level.segments[b];
    A.neighbour[sa] = b;
    B.neighbour[sb] = a;
    A.side[sa].wallType = wallType;
    B.side[sb].wallType = wallType;
    const int texture = wallType == WALL_PASSABLE ? -1 : doorTexture;
    A.side[sa].texture = texture;
    B.side[sb].texture = texture;
  }

 private:
  static int Check(int index, const char* what) {
    if (index < 0) {
      std::fprintf(stderr, "levels_demo: no room for %s\n", what);
      std::exit(1);
    }
    return index;
  }

  int Vertex(const VECTOR3D& v) {
    for (int i = 0; i < MAX_VERTICES; ++i) {
      if (level.vertices[i] && *level.vertices[i] == v) return i;
    }
    return Check(level.Add(v), "vertex");
  }

  // Texture coordinates repeat once per TEXTURE_SPAN along the side's edges, wound as the
  // level's first cube winds them; the corner colours come from the lamps.
  static void Dress(SIDE& side, const HULL8& hull, int k, int texture) {
    const VECTOR3D& c0 = hull.corner[sideCorners[k][0]];
    const VECTOR3D& c1 = hull.corner[sideCorners[k][1]];
    const VECTOR3D& c2 = hull.corner[sideCorners[k][2]];
    const float u = Length(c1 - c0) / TEXTURE_SPAN;
    const float v = Length(c2 - c1) / TEXTURE_SPAN;
    side.texture = texture;
    side.wallType = WALL_NORMAL;
    side.texCoord[0] = {u, v};
    side.texCoord[1] = {0.0f, v};
    side.texCoord[2] = {0.0f, 0.0f};
    side.texCoord[3] = {u, 0.0f};
    for (int j = 0; j < 4; ++j) side.cornerColour[j] = LitColour(hull.corner[sideCorners[k][j]]);
  }

  ORVLEVEL& level;
};

void BuildDemo(ORVLEVEL& level) {
  DEMOBUILDER b(level);
  const int wall = b.Texture("WallTex.bmp");
  const int floor = b.Texture("FloorPlate.bmp");
  const int ceiling = b.Texture("CeilingLight.bmp");
  const int door = b.Texture("Door.bmp");
  const int grate = b.Texture("Grate.bmp");
  const int recharger = b.Texture("Recharger.bmp");
  const int support = b.Texture("SupportBay.bmp");
  const int panel = b.Texture("TechPanel.bmp");
  const int rock = b.Texture("Rock.bmp");
  const int hull = b.Texture("Hull.bmp");

  // The level starts as one cube of half-width 100 about the origin: the start room.
  const HULL8 room = Cuboid({-100.0f, -100.0f, -100.0f}, {100.0f, 100.0f, 100.0f});
  b.Restyle(0, room, {ceiling, floor, wall, panel, panel});
  const int corridor = b.Segment(Cuboid({-100.0f, -100.0f, -300.0f}, {100.0f, 100.0f, -100.0f}),
                                 {ceiling, grate, panel, panel, panel}, SEGMENT_NORMAL);
  const int lock = b.Segment(Cuboid({-100.0f, -100.0f, -500.0f}, {100.0f, 100.0f, -300.0f}),
                             {ceiling, floor, hull, hull, hull}, SEGMENT_NORMAL);
  const int flare =
      b.Segment(Flare(-500.0f, 100.0f, -700.0f, 300.0f), {hull, hull, hull, hull, hull}, SEGMENT_NORMAL);
  const int hall = b.Segment(Cuboid({-300.0f, -300.0f, -1300.0f}, {300.0f, 300.0f, -700.0f}),
                             {ceiling, floor, wall, hull, rock}, SEGMENT_NORMAL);
  const int rechargeBay = b.Segment(Cuboid({300.0f, -300.0f, -1300.0f}, {500.0f, 300.0f, -700.0f}),
                                    {recharger, floor, recharger, recharger, recharger}, SEGMENT_RECHARGER);
  const int supportBay = b.Segment(Cuboid({-500.0f, -300.0f, -1300.0f}, {-300.0f, 300.0f, -700.0f}),
                                   {support, floor, support, support, support}, SEGMENT_SUPPORT);

  b.Join(0, FAR_END, corridor, NEAR_END, WALL_PASSABLE);
  b.Join(corridor, FAR_END, lock, NEAR_END, WALL_DOOR, door);
  b.Join(lock, FAR_END, flare, NEAR_END, WALL_PASSABLE);
  b.Join(flare, FAR_END, hall, NEAR_END, WALL_PASSABLE);
  b.Join(hall, RIGHT_WALL, rechargeBay, LEFT_WALL, WALL_PASSABLE);
  b.Join(hall, LEFT_WALL, supportBay, RIGHT_WALL, WALL_PASSABLE);

  for (const LAMP& lamp : LAMPS) level.Add(STATICLIGHT{lamp.position, lamp.colour, DEFAULT_LIGHT_BRIGHTNESS});

  // The ship starts near the room's back wall, looking down the corridor at the door.
  level.Add(SPECPOINT{{0.0f, 0.0f, 40.0f}, SPECPOINT_START});

  // Something to collect in the hall.
  const VECTOR3D items[] = {
      {-120.0f, -200.0f, -1000.0f}, {0.0f, -200.0f, -1000.0f}, {120.0f, -200.0f, -1000.0f}};
  THING* const pickups[] = {new P_ENERGY(items[0]), new P_SHIELD(items[1]), new P_ENERGY(items[2])};
  for (THING* t : pickups) {
    if (level.Add(t) < 0) delete t;
  }

  std::strcpy(level.name, "Demo");
}

void WriteLevels(const std::string& dir) {
  // No GL context here: textures only record their names.
  SetTextureUploads(false);
  ORVLEVEL level;
  BuildDemo(level);
  const std::string path = dir + "/Demo.ORVLevel";
  if (!level.SaveLevel(path.c_str())) {
    std::fprintf(stderr, "levels_demo: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  // The engine's tests fly it; the game's level menu leaves it out.
  const std::string list = dir + "/TestLevels.txt";
  FILE* file = std::fopen(list.c_str(), "w");
  if (!file || std::fputs("Demo.ORVLevel\n", file) < 0 || std::fclose(file) != 0) {
    std::fprintf(stderr, "levels_demo: cannot write %s\n", list.c_str());
    std::exit(1);
  }
}

}  // namespace

ORV_RESOURCE_WRITER(l50_levels, WriteLevels);
