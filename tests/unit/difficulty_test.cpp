#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "orv/difficulty.h"
#include "orv/lasershot.h"
#include "orv/tempest.h"
#include "ship_world.h"

namespace {

// What each difficulty does to an enemy, as the README's table gives it: a level 3 laser
// (damage 5, 15 steps between pairs), a missile (damage 20, 20 steps), and a hit of 6 on
// the enemy's shield.
struct DIFFICULTYROW {
  DIFFICULTY difficulty;
  float laserDamage;
  int32_t laserCooldown;
  float missileDamage;
  int32_t missileCooldown;
  float shieldLoss;
};

constexpr DIFFICULTYROW ROWS[] = {
    {DIFFICULTY_EASY, 2.5f, 23, 10.0f, 30, 8.0f},
    {DIFFICULTY_NORMAL, 5.0f, 15, 20.0f, 20, 6.0f},
    {DIFFICULTY_HARD, 7.5f, 11, 30.0f, 15, 4.0f},
};

class Difficulty : public ShipWorld, public testing::WithParamInterface<DIFFICULTYROW> {
 protected:
  std::vector<LASERSHOT*> ShotsOf(const SPACESHIP* owner, bool missiles) const {
    std::vector<LASERSHOT*> shots;
    for (int i = 0; i < MAX_THINGS; ++i) {
      THING* t = level.things[i];
      const bool kind = t && (missiles ? typeid(*t) == typeid(TEMPEST) : typeid(*t) == typeid(LASERSHOT));
      if (kind && static_cast<LASERSHOT*>(t)->owner == owner) shots.push_back(static_cast<LASERSHOT*>(t));
    }
    return shots;
  }
};

TEST_P(Difficulty, EnemiesFireAndTakeHitsByTheTable) {
  const DIFFICULTYROW& row = GetParam();
  level.difficulty = row.difficulty;
  SPACESHIP* enemy = AddShip({0, 0, 0});
  SPACESHIP* player = AddPlayer({50, 0, 0});
  for (SPACESHIP* ship : {enemy, player}) {
    ship->laserLevel = 3;
    ship->FirePrimary(level);
    ship->FireSecondary(level);
  }

  const std::vector<LASERSHOT*> lasers = ShotsOf(enemy, false);
  ASSERT_EQ(lasers.size(), 2u);
  for (const LASERSHOT* s : lasers) EXPECT_EQ(s->damage, row.laserDamage);
  const std::vector<LASERSHOT*> missiles = ShotsOf(enemy, true);
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_EQ(missiles[0]->damage, row.missileDamage);
  EXPECT_EQ(enemy->primaryCooldown, row.laserCooldown);
  EXPECT_EQ(enemy->secondaryCooldown, row.missileCooldown);

  enemy->shield = 100.0f;
  enemy->TakeDamage(6.0f);
  EXPECT_EQ(enemy->shield, 100.0f - row.shieldLoss);

  // The player's own weapons and shield are the same at every difficulty.
  for (const LASERSHOT* s : ShotsOf(player, false)) EXPECT_EQ(s->damage, 5.0f);
  EXPECT_EQ(ShotsOf(player, true).at(0)->damage, 20.0f);
  EXPECT_EQ(player->primaryCooldown, 15);
  EXPECT_EQ(player->secondaryCooldown, 20);
  player->shield = 100.0f;
  player->TakeDamage(6.0f);
  EXPECT_EQ(player->shield, 94.0f);
}

// The scaled cooldown is the one the enemy waits: it fires again exactly that many steps on.
TEST_P(Difficulty, EnemyFiresAgainAfterItsScaledInterval) {
  const DIFFICULTYROW& row = GetParam();
  level.difficulty = row.difficulty;
  SPACESHIP* enemy = AddShip({0, 0, 0});
  enemy->laserLevel = 3;
  enemy->energy = 1000.0f;
  std::vector<int> firedAt;
  for (int step = 0; step <= row.laserCooldown; ++step) {
    const int32_t before = enemy->primaryCooldown;
    enemy->FirePrimary(level);
    if (enemy->primaryCooldown > before) firedAt.push_back(step);
    enemy->energy = 1000.0f;
    Step();
  }
  EXPECT_EQ(firedAt, (std::vector<int>{0, row.laserCooldown}));
}

std::string RowName(const testing::TestParamInfo<DIFFICULTYROW>& info) {
  return info.param.difficulty == DIFFICULTY_EASY ? "Easy" : info.param.difficulty == DIFFICULTY_HARD ? "Hard" : "Normal";
}

INSTANTIATE_TEST_SUITE_P(Table, Difficulty, testing::ValuesIn(ROWS), RowName);

TEST(DifficultyValues, AnUnknownValueIsNormal) {
  EXPECT_EQ(EnemyDamage(7, 5.0f), 5.0f);
  EXPECT_EQ(EnemyCooldown(-1, 15), 15);
  EXPECT_EQ(EnemyShieldLoss(3, 6.0f), 6.0f);
}

// Loading a level keeps the difficulty the game chose for it: the file does not hold one.
TEST(DifficultyValues, LoadingKeepsIt) {
  ORVLEVEL level;
  level.difficulty = DIFFICULTY_HARD;
  ASSERT_TRUE(level.LoadLevel("Demo.ORVLevel"));
  EXPECT_EQ(level.difficulty, DIFFICULTY_HARD);
}

}  // namespace

namespace {

// Arena's ships fighting each other for a while, from one seed: what every ship ends with.
std::vector<float> ArenaAfter(DIFFICULTY difficulty, int steps) {
  SeedRandom(7);
  ORVLEVEL level;
  level.difficulty = difficulty;
  CurrentLevel = &level;
  EXPECT_TRUE(level.LoadLevel("Arena.ORVLevel"));
  for (int i = 0; i < steps; ++i) {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  std::vector<float> state;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!IsExactlySpaceship(t)) continue;
    const SPACESHIP& ship = *static_cast<const SPACESHIP*>(t);
    state.insert(state.end(), {ship.position.x, ship.position.y, ship.position.z, ship.shield, ship.energy});
  }
  CurrentLevel = nullptr;
  return state;
}

TEST(DifficultyValues, EachDifficultyRunsTheSameEveryTimeAndTheyDiffer) {
  constexpr int STEPS = 400;
  const std::vector<float> hard = ArenaAfter(DIFFICULTY_HARD, STEPS);
  EXPECT_EQ(ArenaAfter(DIFFICULTY_HARD, STEPS), hard);
  EXPECT_NE(ArenaAfter(DIFFICULTY_NORMAL, STEPS), hard);
  EXPECT_NE(ArenaAfter(DIFFICULTY_EASY, STEPS), hard);
}

}  // namespace
