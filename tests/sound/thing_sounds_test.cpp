/*
 * Checks that things in a level start, carry, stop and give back their sounds. The fixture opens
 * an OpenAL device, fills the source pool, loads the sounds into the game's globals and makes its
 * own level the current one. A test puts things into that level, steps it, and follows a thing's
 * voice through its pool index to the OpenAL source, whose properties it then reads. Things can be
 * gone after a step, so slots or names are copied beforehand. The last test runs outside the
 * fixture, without a device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "orv/buffer.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/objectal.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/soundeffect.h"
#include "orv/spaceship.h"
#include "orv/tempest.h"
#include "orv/thingmodels.h"
#include "sound_support.h"

namespace {

// The game's sound objects on OpenAL Soft's null backend, and the default cube made
// current.
class ThingSounds : public testing::Test {
 protected:
  static void SetUpTestSuite() { LoadThingModels(); }
  void SetUp() override {
    device = std::make_unique<OBJECTAL>();
    // A failure here leaves SetUp early; gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(HaveSoundContext());
    InitSourcePool();
    LaserShotSound = new ADVBUFFER("LaserShot.wav");
    ExplosionSound = new ADVBUFFER("ExpGen.wav");
    MissileSound = new ADVBUFFER("Missile.wav");
    PowerupSound = new ADVBUFFER("Powerup.wav");
    CurrentLevel = &level;
  }
  // OpenAL refuses to delete a buffer that a source still holds, so things and lingering sounds go
  // before the buffers, and the device goes last.
  void TearDown() override {
    CurrentLevel = nullptr;
    for (int i = 0; i < MAX_THINGS; ++i) {
      level.things.Remove(i);
    }
    EndLingeringSounds();
    // The set holds the addresses of the globals, so each pointer is cleared as well as its sound
    // deleted.
    for (ADVBUFFER** set : {&LaserShotSound, &ExplosionSound, &MissileSound, &PowerupSound}) {
      delete *set;
      *set = nullptr;
    }
    device.reset();
  }
  template <typename T>
  T* Place(T* thing, VECTOR3D at) {
    thing->position = at;
    EXPECT_GE(level.Add(thing), 0);
    return thing;
  }
  // Position, direction and speed are in place before Add, so the first step already moves the
  // shot along its course.
  template <typename SHOT>
  SHOT* Fire(VECTOR3D at, VECTOR3D forward, float speed) {
    SHOT* shot = new SHOT(true, at.x, at.y, at.z);
    shot->position = at;
    shot->forward = forward;
    shot->speed = speed;
    EXPECT_GE(level.Add(shot), 0);
    return shot;
  }
  // One frame without a camera: collisions first, then movement, then doors.
  void Step() {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }
  template <typename T>
  T* First() const {
    for (int i = 0; i < MAX_THINGS; ++i) {
      // typeid compares the exact class, so an object of a class derived from T does not count.
      if (level.things[i] && typeid(*level.things[i]) == typeid(T)) return static_cast<T*>(level.things[i]);
    }
    return nullptr;
  }

  std::unique_ptr<OBJECTAL> device;
  ORVLEVEL level;
};

TEST_F(ThingSounds, AShotsSoundFliesWithIt) {
  LASERSHOT* shot = Fire<LASERSHOT>({0, 0, -50}, {0, 0, 1}, 20.0f);
  ASSERT_EQ(shot->soundOn, 1);
  ASSERT_NE(shot->soundSource, nullptr);
  const ALuint name = sourcePool[Source(shot->soundSource).poolIndex];
  EXPECT_EQ(SourceInt(name, AL_BUFFER), static_cast<ALint>(LaserShotSound->bufferName));
  EXPECT_EQ(SourceInt(name, AL_LOOPING), AL_FALSE);
  EXPECT_EQ(SourceVector(name, AL_POSITION), (VECTOR3D{0, 0, -50}));
  Step();
  Step();
  // Two steps at speed 20 carry the shot 40 units along z, from -50 to -10; the source has to
  // follow.
  EXPECT_EQ(SourceVector(name, AL_POSITION), (VECTOR3D{0, 0, -10}));
  EXPECT_EQ(SourceVector(name, AL_VELOCITY), (VECTOR3D{0, 0, 20}));
}

TEST_F(ThingSounds, AMissilesLoopStopsWithIt) {
  TEMPEST* missile = Fire<TEMPEST>({0, 0, 0}, {0, 0, 1}, 40.0f);
  ASSERT_NE(missile->soundSource, nullptr);
  // The slot is copied while the missile exists; its pointer is not used once the steps below have
  // run.
  const int32_t slot = Source(missile->soundSource).poolIndex;
  EXPECT_EQ(SourceInt(sourcePool[slot], AL_BUFFER), static_cast<ALint>(MissileSound->bufferName));
  EXPECT_EQ(SourceInt(sourcePool[slot], AL_LOOPING), AL_TRUE);
  EXPECT_EQ(Source(missile->soundSource).GetState(), AL_PLAYING);
  // It flies into the wall at z = 100 and ends there.
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(First<TEMPEST>(), nullptr);
  // The whole pool is searched, since the old slot may serve another sound by now. A stopped
  // source may still hold the missile's buffer.
  for (int i = 0; i < sourceCount; ++i) {
    const bool missileSound =
        SourceInt(sourcePool[i], AL_BUFFER) == static_cast<ALint>(MissileSound->bufferName);
    EXPECT_FALSE(missileSound && SourceInt(sourcePool[i], AL_SOURCE_STATE) == AL_PLAYING)
        << "pool slot " << i;
  }
  // What plays now is the explosion it left.
  const EXPLOSION* explosion = First<EXPLOSION>();
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(Source(explosion->soundSource).GetState(), AL_PLAYING);
}

TEST_F(ThingSounds, AMissileReadFromAFileLeavesEverySourceAlone) {
  SOUNDEFFECT* other = Place(new SOUNDEFFECT(MissileSound, 0, 0, 0, true), {0, 0, 0});
  ASSERT_EQ(Source(other->soundSource).GetState(), AL_PLAYING);
  TEMPEST* loaded = new TEMPEST(false);
  // The flag is set with no source behind it, so AfterLoad and the delete must not act on a source
  // that belongs to the other loop.
  loaded->soundOn = 1;  // as saved by a missile that had its sound
  loaded->AfterLoad();
  EXPECT_EQ(loaded->soundSource, nullptr);
  EXPECT_EQ(loaded->owner, nullptr);
  delete loaded;
  EXPECT_EQ(Source(other->soundSource).GetState(), AL_PLAYING);
}

// The effect leaves the level at its first update, however long its sound lasts on this
// device; the sound plays on to its end, and its source is given back after that.
TEST_F(ThingSounds, ASoundEffectLeavesAtOnceAndItsSoundPlaysToItsEnd) {
  SOUNDEFFECT* effect = Place(new SOUNDEFFECT(PowerupSound, 1, 2, 3, false), {1, 2, 3});
  EXPECT_EQ(effect->ghost, 1);
  EXPECT_EQ(effect->prevPosition, (VECTOR3D{1, 2, 3}));
  const SOURCE& source = Source(effect->soundSource);
  // The slot number is kept for the last check, made after the source has been given back.
  const int32_t slot = source.poolIndex;
  const ALuint name = sourcePool[slot];
  EXPECT_EQ(SourceVector(name, AL_POSITION), (VECTOR3D{1, 2, 3}));
  EXPECT_EQ(SourceInt(name, AL_LOOPING), AL_FALSE);
  Step();
  EXPECT_EQ(First<SOUNDEFFECT>(), nullptr);
  EXPECT_EQ(SourceInt(name, AL_SOURCE_STATE), AL_PLAYING) << "the sound ended with its thing";
  EXPECT_EQ(WaitWhilePlaying(source), AL_STOPPED);  // the sink still holds it
  const LISTENER camera{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  level.StepUpdate(&camera);
  // A source with a buffer attached has the type AL_STATIC; it is undetermined again once the
  // buffer is taken off.
  EXPECT_EQ(SourceInt(sourcePool[slot], AL_SOURCE_TYPE), AL_UNDETERMINED)
      << "a finished sound keeps its source";

  // This one stays out of the level, so its dead flag can be read directly after Update.
  SOUNDEFFECT looping(PowerupSound, 0, 0, 0, true);
  EXPECT_EQ(SourceInt(sourcePool[Source(looping.soundSource).poolIndex], AL_LOOPING), AL_TRUE);
  looping.Update();
  EXPECT_EQ(looping.dead, 0) << "a looping sound never ends";
  // Without a sound set there is nothing to play: gone at the first update all the same.
  SOUNDEFFECT nothing(nullptr, 1, 2, 3);
  EXPECT_EQ(nothing.soundSource, nullptr);
  EXPECT_EQ(nothing.position, (VECTOR3D{1, 2, 3}));
  nothing.Update();
  EXPECT_EQ(nothing.dead, 1);
}

TEST_F(ThingSounds, ATakenItemPlaysThePowerupSoundOnceAtItsPlace) {
  SPACESHIP* ship = Place(new SPACESHIP, {0, 0, 40});
  ship->playerControlled = 1;
  ship->missiles = 3;
  // The item lies exactly where the ship is, so a single step makes them collide: missiles go from
  // 3 to 4.
  Place(new P_TEMPEST, {0, 0, 40});
  Step();
  EXPECT_EQ(ship->missiles, 4);
  int playing = 0;
  for (int i = 0; i < sourceCount; ++i) {
    if (SourceInt(sourcePool[i], AL_BUFFER) != static_cast<ALint>(PowerupSound->bufferName)) continue;
    EXPECT_EQ(SourceVector(sourcePool[i], AL_POSITION), (VECTOR3D{0, 0, 40}));
    playing += SourceInt(sourcePool[i], AL_SOURCE_STATE) == AL_PLAYING;
  }
  // Exactly one: a missing sound and a doubled one both fail.
  EXPECT_EQ(playing, 1);
}

}  // namespace

TEST(SilentThingSounds, WithoutADeviceASoundEffectEndsAtOnce) {
  // Fails if an earlier test left its sound context behind.
  ASSERT_FALSE(HaveSoundContext());
  ADVBUFFER powerup("Powerup.wav");
  SOUNDEFFECT effect(&powerup, 1, 2, 3);
  EXPECT_EQ(effect.soundSource, nullptr) << "no device: nothing to play it on";
  effect.Update();
  EXPECT_EQ(effect.dead, 1);
}
