#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "orv/buffer.h"
#include "orv/objectal.h"

namespace {

std::vector<int16_t> ReadSamples(const char* name, uint32_t& format, uint32_t& frequency) {
  void* data = nullptr;
  uint32_t bytes = 0;
  SAMPLEMEMORY memory = nullptr;
  ReadWave(name, format, data, bytes, frequency, memory);
  std::vector<int16_t> samples(bytes / 2);
  std::memcpy(samples.data(), data, samples.size() * 2);
  FreeSampleMemory(memory);
  return samples;
}

}  // namespace

// The generated sounds, read by bare name from the data folder as the programs read them.
TEST(SoundResources, ShortLoudUnclippedSounds) {
  struct CASE {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const CASE cases[] = {{"LaserShot.wav", 0.1, 0.5},
                        {"ExpGen.wav", 1.0, 3.0},
                        {"Missile.wav", 0.5, 2.0},
                        {"Powerup.wav", 0.3, 1.5},
                        {"Beep.wav", 0.1, 0.4}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t format = 0, frequency = 0;
    const std::vector<int16_t> s = ReadSamples(c.name, format, frequency);
    EXPECT_EQ(format, static_cast<uint32_t>(AL_FORMAT_MONO16));
    EXPECT_EQ(frequency, 22050u);
    const double seconds = static_cast<double>(s.size()) / frequency;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = 0;
    double energy = 0.0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 32000);  // headroom: nothing clips
    EXPECT_GT(peak, 20000);  // and nothing is timid
    EXPECT_GT(std::sqrt(energy / s.size()), 4000.0);
  }
}

TEST(SoundResources, OneShotsStartAndEndInSilenceAndTheMissileLoopHasNoSeam) {
  for (const char* name : {"LaserShot.wav", "ExpGen.wav", "Powerup.wav", "Beep.wav"}) {
    SCOPED_TRACE(name);
    uint32_t format = 0, frequency = 0;
    const std::vector<int16_t> s = ReadSamples(name, format, frequency);
    EXPECT_LT(std::abs(s.front()), 200);
    EXPECT_LT(std::abs(s.back()), 200);
  }
  // Played in a loop, the step from the last sample to the first is no larger than the
  // steps the sound takes anywhere inside.
  uint32_t format = 0, frequency = 0;
  const std::vector<int16_t> loop = ReadSamples("Missile.wav", format, frequency);
  std::vector<int> steps;
  for (size_t i = 1; i < loop.size(); ++i) steps.push_back(std::abs(loop[i] - loop[i - 1]));
  std::sort(steps.begin(), steps.end());
  const int seam = std::abs(loop.front() - loop.back());
  EXPECT_LE(seam, steps[steps.size() * 99 / 100]);
}
