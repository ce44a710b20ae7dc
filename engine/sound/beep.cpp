/*
 * Plays one beep through a buffer and source of its own, outside the source pool. The samples are
 * read once and kept, while the buffer and source are made on the first beep and belong to the
 * current context. ForgetBeepSound must run when that context goes, so that the next beep builds
 * new ones from the kept samples.
 */
#include <filesystem>

#include "orv/beepsound.h"
#include "orv/buffer.h"
#include "orv/objectal.h"
#include "orv/openal.h"
#include "orv/services.h"

namespace {

struct BEEPSAMPLES {
  bool read = false;
  uint32_t format = 0, bytes = 0, frequency = 0;
  void* data = nullptr;
  SAMPLEMEMORY memory = nullptr;
};
BEEPSAMPLES g_samples;

// Made on the first beep of a device; gone with its context.
ALuint g_buffer = 0;
ALuint g_source = 0;

bool ReadSamples() {
  // ReadWave allocates at least one byte, so non-null memory means success even when the file
  // holds no samples.
  if (g_samples.read) return g_samples.memory != nullptr;
  // Set before the file is looked for, so a missing file is tried only once.
  g_samples.read = true;
  std::error_code error;
  if (!std::filesystem::is_regular_file(BEEP_SOUND_FILE, error)) return false;
  ReadWave(BEEP_SOUND_FILE, g_samples.format, g_samples.data, g_samples.bytes, g_samples.frequency,
           g_samples.memory);
  return true;
}

bool SourceOnThisDevice() {
  return HaveSoundContext() && g_source != 0;
}

}  // namespace

void PlayBeepSound() {
  if (!HaveSoundContext() || !ReadSamples()) return;
  if (!SourceOnThisDevice()) {
    OpenAL.alGenBuffers(1, &g_buffer);
    OpenAL.alBufferData(g_buffer, static_cast<ALenum>(g_samples.format), g_samples.data,
                        static_cast<ALsizei>(g_samples.bytes), static_cast<ALsizei>(g_samples.frequency));
    OpenAL.alGenSources(1, &g_source);
    OpenAL.alSourcei(g_source, AL_BUFFER, static_cast<ALint>(g_buffer));
    OpenAL.alSourcei(g_source, AL_SOURCE_RELATIVE, AL_TRUE);
    OpenAL.alSource3f(g_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // A device that refuses (no source left) leaves the beep to the window alone.
    if (OpenAL.alGetError() != AL_NO_ERROR) {
      // Zero makes the next beep try again.
      g_source = 0;
      return;
    }
  }
  OpenAL.alSourcePlay(g_source);
}

void ForgetBeepSound() {
  g_buffer = 0;
  g_source = 0;
}

int32_t BeepSoundState() {
  if (!SourceOnThisDevice()) return -1;
  ALint state = 0;
  OpenAL.alGetSourcei(g_source, AL_SOURCE_STATE, &state);
  return state;
}
