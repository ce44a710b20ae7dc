/*
 * A laser shot variant that passes false to its base, then sets soundOn itself.
 */
#include "orv/tempest.h"

TEMPEST::TEMPEST(bool sound, float x, float y, float z) : LASERSHOT(false, x, y, z) {
  ghost = 1;
  soundOn = sound ? 1 : 0;
}

void TEMPEST::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
