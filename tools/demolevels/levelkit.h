// What a level designer does in the editor, as calls: grow cells out of sides, join them,
// delete the ones that should be solid, put textures on the walls and line them up, set
// wall and segment types, place lamps, ships, items and the start, light the level. Every
// change goes through the editor's own level operations (orvedit); the kit only chooses
// the selection and the values a designer would type into the dialogs.
//
// Levels are laid out on a lattice of cubes as wide as the level's first segment (200
// units): cell (i, j, k) is centred at 200 x (i, j, k), x to the right, y up, and -z the
// way the player starts looking.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "orv/edit/placement.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"

constexpr float CELL = 2.0f * DEFAULT_CUBE_HALF;

struct CELLPOS {
  int i = 0, j = 0, k = 0;
  auto operator<=>(const CELLPOS&) const = default;
  CELLPOS operator+(const CELLPOS& o) const { return {i + o.i, j + o.j, k + o.k}; }
};

// The six ways out of a cell, as sides of a lattice cube.
enum DIRECTION { UP, DOWN, EAST, WEST, SOUTH, NORTH };  // +y -y +x -x +z -z
constexpr int DIRECTION_COUNT = 6;
CELLPOS Step(DIRECTION d);
DIRECTION Opposite(DIRECTION d);

VECTOR3D CellCentre(const CELLPOS& c);

// How the walls of a stretch of cells look: a texture for the ceiling, the floor and the
// walls (file names in the data directory).
struct LOOK {
  const char* ceiling;
  const char* floor;
  const char* walls;
};

// A box of cells, both corners included.
struct CELLBOX {
  CELLPOS low, high;
  bool Contains(const CELLPOS& c) const {
    return c.i >= low.i && c.i <= high.i && c.j >= low.j && c.j <= high.j && c.k >= low.k && c.k <= high.k;
  }
};

class LEVELKIT {
 public:
  // The level starts as the editor starts it: one cube, which becomes cell (0, 0, 0).
  LEVELKIT(ORVLEVEL& level, const char* name, const LOOK& firstLook);

  bool Has(const CELLPOS& c) const { return cells.count(c) != 0; }
  int SegmentOf(const CELLPOS& c) const;

  // A new cell grown out of an existing neighbour; it opens into that neighbour only.
  void Grow(const CELLPOS& from, DIRECTION d, const LOOK& look);
  // A straight run of count cells from an existing one; returns the last.
  CELLPOS Corridor(const CELLPOS& from, DIRECTION d, int count, const LOOK& look);
  // Every cell of the box that is missing, grown from the entrance (a cell of the box that
  // exists) row by row, layer by layer, with every pair of neighbours inside the box
  // opened into each other: one open room.
  void Room(const CELLBOX& box, const CELLPOS& entrance, const LOOK& look);
  // Joins two neighbouring cells into one passage (they must not be joined yet).
  void Open(const CELLPOS& a, DIRECTION d);
  // The passage from a towards d (joined already) becomes a door, or a see-through or
  // shoot-through wall, with the texture on both of its faces.
  void SetWall(const CELLPOS& a, DIRECTION d, WALLTYPE type, const char* texture);
  // Deletes a cell: the sides that opened into it become walls of its neighbours (dressed
  // again by Dress).
  void Remove(const CELLPOS& c);

  void SetType(const CELLPOS& c, SEGMENTTYPE type);
  // The walls of a cell in another look than the one it grew with (before Dress).
  void SetLook(const CELLPOS& c, const LOOK& look);
  void SetLook(const CELLBOX& box, const LOOK& look);
  void SetWallTexture(const CELLPOS& c, DIRECTION d, const char* texture);

  // A lamp: colour 0..255 per channel as the light dialog takes it.
  void Lamp(const VECTOR3D& at, float r, float g, float b, float brightness);
  // An enemy ship looking along forward (with up +y), then given the skill, team, missiles
  // and shield that no editor dialog sets. Returns its thing slot.
  int Enemy(const VECTOR3D& at, const VECTOR3D& forward, int skill, int team = 3, int missiles = 10,
            float shield = 100.0f);
  void Item(const VECTOR3D& at, ITEMKIND kind);
  void Start(const VECTOR3D& at);

  // Puts every wall's texture on it and lines it up (then a level is lit and saved).
  void Dress();
  // Bakes the lamps into the corner colours, checks the joins and saves. False, with a
  // message on stderr, when the level is not sound or cannot be written.
  bool Finish(const std::string& path);

  int SegmentCount() const;
  int ThingCount() const;

 private:
  int TextureIndex(const char* file);
  // The side of segment s that faces d, found from its shape (grown cells number their
  // sides after the side they grew from).
  int SideFacing(int s, DIRECTION d);
  void Select(int segment, int side);
  void DressSide(int segment, int side, const char* texture, const VECTOR3D& preferredUp);
  void Join(int a, int sa, int b, int sb);

  ORVLEVEL& level;
  // The kit works through the editor's operations, on a selection and a current texture
  // of its own as the editor's kernel keeps them.
  SELECTION selection;
  int32_t currentTexture = 0;
  std::map<CELLPOS, int> cells;
  std::map<int, LOOK> looks;
  // Textures chosen for single walls, by segment and side.
  std::map<std::pair<int, int>, const char*> wallTextures;
};
