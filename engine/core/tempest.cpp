#include "orv/tempest.h"

#include "orv/soundsink.h"
#include "orv/thingmodels.h"
#include "orv/thingpainter.h"

TEMPEST::TEMPEST(bool sound, float x, float y, float z) : LASERSHOT(false, x, y, z) {
  ghost = 1;
  TakeModelBounds(*this, MissileModel);
  soundOn = sound ? 1 : 0;
  if (soundOn) StartSound(MissileSound, x, y, z, true);
}

TEMPEST::~TEMPEST() {
  // The loop must not outlive the missile; the shot's destructor then frees the source and
  // leaves the explosion.
  if (soundSource) soundSource->SetLooping(false);
}

void TEMPEST::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawMissile(*this);
}

void TEMPEST::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
