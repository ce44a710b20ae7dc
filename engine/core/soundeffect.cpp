#include "orv/soundeffect.h"

#include "orv/services.h"
#include "orv/soundsink.h"

SOUNDEFFECT::SOUNDEFFECT(ADVBUFFER* soundSet, float x, float y, float z, bool looping) {
  ghost = 1;
  if (!soundSet) return;
  if (SOUNDSINK* const sink = CurrentSoundSink()) {
    soundSource = sink->NewVoice(soundSet, x, y, z);
    if (!soundSource) FatalError("SOUNDEFFECT: not enough mem.");
  }
  position = {x, y, z};
  prevPosition = position;
  if (!soundSource) return;
  if (looping) soundSource->SetLooping(true);
  soundSource->Play();
}

SOUNDEFFECT::~SOUNDEFFECT() {
  delete soundSource;
}

void SOUNDEFFECT::Update() {
  // A sound that could not be heard is over as soon as one that has played to its end.
  if (!soundSource || soundSource->Finished()) dead = 1;
}

void SOUNDEFFECT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // soundSource
}
