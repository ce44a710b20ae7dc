/*
 * Checks when an explosion takes a pool source, when it gives the source back, and that a level
 * step moves the listener. The fixture opens a device, fills the pool and publishes one buffer
 * through the global ExplosionSound; the tests build explosions on the stack and read the sources
 * back through OpenAL queries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "orv/buffer.h"
#include "orv/explosion.h"
#include "orv/objectal.h"
#include "orv/orvlevel.h"
#include "orv/soundsink.h"
#include "sound_support.h"
#include "test_support.h"

namespace {

class ExplosionSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    device = std::make_unique<OBJECTAL>();
    ASSERT_TRUE(HaveSoundContext());
    InitSourcePool();
    sound = std::make_unique<ADVBUFFER>("ExpGen.wav");
    ExplosionSound = sound.get();
  }
  void TearDown() override {
    // The global is cleared before the buffer it points to is destroyed, and the buffer goes
    // before the device it was made on.
    ExplosionSound = nullptr;
    sound.reset();
    device.reset();
  }
  std::unique_ptr<OBJECTAL> device;
  std::unique_ptr<ADVBUFFER> sound;
};

TEST_F(ExplosionSoundTest, PlaysFromItsConstructionAndGivesTheSourceBack) {
  // Asking for a slot does not claim it, so the explosion built next is expected to get this same
  // index.
  const int32_t freeSlot = AcquireSource();
  {
    EXPLOSION explosion(1.0f, 25.0f, 10, 20, 30);
    ASSERT_NE(explosion.soundSource, nullptr);
    EXPECT_TRUE(explosion.soundSource->Valid());
    EXPECT_EQ(Source(explosion.soundSource).poolIndex, freeSlot);
    EXPECT_EQ(Source(explosion.soundSource).GetState(), AL_PLAYING);
    const ALuint name = sourcePool[Source(explosion.soundSource).poolIndex];
    EXPECT_EQ(SourceVector(name, AL_POSITION), VECTOR3D(10, 20, 30));
    EXPECT_EQ(SourceVector(name, AL_VELOCITY), ZERO_VECTOR);
  }
  EXPECT_EQ(AcquireSource(), freeSlot) << "the destroyed explosion freed its source";
}

TEST_F(ExplosionSoundTest, GivenSoundSetReplacesTheExplosionSound) {
  // With the global empty, a sound can only come in through the last constructor argument.
  ExplosionSound = nullptr;
  EXPLOSION silent(1.0f, 25.0f, 0, 0, 0);
  EXPECT_EQ(silent.soundSource, nullptr);
  EXPLOSION loud(1.0f, 25.0f, 0, 0, 0, nullptr, sound.get());
  ASSERT_NE(loud.soundSource, nullptr);
  EXPECT_EQ(Source(loud.soundSource).GetState(), AL_PLAYING);
}

TEST_F(ExplosionSoundTest, ReadFromAFileItIsSilent) {
  // ExplosionSound is set here, so the silence is not for want of a sound; the unchanged free slot
  // shows that loading took no source.
  const int32_t freeSlot = AcquireSource();
  EXPLOSION loaded;
  loaded.AfterLoad();
  EXPECT_EQ(loaded.soundSource, nullptr);
  EXPECT_EQ(AcquireSource(), freeSlot);
}

TEST_F(ExplosionSoundTest, LevelStepPutsTheListenerAtTheCameraItIsGiven) {
  ORVLEVEL level;
  const LISTENER camera{{5, 6, 7}, {1, 0, 0}, {0, 0, 1}};
  level.StepUpdate(&camera);
  EXPECT_EQ(ListenerPosition(), VECTOR3D(5, 6, 7));
  VECTOR3D at, up;
  ListenerOrientation(at, up);
  EXPECT_EQ(at, VECTOR3D(1, 0, 0));
  EXPECT_EQ(up, VECTOR3D(0, 0, 1));
  // Without a camera (tools, tests) the listener stays where it was.
  level.StepUpdate();
  EXPECT_EQ(ListenerPosition(), VECTOR3D(5, 6, 7));
}

}  // namespace
