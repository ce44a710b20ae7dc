#include <gtest/gtest.h>

#include <typeinfo>

#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "orv/tempest.h"
#include "orv/thingmodels.h"
#include "test_support.h"
#include "orv/trimesh.h"
#include "ship_world.h"

namespace {

const VECTOR3D X{1, 0, 0};

// A ship by every measure but the exact class test.
class LOOKALIKE : public SPACESHIP {};

// The ships' world, with models for the shots' boxes.
template <typename SHOT>
class Shots : public ShipWorld {
 protected:
  static void SetUpTestSuite() { LoadThingModels(); }

  // A shot as a weapon fires it: along +x, with the given speed and owner.
  SHOT* Fire(VECTOR3D at, float speed, SPACESHIP* owner = nullptr, float damage = 5.0f) {
    SHOT* shot = new SHOT(false, at.x, at.y, at.z);
    shot->position = at;
    shot->forward = X;
    shot->up = {0, 1, 0};
    shot->right = {0, 0, -1};
    shot->speed = speed;
    shot->damage = damage;
    shot->owner = owner;
    EXPECT_GE(level.Add(shot), 0);
    return shot;
  }
  template <typename T>
  T* Place(T* thing, VECTOR3D at) {
    thing->position = at;
    EXPECT_GE(level.Add(thing), 0);
    return thing;
  }
  // The explosions in the level.
  std::vector<const EXPLOSION*> Explosions() const {
    std::vector<const EXPLOSION*> found;
    for (int i = 0; i < MAX_THINGS; ++i) {
      if (level.things[i] && typeid(*level.things[i]) == typeid(EXPLOSION))
        found.push_back(static_cast<const EXPLOSION*>(level.things[i]));
    }
    return found;
  }
  // Steps until the shot is gone (at most limit steps) and returns its last position.
  VECTOR3D StepUntilGone(const SHOT* shot, int limit = 20) {
    VECTOR3D last = shot->position;
    for (int i = 0; i < limit && Holds(shot); ++i) {
      Step();
      if (Holds(shot)) last = shot->position;
    }
    EXPECT_FALSE(Holds(shot));
    return last;
  }
};

using ShotClasses = testing::Types<LASERSHOT, TEMPEST>;
TYPED_TEST_SUITE(Shots, ShotClasses);

TYPED_TEST(Shots, FlyTheirSpeedAlongForwardEveryStep) {
  TypeParam* shot = this->Fire({-60, 0, 0}, 20.0f);
  for (int step = 1; step <= 4; ++step) {
    this->Step();
    ASSERT_TRUE(this->Holds(shot));
    EXPECT_FLOAT_EQ(shot->position.x, -60.0f + 20.0f * step);
    EXPECT_EQ(shot->position.y, 0.0f);
    EXPECT_EQ(shot->position.z, 0.0f);
    EXPECT_EQ(shot->lastPosition, shot->position);
  }
  // A shot ignores control.
  shot->Control(MOTION_FORWARD, 10.0f, shot->position, shot->forward, shot->up, shot->right);
  EXPECT_FLOAT_EQ(shot->position.x, 20.0f);
}

TYPED_TEST(Shots, PassThroughTheirOwnerAndHitAnotherShipOnce) {
  SPACESHIP* owner = this->AddPlayer({0, 0, 0});
  TypeParam* own = this->Fire({-40, 0, 0}, 20.0f, owner);
  for (int i = 0; i < 4; ++i) this->Step();
  EXPECT_TRUE(this->Holds(own));
  EXPECT_EQ(owner->shield, 100.0f);

  SPACESHIP* other = this->AddPlayer({0, 0, 50});
  TypeParam* shot = this->Fire({-40, 0, 50}, 20.0f, owner, 20.0f);
  this->StepUntilGone(shot);
  EXPECT_EQ(other->shield, 80.0f);
  EXPECT_EQ(owner->shield, 100.0f);
}

TYPED_TEST(Shots, HitAShipAddedAfterTheirOwnerLeftTheLevel) {
  SPACESHIP* owner = this->AddPlayer({0, 0, 50});
  TypeParam* shot = this->Fire({-60, 0, 0}, 20.0f, owner, 20.0f);
  owner->dead = 1;
  this->Step();
  ASSERT_FALSE(this->Holds(owner));
  ASSERT_TRUE(this->Holds(shot));
  EXPECT_EQ(shot->owner, nullptr);
  // The allocator may well hand this ship the owner's memory: the shot must not care.
  SPACESHIP* next = this->AddPlayer({0, 0, 0});
  this->StepUntilGone(shot);
  EXPECT_EQ(next->shield, 80.0f);
}

TYPED_TEST(Shots, EndOnThingsThatAreNotShipsWithoutDamage) {
  // Each target sits where the shot's box lands after its first move.
  THING* boxed = new THING;
  boxed->boxMinX = boxed->boxMinY = boxed->boxMinZ = -3.0f;
  boxed->boxMaxX = boxed->boxMaxY = boxed->boxMaxZ = 3.0f;
  LOOKALIKE* lookalike = new LOOKALIKE;
  lookalike->playerControlled = 1;
  THING* targets[] = {new P_SHIELD, boxed, lookalike};
  for (THING* target : targets) {
    SCOPED_TRACE(typeid(*target).name());
    this->Place(target, {0, 0, 0});
    TypeParam* shot = this->Fire({-20.5f, 0, 0}, 20.0f, nullptr, 30.0f);
    this->Step();
    EXPECT_FALSE(this->Holds(shot));
    ASSERT_TRUE(this->Holds(target));
    if (target == lookalike) {
      EXPECT_EQ(lookalike->shield, 100.0f);
    }
    EXPECT_EQ(target->dead, 0);
    target->dead = 1;
    this->Step();
  }
}

TYPED_TEST(Shots, AreRemovedPastTheWorldLimit) {
  // Far outside the level nothing stops them: only the limit does.
  TypeParam* shot = this->Fire({9970, 0, 0}, 20.0f);
  this->Step();
  this->Step();
  ASSERT_TRUE(this->Holds(shot));
  EXPECT_FLOAT_EQ(shot->position.x, 10010.0f);
  this->Step();
  EXPECT_FALSE(this->Holds(shot));

  TypeParam* beyond = this->Fire({0, 0, 10000.5f}, 0.0f);
  this->Step();
  EXPECT_FALSE(this->Holds(beyond));
}

TYPED_TEST(Shots, LeaveAnExplosionOfSize25AtEveryEnd) {
  struct ENDING {
    const char* name;
    VECTOR3D start;
    bool target;
  };
  const ENDING endings[] = {
      {"wall", {0, 0, 0}, false},
      {"ship", {-20.5f, 0, 60}, true},
      {"world limit", {9990, 0, 0}, false},
  };
  for (const ENDING& e : endings) {
    SCOPED_TRACE(e.name);
    if (e.target) this->AddPlayer({0, 0, 60});
    TypeParam* shot = this->Fire(e.start, 20.0f);
    const VECTOR3D last = this->StepUntilGone(shot);
    const std::vector<const EXPLOSION*> explosions = this->Explosions();
    ASSERT_EQ(explosions.size(), 1u);
    const EXPLOSION& explosion = *explosions[0];
    EXPECT_EQ(explosion.maxSize, 25.0f);
    EXPECT_EQ(explosion.growth, 1.0f);
    if (e.target) {
      // Where the shot had flown to when it touched the ship.
      EXPECT_EQ(explosion.centre, (VECTOR3D{-0.5f, 0, 60}));
    } else if (e.start.x == 0) {
      // It flew to x = 100, and the level's movement pulled it back from the wall there
      // without letting it move on.
      EXPECT_EQ(last.x, 100.0f);
      EXPECT_GT(explosion.centre.x, 80.0f);
      EXPECT_LT(explosion.centre.x, 100.0f);
      EXPECT_EQ(explosion.centre.y, 0.0f);
    } else {
      EXPECT_EQ(explosion.centre, (VECTOR3D{10030, 0, 0}));
    }
    this->ClearThings();
  }
}

// Silent, yet stored as a shot with its sound: the state is the same with a device or without.
TEST(ShotSound, WithoutASoundDeviceAShotIsSilent) {
  LASERSHOT shot(true, 1, 2, 3);
  EXPECT_EQ(shot.soundOn, 1);
  EXPECT_EQ(shot.soundSource, nullptr);
  EXPECT_EQ(shot.lastPosition, (VECTOR3D{1, 2, 3}));
  EXPECT_EQ(shot.ghost, 1);
  TEMPEST missile(true, 1, 2, 3);
  EXPECT_EQ(missile.soundOn, 1);
  EXPECT_EQ(missile.soundSource, nullptr);
}

TEST(ShotBounds, ComeFromTheModels) {
  LoadThingModels();
  const LASERSHOT shot;
  const TEMPEST missile;
  float minX, maxX, minY, maxY, minZ, maxZ, outer, inner;
  LaserModel->GetBounds(minX, maxX, minY, maxY, minZ, maxZ, outer, inner);
  EXPECT_EQ(shot.boxMaxZ, maxZ);
  EXPECT_EQ(shot.radius, outer);
  MissileModel->GetBounds(minX, maxX, minY, maxY, minZ, maxZ, outer, inner);
  EXPECT_EQ(missile.boxMinZ, minZ);
  EXPECT_EQ(missile.innerRadius, inner);
}

// Shot levels come from level files too: out of range they take the nearest colour.
TEST(ShotDrawing, AShotLevelOutsideTheTableTakesTheNearestColour) {
  MessageCapture messages;
  EXPECT_EQ(ShotColour(11), ShotColour(10));
  EXPECT_EQ(ShotColour(1000000), ShotColour(10));
  EXPECT_EQ(ShotColour(0), ShotColour(1));
  EXPECT_EQ(ShotColour(-5), ShotColour(1));
  EXPECT_NE(ShotColour(1), ShotColour(10));
  LASERSHOT shot;
  shot.shotLevel = 11;
  shot.Draw();  // no renderer: draws nothing, and above all does not end the program
  EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
