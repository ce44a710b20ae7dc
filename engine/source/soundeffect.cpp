/*
 * Places a ghost thing at a point, unless no sound set is given, and lists its record fields.
 */
#include "orv/soundeffect.h"

SOUNDEFFECT::SOUNDEFFECT(ADVBUFFER* soundSet, float x, float y, float z, bool) {
  ghost = 1;
  if (!soundSet) return;
  position = {x, y, z};
  prevPosition = position;
}

void SOUNDEFFECT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // soundSource
}
