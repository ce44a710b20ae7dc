/*
 * Checks a level's tick piece by piece: box and collision geometry, pushing pairs apart, the
 * update pass that removes the dead, recharger sparks and door timing. The tests call StepCollide,
 * StepUpdate and StepDoors directly, so each phase is seen on its own. Probe things write their
 * updates and destruction into a shared log, and the order of its entries shows the order of the
 * pass. New things take the lowest free slot, and many expectations rest on the slot numbers that
 * follow. CurrentLevel is global and bears on whether a dying thing may add another, so the tick
 * fixture sets it before a test and clears it before its level is destroyed.
 */
#include "orv/leveltick.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "level_builders.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/spark.h"
#include "orv/thing.h"

namespace {

void ExpectNear(const VECTOR3D& actual, const VECTOR3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A cube-shaped thing that writes what happens to it into a shared log.
class PROBE : public THING {
 public:
  // Only the current position is set here. The tests rely on Add to make it the previous position
  // too, and then move the thing to give it a path. A null log keeps the probe silent.
  PROBE(std::vector<std::string>* log_, const char* name_, const VECTOR3D& at, float half = 1.0f)
      : log(log_), name(name_) {
    position = at;
    boxMinX = boxMinY = boxMinZ = -half;
    boxMaxX = boxMaxY = boxMaxZ = half;
    radius = innerRadius = half;
  }
  ~PROBE() override {
    if (log) log->push_back(name + " destroyed");
  }
  void Update() override {
    ++updates;
    if (log) log->push_back(name + " updated");
  }
  std::vector<std::string>* log;
  std::string name;
  int updates = 0;
};

// Dies while its corners are swept against a wall.
class FRAGILE : public PROBE {
 public:
  using PROBE::PROBE;
  // The base sweep runs first and its result is passed on unchanged, so the level sees an ordinary
  // hit and finds the thing dead only afterwards.
  bool SweepCorner(ORVLEVEL& level, float x, float y, float z, SEGMENT* segment) override {
    const bool hit = THING::SweepCorner(level, x, y, z, segment);
    if (hit) dead = 1;
    return hit;
  }
};

// Leaves a probe behind when it is destroyed, if it may.
class LEAVER : public PROBE {
 public:
  using PROBE::PROBE;
  // This body runs before the PROBE destructor, so the remains are in the table before "destroyed"
  // is logged, and log and position can still be read. When remains are refused, remainsSlot keeps
  // its old value.
  ~LEAVER() override {
    if (LeavesRemains()) remainsSlot = AddToCurrentLevel(new PROBE(log, "remains", position));
  }
  static int remainsSlot;
};
// -2 is no slot index, so finding it unchanged proves that no destructor added remains.
int LEAVER::remainsSlot = -2;

int CountSparks(const ORVLEVEL& level) {
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    // typeid of the dereferenced pointer gives the thing's exact type, so probes and other things
    // in the table are not counted.
    if (level.things[i] && typeid(*level.things[i]) == typeid(SPARK)) ++count;
  }
  return count;
}

TEST(BoxOfThing, FollowsTheFrameAndTheBoxBounds) {
  THING t;
  t.position = {10, 20, 30};
  t.right = {0, 0, -1};
  t.up = {1, 0, 0};
  t.forward = {0, 1, 0};
  t.boxMinX = -1;
  t.boxMaxX = 3;
  t.boxMinY = -2;
  t.boxMaxY = 2;
  t.boxMinZ = 0;
  t.boxMaxZ = 6;
  // The box is off centre: its middle is (1, 0, 3) in the thing's own frame. One step along right
  // and three along forward take (10, 20, 30) to (10, 23, 29). The half sizes 2, 2 and 3 scale
  // right, up and forward into U, V and W.
  const ORIENTEDBOX box = BoxOfThing(t);
  ExpectNear(box.C, {10, 23, 29});
  ExpectNear(box.U, {0, 0, -2});
  ExpectNear(box.V, {2, 0, 0});
  ExpectNear(box.W, {0, 3, 0});
}

TEST(RandomBoxOffset, DrawsAlongEachHalfAxisInTurn) {
  THING t;
  t.boxMinX = -2;
  t.boxMaxX = 2;
  t.boxMinY = -4;
  t.boxMaxY = 4;
  t.boxMinZ = -8;
  t.boxMaxZ = 8;
  // A position far from the origin shows that the result is an offset and does not include it.
  t.position = {100, 100, 100};
  SeedRandom(7);
  // The declarators are evaluated from left to right, so r0, r1 and r2 are the first three draws.
  // Seeding again with 7 makes RandomBoxOffset draw the same numbers. Each r from 0 to 1 becomes a
  // factor from -1 to 1: r1 = 0.75 would give 4 * 0.5 = 2 along y.
  const float r0 = Random() / 32767.0f, r1 = Random() / 32767.0f, r2 = Random() / 32767.0f;
  SeedRandom(7);
  ExpectNear(RandomBoxOffset(t), {2 * (2 * r0 - 1), 4 * (2 * r1 - 1), 8 * (2 * r2 - 1)});
}

TEST(ThingsCollide, ThingsPassingThroughEachOtherInOneStepMeet) {
  ORVLEVEL level;
  PROBE a(nullptr, "a", {10, 0, 0}), b(nullptr, "b", {-10, 0, 0});
  // Swapped places: they no longer overlap, but each centre's path crossed the other box.
  EXPECT_TRUE(level.ThingsCollide(a, b, {-10, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(level.ThingsCollide(a, b, {-10, 0, 0}, b.position)) << "only a moved";
  EXPECT_TRUE(level.ThingsCollide(a, b, a.position, {10, 0, 0})) << "only b moved";
  // The last two arguments are the previous positions of a and b. Here a's centre is still at
  // least 4.75 above the middle of b's box as it passes over, and b's centre is as far below a's.
  EXPECT_FALSE(level.ThingsCollide(a, b, {-10, 5, 0}, {10, -5, 0})) << "paths that pass apart";
  EXPECT_FALSE(level.ThingsCollide(a, b, a.position, b.position)) << "at rest, apart";
  // The boxes now span x 9 to 11 and 9.5 to 11.5, so they overlap without any movement.
  b.position = {10.5f, 0, 0};
  EXPECT_TRUE(level.ThingsCollide(a, b, a.position, b.position)) << "at rest, overlapping";
  EXPECT_FALSE(level.ThingsCollide(a, a, {-10, 0, 0}, a.position)) << "never with itself";
}

class LevelTick : public testing::Test {
 protected:
  void SetUp() override { CurrentLevel = &level; }
  // TearDown runs before the fixture's members are destroyed, so things freed along with the level
  // find no current level to add to.
  void TearDown() override { CurrentLevel = nullptr; }
  // The level owns the probe once it is added. The returned pointer is good only until the thing
  // is removed from its slot or dies in an update pass.
  PROBE* AddProbe(const char* name, const VECTOR3D& at) {
    PROBE* p = new PROBE(&log, name, at);
    EXPECT_GE(level.Add(p), 0);
    return p;
  }
  // The log outlives the level, whose things write into it as they are destroyed.
  std::vector<std::string> log;
  ORVLEVEL level;
};

TEST_F(LevelTick, PairIsPushedApartByTheFirstThingsDistance) {
  // With a push of 2, a goes from 0 to -2 and b from 1 to 3: both move by the first thing's
  // distance and the second's 100 is ignored. With a push of 0 neither moves, yet both still
  // record the hit.
  struct {
    float firstPush, secondPush;
    float ax, bx;
  } const cases[] = {{2.0f, 100.0f, -2.0f, 3.0f}, {0.0f, 100.0f, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    PROBE* a = AddProbe("a", {0, 0, 0});
    PROBE* b = AddProbe("b", {1, 0, 0});
    a->pushDistance = c.firstPush;
    b->pushDistance = c.secondPush;
    level.CollidePair(0, 1);
    EXPECT_EQ(a->hitWall, 1);
    EXPECT_EQ(b->hitWall, 1);
    ExpectNear(a->position, {c.ax, 0, 0});
    ExpectNear(b->position, {c.bx, 0, 0});
    // CollidePair takes slot numbers, so both slots must be free again for the next case to land
    // in 0 and 1.
    level.things.Remove(0);
    level.things.Remove(1);
  }
}

TEST_F(LevelTick, ThingsAtTheSamePlaceCollideUnmoved) {
  PROBE* a = AddProbe("a", {5, 5, 5});
  PROBE* b = AddProbe("b", {5, 5, 5});
  a->pushDistance = 3.0f;
  // Coinciding centres give no direction to push along, so the distance of 3 goes unused, but the
  // hit still counts.
  level.CollidePair(0, 1);
  EXPECT_EQ(b->hitWall, 1);
  ExpectNear(a->position, {5, 5, 5});
  ExpectNear(b->position, {5, 5, 5});
}

TEST_F(LevelTick, GhostsAreNeverPushedNorFound) {
  PROBE* ghost = AddProbe("ghost", {0, 0, 0});
  PROBE* solid = AddProbe("solid", {0.5f, 0, 0});
  ghost->ghost = 1;
  ghost->pushDistance = solid->pushDistance = 1.0f;
  level.StepCollide();
  ExpectNear(ghost->position, {0, 0, 0});
  ExpectNear(solid->position, {0.5f, 0, 0});
  EXPECT_EQ(ghost->hitWall, 0);
  // The seeker is not in the table and overlaps both things. The ghost holds the lower slot, so it
  // would be the answer if ghosts were not passed over.
  PROBE seeker(nullptr, "seeker", {0.2f, 0, 0});
  EXPECT_EQ(level.FindTouchingThing(seeker, seeker.position, nullptr, 0), solid);
  THING* const exclude[] = {solid};
  EXPECT_EQ(level.FindTouchingThing(seeker, seeker.position, exclude, 1), nullptr);
  EXPECT_EQ(level.FindTouchingThing(seeker, seeker.position, exclude, 0), solid) << "count limits the list";
}

TEST_F(LevelTick, TouchQueryTakesTheFirstSlotAndNeverTheAsker) {
  PROBE* asker = AddProbe("asker", {0, 0, 0});
  AddProbe("far", {50, 0, 0});
  PROBE* second = AddProbe("second", {1, 0, 0});
  PROBE* third = AddProbe("third", {-1, 0, 0});
  // A null list is accepted even with a count of 5. The asker in slot 0 and the distant thing in
  // slot 1 are passed over, so slot 2 answers.
  EXPECT_EQ(level.FindTouchingThing(*asker, asker->prevPosition, nullptr, 5), second);
  THING* const exclude[] = {second};
  EXPECT_EQ(level.FindTouchingThing(*asker, asker->prevPosition, exclude, 1), third);
  // A path from far away through the far thing finds it first.
  EXPECT_EQ(level.FindTouchingThing(*asker, {60, 0, 0}, nullptr, 0), level.things[1]);
}

TEST_F(LevelTick, DeadThingsAreHitOnlyAsSecondPartners) {
  PROBE* live = AddProbe("live", {0, 0, 0});
  PROBE* dead = AddProbe("dead", {1, 0, 0});
  dead->dead = 1;
  live->pushDistance = 1.0f;
  // The live thing in slot 0 is the first partner, and its distance of 1 pushes the dead one from
  // x = 1 to 2.
  level.StepCollide();
  ExpectNear(dead->position, {2, 0, 0});
  ExpectNear(dead->prevPosition, {1, 0, 0});  // the commit skips the dead
  EXPECT_EQ(dead->hitWall, 1);
  // The other way round the dead thing would be the first partner: no pair is tested.
  live->position = live->prevPosition = {3, 0, 0};
  live->dead = 1;
  dead->dead = 0;
  dead->hitWall = 0;
  dead->position = dead->prevPosition = {2, 0, 0};
  level.StepCollide();
  ExpectNear(live->position, {3, 0, 0});
  ExpectNear(dead->position, {2, 0, 0});
}

TEST_F(LevelTick, StepCollideLocatesFromTheStartAndCommitsThePose) {
  StackCubeOnTop(level, WALL_PASSABLE);
  PROBE* p = AddProbe("p", {0, 50, 0});
  p->position = {0, 150, 0};
  p->forward = {1, 0, 0};
  p->right = {0, 0, -1};
  // The segment is looked up from the previous position, y = 50, so it is still 0 although the
  // thing is already at 150. The commit then makes 150 the start of the next step, which finds
  // segment 1.
  level.StepCollide();
  EXPECT_EQ(p->segmentIndex, 0);
  ExpectNear(p->prevPosition, {0, 150, 0});
  ExpectNear(p->prevForward, {1, 0, 0});
  ExpectNear(p->prevRight, {0, 0, -1});
  level.StepCollide();
  EXPECT_EQ(p->segmentIndex, 1);
  p->position = p->prevPosition = {0, 500, 0};
  level.StepCollide();
  EXPECT_EQ(p->segmentIndex, -1);
}

TEST_F(LevelTick, ThingThatDiesMovingIsDestroyedRightAfterItsUpdate) {
  FRAGILE* fragile = new FRAGILE(&log, "fragile", {0, 90, 0}, 5.0f);
  fragile->radius = 20.0f;
  ASSERT_EQ(level.Add(fragile), 0);
  // The upper corners of the box rise from y = 95 to 104, which takes them into the wall and
  // triggers the death.
  fragile->position = {0, 99, 0};
  AddProbe("next", {0, -50, 0});
  level.StepCollide();
  ASSERT_EQ(fragile->dead, 1);
  ASSERT_EQ(level.things[0], fragile) << "not destroyed before the update phase";
  log.clear();
  level.StepUpdate();
  EXPECT_EQ(level.things[0], nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"fragile updated", "fragile destroyed", "next updated"}));
}

TEST_F(LevelTick, RemainsOfTheDeadJoinTheSamePass) {
  // A hole below the dying thing takes the remains; a second death fills a slot above it.
  AddProbe("hole", {0, 0, 0});
  LEAVER* low = new LEAVER(&log, "low", {0, 0, 0});
  LEAVER* high = new LEAVER(&log, "high", {0, 0, 0});
  level.Add(low);
  level.Add(high);
  level.things.Remove(0);
  log.clear();
  high->dead = 1;
  // Slots 0, 1 and 2 are a hole, low and high. The remains of high go into slot 0, which the pass
  // has already gone by, so they are not updated until the next pass.
  level.StepUpdate();
  EXPECT_EQ(LEAVER::remainsSlot, 0) << "the lowest free slot";
  EXPECT_EQ(log, (std::vector<std::string>{"low updated", "high updated", "high destroyed"}));
  // Slot 2 is free again; the remains of slot 1 land above it and are updated at once.
  log.clear();
  low->dead = 1;
  // Slot 1 is not free while its thing is being destroyed, so the remains go to slot 2. The pass
  // has yet to reach that slot and updates them in the same step.
  level.StepUpdate();
  EXPECT_EQ(LEAVER::remainsSlot, 2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"remains updated", "low updated", "low destroyed", "remains updated"}));
}

TEST_F(LevelTick, NoRemainsOutsideTheRunningLevelsRemoval) {
  // The static member outlives each test, so a slot number left by an earlier one must be cleared
  // first.
  LEAVER::remainsSlot = -2;
  // Deleted from the table as the editor deletes, or by a creator whose Add failed.
  level.Add(new LEAVER(&log, "edited", {0, 0, 0}));
  level.things.Remove(0);
  delete new LEAVER(&log, "refused", {0, 0, 0});
  EXPECT_EQ(LEAVER::remainsSlot, -2);
  // Dying in a level that is not the current one.
  ORVLEVEL other;
  LEAVER* elsewhere = new LEAVER(&log, "elsewhere", {0, 0, 0});
  other.Add(elsewhere);
  elsewhere->dead = 1;
  // CurrentLevel still points to the fixture's level, so the death in other leaves nothing in
  // either level.
  other.StepUpdate();
  EXPECT_EQ(LEAVER::remainsSlot, -2);
  // Destroyed with the level, or by loading another one over it.
  {
    ORVLEVEL* doomed = new ORVLEVEL;
    CurrentLevel = doomed;
    doomed->Add(new LEAVER(&log, "with the level", {0, 0, 0}));
    // The doomed level is the current one here, so being current is not enough to leave remains.
    // Its destruction also resets CurrentLevel, as the last check shows.
    delete doomed;
  }
  EXPECT_EQ(LEAVER::remainsSlot, -2);
  EXPECT_EQ(CurrentLevel, nullptr);
}

TEST_F(LevelTick, RechargersThrowSparksAtTheFirstStepThenEveryFourth) {
  level.segments[0]->segmentType = SEGMENT_RECHARGER;
  // Sparks come at steps 1, 5 and 9, and none burns out within the nine steps.
  const int expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 3};
  for (int step = 0; step < 9; ++step) {
    level.StepUpdate();
    EXPECT_EQ(CountSparks(level), expected[step]) << "after step " << step + 1;
  }
  const SPARK* spark = static_cast<const SPARK*>(level.things[0]);
  // Nine steps bring only eight decays, because a spark does not lose life in the step that
  // creates it.
  EXPECT_EQ(spark->life, RECHARGER_SPARK_LIFE - 8 * RECHARGER_SPARK_DECAY);
  for (const float c : {spark->position.x, spark->position.y, spark->position.z}) {
    EXPECT_LE(std::fabs(c), DEFAULT_CUBE_HALF);
  }
}

