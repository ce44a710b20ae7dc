// Large: a station of 8 x 8 rooms on a grid, each 5 x 2 x 5 cells around a central column,
// every room joined to its neighbours by short corridors (some behind doors): over three
// thousand segments and some four hundred things, near the limits of the level's tables.
// For long play and for benchmarks. The enemies grow more skilled away from the start
// room in the middle; every room holds supplies and every fifth a bay.
#include <cstdlib>

#include "levelkit.h"
#include "levels.h"

namespace {

constexpr int ROOMS = 8;
constexpr int ROOM = 5;           // cells across a room
constexpr int STRIDE = ROOM + 2;  // a room and its corridor
constexpr int HEIGHT = 2;         // cells high
constexpr const char* DOOR = "Door.bmp";

constexpr LOOK LOOKS[] = {
    {"CeilingLight.bmp", "FloorPlate.bmp", "TechPanel.bmp"},
    {"CeilingLight.bmp", "FloorPlate.bmp", "Hull.bmp"},
    {"Hull.bmp", "Grate.bmp", "WallTex.bmp"},
    {"CeilingLight.bmp", "Rock.bmp", "Rock.bmp"},
};
constexpr LOOK CORRIDOR{"CeilingLight.bmp", "Grate.bmp", "WallTex.bmp"};
constexpr LOOK RECHARGER{"Recharger.bmp", "FloorPlate.bmp", "Recharger.bmp"};
constexpr LOOK SUPPORT{"SupportBay.bmp", "FloorPlate.bmp", "SupportBay.bmp"};

struct TINT {
  float r, g, b;
};
constexpr TINT TINTS[] = {{255, 225, 180}, {120, 255, 150}, {130, 180, 255},
                          {255, 140, 110}, {230, 150, 255}, {255, 240, 120}};

// The start room (4, 4) holds the level's first cube, so that the station spreads evenly
// about the origin, well inside the 10000 units beyond which shots end. Room (a, b) spans
// cells 7(a-4) .. 7(a-4)+4 in x and -7(b-4)-4 .. -7(b-4) in z.
constexpr int START_ROOM = 4;

CELLPOS RoomCorner(int a, int b) {
  return {STRIDE * (a - START_ROOM), 0, -STRIDE * (b - START_ROOM)};
}

CELLBOX RoomBox(int a, int b) {
  const CELLPOS c = RoomCorner(a, b);
  return {{c.i, 0, c.k - (ROOM - 1)}, {c.i + ROOM - 1, HEIGHT - 1, c.k}};
}

// The two cells, one in each room, that the corridor between room (a, b) and its east
// neighbour (east) or its north neighbour joins. Where the corridors leave varies from
// room to room, so that the rooms do not all look alike; north corridors keep clear of the
// bay in the south wall's second cell.
void CorridorEnds(int a, int b, bool east, CELLPOS& low, CELLPOS& high) {
  const CELLPOS c = RoomCorner(a, b);
  if (east) {
    const int k = c.k - (1 + (a * 3 + b * 5) % (ROOM - 2));
    const int j = (a + b) % HEIGHT;
    low = {c.i + ROOM - 1, j, k};
    high = {c.i + STRIDE, j, k};
  } else {
    const int i = c.i + 2 + (a * 5 + b * 3) % 2;
    low = {i, 0, c.k - (ROOM - 1)};
    high = {i, 0, c.k - STRIDE};
  }
}

// The corridor between room (a, b) and its east or north neighbour, grown out of the room
// that stands (fromLow: room (a, b)); with grow, the first cell of the other room grows out
// of its end, otherwise its end is joined into the other room, closing a loop. Returns the
// other room's cell at the corridor.
CELLPOS Link(LEVELKIT& kit, int a, int b, bool east, bool fromLow, bool grow) {
  CELLPOS low, high;
  CorridorEnds(a, b, east, low, high);
  const DIRECTION out = east ? (fromLow ? EAST : WEST) : (fromLow ? NORTH : SOUTH);
  const CELLPOS from = fromLow ? low : high;
  const CELLPOS to = fromLow ? high : low;
  const CELLPOS end = kit.Corridor(from, out, STRIDE - ROOM, CORRIDOR);
  if (grow)
    kit.Grow(end, out, CORRIDOR);
  else
    kit.Open(to, Opposite(out));
  if ((a * 2 + b + (east ? 1 : 0)) % 3 == 0) kit.SetWall(end, out, WALL_DOOR, DOOR);
  return to;
}

void Furnish(LEVELKIT& kit, int a, int b) {
  const CELLBOX box = RoomBox(a, b);
  const VECTOR3D low = CellCentre(box.low);
  const VECTOR3D high = CellCentre(box.high);
  const VECTOR3D middle = (low + high) / 2.0f;
  const TINT tint = TINTS[(a * 5 + b * 3) % 6];
  // Two lamps on a diagonal past the column, one low and one high, so that every face of
  // the column and every corridor's floor and ceiling has a lamp in front of it.
  kit.Lamp({low.x + CELL, 30, high.z - CELL}, tint.r, tint.g, tint.b, 170000);
  kit.Lamp({high.x - CELL, 230, low.z + CELL}, tint.r, tint.g, tint.b, 170000);

  const bool start = a == START_ROOM && b == START_ROOM;
  const int distance = std::abs(a - START_ROOM) + std::abs(b - START_ROOM);
  const int skill = distance < 2 ? 0 : distance < 4 ? 1 : distance < 6 ? 2 : 3;
  if (!start) {
    const VECTOR3D facing{0, 0, 1};
    kit.Enemy({low.x, middle.y, high.z}, facing, skill, 3, 2 + 2 * skill);
    kit.Enemy({high.x, middle.y + 100, low.z}, {-1, 0, 1}, skill, (a * b) % 7 == 3 ? 0 : 3, 2 + 2 * skill);
  }
  const ITEMKIND kinds[] = {ITEM_SHIELD, ITEM_ENERGY, ITEM_TEMPEST,
                            ITEM_SHIELD, ITEM_ENERGY, ITEM_LASERBOOST};
  kit.Item({low.x, low.y, low.z}, kinds[(a + b) % 6]);
  kit.Item({high.x, low.y, low.z}, kinds[(a + 2 * b + 1) % 6]);
  kit.Item({high.x, low.y, high.z}, kinds[(2 * a + b + 2) % 6]);
  kit.Item({middle.x + 200, middle.y, middle.z}, (a * 7 + b) % 9 == 4 ? ITEM_SHIPLEVEL : ITEM_TEMPEST);
}

}  // namespace

