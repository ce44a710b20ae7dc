// What the level's things make heard, and where they are heard from. The sound library
// fills it in while a sound device exists; until then, and in programs without one, every
// thing is silent, just as it is on a machine without sound.
#pragma once

#include "orv/vector3d.h"

class ADVBUFFER;

// The four sound sets of both programs, made by their application objects at start-up;
// null where a program has none.
extern ADVBUFFER* LaserShotSound;
extern ADVBUFFER* ExplosionSound;
extern ADVBUFFER* MissileSound;
extern ADVBUFFER* PowerupSound;

// A sound a thing started at a place; the thing moves it along and deletes it when done.
class SOUNDVOICE {
 public:
  virtual ~SOUNDVOICE() = default;
  virtual void Play() = 0;
  virtual void SetPosition(float x, float y, float z) = 0;
  virtual void SetVelocity(float x, float y, float z) = 0;
  virtual void SetLooping(bool looping) = 0;
  // False when the device had nothing to lend it: nothing of it will ever be heard.
  virtual bool Valid() const = 0;
  // Played to its end, or never heard at all.
  virtual bool Finished() const = 0;
};

// Where the sound is heard from: a camera's eye and its frame.
struct LISTENER {
  VECTOR3D eye;
  VECTOR3D forward;
  VECTOR3D up;
};

class SOUNDSINK {
 public:
  virtual ~SOUNDSINK() = default;
  // A voice of the sound set at the place, not playing yet; null only when memory ran out.
  virtual SOUNDVOICE* NewVoice(ADVBUFFER* soundSet, float x, float y, float z) = 0;
  virtual void PlaceListener(const LISTENER& listener) = 0;
  // A voice that no thing follows any more, to be heard to its end and then freed: a
  // thing's life must not wait on how long the device takes to play its sound.
  virtual void LetFinish(SOUNDVOICE* voice) { delete voice; }
};

// The sink in use; null (the start) keeps everything silent.
void SetSoundSink(SOUNDSINK* sink);
SOUNDSINK* CurrentSoundSink();
