#include "orv/explosion.h"

#include "orv/texture.h"

EXPLOSION::EXPLOSION(float growth_, float maxSize_, float x, float y, float z, TEXTURE* texture, ADVBUFFER*)
    : billboardTexture(texture ? texture : ExplosionTexture),
      maxSize(maxSize_),
      growth(growth_),
      centre{x, y, z} {
  ghost = 1;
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
  soundSource = nullptr;
  billboardTexture = ExplosionTexture;
}
