/*
 * Fades a ghost thing out: each update takes decay off life, so life 1 with decay 0.25 is dead
 * after four updates.
 */
#include "orv/spark.h"

#include "orv/thingpainter.h"

SPARK::SPARK(float x, float y, float z, float life_, float decay_) : life(life_), decay(decay_) {
  ghost = 1;
  position = {x, y, z};
}

void SPARK::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Float(life);
  block.Float(decay);
}

void SPARK::Update() {
  life -= decay;
  if (life <= 0.0f) dead = 1;
}

void SPARK::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawSpark(*this);
}
