// The demo levels the build makes: sound files, the sizes and casts they were designed
// with, every part of them reachable, and the first level's opening played through.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <queue>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/topology.h"
#include "test_support.h"

namespace {

const char* const LEVELS[] = {"Training.ORVLevel", "Arena.ORVLevel", "Large.ORVLevel"};

std::string ReadText(const std::string& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

int SegmentAt(const ORVLEVEL& level, const VECTOR3D& p) {
  SEGMENT* holder = nullptr;
  return FindSegment(level, p, &holder);
}

// The segments a ship can fly to from the start: through open sides and doors.
std::set<int> Reachable(const ORVLEVEL& level, int from) {
  std::set<int> seen{from};
  std::queue<int> open;
  open.push(from);
  while (!open.empty()) {
    const SEGMENT& s = *level.segments[open.front()];
    open.pop();
    for (int k = 0; k < 6; ++k) {
      const int n = s.neighbour[k];
      const int32_t type = s.side[k].wallType;
      if (n < 0 || (type != WALL_PASSABLE && type != WALL_DOOR)) continue;
      if (seen.insert(n).second) open.push(n);
    }
  }
  return seen;
}

struct CAST {
  int enemies = 0;
  int freeShips = 0;  // team 0: everybody's enemy
  int items = 0;
  std::set<int> skills;
};

CAST CastOf(const ORVLEVEL& level) {
  CAST c;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!t) continue;
    if (typeid(*t) == typeid(SPACESHIP)) {
      const auto* ship = static_cast<const SPACESHIP*>(t);
      ++c.enemies;
      c.freeShips += ship->team == 0;
      c.skills.insert(ship->skill);
    } else if (dynamic_cast<const PICKUP*>(t)) {
      ++c.items;
    }
  }
  return c;
}

TEST(DemoLevels, EachPassesTheLevelCheckWithNothingToReport) {
  TempDir dir;
  for (const char* name : LEVELS) {
    const std::string command =
        BinPath("orvlevel") + " check " + DataPath(name) + " >" + dir.File("out") + " 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
    EXPECT_EQ(ReadText(dir.File("out")), "0 hiba, 0 figyelmeztetés\n") << name;
  }
}

TEST(DemoLevels, EverySegmentAndThingCanBeReachedFromTheStart) {
  for (const char* name : LEVELS) {
    ORVLEVEL level(DataPath(name).c_str());
    VECTOR3D start;
    ASSERT_TRUE(level.FindStartPoint(start)) << name;
    const int first = SegmentAt(level, start);
    ASSERT_GE(first, 0) << name;
    const std::set<int> reachable = Reachable(level, first);
    EXPECT_EQ(static_cast<int>(reachable.size()), level.segments.Count()) << name;
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (!level.things[i]) continue;
      EXPECT_TRUE(reachable.count(SegmentAt(level, level.things[i]->position))) << name << " thing " << i;
    }
  }
}

TEST(DemoLevels, HoldWhatTheyWereDesignedFor) {
  ORVLEVEL training(DataPath("Training.ORVLevel").c_str());
  const CAST t = CastOf(training);
  EXPECT_GE(t.enemies, 3);
  EXPECT_LE(*t.skills.rbegin(), 1) << "the first level's enemies are of low skill";
  EXPECT_GE(t.items, 10);

  ORVLEVEL arena(DataPath("Arena.ORVLevel").c_str());
  const CAST a = CastOf(arena);
  EXPECT_EQ(a.skills, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GE(a.freeShips, 2);

  ORVLEVEL large(DataPath("Large.ORVLevel").c_str());
  EXPECT_GE(large.segments.Count(), 3000);
  EXPECT_GE(large.things.Count(), 300);
  // Shots, explosions and dropped items need free slots while the level is played.
  EXPECT_LE(large.things.Count(), MAX_THINGS / 2);
  EXPECT_EQ(large.staticLights.Count(), MAX_STATICLIGHTS);

  // Each level has the special segments and the wall types it was built to show.
  auto has = [](const ORVLEVEL& level, auto&& wanted) {
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      const SEGMENT* s = level.segments[i];
      if (!s) continue;
      for (int k = 0; k < 6; ++k) {
        if (wanted(*s, s->side[k])) return true;
      }
    }
    return false;
  };
  for (const int32_t type : {SEGMENT_RECHARGER, SEGMENT_REPAIRER, SEGMENT_SUPPORT}) {
    EXPECT_TRUE(has(training, [&](const SEGMENT& s, const SIDE&) { return s.segmentType == type; })) << type;
  }
  EXPECT_TRUE(has(training, [](const SEGMENT&, const SIDE& d) { return d.wallType == WALL_DOOR; }));
  for (const int32_t wall : {WALL_SEETHROUGH, WALL_SHOOTTHROUGH}) {
    EXPECT_TRUE(
        has(arena, [&](const SEGMENT&, const SIDE& d) { return d.wallType == wall && d.texture >= 0; }));
  }
  // Lit: no textured corner is left black, and the halls are not all one colour.
  for (ORVLEVEL* level : {&training, &arena, &large}) {
    EXPECT_FALSE(has(*level, [](const SEGMENT&, const SIDE& d) {
      if (d.texture < 0) return false;
      for (const VECTOR3D& c : d.cornerColour) {
        if (c.x + c.y + c.z < 0.05f) return true;
      }
      return false;
    })) << level->name;
  }
}

