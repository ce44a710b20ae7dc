// Arena: one open hall, 1400 x 800 x 1400 units, with four pillars, a chamber in the middle
// fenced by grates that ships see through (and one fence that shots are said to pass), a
// recharger and a support bay in the side walls, and the player's alcove at the south
// end. Enemies of every skill hunt the player together; the red-lit free ships of team 0
// fight everyone, each other included.
#include "levelkit.h"
#include "levels.h"

namespace {

constexpr LOOK HALL{"CeilingLight.bmp", "FloorPlate.bmp", "Hull.bmp"};
constexpr LOOK PILLAR_WALLS{"CeilingLight.bmp", "FloorPlate.bmp", "Rock.bmp"};
constexpr LOOK ALCOVE{"CeilingLight.bmp", "Grate.bmp", "TechPanel.bmp"};
constexpr LOOK RECHARGER{"Recharger.bmp", "FloorPlate.bmp", "Recharger.bmp"};
constexpr LOOK SUPPORT{"SupportBay.bmp", "FloorPlate.bmp", "SupportBay.bmp"};
constexpr const char* GRATE = "Grate.bmp";

constexpr int HALF = 3;    // the hall spans cells -3..3 in x and z
constexpr int TOP = 3;     // and 0..3 in y
constexpr int PILLAR = 2;  // pillars stand at (+-2, *, +-2)

}  // namespace

bool BuildArena() {
  ORVLEVEL level;
  LEVELKIT kit(level, "Arena", HALL);
  kit.Room({{-HALF, 0, -HALF}, {HALF, TOP, HALF}}, {0, 0, 0}, HALL);

  for (const int i : {-PILLAR, PILLAR}) {
    for (const int k : {-PILLAR, PILLAR}) {
      for (int j = 0; j <= TOP; ++j) kit.Remove({i, j, k});
    }
  }
  // The cells around each pillar wear rock where they face it.
  for (const int i : {-PILLAR, PILLAR}) {
    for (const int k : {-PILLAR, PILLAR}) {
      for (int j = 0; j <= TOP; ++j) {
        for (const DIRECTION d : {EAST, WEST, SOUTH, NORTH}) {
          const CELLPOS c = CELLPOS{i, j, k} + Step(Opposite(d));
          if (kit.Has(c)) kit.SetWallTexture(c, d, PILLAR_WALLS.walls);
        }
      }
    }
  }

  // The middle chamber: cells (-1..1, 0..1, 0), fenced north by see-through grates and
  // south by shoot-through ones.
  for (int i = -1; i <= 1; ++i) {
    for (int j = 0; j <= 1; ++j) {
      kit.SetWall({i, j, 0}, NORTH, WALL_SEETHROUGH, GRATE);
      kit.SetWall({i, j, 0}, SOUTH, WALL_SHOOTTHROUGH, GRATE);
    }
  }

  kit.Grow({HALF, 0, 0}, EAST, RECHARGER);
  kit.SetType({HALF + 1, 0, 0}, SEGMENT_RECHARGER);
  kit.Grow({-HALF, 0, 0}, WEST, SUPPORT);
  kit.SetType({-HALF - 1, 0, 0}, SEGMENT_SUPPORT);
  kit.Corridor({0, 0, HALF}, SOUTH, 2, ALCOVE);

  kit.Dress();

  // Coloured floods from the corners, a white one overhead and lamps in the bays.
  kit.Lamp({0, 600, 0}, 255, 255, 255, 300000);
  kit.Lamp({-550, 300, -550}, 255, 120, 90, 160000);
  kit.Lamp({550, 300, -550}, 110, 160, 255, 160000);
  kit.Lamp({-550, 300, 550}, 120, 255, 150, 160000);
  kit.Lamp({550, 300, 550}, 255, 230, 120, 160000);
  kit.Lamp({0, 50, 0}, 255, 255, 255, 40000);
  kit.Lamp({800, 0, 0}, 110, 150, 255, 30000);
  kit.Lamp({-800, 0, 0}, 255, 235, 110, 30000);
  kit.Lamp({0, 50, 900}, 255, 220, 180, 30000);

  kit.Start({0, 0, 1000});
  const VECTOR3D south{0, 0, 1};
  // Team 3 hunts the player: two of each skill, spread over the hall's far half. Ships
  // stand at cell centres, clear of the pillars, so that their guns are inside the hall.
  kit.Enemy(CellCentre({-3, 0, -3}), south, 0);
  kit.Enemy(CellCentre({3, 0, -3}), south, 0);
  kit.Enemy(CellCentre({-1, 1, -2}), south, 1);
  kit.Enemy(CellCentre({1, 1, -2}), south, 1);
  kit.Enemy(CellCentre({-3, 2, -1}), south, 2);
  kit.Enemy(CellCentre({3, 2, -1}), south, 2);
  kit.Enemy(CellCentre({0, 2, -3}), south, 3);
  kit.Enemy(CellCentre({0, 0, -2}), south, 3);
  // Team 0: free ships that fight everyone.
  kit.Enemy(CellCentre({-3, 0, 1}), {1, 0, 0}, 2, 0);
  kit.Enemy(CellCentre({3, 0, 1}), {-1, 0, 0}, 2, 0);
  kit.Enemy(CellCentre({-3, 3, -3}), {1, 0, 1}, 3, 0);
  kit.Enemy(CellCentre({3, 3, -3}), {-1, 0, 1}, 1, 0);

  // The items worth the risk sit in the middle chamber and behind the pillars.
  kit.Item({0, 0, 0}, ITEM_SHIPLEVEL);
  kit.Item({-200, 0, 0}, ITEM_LASERBOOST);
  kit.Item({200, 0, 0}, ITEM_LASERBOOST);
  kit.Item({0, 200, 0}, ITEM_SHIELD);
  for (const int i : {-PILLAR, PILLAR}) {
    for (const int k : {-PILLAR, PILLAR}) {
      const VECTOR3D behind = CellCentre({i, 0, k + (k < 0 ? -1 : 1)});
      kit.Item(behind, k < 0 ? ITEM_SHIELD : ITEM_ENERGY);
      kit.Item(behind + VECTOR3D{0, 200, 0}, ITEM_TEMPEST);
    }
  }
  kit.Item({0, 0, 600}, ITEM_SHIELD);
  kit.Item({-200, 0, 600}, ITEM_ENERGY);
  kit.Item({200, 0, 600}, ITEM_TEMPEST);
  kit.Item({0, 600, -600}, ITEM_SHIPLEVEL);

  return kit.Finish("Arena.ORVLevel");
}
