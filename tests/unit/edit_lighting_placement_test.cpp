/*
 * Checks how the editor bakes light into the corner colours of a level's sides, and how it adds
 * and deletes lights, things and start points. The tests start from a default ORVLEVEL, whose
 * segment 0 is a cube reaching 100 units from the origin along each axis, so colours, distances
 * and slots can be worked out by hand. Adding returns the slot filled, or -1 when the table is
 * full. Deleting empties one slot without shifting the others, so the slot numbers used later in a
 * test stay valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "level_builders.h"
#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"

namespace {

// With a colour of 1 in all three components, the corner colours equal the computed intensity
// itself.
STATICLIGHT White(const VECTOR3D& position, float brightness = DEFAULT_LIGHT_BRIGHTNESS) {
  STATICLIGHT light;
  light.position = position;
  light.colour = {1, 1, 1};
  light.brightness = brightness;
  return light;
}

// A tolerance of 0 demands exact equality; tests use it where the result is set or capped rather
// than calculated.
void ExpectColour(const VECTOR3D& c, float r, float g, float b, float tolerance = 1e-5f) {
  EXPECT_NEAR(c.x, r, tolerance);
  EXPECT_NEAR(c.y, g, tolerance);
  EXPECT_NEAR(c.z, b, tolerance);
}

TEST(ComputeLighting, WithoutLightsTexturedSidesTurnBlack) {
  ORVLEVEL level;
  SIDE& untextured = level.segments[0]->side[2];
  untextured.texture = -1;
  // A colour that is neither black nor white shows that ComputeLighting skips the untextured side
  // instead of writing any value of its own.
  for (VECTOR3D& c : untextured.cornerColour) c = {0.3f, 0.4f, 0.5f};
  ComputeLighting(level);
  for (int s = 0; s < 6; ++s) {
    for (const VECTOR3D& c : level.segments[0]->side[s].cornerColour) {
      if (s == 2) {
        ExpectColour(c, 0.3f, 0.4f, 0.5f, 0.0f);
      } else {
        ExpectColour(c, 0, 0, 0, 0.0f);
      }
    }
  }
  // Unlike ComputeLighting, this also overwrites the side without a texture.
  FullLighting(level);
  for (const SIDE& side : level.segments[0]->side) {
    for (const VECTOR3D& c : side.cornerColour) ExpectColour(c, 1, 1, 1, 0.0f);
  }
  // Computing again from full white must give black: each run starts afresh and does not add to
  // the colours already there.
  ComputeLighting(level);
  ExpectColour(level.segments[0]->side[4].cornerColour[1], 0, 0, 0, 0.0f);
}

// The light in the cube's centre is 100 units in front of every side's centre and
// about 173 units from every corner, at an incidence whose cosine is about 0.58.
TEST(ComputeLighting, OneLightInFrontOfASideGivesAboutPointNineteen) {
  ORVLEVEL level;
  level.Add(White({0, 0, 0}));
  ComputeLighting(level);
  // Intensity is brightness times the cosine of incidence over the squared distance. A corner lies
  // at squared distance 3 * 100 * 100 = 30000, so this is 10000 * 0.577 / 30000, about 0.192. The
  // literal 10000 must match DEFAULT_LIGHT_BRIGHTNESS, which White uses.
  const float expected = 10000.0f * (100.0f / std::sqrt(30000.0f)) / 30000.0f;
  EXPECT_NEAR(expected, 0.19f, 0.005f);
  for (const SIDE& side : level.segments[0]->side) {
    for (const VECTOR3D& c : side.cornerColour) ExpectColour(c, expected, expected, expected, 1e-4f);
  }
}

TEST(ComputeLighting, ColourScalesEachComponent) {
  ORVLEVEL level;
  STATICLIGHT red = White({0, 0, 0});
  red.colour = {1, 0.5f, 0};
  level.Add(red);
  ComputeLighting(level);
  const float full = 10000.0f * (100.0f / std::sqrt(30000.0f)) / 30000.0f;
  ExpectColour(level.segments[0]->side[0].cornerColour[3], full, full / 2, 0, 1e-4f);
}

TEST(ComputeLighting, ALightBehindASideDoesNotLightIt) {
  ORVLEVEL level;
  level.Add(White({0, 0, 150}));  // outside the +z side
  ComputeLighting(level);
  for (const VECTOR3D& c : level.segments[0]->side[4].cornerColour) ExpectColour(c, 0, 0, 0, 0.0f);
  // The -z side faces this light from 250 units away and is lit although the +z side lies between
  // them: walls cast no shadow.
  EXPECT_GT(level.segments[0]->side[5].cornerColour[0].x, 0.0f);
}

TEST(ComputeLighting, TwoLightsOfPointSevenCapAtOne) {
  // The lighting formula solved for brightness: 0.7 * 30000 / 0.577 is about 36400, which gives
  // each corner 0.7 from the cube's centre. Two such lights add up to 1.4, which must be cut to
  // exactly 1.
  const float brightness = 0.7f * 30000.0f / (100.0f / std::sqrt(30000.0f));
  ORVLEVEL one;
  one.Add(White({0, 0, 0}, brightness));
  ComputeLighting(one);
  ExpectColour(one.segments[0]->side[1].cornerColour[2], 0.7f, 0.7f, 0.7f, 1e-4f);

  ORVLEVEL two;
  two.Add(White({0, 0, 0}, brightness));
  two.Add(White({0, 0, 0}, brightness));
  ComputeLighting(two);
  for (const SIDE& side : two.segments[0]->side) {
    for (const VECTOR3D& c : side.cornerColour) ExpectColour(c, 1, 1, 1, 0.0f);
  }
}

TEST(ComputeLighting, ALightOnACornerLightsItFully) {
  ORVLEVEL level;
  // The distance to this corner is zero, so the plain formula would divide by zero. The low
  // brightness of 1 shows that the full colour there does not come from a strong light.
  level.Add(White(DefaultCubeCorner(0), 1.0f));
  ComputeLighting(level);
  for (const VECTOR3D& c : level.segments[0]->side[4].cornerColour) {
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
  }
  ExpectColour(level.segments[0]->side[4].cornerColour[0], 1, 1, 1, 0.0f);  // corner slot 0
}

TEST(Lights, NewLightFromTheDialogsValues) {
  ORVLEVEL level;
  // Colour components arrive on a 0 to 255 scale and are stored as 0 to 1, so 127.5 becomes 0.5;
  // brightness is stored unscaled.
  const int slot = AddLight(level, {1, 2, 3}, 255, 127.5f, 0, 5000);
  ASSERT_EQ(slot, 0);
  const STATICLIGHT& light = *level.staticLights[0];
  EXPECT_EQ(light.position, VECTOR3D(1, 2, 3));
  ExpectColour(light.colour, 1, 0.5f, 0);
  EXPECT_EQ(light.brightness, 5000);
  // Fills the remaining slots; the loop ends only because Add returns a negative slot once the
  // table is full.
  while (level.Add(light) >= 0) {
  }
  EXPECT_EQ(AddLight(level, {}, 255, 255, 255, 1), -1);
}

TEST(Lights, DeleteNearestTakesTheLowerSlotOfEqualDistances) {
  ORVLEVEL level;
  DeleteNearestLight(level, {});  // no light: nothing
  level.Add(White({50, 0, 0}));
  level.Add(White({-10, 0, 0}));
  level.Add(White({0, 10, 0}));
  // The distances are 50, 10 and 10, so slots 1 and 2 tie and slot 1 goes.
  DeleteNearestLight(level, {});
  EXPECT_NE(level.staticLights[0], nullptr);
  EXPECT_EQ(level.staticLights[1], nullptr);
  EXPECT_NE(level.staticLights[2], nullptr);
  // Slot 0 is now 5 away and slot 2 about 46.
  DeleteNearestLight(level, {45, 0, 0});
  EXPECT_EQ(level.staticLights[0], nullptr);
  EXPECT_NE(level.staticLights[2], nullptr);
}

// Looking along -z from (10, 20, 30), turned a little about z.
EDITCAMERA TiltedCamera() {
  EDITCAMERA camera;
  camera.eye = {10, 20, 30};
  camera.forward = {0, 0, -1};
  // Up and right keep unit length and stay perpendicular (0.36 + 0.64 = 1, -0.48 + 0.48 = 0), yet
  // differ from the world axes, so a pose left at its default cannot pass for the camera's.
  camera.up = {-0.6f, 0.8f, 0};
  camera.right = {0.8f, 0.6f, 0};
  return camera;
}

TEST(Placement, EnemyShipTakesTheCamerasPose) {
  ORVLEVEL level;
  const EDITCAMERA camera = TiltedCamera();
  const int slot = PlaceEnemyShip(level, camera);
  ASSERT_EQ(slot, 0);
  auto* ship = dynamic_cast<SPACESHIP*>(level.things[0]);
  ASSERT_NE(ship, nullptr);
  // The cast would also accept a class derived from SPACESHIP; comparing typeid demands exactly
  // that class.
  EXPECT_EQ(typeid(*ship), typeid(SPACESHIP));
  EXPECT_EQ(ship->position, camera.eye);
  EXPECT_EQ(ship->forward, camera.forward);
  EXPECT_EQ(ship->up, camera.up);
  EXPECT_EQ(ship->right, camera.right);
  // The previous pose must match the new one, so the ship does not appear to have moved from
  // somewhere else.
  EXPECT_EQ(ship->prevPosition, camera.eye);
  EXPECT_EQ(ship->prevForward, camera.forward);
  EXPECT_EQ(ship->playerControlled, 0);
  EXPECT_EQ(ship->team, 3);
  EXPECT_EQ(ship->target, -1);
  EXPECT_EQ(ship->goal, camera.eye);
}

TEST(Placement, ItemsFaceAlongPlusZWhateverTheCamera) {
  const struct {
    ITEMKIND kind;
    // Held by reference because type_info cannot be copied; the objects typeid refers to live
    // until the program ends.
    const std::type_info& type;
  } kinds[] = {
      {ITEM_SHIELD, typeid(P_SHIELD)},       {ITEM_ENERGY, typeid(P_ENERGY)},
      {ITEM_TEMPEST, typeid(P_TEMPEST)},     {ITEM_LASERBOOST, typeid(P_LASERBOOST)},
      {ITEM_SHIPLEVEL, typeid(P_SHIPLEVEL)},
  };
  ORVLEVEL level;
  const EDITCAMERA camera = TiltedCamera();
  for (const auto& k : kinds) {
    // Only a position is passed, so the orientation checked below is the item's own. PlaceInView
    // is what turns an item to the camera.
    const int slot = PlaceItem(level, k.kind, camera.eye);
    ASSERT_GE(slot, 0);
    const THING& item = *level.things[slot];
    EXPECT_EQ(typeid(item), k.type);
    EXPECT_EQ(item.position, camera.eye);
    EXPECT_EQ(item.forward, VECTOR3D(0, 0, 1));
    EXPECT_EQ(item.up, VECTOR3D(0, 1, 0));
    EXPECT_EQ(item.right, VECTOR3D(1, 0, 0));
  }
  EXPECT_EQ(level.things.Count(), 5);
}

// What the editor's commands place shows in front of the camera, three radii ahead, facing
// as the camera faces; near a wall it stops where it still keeps its radius from the wall,
// and with no free point on the way it stays at the eye.
TEST(Placement, InViewThreeRadiiAheadOrTheNearestFreePointOnTheWay) {
  const struct {
    const char* what;
    VECTOR3D eye;
    VECTOR3D expected;
  } cases[] = {
      {"open space ahead", {0, 0, 50}, {0, 0, 20}},
      {"a wall 30 ahead", {0, 0, -70}, {0, 0, -90}},
      {"outside the level", {0, 0, 500}, {0, 0, 500}},
  };
  // With a radius of 10 the thing should go 30 ahead along -z. From z = 50 that is z = 20; from z
  // = -70 it would be on the wall at -100, so it stops 10 short, at -90.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ORVLEVEL level;
    EDITCAMERA camera = TiltedCamera();
    camera.eye = c.eye;
    for (const bool ship : {true, false}) {
      const int slot = ship ? PlaceEnemyShip(level, camera) : PlaceItem(level, ITEM_SHIELD, camera.eye);
      ASSERT_GE(slot, 0);
      THING& thing = *level.things[slot];
      // Must be set before PlaceInView, which takes both the distance ahead and the clearance from
      // walls from it.
      thing.radius = 10.0f;
      EXPECT_EQ(PlaceInView(level, slot, camera), slot);
      EXPECT_NEAR(Length(thing.position - c.expected), 0.0f, 1e-3f) << thing.position.z;
      EXPECT_EQ(thing.prevPosition, thing.position);
      EXPECT_EQ(thing.forward, camera.forward);
      EXPECT_EQ(thing.up, camera.up);
      EXPECT_EQ(thing.right, camera.right);
      if (ship) {
        // PlaceEnemyShip set the goal to the eye, so PlaceInView has to move it along with the
        // ship.
        EXPECT_EQ(dynamic_cast<SPACESHIP&>(thing).goal, thing.position) << "heads for where it shows";
      }
    }
  }
  ORVLEVEL level;
  // A failed placement's -1 can be handed straight on: it comes back unchanged and no thing is
  // touched.
  EXPECT_EQ(PlaceInView(level, -1, TiltedCamera()), -1);
}

TEST(Placement, FullThingTableKeepsNothing) {
  ORVLEVEL level;
  while (PlaceItem(level, ITEM_ENERGY, {}) >= 0) {
  }
  EXPECT_EQ(level.things.Count(), MAX_THINGS);
  EXPECT_EQ(PlaceEnemyShip(level, TiltedCamera()), -1);
  EXPECT_EQ(PlaceItem(level, ITEM_SHIELD, {}), -1);
}

TEST(Placement, ThingsOutsideEverySegmentAreStillAdded) {
  ORVLEVEL level;
  // The default cube ends at 100, so x = 5000 lies in no segment; slot 0 shows that the position
  // is not a reason to refuse.
  EXPECT_EQ(PlaceItem(level, ITEM_SHIELD, {5000, 0, 0}), 0);
}

TEST(Placement, StartPointsAndTheNearestOneDeleted) {
  ORVLEVEL level;
  DeleteNearestSpecPoint(level, {});
  ASSERT_EQ(PlaceStartPoint(level, {0, 0, 50}), 0);
  ASSERT_EQ(PlaceStartPoint(level, {0, 0, 10}), 1);
  EXPECT_EQ(level.specPoints[1]->kind, SPECPOINT_START);
  VECTOR3D start;
  // With two start points present, the one in the lower slot is found.
  ASSERT_TRUE(level.FindStartPoint(start));
  EXPECT_EQ(start, VECTOR3D(0, 0, 50));
  DeleteNearestSpecPoint(level, {0, 0, 0});
  EXPECT_NE(level.specPoints[0], nullptr);
  EXPECT_EQ(level.specPoints[1], nullptr);
  // The slot just emptied is filled again, which puts both points 50 from the origin for the tie
  // below.
  ASSERT_EQ(PlaceStartPoint(level, {0, 0, -50}), 1);
  DeleteNearestSpecPoint(level, {});  // equal distances: the lower slot
  EXPECT_EQ(level.specPoints[0], nullptr);
  EXPECT_NE(level.specPoints[1], nullptr);
}

TEST(Placement, DeleteNearestThingTakesShipOrItemAlike) {
  ORVLEVEL level;
  DeleteNearestThing(level, {});
  EDITCAMERA far = TiltedCamera();
  far.eye = {0, 0, 100};
  PlaceEnemyShip(level, far);                  // slot 0, 100 away
  PlaceItem(level, ITEM_TEMPEST, {0, 0, 20});  // slot 1, 20 away
  PlaceItem(level, ITEM_SHIELD, {0, 0, -20});  // slot 2, 20 away
  DeleteNearestThing(level, {});
  EXPECT_EQ(level.things[1], nullptr);
  EXPECT_NE(level.things[2], nullptr);
  // From here the ship in slot 0 is 10 away and the shield in slot 2 is 110 away.
  DeleteNearestThing(level, {0, 0, 90});
  EXPECT_EQ(level.things[0], nullptr);
  EXPECT_NE(level.things[2], nullptr);
}

}  // namespace
