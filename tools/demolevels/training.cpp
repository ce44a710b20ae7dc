// Training: the first level. The player starts in a warm hall looking down a corridor: a
// laser upgrade floats in the way, a harmless drone waits straight ahead, and a door at the
// end opens into a green hall with a recharger bay, a repair bay and, one floor up, a
// support bay where the supply menu works. A second door leads on to a blue hangar with
// pillars, two hunters and the better items; a long corridor closed by a third door
// brings the player back to the start.
#include "levelkit.h"
#include "levels.h"
#include "orv/spaceship.h"

namespace {

constexpr LOOK HALL{"CeilingLight.bmp", "FloorPlate.bmp", "TechPanel.bmp"};
constexpr LOOK CORRIDOR{"CeilingLight.bmp", "Grate.bmp", "WallTex.bmp"};
constexpr LOOK GREEN_HALL{"CeilingLight.bmp", "FloorPlate.bmp", "WallTex.bmp"};
constexpr LOOK RECHARGER{"Recharger.bmp", "FloorPlate.bmp", "Recharger.bmp"};
constexpr LOOK REPAIR{"Hull.bmp", "FloorPlate.bmp", "TechPanel.bmp"};
constexpr LOOK SUPPORT{"SupportBay.bmp", "FloorPlate.bmp", "SupportBay.bmp"};
constexpr LOOK HANGAR{"Hull.bmp", "FloorPlate.bmp", "Hull.bmp"};
constexpr LOOK LOOP{"CeilingLight.bmp", "Grate.bmp", "Rock.bmp"};

constexpr const char* DOOR = "Door.bmp";
constexpr VECTOR3D TOWARDS_START{0.0f, 0.0f, 1.0f};

}  // namespace

