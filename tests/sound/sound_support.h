// Helpers of the sound tests: WAVE files built byte by byte, OpenAL reloaded under another
// configuration, and the few OpenAL queries the engine itself never needs.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orv/objectal.h"

using BYTES = std::vector<unsigned char>;

void PutLe16(BYTES& out, uint32_t v);
void PutLe32(BYTES& out, uint32_t v);
// One chunk: id, size, data and the pad byte of odd sizes. `claimedSize` replaces the
// true size in the header when given.
BYTES Chunk(const char* id, const BYTES& data, int64_t claimedSize = -1);
// A RIFF chunk of the form type holding the given chunks (already made by Chunk).
BYTES Riff(const char* formType, const BYTES& body);
// "fmt " chunk data: the 16-byte record, then `extra` bytes (an extensible header).
BYTES FormatData(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0);
// A plain PCM file: fmt then data.
BYTES PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const BYTES& samples);
// Mono 16-bit sine samples.
BYTES SineSamples(float hz, float seconds, uint32_t rate, float amplitude = 0.5f);
BYTES Cat(std::initializer_list<BYTES> parts);

// For the life of the object OpenAL runs as if started with these ALSOFT_DRIVERS and
// ALSOFT_CONF values (empty: unset): the library is released and bound again, because it
// reads its configuration once. The previous values come back at the end.
class SoundConfiguration {
 public:
  SoundConfiguration(const std::string& drivers, const std::string& confFile);
  ~SoundConfiguration();

 private:
  std::string oldDrivers_, oldConf_;
  bool hadDrivers_, hadConf_;
};

// The pool source behind a thing's voice: the only voices of a program with a device.
inline const SOURCE& Source(const SOUNDVOICE* voice) {
  return *static_cast<const SOURCE*>(voice);
}

// Waits (up to a generous timeout) while the source plays; returns its state then.
int32_t WaitWhilePlaying(const SOURCE& source);

// OpenAL queries that only tests need, looked up in the bound library.
ALint BufferInt(ALuint buffer, ALenum param);
ALint SourceInt(ALuint source, ALenum param);
ALfloat SourceFloat(ALuint source, ALenum param);
VECTOR3D SourceVector(ALuint source, ALenum param);
VECTOR3D ListenerPosition();
// The listener's "at" and "up" vectors.
void ListenerOrientation(VECTOR3D& at, VECTOR3D& up);