TEST_F(LevelTick, NoSparksIntoAFullTableNorOutOfOrdinarySegments) {
  StackCubeOnTop(level, WALL_PASSABLE);
  level.StepUpdate();
  EXPECT_EQ(CountSparks(level), 0);
  level.segments[1]->segmentType = SEGMENT_RECHARGER;
  for (int i = 0; i < MAX_THINGS; ++i) level.Add(new PROBE(nullptr, "filler", {0, 0, 0}));
  // Sparks are due every fourth step, so any four steps in a row include one at which a recharger
  // would throw.
  for (int step = 0; step < 4; ++step) level.StepUpdate();
  EXPECT_EQ(CountSparks(level), 0);
}

class Doors : public testing::Test {
 protected:
  void SetUp() override {
    StackCubeOnTop(level, WALL_DOOR);
    door = &level.segments[0]->side[0];
    // Side 0 of the lower cube and side 2 of the upper one are the two faces of one door, and
    // their states must change together.
    partner = &level.segments[1]->side[2];
  }
  // StepDoors calls until the door's state differs from what it is now.
  int StepsUntilStateChanges() {
    const int32_t from = door->doorState;
    int steps = 0;
    // The limit stops a door that never changes state from hanging the test; a result of 1000 then
    // fails the expected count.
    while (door->doorState == from && steps < 1000) {
      level.StepDoors();
      ++steps;
    }
    return steps;
  }
  ORVLEVEL level;
  SIDE* door = nullptr;
  SIDE* partner = nullptr;
};

