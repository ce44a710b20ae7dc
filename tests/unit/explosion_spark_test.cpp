/*
 * Steps a level to check how long explosions and sparks live and that collision queries pass over
 * them. An explosion grows by a fixed amount each step and a spark loses life in the same way, and
 * the level removes either once its limit is reached.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orv/explosion.h"
#include "orv/orvlevel.h"
#include "orv/spark.h"

namespace {

// StepUpdate calls until the thing in slot 0 is gone.
int StepsToLive(ORVLEVEL& level, THING* thing) {
  // The level must be empty, because the loop watches slot 0.
  EXPECT_EQ(level.Add(thing), 0);
  int steps = 0;
  // The cap ends the loop if the thing never dies.
  while (level.things[0] && steps < 1000) {
    level.StepUpdate();
    ++steps;
  }
  return steps;
}

TEST(Explosion, LivesUntilItReachesItsSize) {
  struct {
    float growth, maxSize;
    int steps;
  } const cases[] = {{10.0f, 300.0f, 30}, {1.0f, 12.0f, 12}, {1.0f, 25.0f, 25}, {4.0f, 10.0f, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxSize);
    ORVLEVEL level;
    EXPECT_EQ(StepsToLive(level, new EXPLOSION(c.growth, c.maxSize, 1, 2, 3)), c.steps);
  }
}

TEST(Explosion, LastFrameIsDrawnAtItsLargestLivingSize) {
  ORVLEVEL level;
  EXPLOSION* explosion = new EXPLOSION(10.0f, 300.0f, 0, 0, 0);
  level.Add(explosion);
  for (int step = 0; step < 29; ++step) level.StepUpdate();
  ASSERT_EQ(level.things[0], explosion);
  EXPECT_EQ(explosion->halfSize, 290.0f);
  EXPECT_EQ(explosion->position, ZERO_VECTOR) << "placed by its centre only";
  EXPECT_EQ(explosion->centre, VECTOR3D(0, 0, 0));
}

TEST(Spark, LivesUntilItsLifeIsSpent) {
  struct {
    float life, decay;
    int steps;
  } const cases[] = {{20.0f, 2.0f, 10}, {5.0f, 2.0f, 3}, {1.0f, 2.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    ORVLEVEL level;
    EXPECT_EQ(StepsToLive(level, new SPARK(0, 0, 0, c.life, c.decay)), c.steps);
  }
}

TEST(ExplosionAndSpark, AreNeverTouched) {
  ORVLEVEL level;
  level.Add(new EXPLOSION(1.0f, 25.0f, 0, 0, 0));
  level.Add(new SPARK(0, 0, 0, 20.0f, 2.0f));
  THING seeker;
  seeker.boxMinX = seeker.boxMinY = seeker.boxMinZ = -10.0f;
  seeker.boxMaxX = seeker.boxMaxY = seeker.boxMaxZ = 10.0f;
  EXPECT_EQ(level.FindTouchingThing(seeker, {0, 0, 50}, nullptr, 0), nullptr);
  // The same things when not ghosts would be found: the query itself sees them.
  level.things[1]->ghost = 0;
  EXPECT_EQ(level.FindTouchingThing(seeker, {0, 0, 50}, nullptr, 0), level.things[1]);
}

}  // namespace
