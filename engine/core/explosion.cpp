#include "orv/explosion.h"

#include "orv/soundsink.h"
#include "orv/texturerecord.h"
#include "orv/thingpainter.h"

EXPLOSION::EXPLOSION(float growth_, float maxSize_, float x, float y, float z, TEXTURE* texture,
                     ADVBUFFER* soundSet)
    : billboardTexture(texture ? texture : ExplosionTexture),
      maxSize(maxSize_),
      growth(growth_),
      centre{x, y, z} {
  ghost = 1;
  ADVBUFFER* const sound = soundSet ? soundSet : ExplosionSound;
  // Without a sound set the explosion is silent, as it is without a sound device.
  SOUNDSINK* const sink = CurrentSoundSink();
  if (!sound || !sink) return;
  soundSource = sink->NewVoice(sound, centre.x, centre.y, centre.z);
  if (soundSource) soundSource->Play();
}

EXPLOSION::~EXPLOSION() {
  delete soundSource;
}

void EXPLOSION::Update() {
  halfSize += growth;
  if (halfSize >= maxSize) dead = 1;
}

void EXPLOSION::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawExplosion(*this);
}

void EXPLOSION::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // billboardTexture
  block.Float(maxSize);
  block.Float(growth);
  block.Float(halfSize);
  block.Vector(centre);
  block.Reference();  // soundSource
}

void EXPLOSION::AfterLoad() {
  // An explosion read from a file stays silent; the source its construction started is
  // given back rather than left playing with nobody to free it.
  delete soundSource;
  soundSource = nullptr;
  billboardTexture = ExplosionTexture;
}