TEST_F(Doors, OpenHoldAndCloseTimes) {
  level.OpenDoor(level.segments[0], 0);
  EXPECT_EQ(door->doorState, DOOR_OPENING);
  EXPECT_EQ(partner->doorState, DOOR_OPENING);
  EXPECT_EQ(StepsUntilStateChanges(), 100);
  EXPECT_EQ(door->doorState, DOOR_OPEN);
  // Once the door is open, doorPosition serves as the hold timer. It starts at 2 and loses 0.01 a
  // step, so the remaining 1.99 lasts about 199 steps. Rounding in the float sums may shift the
  // end by a step, hence the tolerance of 1 below.
  EXPECT_NEAR(door->doorPosition, 1.99f, 1e-4f) << "the hold counts down in the opening step too";
  EXPECT_EQ(partner->doorState, DOOR_OPEN);
  EXPECT_NEAR(StepsUntilStateChanges(), 200, 1);
  EXPECT_EQ(door->doorState, DOOR_CLOSING);
  // When the hold runs out the value goes back to 1, fully open, and closing counts it down to 0.
  EXPECT_NEAR(door->doorPosition, 1.0f, 1e-4f);
  EXPECT_NEAR(StepsUntilStateChanges(), 100, 1);
  EXPECT_EQ(door->doorState, DOOR_CLOSED);
  // The exact comparison needs the position to be set to zero at the end, not merely to come close
  // to it.
  EXPECT_EQ(door->doorPosition, 0.0f);
  EXPECT_EQ(partner->doorState, DOOR_CLOSED);
}

