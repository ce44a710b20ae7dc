/*
 * Checks how sources share a limited set of OpenAL sources: which slot a new one gets, when a slot
 * is free again, and what happens when all are busy or there is no pool. The fixture opens the
 * device but leaves InitSourcePool to the tests, because one of them runs without it. A source
 * refers to its OpenAL name through poolIndex and sourcePool, so after a takeover the old and the
 * new owner both reach the same one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orv/objectal.h"
#include "sound_support.h"
#include "test_support.h"

namespace {

// A device on OpenAL Soft's null backend, which plays in real time without a sound card,
// and two sounds: a long tone and a 50 ms blip.
class SourcePool : public testing::Test {
 protected:
  void SetUp() override {
    device = std::make_unique<OBJECTAL>();
    ASSERT_TRUE(HaveSoundContext());
    WriteFileBytes(dir.File("tone.wav"), PcmWave(1, 22050, 16, SineSamples(330.0f, 0.5f, 22050)));
    WriteFileBytes(dir.File("blip.wav"), PcmWave(1, 22050, 16, SineSamples(880.0f, 0.05f, 22050)));
    tone = std::make_unique<ADVBUFFER>(dir.File("tone.wav").c_str());
    blip = std::make_unique<ADVBUFFER>(dir.File("blip.wav").c_str());
  }
  void TearDown() override {
    // Sources go first, then the buffers they play, then the device both were made on.
    sources.clear();
    tone.reset();
    blip.reset();
    device.reset();
  }
  // The reference stays good while the vector grows, since the vector holds pointers and the
  // sources themselves do not move.
  SOURCE& Add(ADVBUFFER* buffer) {
    sources.push_back(std::make_unique<SOURCE>(buffer, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    return *sources.back();
  }

  TempDir dir;
  std::unique_ptr<OBJECTAL> device;
  std::unique_ptr<ADVBUFFER> tone, blip;
  std::vector<std::unique_ptr<SOURCE>> sources;
};

}  // namespace

TEST_F(SourcePool, SourcePlacesItsSoundAndPlaysOnceUntilStopped) {
  InitSourcePool();
  SOURCE& s = Add(blip.get());
  const ALuint name = sourcePool[s.poolIndex];
  EXPECT_EQ(SourceInt(name, AL_BUFFER), static_cast<ALint>(blip->bufferName));
  EXPECT_EQ(SourceFloat(name, AL_REFERENCE_DISTANCE), 100.0f);
  s.SetPosition(1.0f, 2.0f, 3.0f);
  s.SetVelocity(-4.0f, 5.0f, 6.0f);
  EXPECT_EQ(SourceVector(name, AL_POSITION), VECTOR3D(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(SourceVector(name, AL_VELOCITY), VECTOR3D(-4.0f, 5.0f, 6.0f));
  s.SetLooping(true);
  EXPECT_EQ(SourceInt(name, AL_LOOPING), AL_TRUE);
  s.SetLooping(false);
  EXPECT_EQ(SourceInt(name, AL_LOOPING), AL_FALSE);

  EXPECT_EQ(s.GetState(), AL_INITIAL);  // made, not started
  s.Play();
  EXPECT_EQ(s.GetState(), AL_PLAYING);
  EXPECT_EQ(WaitWhilePlaying(s), AL_STOPPED);
}

TEST_F(SourcePool, DestroyedSourceFreesItsSlotAndTheLowestFreeSlotWins) {
  InitSourcePool();
  ASSERT_EQ(sourceCount, SOURCE_POOL_SIZE);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Add(tone.get()).poolIndex, i);
  EXPECT_EQ(AcquireSource(), 5);
  // Released in the order 3, 1 but handed out as 1, 3, 5: the lowest free index counts, not the
  // time of release.
  sources[3].reset();
  sources[1].reset();
  EXPECT_EQ(AcquireSource(), 1);
  EXPECT_EQ(Add(tone.get()).poolIndex, 1);
  EXPECT_EQ(Add(tone.get()).poolIndex, 3);
  EXPECT_EQ(Add(tone.get()).poolIndex, 5);
}

TEST_F(SourcePool, WithEverySourcePlayingTheNextTakesOverARandomOne) {
  InitSourcePool();
  ASSERT_EQ(sourceCount, 50);
  for (int i = 0; i < 50; ++i) {
    SOURCE& s = Add(tone.get());
    // The tone lasts half a second; looping keeps all 50 slots busy, so none comes free during the
    // test.
    s.SetLooping(true);
    s.Play();
  }
  // The same seed is set twice: the first draw predicts the slot, then the constructor repeats it.
  // This works only while the constructor's choice is the first random number drawn after seeding.
  SeedRandom(4242);
  const int expected = Random() % 50;
  SeedRandom(4242);
  SOURCE& newcomer = Add(blip.get());
  ASSERT_EQ(newcomer.poolIndex, expected);
  EXPECT_EQ(SourceInt(sourcePool[expected], AL_BUFFER), static_cast<ALint>(blip->bufferName));
  for (int i = 0; i < 50; ++i) {
    // The former owner of the slot now reads the newcomer's source, which has not started.
    EXPECT_EQ(sources[i]->GetState(), i == expected ? AL_INITIAL : AL_PLAYING) << "slot " << i;
  }
}

TEST_F(SourcePool, WithoutAPoolEveryNewSourceTakesSlotZeroAndCutsOffTheLast) {
  ASSERT_EQ(sourceCount, 0);
  SOURCE& first = Add(tone.get());
  first.SetLooping(true);
  first.Play();
  ASSERT_EQ(first.GetState(), AL_PLAYING);
  // Read now, because the second source puts another OpenAL source into slot 0.
  const ALuint firstName = sourcePool[0];
  SOURCE& second = Add(blip.get());
  EXPECT_EQ(first.poolIndex, 0);
  EXPECT_EQ(second.poolIndex, 0);
  EXPECT_TRUE(second.valid);
  // Tested as not playing instead of stopped: a deleted name leaves the query's start value, and a
  // name given out again would read the new source, which has not started.
  EXPECT_NE(SourceInt(firstName, AL_SOURCE_STATE), AL_PLAYING);  // the old source is gone
  EXPECT_EQ(first.GetState(), AL_INITIAL);                       // and its owner drives the new one
  second.Play();
  EXPECT_EQ(WaitWhilePlaying(second), AL_STOPPED);
}

TEST(SourcePoolSize, DeviceGrantingSixteenSourcesGivesSixteen) {
  TempDir dir;
  // The configuration limits the device to 16 sources, fewer than the 50 the pool otherwise gets,
  // so the pool has to settle for what is granted.
  const std::string conf = "[general]\ndrivers=null\nsources=16\n";
  WriteFileBytes(dir.File("alsoft.conf"), BYTES(conf.begin(), conf.end()));
  const SoundConfiguration config("", dir.File("alsoft.conf"));
  OBJECTAL device;
  ASSERT_TRUE(HaveSoundContext());
  InitSourcePool();
  EXPECT_EQ(sourceCount, 16);
}

TEST(SoundDeviceDeathTest, ErrorLeftPendingStopsWithTheDeviceCheck) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The bad call is the last in the block, so its error is still pending when the device's
  // destructor runs at the closing brace and ends the process.
  EXPECT_EXIT(
      {
        OBJECTAL device;
        OpenAL.alSourcePlay(0xDEAD);  // no such source
      },
      testing::ExitedWithCode(1), "!alGetError\\(\\)(.|\n)*objectal.cpp");
}