bool BuildLarge() {
  ORVLEVEL level;
  LEVELKIT kit(level, "Large", LOOKS[0]);

  // The rooms as a tree: along the start room's row both ways, then up and down every
  // column from that row; the remaining corridors close loops into rooms that stand.
  auto room = [&](int a, int b, const CELLPOS& entrance) {
    kit.Room(RoomBox(a, b), entrance, LOOKS[(a + b) % 4]);
  };
  room(START_ROOM, START_ROOM, {0, 0, 0});
  for (int a = START_ROOM + 1; a < ROOMS; ++a)
    room(a, START_ROOM, Link(kit, a - 1, START_ROOM, true, true, true));
  for (int a = START_ROOM - 1; a >= 0; --a) room(a, START_ROOM, Link(kit, a, START_ROOM, true, false, true));
  for (int a = 0; a < ROOMS; ++a) {
    for (int b = START_ROOM + 1; b < ROOMS; ++b) room(a, b, Link(kit, a, b - 1, false, true, true));
    for (int b = START_ROOM - 1; b >= 0; --b) room(a, b, Link(kit, a, b, false, false, true));
  }
  for (int b = 0; b < ROOMS; ++b) {
    if (b == START_ROOM) continue;
    for (int a = 0; a + 1 < ROOMS; ++a) Link(kit, a, b, true, true, false);
  }

  // A column in the middle of every room, and a bay out of the south wall of every fifth.
  for (int a = 0; a < ROOMS; ++a) {
    for (int b = 0; b < ROOMS; ++b) {
      const CELLPOS c = RoomCorner(a, b);
      for (int j = 0; j < HEIGHT; ++j) kit.Remove({c.i + ROOM / 2, j, c.k - ROOM / 2});
      if ((a * ROOMS + b) % 5 == 2) {
        const CELLPOS wall{c.i + 1, 0, c.k};
        const bool recharger = (a + b) % 2 == 0;
        kit.Grow(wall, SOUTH, recharger ? RECHARGER : SUPPORT);
        kit.SetType(wall + Step(SOUTH), recharger ? SEGMENT_RECHARGER : SEGMENT_SUPPORT);
      }
    }
  }

  kit.Dress();
  for (int a = 0; a < ROOMS; ++a) {
    for (int b = 0; b < ROOMS; ++b) Furnish(kit, a, b);
  }
  kit.Start({0, 0, 0});

  return kit.Finish("Large.ORVLevel");
}
