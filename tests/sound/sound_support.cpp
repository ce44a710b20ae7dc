/*
 * Builds WAVE files in memory, rebinds OpenAL under chosen environment settings and reads sound
 * state back from the bound library. The builders nest: numbers go into chunk data, Cat joins
 * chunks and Riff wraps them, which PcmWave does in one call. The queries go through the global
 * OpenAL table, so they need a bound library and a current context.
 */
#include "sound_support.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "orv/openal.h"

// Low byte first, and only the low 16 bits of v count: 22050 is 0x5622 and is stored as 22 56.
void PutLe16(BYTES& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutLe32(BYTES& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

BYTES Chunk(const char* id, const BYTES& data, int64_t claimedSize) {
  BYTES out(id, id + 4);
  // A claimed size changes the header alone; data and pad byte still follow the true length.
  PutLe32(out, static_cast<uint32_t>(claimedSize >= 0 ? claimedSize : static_cast<int64_t>(data.size())));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
  return out;
}

BYTES Riff(const char* formType, const BYTES& body) {
  BYTES form(formType, formType + 4);
  form.insert(form.end(), body.begin(), body.end());
  return Chunk("RIFF", form);
}

BYTES FormatData(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra) {
  BYTES out;
  // Bits are rounded up to whole bytes: 12 bits take 2, so a stereo frame takes 4.
  const uint32_t blockAlign = channels * ((bits + 7) / 8);
  PutLe16(out, tag);
  PutLe16(out, channels);
  PutLe32(out, rate);
  PutLe32(out, rate * blockAlign);
  PutLe16(out, blockAlign);
  PutLe16(out, bits);
  for (size_t i = 0; i < extra; ++i) out.push_back(static_cast<unsigned char>(0xA0 + i));
  return out;
}

BYTES PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const BYTES& samples) {
  return Riff("WAVE", Cat({Chunk("fmt ", FormatData(1, channels, rate, bits)), Chunk("data", samples)}));
}

// 0.1 s at 22050 Hz gives 2205 samples, or 4410 bytes. The amplitude must not exceed 1, or peaks
// no longer fit 16 bits.
BYTES SineSamples(float hz, float seconds, uint32_t rate, float amplitude) {
  BYTES out;
  const int count = static_cast<int>(seconds * static_cast<float>(rate));
  for (int i = 0; i < count; ++i) {
    const double v = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
    PutLe16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return out;
}

BYTES Cat(std::initializer_list<BYTES> parts) {
  BYTES out;
  for (const BYTES& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

namespace {
void SetOrUnset(const char* name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
}
std::string Get(const char* name, bool& present) {
  const char* v = std::getenv(name);
  present = v != nullptr;
  return v ? v : "";
}
// No device, buffer or source may be alive across this call, as the library they belong to is
// released.
void Rebind() {
  FreeOpenAL();
  LoadOpenAL();
}
}  // namespace

SoundConfiguration::SoundConfiguration(const std::string& drivers, const std::string& confFile) {
  oldDrivers_ = Get("ALSOFT_DRIVERS", hadDrivers_);
  oldConf_ = Get("ALSOFT_CONF", hadConf_);
  SetOrUnset("ALSOFT_DRIVERS", drivers);
  SetOrUnset("ALSOFT_CONF", confFile);
  Rebind();
}

SoundConfiguration::~SoundConfiguration() {
  // The flags are used instead of SetOrUnset, which would remove a variable that had been set to
  // an empty text.
  if (hadDrivers_)
    setenv("ALSOFT_DRIVERS", oldDrivers_.c_str(), 1);
  else
    unsetenv("ALSOFT_DRIVERS");
  if (hadConf_)
    setenv("ALSOFT_CONF", oldConf_.c_str(), 1);
  else
    unsetenv("ALSOFT_CONF");
  Rebind();
}

// A looping source uses up the whole timeout and comes back as AL_PLAYING, so callers compare the
// result with AL_STOPPED.
int32_t WaitWhilePlaying(const SOURCE& source) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source.GetState() == AL_PLAYING && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return source.GetState();
}

namespace {
// The symbol is looked up at each call and not kept, because SoundConfiguration may have bound the
// library anew in between.
template <typename FN>
FN Lookup(const char* name) {
  return reinterpret_cast<FN>(FindSharedSymbol(OpenAL.library, name));
}
}  // namespace

ALint BufferInt(ALuint buffer, ALenum param) {
  // OpenAL leaves the target alone on an error, so this odd start value then shows up in the
  // failed comparison.
  ALint v = -12345;
  Lookup<LPALGETBUFFERI>("alGetBufferi")(buffer, param, &v);
  return v;
}
ALint SourceInt(ALuint source, ALenum param) {
  ALint v = -12345;
  OpenAL.alGetSourcei(source, param, &v);
  return v;
}
ALfloat SourceFloat(ALuint source, ALenum param) {
  ALfloat v = -12345.0f;
  Lookup<LPALGETSOURCEF>("alGetSourcef")(source, param, &v);
  return v;
}
VECTOR3D SourceVector(ALuint source, ALenum param) {
  VECTOR3D v;
  Lookup<LPALGETSOURCE3F>("alGetSource3f")(source, param, &v.x, &v.y, &v.z);
  return v;
}
VECTOR3D ListenerPosition() {
  VECTOR3D v;
  Lookup<LPALGETLISTENER3F>("alGetListener3f")(AL_POSITION, &v.x, &v.y, &v.z);
  return v;
}
void ListenerOrientation(VECTOR3D& at, VECTOR3D& up) {
  ALfloat v[6] = {};
  Lookup<LPALGETLISTENERFV>("alGetListenerfv")(AL_ORIENTATION, v);
  at = {v[0], v[1], v[2]};
  up = {v[3], v[4], v[5]};
}
