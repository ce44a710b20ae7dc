// The sound effects and the beep, synthesised: 16-bit mono at 22050 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resgen.h"

namespace {

constexpr int RATE = 22050;
constexpr double TWO_PI = 6.283185307179586;

using SIGNAL = std::vector<double>;

int Samples(double seconds) {
  return static_cast<int>(seconds * RATE);
}
double Time(int i) {
  return static_cast<double>(i) / RATE;
}

// A noise source of our own, so every build writes the same bytes.
class NOISE {
 public:
  explicit NOISE(uint32_t seed) : state_(seed) {}
  double Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass; the cutoff may change from sample to sample.
class LOWPASS {
 public:
  double Step(double x, double cutoffHz) {
    const double a = 1.0 - std::exp(-TWO_PI * cutoffHz / RATE);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0.0;
};

// Attack from silence, then exponential decay.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Linear fade over the last `seconds`, so no sound ends on a step.
void FadeOut(SIGNAL& s, double seconds) {
  const int n = std::min<int>(Samples(seconds), static_cast<int>(s.size()));
  for (int i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / n;
}

void Normalise(SIGNAL& s, double peak) {
  double max = 0.0;
  for (double v : s) max = std::max(max, std::fabs(v));
  if (max > 0.0) {
    for (double& v : s) v *= peak / max;
  }
}

// A punchy zap: a bright tone whose pitch dives, over a short burst of noise.
SIGNAL LaserShot() {
  SIGNAL s(Samples(0.32));
  NOISE noise(0x1A5E2u);
  LOWPASS body;
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(static_cast<int>(i));
    const double hz = 170.0 + 1550.0 * std::exp(-t / 0.045);
    phase += TWO_PI * hz / RATE;
    // Harmonics kept below the Nyquist frequency even at the top of the dive.
    const double tone = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.33 * std::sin(3 * phase) +
                        0.22 * std::sin(4 * phase) + 0.35 * std::sin(1.5 * phase);
    const double white = noise.Next();
    const double crack = white - body.Step(white, 1500.0);
    s[i] = tone * Envelope(t, 0.002, 0.085) + 0.7 * crack * Envelope(t, 0.001, 0.006);
  }
  for (double& v : s) v = std::tanh(1.4 * v);
  FadeOut(s, 0.02);
  Normalise(s, 0.89);
  return s;
}

// A blast that rolls off into a rumble: noise closing down from bright to dark, a falling
// low thump, and crackle that thins out.
SIGNAL Explosion() {
  SIGNAL s(Samples(2.2));
  NOISE noise(0xE8B10u);
  LOWPASS blast1, blast2, crackleTone, rumble1, rumble2, wobble;
  double thumpPhase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(static_cast<int>(i));
    const double cutoff = 140.0 + 3200.0 * std::exp(-t / 0.22);
    const double blast = blast2.Step(blast1.Step(noise.Next(), cutoff), cutoff);
    // Slow random swell of the rumble, the way a far blast rolls.
    const double swell = 0.75 + 12.0 * wobble.Step(noise.Next(), 6.0);
    const double rumble = rumble2.Step(rumble1.Step(noise.Next(), 180.0), 180.0);

    thumpPhase += TWO_PI * (38.0 + 95.0 * std::exp(-t / 0.16)) / RATE;
    const double thump = std::sin(thumpPhase) * Envelope(t, 0.004, 0.45);

    const bool spark = std::fabs(noise.Next()) < 0.006 * std::exp(-t / 0.35);
    const double crackle = crackleTone.Step(spark ? noise.Next() * 40.0 : 0.0, 2600.0);

    s[i] = 2.4 * blast * Envelope(t, 0.003, 0.35) + 4.0 * rumble * swell * Envelope(t, 0.02, 0.8) +
           0.9 * thump + crackle;
  }
  for (double& v : s) v = std::tanh(1.8 * v);
  FadeOut(s, 0.25);
  Normalise(s, 0.89);
  return s;
}

// Filters a noise loop so that it wraps: a first pass brings the filters to the state
// they have at the loop's end, the second pass is kept.
template <typename FILTER>
SIGNAL LoopedNoise(const SIGNAL& white, FILTER filter) {
  SIGNAL out(white.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < white.size(); ++i) out[i] = filter(white[i]);
  }
  return out;
}

// The missile's engine: a throbbing hum with a jet's hiss, one second that loops without a
// seam. Every periodic part makes whole cycles in the loop, the noise wraps.
SIGNAL Missile() {
  const int n = RATE;  // one second: any whole number of hertz fits the loop exactly
  SIGNAL white(n);
  NOISE noise(0x3155Eu);
  for (double& v : white) v = noise.Next();
  LOWPASS hissLow1, hissLow2, hissHigh, roar1, roar2;
  const SIGNAL hiss = LoopedNoise(white, [&](double x) {
    const double band = hissLow2.Step(hissLow1.Step(x, 3800.0), 3800.0);
    return band - hissHigh.Step(band, 700.0);
  });
  const SIGNAL roar = LoopedNoise(white, [&](double x) { return roar2.Step(roar1.Step(x, 260.0), 260.0); });

  SIGNAL s(n);
  for (int i = 0; i < n; ++i) {
    const double t = Time(i);
    const double throb = 1.0 + 0.25 * std::sin(TWO_PI * 7.0 * t);
    const double phase = TWO_PI * 62.0 * t + 0.6 * std::sin(TWO_PI * 3.0 * t);  // a little wow
    const double hum = std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.4 * std::sin(3 * phase) +
                       0.25 * std::sin(4 * phase) + 0.15 * std::sin(6 * phase);
    s[i] =
        0.55 * hum * throb + 1.3 * hiss[i] * (1.0 + 0.15 * std::sin(TWO_PI * 7.0 * t + 1.0)) + 2.8 * roar[i];
  }
  for (double& v : s) v = std::tanh(1.2 * v);
  Normalise(s, 0.8);
  return s;
}

// A bright rising arpeggio with a shimmer and a short echo.
SIGNAL Powerup() {
  const double notes[] = {523.25, 659.26, 783.99, 1046.50, 1318.51, 1567.98};  // C5 E5 G5 C6 E6 G6
  constexpr double STEP = 0.065;
  constexpr double HOLD = 0.32;
  constexpr double ECHO = 0.09;
  const double length = STEP * 5 + HOLD;
  SIGNAL s(Samples(length + 2 * ECHO + 0.05), 0.0);
  double phase = 0.0;
  for (int i = 0; i < Samples(length); ++i) {
    const double t = Time(i);
    const int note = std::min(5, static_cast<int>(t / STEP));
    const double start = note * STEP;
    const double inNote = t - start;
    // Each note slides up into pitch; the last one gets a vibrato.
    double hz = notes[note] * (1.0 - 0.03 * std::exp(-inNote / 0.008));
    if (note == 5) hz *= 1.0 + 0.006 * std::sin(TWO_PI * 6.5 * inNote);
    phase += TWO_PI * hz / RATE;
    const double voice = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase) +
                         0.3 * std::sin(2 * phase + 0.5);
    const double level =
        note == 5 ? Envelope(inNote, 0.003, 0.14) : 0.55 + 0.45 * Envelope(inNote, 0.003, 0.03);
    s[i] = voice * level * (0.8 + 0.04 * note) * std::min(1.0, t / 0.003);
  }
  // Notes are joined without a gap; only the last one has to die away smoothly.
  for (int i = Samples(length) - Samples(0.02); i < Samples(length); ++i) {
    s[i] *= static_cast<double>(Samples(length) - i) / Samples(0.02);
  }
  const SIGNAL dry = s;
  for (size_t i = Samples(ECHO); i < s.size(); ++i) s[i] += 0.35 * dry[i - Samples(ECHO)];
  for (size_t i = Samples(2 * ECHO); i < s.size(); ++i) s[i] += 0.15 * dry[i - Samples(2 * ECHO)];
  FadeOut(s, 0.03);
  Normalise(s, 0.89);
  return s;
}

