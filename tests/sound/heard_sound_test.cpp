/*
 * Plays sounds through OpenAL Soft's wave writer and measures the recorded file, so the tests
 * judge what a listener would hear. Each test writes a configuration naming the output file, binds
 * OpenAL under it, plays inside an inner block and reads the recording after that block has closed
 * the device. Analyse reduces the file to energy per channel: left against right gives the
 * direction, the sum gives the loudness.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "orv/beepsound.h"
#include "orv/buffer.h"
#include "orv/objectal.h"
#include "sound_support.h"
#include "test_support.h"

namespace {

// Energies are sums of squared samples. Fields stay zero when the file holds no chunk that sets
// them.
struct HEARD {
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  double leftEnergy = 0.0, rightEnergy = 0.0;
};

// What OpenAL Soft's wave writer recorded: 32-bit float frames, left then right.
HEARD Analyse(const BYTES& file) {
  HEARD heard;
  // The first 12 bytes are the RIFF id, the size and the form type; chunks start after them.
  size_t at = 12;
  while (at + 8 <= file.size()) {
    uint32_t size = 0;
    std::memcpy(&size, &file[at + 4], 4);
    const std::string id(file.begin() + at, file.begin() + at + 4);
    const size_t data = at + 8;
    if (id == "fmt ") {
      std::memcpy(&heard.channels, &file[data + 2], 2);
      std::memcpy(&heard.rate, &file[data + 4], 4);
      std::memcpy(&heard.bits, &file[data + 14], 2);
    } else if (id == "data" && heard.channels == 2 && heard.bits == 32) {
      // The end is cut to the file's length, so a header claiming more than was written cannot
      // lead the loop past the buffer. An incomplete last frame is left out.
      const size_t end = std::min<size_t>(file.size(), data + size);
      for (size_t p = data; p + 8 <= end; p += 8) {
        float lr[2];
        std::memcpy(lr, &file[p], 8);
        heard.leftEnergy += double(lr[0]) * lr[0];
        heard.rightEnergy += double(lr[1]) * lr[1];
      }
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6.
    at = data + size + (size & 1);
  }
  return heard;
}

struct CAMERA {
  const char* what;
  VECTOR3D eye, forward, up;
  bool heardOnTheRight;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in messages instead
// of the bytes of the struct.
void PrintTo(const CAMERA& camera, std::ostream* out) {
  *out << camera.what;
}

class HeardSound : public testing::TestWithParam<CAMERA> {};

}  // namespace

// A tone at (100, 0, 0), heard through the camera that the level's step hands to the listener.
TEST_P(HeardSound, SideFollowsTheListener) {
  const CAMERA& camera = GetParam();
  TempDir dir;
  const std::string conf = "[general]\ndrivers=wave\n[wave]\nfile=" + dir.File("heard.wav") + "\n";
  WriteFileBytes(dir.File("alsoft.conf"), BYTES(conf.begin(), conf.end()));
  WriteFileBytes(dir.File("tone.wav"), PcmWave(1, 22050, 16, SineSamples(500.0f, 0.3f, 22050)));
  {
    // Declared first, so it is undone last: source, buffer and device are gone before the library
    // is released.
    const SoundConfiguration config("", dir.File("alsoft.conf"));
    OBJECTAL device;
    ASSERT_TRUE(HaveSoundContext());
    InitSourcePool();
    ADVBUFFER tone(dir.File("tone.wav").c_str());
    UpdateListener(camera.eye, camera.forward, camera.up);
    // The tone is 100 units from the eye in every case, also from (200, 0, 0), so distance changes
    // nothing between cases and one expected energy serves them all.
    SOURCE source(&tone, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    source.Play();
    ASSERT_EQ(WaitWhilePlaying(source), AL_STOPPED);
  }
  const HEARD heard = Analyse(ReadFileBytes(dir.File("heard.wav")));
  EXPECT_EQ(heard.channels, 2);
  EXPECT_EQ(heard.bits, 32);
  EXPECT_EQ(heard.rate, 44100u);
  // At the reference distance the tone keeps its full gain: a sine of amplitude 0.5 over
  // 0.3 s of 44100 Hz frames holds 0.125 * 13230 = 1654 in energy.
  EXPECT_NEAR(heard.leftEnergy + heard.rightEnergy, 1654.0, 150.0);
  const double near = camera.heardOnTheRight ? heard.rightEnergy : heard.leftEnergy;
  const double far = camera.heardOnTheRight ? heard.leftEnergy : heard.rightEnergy;
  // Energy goes with the square of the amplitude, so a factor of 4 means the near side has more
  // than twice the amplitude.
  EXPECT_GT(near, 4.0 * far) << "left " << heard.leftEnergy << " right " << heard.rightEnergy;
}

// The listener's right is forward x up. For (0, 0, -1) and (0, 1, 0) that is (1, 0, 0), towards
// the tone; reversing either vector alone flips it to (-1, 0, 0). In the last case right is still
// +x, but the tone lies at -100 from the eye.
INSTANTIATE_TEST_SUITE_P(
    Cameras, HeardSound,
    testing::Values(CAMERA{"LookingDownMinusZ", {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, true},
                    CAMERA{"TurnedAround", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, false},
                    CAMERA{"UpsideDown", {0, 0, 0}, {0, 0, -1}, {0, -1, 0}, false},
                    CAMERA{"MovedPastTheSound", {200, 0, 0}, {0, 0, -1}, {0, 1, 0}, false}),
    [](const testing::TestParamInfo<CAMERA>& info) { return std::string(info.param.what); });

// The beep stays with the listener: heard in full and from the middle however far the
// camera has flown, with no pool of sources lent (the editor has none).
TEST(HeardBeep, SoundsInTheMiddleWhereverTheCameraIs) {
  TempDir dir;
  const std::string conf = "[general]\ndrivers=wave\n[wave]\nfile=" + dir.File("heard.wav") + "\n";
  WriteFileBytes(dir.File("alsoft.conf"), BYTES(conf.begin(), conf.end()));
  uint32_t format = 0, bytes = 0, frequency = 0;
  void* data = nullptr;
  SAMPLEMEMORY memory = nullptr;
  ReadWave(BEEP_SOUND_FILE, format, data, bytes, frequency, memory);
  double played = 0.0;  // as 44100 Hz frames
  for (uint32_t i = 0; i + 1 < bytes; i += 2) {
    const double v =
        static_cast<int16_t>(static_cast<uint8_t*>(data)[i] | static_cast<uint8_t*>(data)[i + 1] << 8) /
        32768.0;
    // Each sample lasts 44100 / frequency output frames: at 22050 Hz it counts twice.
    played += v * v * 44100.0 / frequency;
  }
  FreeSampleMemory(memory);
  {
    const SoundConfiguration config("", dir.File("alsoft.conf"));
    OBJECTAL device;
    ASSERT_TRUE(HaveSoundContext());
    SoundDevice = &device;
    // Some 11000 units from the origin, where a beep fixed at the origin would have lost nearly
    // all its gain under OpenAL's default distance model.
    UpdateListener({10000.0f, -5000.0f, 300.0f}, {0, 0, 1}, {0, 1, 0});
    Beep();
    // The deadline turns a beep that never ends into a failed check instead of a hanging test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (BeepSoundState() == AL_PLAYING && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(BeepSoundState(), AL_STOPPED);
    // The global points at a local object, so it is cleared before the block ends.
    SoundDevice = nullptr;
  }
  EXPECT_EQ(BeepSoundState(), -1);  // the source went with its device
  const HEARD heard = Analyse(ReadFileBytes(dir.File("heard.wav")));
  EXPECT_GT(heard.leftEnergy + heard.rightEnergy, 0.5 * played);
  EXPECT_NEAR(heard.leftEnergy, heard.rightEnergy, 0.1 * heard.leftEnergy);
}
