// The per-step code runs every 40 ms over up to a thousand things: it must not touch the
// heap. Every allocation of this test program passes through the counter below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "level_builders.h"
#include "orv/movement.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/tempest.h"
#include "orv/thing.h"

namespace {
long allocations = 0;
}  // namespace

// Every form of new and delete is replaced, so that all of them meet on malloc and free
// (a sanitizer's own forms would otherwise pair with ours).
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
// The compiler cannot see through the replaced operators that free matches them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

TEST(PerStepCode, AllocatesNothing) {
  ORVLEVEL level;
  StackCubeOnTop(level, WALL_DOOR);
  // Things spread through both cubes, some against the walls, some overlapping.
  for (int i = 0; i < 200; ++i) {
    THING* t = new THING;
    t->position = {static_cast<float>(i % 20) * 9.5f - 95.0f, static_cast<float>(i / 20) * 39.0f - 95.0f,
                   0.0f};
    t->boxMinX = t->boxMinY = t->boxMinZ = -5.0f;
    t->boxMaxX = t->boxMaxY = t->boxMaxZ = 5.0f;
    t->radius = 10.0f;
    t->innerRadius = 5.0f;
    t->pushDistance = 1.0f;
    level.Add(t);
    t->position += {0.0f, 3.0f, 1.0f};
  }
  level.sparkCountdown = 1000;  // sparks are new things, made on purpose
  const long before = allocations;
  ASSERT_GT(before, 0) << "the counter sees the program's allocations";
  for (int step = 0; step < 5; ++step) {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
    VECTOR3D end{0, 150, 0};
    SweepLevel(level, {0, 50, 0}, SWEEP_ALL_SEGMENTS, nullptr, 10.0f, true, end, true);
    level.FindTouchingThing(*level.things[0], {0, 0, 0}, nullptr, 0);
  }
  EXPECT_EQ(allocations, before);
  EXPECT_NE(level.segments[0]->side[0].doorState, DOOR_CLOSED) << "the things reached the door";
}

// Ships searching, hunting, dodging, turning and flying back, with nothing to fire: only
// the shots, explosions and items they make are new things.
TEST(PerStepCode, ShipsAllocateNothingButWhatTheyMake) {
  SeedRandom(7);
  ORVLEVEL level;
  CurrentLevel = &level;
  level.segments[0]->segmentType = SEGMENT_RECHARGER;
  level.sparkCountdown = 1000;
  for (int i = 0; i < 4; ++i) {
    SPACESHIP* ship = new SPACESHIP;
    ship->position = {static_cast<float>(i) * 40.0f - 60.0f, 0.0f, static_cast<float>(i % 2) * 60.0f - 30.0f};
    ship->goal = {0.0f, 50.0f, 0.0f};
    ship->team = 0;
    ship->skill = i;
    ship->laserLevel = NO_LASER;
    ship->missiles = 0;
    ship->AddMessage("x");
    level.Add(ship);
  }
  const long before = allocations;
  for (int step = 0; step < 60; ++step) {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  EXPECT_EQ(allocations, before);
  const SPACESHIP* first = static_cast<const SPACESHIP*>(level.things[0]);
  EXPECT_NE(first->target, -1) << "the ships hunted";
  CurrentLevel = nullptr;
}

// Shots and missiles in flight, items spinning and refusing a ship: nothing new until
// something ends.
TEST(PerStepCode, ShotsAndItemsAllocateNothingWhileTheyLast) {
  ORVLEVEL level;
  CurrentLevel = &level;
  level.sparkCountdown = 1000;
  P_SHIELD* refused = new P_SHIELD({0.0f, 0.0f, 0.0f});
  level.Add(refused);
  level.Add(new P_ENERGY({50.0f, 0.0f, 0.0f}));
  SPACESHIP* ship = new SPACESHIP;
  ship->playerControlled = 1;
  ship->shield = 200.0f;
  level.Add(ship);
  for (int i = 0; i < 4; ++i) {
    const VECTOR3D at{3000.0f, 0.0f, 100.0f * static_cast<float>(i)};
    LASERSHOT* shot = i < 3 ? new LASERSHOT(true, at.x, at.y, at.z) : new TEMPEST(true, at.x, at.y, at.z);
    shot->position = at;
    shot->forward = {1.0f, 0.0f, 0.0f};
    shot->right = {0.0f, 0.0f, -1.0f};
    shot->speed = 20.0f;
    level.Add(shot);
  }
  const long before = allocations;
  for (int step = 0; step < 20; ++step) {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  EXPECT_EQ(allocations, before);
  EXPECT_EQ(level.things[0], refused);
  bool told = false;
  for (const auto& line : ship->messages) told = told || line[0] != '\0';
  EXPECT_TRUE(told) << "the item refused the ship";
  CurrentLevel = nullptr;
}

}  // namespace
