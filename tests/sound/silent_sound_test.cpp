#include <gtest/gtest.h>

#include "orv/objectal.h"
#include "sound_support.h"
#include "test_support.h"

// A machine without a sound card: OpenAL gives no device, and the program carries on
// without a sound, a stop or a message.
TEST(SilentSound, WithoutADeviceEverySoundObjectIsInert) {
  const SoundConfiguration config("no-such-driver", "");
  TempDir dir;
  WriteFileBytes(dir.File("tone.wav"), PcmWave(1, 22050, 16, SineSamples(440.0f, 0.1f, 22050)));
  MessageCapture messages;
  {
    OBJECTAL device;
    EXPECT_EQ(device.device, nullptr);
    EXPECT_FALSE(HaveSoundContext());
    InitSourcePool();
    EXPECT_EQ(sourceCount, 0);
    ADVBUFFER buffer(dir.File("tone.wav").c_str());
    EXPECT_EQ(buffer.bufferName, 0u);
    EXPECT_EQ(buffer.sampleBytes, 4410u);
    for (int i = 0; i < 3; ++i) {
      SOURCE source(&buffer, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
      EXPECT_FALSE(source.valid);
      source.SetLooping(true);
      source.SetPosition(4.0f, 5.0f, 6.0f);
      source.SetVelocity(1.0f, 0.0f, 0.0f);
      source.Play();
      EXPECT_EQ(source.GetState(), -1);
      UpdateListener({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    }
    EXPECT_EQ(AcquireSource(), 0);
  }
  EXPECT_TRUE(messages.messages().empty());
}
