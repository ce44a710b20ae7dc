#include "orv/objectal.h"

#include <new>

#include "orv/beepsound.h"
#include "orv/services.h"

OBJECTAL* SoundDevice = nullptr;
ALuint sourcePool[SOURCE_POOL_SIZE] = {};
int32_t sourceCount = 0;

namespace {

bool g_contextCurrent = false;

// Distance (level units) up to which a source plays at full gain.
constexpr float SOURCE_REFERENCE_DISTANCE = 100.0f;

// Deleting and generating a slot's source cuts off whatever it played and leaves the slot
// free: a new source has no buffer, so its type reads AL_UNDETERMINED.
void RenewSource(int32_t slot) {
  OpenAL.alDeleteSources(1, &sourcePool[slot]);
  OpenAL.alGenSources(1, &sourcePool[slot]);
}

// The level's things get pool sources; a silent program's are invalid, and things treat
// them as if there were no sound at all.
class OPENALSINK : public SOUNDSINK {
 public:
  SOUNDVOICE* NewVoice(ADVBUFFER* soundSet, float x, float y, float z) override {
    return new (std::nothrow) SOURCE(soundSet, x, y, z, 0.0f, 0.0f, 0.0f);
  }
  void PlaceListener(const LISTENER& listener) override {
    UpdateListener(listener.eye, listener.forward, listener.up);
    FreeFinished(false);
  }
  void LetFinish(SOUNDVOICE* voice) override {
    if (!voice) return;
    // More voices playing out than the pool has sources cannot all be heard anyway.
    if (finishingCount == SOURCE_POOL_SIZE) FreeFinished(true);
    finishing[finishingCount++] = voice;
  }
  // The voices that have played to their end, or all of them.
  void FreeFinished(bool all) {
    int32_t kept = 0;
    for (int32_t i = 0; i < finishingCount; ++i) {
      if (all || finishing[i]->Finished()) {
        delete finishing[i];
      } else {
        finishing[kept++] = finishing[i];
      }
    }
    finishingCount = kept;
  }

 private:
  SOUNDVOICE* finishing[SOURCE_POOL_SIZE] = {};
  int32_t finishingCount = 0;
};
OPENALSINK g_sink;
// The pool's own choice of a source to take over: drawing on the program's generator
// would make the simulation's numbers depend on the sound device.
uint32_t g_poolRandomState = 1;

}  // namespace

bool HaveSoundContext() {
  return g_contextCurrent;
}

OBJECTAL::OBJECTAL() {
  SetSoundSink(&g_sink);
  SetBeepSound(PlayBeepSound);
  // OpenAL keeps its error state in the current context. Until one is current every
  // error query reports AL_INVALID_OPERATION, so the first check that means anything
  // comes after the context is made current.
  device = OpenAL.alcOpenDevice(nullptr);
  if (!device) return;
  context = OpenAL.alcCreateContext(device, nullptr);
  if (!context) {  // a device that gives no context is as good as none: run silent
    OpenAL.alcCloseDevice(device);
    device = nullptr;
    return;
  }
  OpenAL.alcMakeContextCurrent(context);
  ORV_AL_CHECK();
  g_contextCurrent = true;
}

OBJECTAL::~OBJECTAL() {
  g_sink.FreeFinished(true);
  SetSoundSink(nullptr);
  if (!device) return;
  // The last moment an error state exists: after the context is gone the query fails.
  ORV_AL_CHECK();
  g_contextCurrent = false;
  // The pool's sources go with the context.
  sourceCount = 0;
  for (ALuint& name : sourcePool) name = 0;
  ForgetBeepSound();
  OpenAL.alcMakeContextCurrent(nullptr);
  OpenAL.alcDestroyContext(context);
  OpenAL.alcCloseDevice(device);
}

void EndLingeringSounds() {
  g_sink.FreeFinished(true);
}

void InitSourcePool() {
  if (!HaveSoundContext()) return;  // a silent program has no sources to lend
  for (int32_t n = SOURCE_POOL_SIZE; n >= 0; --n) {
    OpenAL.alGenSources(n, sourcePool);
    if (OpenAL.alGetError() == AL_NO_ERROR) {
      sourceCount = n;
      return;
    }
  }
  FatalError("InitSourcePool: no sound source.");
}

int32_t AcquireSource() {
  if (!HaveSoundContext()) return 0;
  for (int32_t i = 0; i < sourceCount; ++i) {
    ALint type = 0;
    OpenAL.alGetSourcei(sourcePool[i], AL_SOURCE_TYPE, &type);
    if (type == AL_UNDETERMINED) return i;
  }
  g_poolRandomState = g_poolRandomState * 214013u + 2531011u;
  const int32_t pick = static_cast<int32_t>((g_poolRandomState >> 16) & 0x7FFF);
  const int32_t slot = sourceCount > 0 ? pick % sourceCount : 0;
  RenewSource(slot);
  return slot;
}

SOURCE::SOURCE(ADVBUFFER* buffer, float x, float y, float z, float vx, float vy, float vz) {
  if (!HaveSoundContext()) return;  // silent program: stays invalid
  poolIndex = AcquireSource();
  valid = true;
  const ALenum error = OpenAL.alGetError();
  if (error == AL_INVALID_VALUE || error == AL_OUT_OF_MEMORY) {
    valid = false;
    return;
  }
  OpenAL.alSourcei(Name(), AL_BUFFER, static_cast<ALint>(buffer->bufferName));
  OpenAL.alSource3f(Name(), AL_POSITION, x, y, z);
  OpenAL.alSource3f(Name(), AL_VELOCITY, vx, vy, vz);
  OpenAL.alSourcef(Name(), AL_REFERENCE_DISTANCE, SOURCE_REFERENCE_DISTANCE);
}

SOURCE::~SOURCE() {
  if (Live()) RenewSource(poolIndex);
}

void SOURCE::Play() {
  if (Live()) OpenAL.alSourcePlay(Name());
}

void SOURCE::SetPosition(float x, float y, float z) {
  if (Live()) OpenAL.alSource3f(Name(), AL_POSITION, x, y, z);
}

void SOURCE::SetVelocity(float x, float y, float z) {
  if (Live()) OpenAL.alSource3f(Name(), AL_VELOCITY, x, y, z);
}

void SOURCE::SetLooping(bool looping) {
  if (Live()) OpenAL.alSourcei(Name(), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

bool SOURCE::Finished() const {
  const int32_t state = GetState();
  return state == -1 || state == AL_STOPPED;
}

int32_t SOURCE::GetState() const {
  if (!Live()) return -1;
  ALint state = 0;
  OpenAL.alGetSourcei(Name(), AL_SOURCE_STATE, &state);
  return state;
}

void SetListenerGain(float gain) {
  if (!HaveSoundContext()) return;
  const ALfloat value = gain < 0.0f ? 0.0f : (gain > 1.0f ? 1.0f : gain);
  OpenAL.alListenerfv(AL_GAIN, &value);
}

void UpdateListener(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up) {
  if (!HaveSoundContext()) return;
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  OpenAL.alListener3f(AL_POSITION, eye.x, eye.y, eye.z);
  OpenAL.alListenerfv(AL_ORIENTATION, orientation);
}
