#include "orv/soundeffect.h"

#include <AL/al.h>

#include "orv/allocate.h"
#include "orv/objectal.h"
#include "orv/platform.h"

SOUNDEFFECT::SOUNDEFFECT(ADVBUFFER* soundSet, float x, float y, float z, bool looping) {
  ghost = 1;
  if (!soundSet) return;
  soundSource = NewOrDie<SOURCE>("SOUNDEFFECT: not enough mem.", soundSet, x, y, z, 0.0f, 0.0f, 0.0f);
  position = {x, y, z};
  prevPosition = position;
  if (looping) soundSource->SetLooping(true);
  soundSource->Play();
}

SOUNDEFFECT::~SOUNDEFFECT() {
  delete soundSource;
}

void SOUNDEFFECT::Update() {
  // A source that could not be made reports -1: nothing plays, so the effect is over.
  const int32_t state = soundSource ? soundSource->GetState() : -1;
  if (state == -1 || state == AL_STOPPED) dead = 1;
}

void SOUNDEFFECT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // soundSource
}