// Guns that stick out of the segments fire through walls, and a ship on a side plane
// sees past it: every ship stands clear inside the level, its muzzles too.
TEST(DemoLevels, ShipsStandClearOfTheWalls) {
  for (const char* name : LEVELS) {
    ORVLEVEL level(DataPath(name).c_str());
    for (int i = 0; i < MAX_THINGS; ++i) {
      const THING* t = level.things[i];
      if (!t || typeid(*t) != typeid(SPACESHIP)) continue;
      for (const float side : {-1.0f, 0.0f, 1.0f}) {
        const VECTOR3D muzzle = t->position + t->right * (15.0f * side) + t->forward * 15.0f;
        EXPECT_GE(SegmentAt(level, muzzle), 0) << name << " ship " << i;
      }
      for (const VECTOR3D& d : {VECTOR3D{1, 0, 0}, VECTOR3D{0, 1, 0}, VECTOR3D{0, 0, 1}}) {
        for (const float sign : {-1.0f, 1.0f}) {
          EXPECT_GE(SegmentAt(level, t->position + d * (30.0f * sign)), 0) << name << " ship " << i;
        }
      }
    }
  }
}

// The opening of the first level, played as the game runs it: the player's ship at the
// start, the laser held until the drone ahead is gone, then full speed ahead.
class TrainingRun : public testing::Test {
 protected:
  TrainingRun() : level(DataPath("Training.ORVLevel").c_str()) {
    SeedRandom(7);
    CurrentLevel = &level;
    VECTOR3D start;
    EXPECT_TRUE(level.FindStartPoint(start));
    player = new SPACESHIP;
    // As the game puts the player's ship at the start.
    player->position = start;
    player->up = {0.0f, 1.0f, 0.0f};
    player->right = {1.0f, 0.0f, 0.0f};
    player->forward = {0.0f, 0.0f, -1.0f};
    player->playerControlled = 1;
    player->team = 1;
    player->goal = start;
    EXPECT_GE(level.Add(player), 0);
  }
  ~TrainingRun() override { CurrentLevel = nullptr; }

  void Step() {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  int Enemies() const { return CastOf(level).enemies - 1; }

  ORVLEVEL level;
  SPACESHIP* player = nullptr;
};

TEST_F(TrainingRun, TheDroneFallsTheUpgradeIsTakenAndTheDoorLeadsIntoTheGreenHall) {
  const int enemies = Enemies();
  int steps = 0;
  for (; steps < 1000 && Enemies() == enemies; ++steps) {
    player->FirePrimary(level);
    Step();
  }
  EXPECT_EQ(Enemies(), enemies - 1) << "the drone is still there after " << steps << " steps";
  EXPECT_LT(steps, 400);
  EXPECT_EQ(player->shield, 100.0f) << "the drone to practise on fired back";

  // Forward, as long as the forward key is held: through the upgrade, the drone's
  // leavings and the first door, into the hall behind it.
  const float doorZ = -1100.0f;
  for (steps = 0; steps < 600 && player->position.z > doorZ - 250.0f; ++steps) {
    player->Control(MOTION_FORWARD, 10.0f, player->position, player->forward, player->up, player->right);
    Step();
  }
  EXPECT_LE(player->position.z, doorZ - 250.0f) << "stopped at z " << player->position.z;
  EXPECT_EQ(player->laserLevel, 1) << "the upgrade on the way was not taken";
  EXPECT_EQ(SegmentAt(level, player->position), SegmentAt(level, {0, 0, -1400})) << "not in the green hall";
}

TEST_F(TrainingRun, APlayerWhoSitsStillSurvivesTheFirstTwoMinutesBesideAnUnarmedDrone) {
  const SPACESHIP* drone = nullptr;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const auto* ship = dynamic_cast<const SPACESHIP*>(level.things[i]);
    if (ship && ship != player && Length(ship->position - VECTOR3D{0, 0, -800}) < 1.0f) drone = ship;
  }
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->laserLevel, NO_LASER);
  EXPECT_EQ(drone->missiles, 0);
  EXPECT_EQ(drone->team, 3);  // still an enemy to shoot at
  for (int step = 0; step < 3000; ++step) Step();
  EXPECT_FALSE(player->dying);
  EXPECT_EQ(player->shield, 100.0f);
}

}  // namespace
