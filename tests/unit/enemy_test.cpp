/*
 * Drives computer-controlled ships through single updates or whole world steps and checks how they
 * pick a target, turn, keep their distance, dodge and fire. A ship stores its target as a slot
 * number in the level's list of things, with -1 for none, so most checks compare that number with
 * the slot of the ship expected. Calling Update on the enemy alone leaves the other things and the
 * shots in place, which keeps single effects measurable. Tests that loop over cases clear the
 * things after each one, since a leftover ship could become the next target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level_builders.h"
#include "orv/lasershot.h"
#include "orv/tempest.h"
#include "ship_world.h"

namespace {

float AngleBetween(const VECTOR3D& a, const VECTOR3D& b) {
  const float c = Dot(a, b) / (Length(a) * Length(b));
  // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. Neither
  // vector may have zero length.
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
}

class Enemy : public ShipWorld {
 protected:
  SPACESHIP* AddEnemy(VECTOR3D at, int32_t skill, VECTOR3D forward = {0, 0, -1}) {
    SPACESHIP* ship = AddShip(at, forward);
    ship->skill = skill;
    return ship;
  }
  int SlotOf(const THING* thing) const {
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (level.things[i] == thing) return i;
    }
    // This is also the value of an empty target, so a comparison with the slot of a thing that is
    // not in the level would match a ship without a target.
    return -1;
  }
};

TEST_F(Enemy, TurnRateBySkill) {
  // Radians per update about each axis, indexed by skill.
  const float rates[] = {0.05f, 0.1f, 0.15f, 0.2f};
  for (int32_t skill = 0; skill <= 3; ++skill) {
    SPACESHIP* enemy = AddEnemy({0, 0, 0}, skill);
    // Straight to the right and level: one turn right and one pitch down, each by the rate.
    SPACESHIP* player = AddPlayer({80, 0, 0});
    enemy->dodgeMode = 0;
    const VECTOR3D before = enemy->forward;
    enemy->Update();
    EXPECT_EQ(enemy->target, SlotOf(player));
    // Two turns by r about perpendicular axes give a total angle whose cosine is cos(r) squared:
    // about 0.071 for a rate of 0.05 and 0.282 for 0.2.
    const float expected = std::acos(std::cos(rates[skill]) * std::cos(rates[skill]));
    EXPECT_NEAR(AngleBetween(before, enemy->forward), expected, 5e-3f) << "skill " << skill;
    // The angle has no sign, so this checks that the turn went toward the player.
    EXPECT_GT(Dot(enemy->forward, VECTOR3D{1, 0, 0}), 0.0f);
    ClearThings();
  }
}

TEST_F(Enemy, SkillZeroNeverLeavesItsPlace) {
  // Without a target, a goal elsewhere does not move it.
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  enemy->goal = {0, 0, -80};
  for (int i = 0; i < 30; ++i) enemy->Update();
  EXPECT_EQ(enemy->position, (VECTOR3D{0, 0, 50}));
  EXPECT_EQ(enemy->forward, (VECTOR3D{0, 0, -1}));

  // Hunting: it turns at most 0.05 about each axis and never dodges or closes in.
  SPACESHIP* player = AddPlayer({-60, 0, -10});
  bool fired = false;
  // The player stands 45 degrees, or 0.785, off the nose. At 0.05 per update that takes about 16
  // updates, so 40 leave time to aim and fire.
  for (int i = 0; i < 40; ++i) {
    const VECTOR3D before = enemy->forward;
    const float energy = enemy->energy;
    enemy->Update();
    EXPECT_EQ(enemy->target, SlotOf(player));
    EXPECT_EQ(enemy->position, (VECTOR3D{0, 0, 50}));
    // The limit is just above acos(cos(0.05) squared), about 0.0707, the most that two turns of
    // 0.05 can add up to.
    EXPECT_LE(AngleBetween(before, enemy->forward), 0.0708f);
    // A drop in energy shows that the laser fired.
    fired = fired || enemy->energy < energy;
  }
  // It got the target into its cone and fired.
  EXPECT_TRUE(fired);
  EXPECT_LT(AngleBetween(enemy->forward, player->position - enemy->position), 0.05f);
}

TEST_F(Enemy, BestPilotsKeepBetweenSeventyFiveAndOneHundred) {
  const struct {
    int32_t skill;
    // Expected movement along the line to the player, negative for backing away. Only skill 3
    // corrects its distance: 10 units closer from 150, 10 back from 60 and none at 90, which lies
    // within the band.
    float distance, towards;
  } cases[] = {{3, 150, 10}, {3, 60, -10}, {3, 90, 0}, {2, 150, 0}, {2, 60, 0}};
  for (const auto& c : cases) {
    SPACESHIP* enemy = AddEnemy({0, 0, 80}, c.skill);
    enemy->dodgeMode = 0;
    enemy->dodgeTimer = 5;
    // The player is straight ahead on the z axis; a distance of 150 puts it at z = -70.
    AddPlayer({0, 0, 80 - c.distance});
    const VECTOR3D start = enemy->position;
    enemy->Update();
    // Measuring along -z leaves out the sideways dodge.
    const float moved = Dot(enemy->position - start, VECTOR3D{0, 0, -1});
    EXPECT_NEAR(moved, c.towards, 0.5f) << "skill " << c.skill << " at " << c.distance;
    // The dodge slid it sideways by a whole step (the move toward or away from the target
    // then follows the corrected aim).
    if (c.towards == 0) {
      // The dodge may go to either side, so only its size is checked.
      EXPECT_NEAR(std::fabs(enemy->position.x - start.x), 10.0f, 1e-3f) << c.skill;
    }
    ClearThings();
  }
}

TEST_F(Enemy, TeamsDecideWhoIsAnEnemy) {
  const struct {
    int32_t hunter, other;
    // Ships of the same team leave each other alone, except in team 0, where everyone is an enemy
    // of everyone else.
    bool targets;
  } cases[] = {{3, 3, false}, {0, 0, true}, {3, 0, true}, {0, 3, true}, {3, 1, true}, {1, 1, false}};
  for (const auto& c : cases) {
    SPACESHIP* hunter = AddEnemy({0, 0, 50}, 0);
    hunter->team = c.hunter;
    // This ship faces away from the hunter and must still find it: picking a target does not
    // depend on where the nose points.
    SPACESHIP* other = AddEnemy({0, 0, -50}, 0);
    other->team = c.other;
    hunter->Update();
    other->Update();
    EXPECT_EQ(hunter->target, c.targets ? SlotOf(other) : -1) << c.hunter << " vs " << c.other;
    EXPECT_EQ(other->target, c.targets ? SlotOf(hunter) : -1) << c.other << " vs " << c.hunter;
    ClearThings();
  }
}

TEST_F(Enemy, FirstVisibleLivingShipInSlotOrder) {
  SPACESHIP* hunter = AddEnemy({0, 0, 50}, 0);
  SPACESHIP* dying = AddPlayer({0, 0, -50});
  // The dying ship and the plain thing are added before the second ship, so the search has to pass
  // over both. The last player shows that it stops at the first match.
  dying->dying = 1;
  THING* notAShip = new THING;
  level.Add(notAShip);
  SPACESHIP* second = AddPlayer({50, 0, -50});
  AddPlayer({-50, 0, -50});
  hunter->Update();
  EXPECT_EQ(hunter->target, SlotOf(second));
}

TEST_F(Enemy, TargetBehindAWallIsDroppedAndItsLastPlaceVisited) {
  const int top = StackCubeOnTop(level, WALL_PASSABLE);
  SPACESHIP* enemy = AddEnemy({0, -50, 0}, 1, {0, 1, 0});
  Aim(*enemy, {0, 1, 0}, {0, 0, 1});
  SPACESHIP* player = AddPlayer({0, 200, 0});
  const int playerSlot = SlotOf(player);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(enemy->target, playerSlot);

  // The side between the cubes shuts: in the next step the target is gone.
  level.segments[0]->side[0].wallType = WALL_NORMAL;
  level.segments[top]->side[2].wallType = WALL_NORMAL;
  Step();
  EXPECT_EQ(enemy->target, -1);
  // The goal keeps the place where the player was last seen, and that is what the enemy flies to
  // later.
  EXPECT_EQ(enemy->goal, player->position);

  // The player flies away; the way opens again; the enemy goes where it saw the player.
  delete player;
  level.things.Release(playerSlot);
  level.segments[0]->side[0].wallType = WALL_PASSABLE;
  level.segments[top]->side[2].wallType = WALL_PASSABLE;
  VECTOR3D last;
  for (int i = 0; i < 200; ++i) {
    // After the loop this holds the position before the final step, so the equality below shows
    // that the enemy has come to rest.
    last = enemy->position;
    Step();
  }
  EXPECT_EQ(enemy->target, -1);
  EXPECT_LT(Length(enemy->position - VECTOR3D{0, 200, 0}), 10.0f);
  EXPECT_EQ(enemy->position, last);
  EXPECT_EQ(enemy->segmentIndex, top);
}

TEST_F(Enemy, NoAimingAtADyingPlayer) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  SPACESHIP* player = AddPlayer({-60, 0, 0});
  // The player is about 0.88 radians off the nose and three updates turn at most 0.15 about an
  // axis. Aiming is still under way, so any further turn would show in the forward vector.
  for (int i = 0; i < 3; ++i) enemy->Update();
  ASSERT_EQ(enemy->target, SlotOf(player));
  player->dying = 1;
  enemy->Update();
  EXPECT_EQ(enemy->target, -1);
  const VECTOR3D forward = enemy->forward;
  // Counted after the target was dropped, so earlier shots do not matter.
  const int shots = Count<LASERSHOT>() + Count<TEMPEST>();
  for (int i = 0; i < 20; ++i) enemy->Update();
  EXPECT_EQ(enemy->target, -1);
  EXPECT_EQ(enemy->forward, forward);
  EXPECT_EQ(Count<LASERSHOT>() + Count<TEMPEST>(), shots);
}

TEST_F(Enemy, FiresWithThePlayersCooldownsAndCosts) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  // Straight ahead, so the first update can fire at once.
  AddPlayer({0, 0, -30});
  std::vector<int> laserAt, missileAt;
  for (int i = 0; i < 45; ++i) {
    const float energy = enemy->energy;
    const int32_t missiles = enemy->missiles;
    enemy->Update();
    if (enemy->energy < energy) {
      laserAt.push_back(i);
      EXPECT_NEAR(energy - enemy->energy, 0.3f, 1e-4f);
    }
    if (enemy->missiles < missiles) missileAt.push_back(i);
  }
  // The laser fires every 10 updates and the missiles every 20, both starting with the first.
  EXPECT_EQ(laserAt, (std::vector<int>{0, 10, 20, 30, 40}));
  EXPECT_EQ(missileAt, (std::vector<int>{0, 20, 40}));
  // Five firings leave two shots each.
  EXPECT_EQ(Count<LASERSHOT>(), 10);
}

TEST_F(Enemy, WithoutALaserOrMissilesItAimsButFiresNothing) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  enemy->laserLevel = NO_LASER;
  enemy->missiles = 0;
  AddPlayer({0, 0, -30});
  for (int i = 0; i < 45; ++i) enemy->Update();
  EXPECT_EQ(enemy->energy, 100.0f);
  EXPECT_EQ(Count<LASERSHOT>() + Count<TEMPEST>(), 0);
  EXPECT_NE(enemy->target, -1);
}

TEST_F(Enemy, ATargetSlotThatNamesNoSlotIsDropped) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 3);
  // The target is a bare number, so it has to be checked before it is used as an index. There is
  // no other ship to pick up, so -1 must remain.
  for (const int32_t slot : {5000, -7, 999}) {
    enemy->target = slot;
    enemy->Update();
    EXPECT_EQ(enemy->target, -1) << slot;
  }
}

TEST_F(Enemy, ANewTargetIsSoughtOnlyInTheStepAfterTheOldOneWentAway) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  SPACESHIP* first = AddPlayer({0, 0, -50});
  const int firstSlot = SlotOf(first);
  SPACESHIP* second = AddPlayer({30, 0, -50});
  enemy->Update();
  ASSERT_EQ(enemy->target, firstSlot);
  delete first;
  level.things.Release(firstSlot);
  // This update only notices the empty slot and drops the target; the search waits for the next
  // one, although the second player is already in view.
  enemy->Update();
  EXPECT_EQ(enemy->target, -1);
  enemy->Update();
  EXPECT_EQ(enemy->target, SlotOf(second));
}

TEST_F(Enemy, TheSlotIsTheTargetWhateverComesToFillIt) {
  SPACESHIP* enemy = AddEnemy({0, 0, 50}, 0);
  SPACESHIP* player = AddPlayer({0, 0, -50});
  const int slot = SlotOf(player);
  enemy->Update();
  ASSERT_EQ(enemy->target, slot);
  // The player's slot is freed and taken by something else off to the side.
  delete player;
  level.things.Release(slot);
  THING* other = new THING;
  other->position = {-80, 0, 0};
  // The test depends on the freed slot being handed out again.
  ASSERT_EQ(level.Add(other), slot);
  const VECTOR3D before = enemy->forward;
  enemy->Update();
  // The enemy follows the slot number, not the object, and keeps hunting even though a plain thing
  // now sits there.
  EXPECT_EQ(enemy->target, slot);
  EXPECT_EQ(enemy->goal, other->position);
  EXPECT_LT(AngleBetween(enemy->forward, other->position - enemy->position),
            AngleBetween(before, other->position - enemy->position));
}

}  // namespace
