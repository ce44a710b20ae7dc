// The sound device, the pool of sources that positional sounds borrow, and the listener.
#pragma once

#include <cstdint>

#include "orv/buffer.h"
#include "orv/openal.h"
#include "orv/soundsink.h"
#include "orv/vector3d.h"

// Opens the default device and makes a context current for the whole program. With no
// device the program runs silent: every sound object is then inert.
class OBJECTAL {
 public:
  OBJECTAL();
  virtual ~OBJECTAL();
  OBJECTAL(const OBJECTAL&) = delete;
  OBJECTAL& operator=(const OBJECTAL&) = delete;

  ALCdevice* device = nullptr;  // null when no device could be opened
  ALCcontext* context = nullptr;
};

// Made by the application at start-up, before the sound sets.
extern OBJECTAL* SoundDevice;

// True while an OBJECTAL has its context current, that is while anything can be heard.
bool HaveSoundContext();

constexpr int32_t SOURCE_POOL_SIZE = 50;
extern ALuint sourcePool[SOURCE_POOL_SIZE];
extern int32_t sourceCount;  // 0 until InitSourcePool has run

// Generates as many pool sources as the device grants, at most SOURCE_POOL_SIZE.
void InitSourcePool();
// Cuts off the sounds still playing after their things have gone, and frees their
// sources: before the sound sets they play are deleted.
void EndLingeringSounds();
// The lowest free pool slot; when all are busy, a random one is cut off and renewed.
int32_t AcquireSource();

// A sound placed in the level on a borrowed pool source. An invalid SOURCE does nothing.
class SOURCE : public SOUNDVOICE {
 public:
  SOURCE(ADVBUFFER* buffer, float x, float y, float z, float vx, float vy, float vz);
  ~SOURCE() override;
  SOURCE(const SOURCE&) = delete;
  SOURCE& operator=(const SOURCE&) = delete;

  void Play() override;
  void SetPosition(float x, float y, float z) override;
  void SetVelocity(float x, float y, float z) override;
  void SetLooping(bool looping) override;
  bool Valid() const override { return valid; }
  bool Finished() const override;
  // -1 when invalid, else AL_SOURCE_STATE (AL_INITIAL, AL_PLAYING, AL_STOPPED, ...).
  int32_t GetState() const;

  int32_t poolIndex = 0;
  bool valid = false;

 private:
  bool Live() const { return valid && HaveSoundContext(); }
  ALuint Name() const { return sourcePool[poolIndex]; }
};

// The listener is the camera; the level's step has it placed through the sound sink, at the
// camera the program hands it.
void UpdateListener(const VECTOR3D& eye, const VECTOR3D& forward, const VECTOR3D& up);
// The loudness of everything heard, 0 (silent) to 1 (as recorded); the player's volume.
void SetListenerGain(float gain);
