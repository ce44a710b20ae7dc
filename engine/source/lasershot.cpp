#include "orv/lasershot.h"

LASERSHOT::LASERSHOT(bool sound, float x, float y, float z) {
  ghost = 1;
  soundOn = sound ? 1 : 0;
  lastPosition = {x, y, z};
}

void LASERSHOT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Int32(shotLevel);
  block.Reference();  // soundSource
  block.Flag(soundOn);
  block.Reference();  // owner
  block.Vector(lastPosition);
  block.Float(damage);
  block.Float(speed);
}

void LASERSHOT::AfterLoad() {
  // Whatever the file held in the reference fields pointed into another run.
  soundSource = nullptr;
  owner = nullptr;
}

void LASERSHOT::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