TEST_F(Doors, ClosingDoorReopensFromWhereItIs) {
  door->doorState = partner->doorState = DOOR_CLOSING;
  door->doorPosition = partner->doorPosition = 0.4f;
  // The door is opened from its other face, and both faces must turn round without their position
  // being reset.
  level.OpenDoor(level.segments[1], 2);
  EXPECT_EQ(door->doorState, DOOR_OPENING);
  EXPECT_EQ(partner->doorState, DOOR_OPENING);
  EXPECT_EQ(partner->doorPosition, 0.4f);
  level.StepDoors();
  EXPECT_NEAR(door->doorPosition, 0.41f, 1e-5f);
  // One step has already taken 0.4 to 0.41, and the remaining 0.59 at 0.01 a step takes 59 more.
  EXPECT_EQ(StepsUntilStateChanges(), 59);
}

TEST_F(Doors, OpeningOrOpenDoorsAndOtherWallsAreLeftAlone) {
  for (const int32_t state : {DOOR_OPENING, DOOR_OPEN}) {
    door->doorState = state;
    door->doorPosition = 0.7f;
    // The partner is deliberately left out of step: it would start to open if OpenDoor went on
    // past a door that is already opening or open.
    partner->doorState = DOOR_CLOSED;
    level.OpenDoor(level.segments[0], 0);
    EXPECT_EQ(door->doorState, state);
    EXPECT_EQ(door->doorPosition, 0.7f);
    EXPECT_EQ(partner->doorState, DOOR_CLOSED);
  }
  SIDE& wall = level.segments[0]->side[1];
  level.OpenDoor(level.segments[0], 1);
  EXPECT_EQ(wall.doorState, DOOR_CLOSED);
  // The opening state is forced onto an ordinary wall, so only the wall type can keep StepDoors
  // from moving it.
  wall.doorState = DOOR_OPENING;
  level.StepDoors();
  EXPECT_EQ(wall.doorPosition, 0.0f) << "only doors are animated";
}

TEST_F(Doors, ADoorWithoutPartnerRunsAlone) {
  SIDE& outer = level.segments[0]->side[1];
  outer.wallType = WALL_DOOR;
  level.OpenDoor(level.segments[0], 1);
  // StepsUntilStateChanges watches whatever door points to, so it must be turned to the outer side
  // first.
  door = &outer;
  EXPECT_EQ(StepsUntilStateChanges(), 100);
  EXPECT_EQ(outer.doorState, DOOR_OPEN);
  EXPECT_EQ(level.segments[0]->side[0].doorState, DOOR_CLOSED);
}

}  // namespace
