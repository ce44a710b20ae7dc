/*
 * Sets a spark's place, life and decay and lists them for its record.
 */
#include "orv/spark.h"

SPARK::SPARK(float x, float y, float z, float life_, float decay_) : life(life_), decay(decay_) {
  ghost = 1;
  position = {x, y, z};
}

void SPARK::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Float(life);
  block.Float(decay);
}
