#include "orv/spark.h"

#include "orv/bolt.h"
#include "orv/platform.h"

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
  // A new handful of bolts every frame, sometimes none, so that the spark flickers.
  const int bolts = Random() % 5;
  for (int i = 0; i < bolts; ++i) DrawBolt(position, position + RandomVectorInBall(life), 1.0f);
}