bool BuildTraining() {
  ORVLEVEL level;
  LEVELKIT kit(level, "Training", HALL);

  // The start hall, 3 x 2 x 3 cells, and the corridor out of its far wall.
  kit.Room({{-1, 0, 0}, {1, 1, 2}}, {0, 0, 0}, HALL);
  const CELLPOS corridorEnd = kit.Corridor({0, 0, 0}, NORTH, 5, CORRIDOR);

  // The green hall behind the first door, with its bays.
  kit.Grow(corridorEnd, NORTH, GREEN_HALL);
  kit.SetWall(corridorEnd, NORTH, WALL_DOOR, DOOR);
  kit.Room({{-1, 0, -8}, {1, 1, -6}}, {0, 0, -6}, GREEN_HALL);
  kit.Grow({1, 0, -7}, EAST, RECHARGER);
  kit.SetType({2, 0, -7}, SEGMENT_RECHARGER);
  kit.Grow({-1, 0, -7}, WEST, REPAIR);
  kit.SetType({-2, 0, -7}, SEGMENT_REPAIRER);
  kit.Grow({0, 1, -7}, UP, SUPPORT);
  kit.SetType({0, 2, -7}, SEGMENT_SUPPORT);

  // The second door, a short corridor and the hangar with two pillars.
  kit.Grow({0, 0, -8}, NORTH, CORRIDOR);
  kit.SetWall({0, 0, -8}, NORTH, WALL_DOOR, DOOR);
  const CELLPOS hangarDoor = kit.Corridor({0, 0, -9}, NORTH, 2, CORRIDOR);
  kit.Grow(hangarDoor, NORTH, HANGAR);
  kit.Room({{-2, 0, -16}, {2, 2, -12}}, {0, 0, -12}, HANGAR);
  for (int j = 0; j <= 2; ++j) {
    kit.Remove({-1, j, -14});
    kit.Remove({1, j, -14});
  }

  // The way back: east out of the hangar, south past the green hall, and through the
  // third door into the start hall's east side.
  CELLPOS at = kit.Corridor({2, 0, -14}, EAST, 1, LOOP);
  at = kit.Corridor(at, SOUTH, 15, LOOP);
  at = kit.Corridor(at, WEST, 1, LOOP);
  kit.Open({1, 0, 1}, EAST);
  kit.SetWall({1, 0, 1}, EAST, WALL_DOOR, DOOR);

  kit.Dress();

  // Lamps: each space in a colour of its own, so that the player knows where he is.
  kit.Lamp({0, 150, 200}, 255, 225, 180, 90000);
  kit.Lamp({-150, 50, 400}, 255, 190, 130, 40000);
  kit.Lamp({150, 50, 400}, 255, 190, 130, 40000);
  for (int k = -1; k >= -5; k -= 2) kit.Lamp({0, 60, 200.0f * k}, 255, 170, 110, 22000);
  kit.Lamp({0, 150, -1400}, 110, 255, 140, 110000);
  kit.Lamp({-150, 50, -1250}, 90, 255, 120, 40000);
  kit.Lamp({400, 0, -1400}, 110, 150, 255, 30000);
  kit.Lamp({-400, 0, -1400}, 255, 110, 80, 30000);
  kit.Lamp({0, 400, -1400}, 255, 235, 110, 30000);
  kit.Lamp({0, 60, -2000}, 230, 230, 255, 25000);
  kit.Lamp({0, 300, -2800}, 130, 190, 255, 160000);
  kit.Lamp({-400, 100, -2500}, 100, 150, 255, 60000);
  kit.Lamp({400, 100, -3100}, 100, 150, 255, 60000);
  kit.Lamp({-400, 300, -3150}, 100, 150, 255, 40000);
  for (int k = -14; k <= 1; k += 3) kit.Lamp({600, 60, 200.0f * k}, 200, 140, 255, 25000);

  // The start looks down the corridor: first the laser upgrade, then the drone, then the
  // door. The drone is there to practise on: a weak shield for the first laser, no laser,
  // no missiles and no energy, so it cannot shoot back; it never leaves its place, so it
  // picks up no weapon either.
  kit.Start({0, 0, 150});
  kit.Item({0, 0, -150}, ITEM_LASERBOOST);
  const int drone = kit.Enemy({0, 0, -800}, TOWARDS_START, 0, 3, 0, 20.0f);
  static_cast<SPACESHIP*>(level.things[drone])->energy = 0.0f;
  static_cast<SPACESHIP*>(level.things[drone])->laserLevel = NO_LASER;
  kit.Item({-150, -50, 350}, ITEM_ENERGY);

  // The green hall: a sleepy guard and supplies.
  kit.Enemy({-200, 200, -1550}, TOWARDS_START, 0, 3, 0, 40.0f);
  kit.Item({200, 0, -1250}, ITEM_SHIELD);
  kit.Item({200, 0, -1400}, ITEM_TEMPEST);
  kit.Item({200, 0, -1550}, ITEM_TEMPEST);
  kit.Item({-200, 0, -1250}, ITEM_ENERGY);

  // The hangar: two hunters that dodge and follow, and the prize behind the pillars.
  kit.Enemy({-400, 200, -3000}, TOWARDS_START, 1, 3, 2, 60.0f);
  kit.Enemy({400, 200, -3000}, TOWARDS_START, 1, 3, 2, 60.0f);
  kit.Item({0, 300, -3150}, ITEM_SHIPLEVEL);
  kit.Item({-350, 0, -2800}, ITEM_SHIELD);
  kit.Item({350, 0, -2800}, ITEM_ENERGY);
  kit.Item({0, 0, -2600}, ITEM_TEMPEST);

  // The way back: one more hunter and the laser upgrade a higher ship level allows.
  kit.Enemy({600, 0, -1600}, TOWARDS_START, 1, 3, 2, 60.0f);
  kit.Item({600, 0, -600}, ITEM_LASERBOOST);
  kit.Item({600, 0, -1000}, ITEM_SHIELD);

  return kit.Finish("Training.ORVLevel");
}
