#include "orv/soundeffect.h"

#include "orv/services.h"
#include "orv/soundsink.h"

SOUNDEFFECT::SOUNDEFFECT(ADVBUFFER* soundSet, float x, float y, float z, bool loop) : looping(loop) {
  ghost = 1;
  position = {x, y, z};
  prevPosition = position;
  if (!soundSet) return;
  if (SOUNDSINK* const sink = CurrentSoundSink()) {
    soundSource = sink->NewVoice(soundSet, x, y, z);
    if (!soundSource) FatalError("SOUNDEFFECT: not enough mem.");
  }
  if (!soundSource) return;
  if (looping) soundSource->SetLooping(true);
  soundSource->Play();
}

SOUNDEFFECT::~SOUNDEFFECT() {
  if (!soundSource) return;
  SOUNDSINK* const sink = CurrentSoundSink();
  if (sink && !looping) {
    sink->LetFinish(soundSource);
  } else {
    delete soundSource;
  }
}

// The effect leaves the level at its first update and its sound plays on by itself: how
// long a sound lasts on this machine's device (or whether there is one) must not decide
// which slots the level's later things take. A looping sound never ends.
void SOUNDEFFECT::Update() {
  if (!looping) dead = 1;
}

void SOUNDEFFECT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // soundSource
}