// The beep of a refused command: two short soft tones a fifth apart, falling, so it
// reads as "no" rather than as a reward.
SIGNAL BeepTone() {
  constexpr double NOTE = 0.075;
  const double notes[] = {880.0, 587.33};  // A5, D5
  SIGNAL s(Samples(2 * NOTE + 0.06), 0.0);
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(static_cast<int>(i));
    const int note = std::min(1, static_cast<int>(t / NOTE));
    const double inNote = t - note * NOTE;
    phase += TWO_PI * notes[note] / RATE;
    const double voice = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    // The first tone dies away before the second begins: no click between them.
    const double release = note == 0 ? std::min(1.0, (NOTE - inNote) / 0.006) : 1.0;
    s[i] = voice * Envelope(inNote, 0.004, 0.05) * release;
  }
  FadeOut(s, 0.02);
  Normalise(s, 0.7);
  return s;
}

void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void WriteWave(const std::string& path, const SIGNAL& s) {
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::vector<unsigned char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, RATE, 4);
  PutLe(out, RATE * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (double v : s) {
    const long sample = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(sample)), 2);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "orvresgen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void WriteSounds(const std::string& dataDir) {
  WriteWave(dataDir + "/LaserShot.wav", LaserShot());
  WriteWave(dataDir + "/ExpGen.wav", Explosion());
  WriteWave(dataDir + "/Missile.wav", Missile());
  WriteWave(dataDir + "/Powerup.wav", Powerup());
  WriteWave(dataDir + "/Beep.wav", BeepTone());
}

}  // namespace

ORV_RESOURCE_WRITER(s20_sounds, WriteSounds);
