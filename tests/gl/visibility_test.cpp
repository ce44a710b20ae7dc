// Drawing only what the camera can see must not change a single pixel: each demo level is
// drawn from random poses with and without culling, and the two pictures are compared
// whole.
#include "orv/visibility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gl_context.h"
#include "orv/explosion.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/selection.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/texture.h"
#include "orv/thingmodels.h"
#include "orv/topology.h"
#include "random_level.h"
#include "test_support.h"
#include "test_surface.h"

namespace {

constexpr int W = 256;
constexpr int H = 192;
constexpr int MAX_PINHOLES = 3;

struct LEVELCASE {
  const char* file;
  bool editor;
};

std::ostream& operator<<(std::ostream& out, const LEVELCASE& c) {
  return out << c.file << (c.editor ? " as the editor draws it" : "");
}

class CulledDrawing : public ::testing::TestWithParam<LEVELCASE>, public SCENE {
 protected:
  void SetUp() override {
    SetTickCount(1000);  // a stopped clock: nothing timed changes between the two pictures
    renderer.SetScene(this);
    Renderer = &renderer;
    LoadThingModels();
    explosionTexture = std::make_unique<TEXTURE>("SmallExplosion.bmp");
    ExplosionTexture = explosionTexture.get();
    level = std::make_unique<ORVLEVEL>(DataPath(GetParam().file).c_str());
    CurrentLevel = level.get();
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      if (level->segments[i]) slots.push_back(i);
    }
    if (GetParam().editor) {
      level->DisableDisplayList();
      selection.segment = slots[slots.size() / 2];
    }
  }
  void TearDown() override {
    level.reset();
    CurrentLevel = nullptr;
    Renderer = nullptr;
    ExplosionTexture = nullptr;
    ReleaseTickCount();
  }
  void DrawWorld() override {
    const bool editor = GetParam().editor;
    // The editor's view of its selected side in the dimmed half of its blink.
    level->DrawLevel(editor, editor, nullptr, editor ? &selection : nullptr, editor);
  }

  VECTOR3D PointIn(int slot) {
    std::uniform_real_distribution<float> inside(0.02f, 0.98f);
    const float a = inside(random), b = inside(random), c = inside(random);
    VECTOR3D p{};
    for (int k = 0; k < 8; ++k) {
      const float w = ((k & 1) ? a : 1 - a) * ((k & 2) ? b : 1 - b) * ((k & 4) ? c : 1 - c);
      p += SegmentCorner(*level, *level->segments[slot], k) * w;
    }
    return p;
  }
  int AnySlot() { return slots[std::uniform_int_distribution<size_t>(0, slots.size() - 1)(random)]; }

  // Things of every drawn kind, many of them across sides, and every door somewhere
  // between shut and open.
  void Populate() {
    for (int i = 0; i < 60; ++i) {
      const int slot = AnySlot();
      THING* thing = nullptr;
      switch (i % 5) {
        case 0:
          thing = new SPACESHIP;
          break;
        case 1:
          thing = new P_SHIELD;
          break;
        case 2:
          thing = new P_ENERGY;
          break;
        case 3:
          thing = new EXPLOSION(1.0f, 25.0f);
          static_cast<EXPLOSION*>(thing)->halfSize = 12.0f;
          break;
        default:
          thing = new SPARK(0, 0, 0, 15.0f);
      }
      // Corners of segments are where a thing reaches into the most of them.
      const VECTOR3D at = i % 2 ? PointIn(slot) : SegmentCorner(*level, *level->segments[slot], i % 8);
      thing->position = thing->prevPosition = at;
      if (auto* explosion = dynamic_cast<EXPLOSION*>(thing)) explosion->centre = at;
      RandomFrame(random, thing->right, thing->up, thing->forward);
      if (level->Add(thing) < 0) delete thing;
    }
    level->StepCollide();  // every thing learns its segment
    std::uniform_int_distribution<int> doorCase(0, 3);
    for (const int slot : slots) {
      for (SIDE& side : level->segments[slot]->side) {
        if (side.wallType != WALL_DOOR) continue;
        const int kind = doorCase(random);
        side.doorState = kind == 3 ? DOOR_OPEN : kind == 2 ? DOOR_OPENING : DOOR_CLOSED;
        side.doorPosition = kind == 2 ? 0.4f : 0.0f;
      }
    }
  }

  std::vector<uint8_t> Picture(bool culling) {
    level->visibilityCulling = culling;
    SeedRandom(7);  // sparks draw random bolts
    renderer.Draw();
    return gl.ReadBack();
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  std::unique_ptr<TEXTURE> explosionTexture;
  std::unique_ptr<ORVLEVEL> level;
  std::vector<int> slots;
  SELECTION selection;
  std::mt19937 random{2024};
};

// Pixels where the two pictures differ. A single pixel alone is let through: where the
// edges of sides meet without sharing their corners, the rasterizer leaves pinholes, and
// through them the full picture shows what lies behind a wall; anything larger is a fault.
::testing::AssertionResult SamePicture(const std::vector<uint8_t>& plain,
                                       const std::vector<uint8_t>& culled) {
  const auto differs = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= W || y >= H) return false;
    const size_t i = (static_cast<size_t>(y) * W + x) * 3;
    return std::memcmp(&plain[i], &culled[i], 3) != 0;
  };
  int pinholes = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (!differs(x, y)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx || dy) && differs(x + dx, y + dy)) {
            return ::testing::AssertionFailure()
                   << "pixels " << x << "," << y << " and " << x + dx << "," << y + dy << " differ";
          }
        }
      }
      if (++pinholes > MAX_PINHOLES)
        return ::testing::AssertionFailure() << pinholes << " single pixels differ";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(CulledDrawing, RandomPosesShowThePictureOfDrawingEverything) {
  Populate();
  Picture(false);  // the frame that records the lists
  constexpr int POSES = 24;
  int outside = 0, culled = 0;
  for (int pose = 0; pose < POSES; ++pose) {
    // Most poses inside the level, a few outside it, where everything is drawn.
    const bool out = pose % 8 == 7;
    renderer.eye = out ? PointIn(AnySlot()) * 3.0f : PointIn(AnySlot());
    outside += out;
    RandomFrame(random, renderer.right, renderer.up, renderer.forward);
    const std::vector<uint8_t> plain = Picture(false);
    const std::vector<uint8_t> culledPicture = Picture(true);
    const VISIBLESEGMENTS& seen = *level->visibility;
    if (!seen.Everything() && seen.ReachedCount() < static_cast<int>(slots.size())) ++culled;
    EXPECT_TRUE(SamePicture(plain, culledPicture))
        << "pose " << pose << " at (" << renderer.eye.x << ", " << renderer.eye.y << ", " << renderer.eye.z
        << ") facing (" << renderer.forward.x << ", " << renderer.forward.y << ", " << renderer.forward.z
        << ")";
  }
  // The comparison means something only where segments were actually left out.
  EXPECT_GE(culled, (POSES - outside) / 2);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, CulledDrawing,
                         ::testing::Values(LEVELCASE{"Training.ORVLevel", false},
                                           LEVELCASE{"Arena.ORVLevel", false},
                                           LEVELCASE{"Large.ORVLevel", false},
                                           LEVELCASE{"Arena.ORVLevel", true}));

// A row of default cubes along x, drawn from inside the first one, to show the cases the
// random poses seldom meet.
class CulledRow : public ::testing::Test, public SCENE {
 protected:
  void SetUp() override {
    renderer.SetScene(this);
    Renderer = &renderer;
    CurrentLevel = &level;
    LoadThingModels();
    for (SIDE& side : level.segments[0]->side) side.wallType = WALL_NORMAL;
    renderer.eye = {0.0f, 0.0f, 0.0f};
    renderer.forward = {1.0f, 0.0f, 0.0f};
    renderer.up = {0.0f, 1.0f, 0.0f};
    renderer.right = {0.0f, 0.0f, 1.0f};
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    Renderer = nullptr;
  }
  void DrawWorld() override { level.DrawLevel(false, false, nullptr); }

  // A textured cube of walls, `cells` cube widths along x from segment 0.
  int AddCube(int cells) { return AddCubeAt(2.0f * DEFAULT_CUBE_HALF * static_cast<float>(cells)); }
  int AddCubeAt(float dx) {
    SEGMENT cube;
    for (int k = 0; k < 8; ++k) {
      VECTOR3D corner = DefaultCubeCorner(k);
      corner.x += dx;
      cube.vertex[k] = level.Add(corner);
    }
    for (SIDE& side : cube.side) {
      side.texture = 0;
      side.wallType = WALL_NORMAL;
    }
    return level.Add(cube);
  }
  // Joins a's +x side to b's -x side.
  void Join(int a, int b, int32_t wallType, int32_t texture) {
    level.segments[a]->neighbour[1] = b;
    level.segments[b]->neighbour[3] = a;
    for (SIDE* side : {&level.segments[a]->side[1], &level.segments[b]->side[3]}) {
      side->wallType = wallType;
      side->texture = texture;
    }
  }
  std::vector<uint8_t> Picture(bool culling) {
    level.visibilityCulling = culling;
    renderer.Draw();
    return gl.ReadBack();
  }
  void ExpectTheFullPicture() {
    Picture(false);  // the frame that records the lists
    const std::vector<uint8_t> plain = Picture(false);
    EXPECT_TRUE(SamePicture(plain, Picture(true)));
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ORVLEVEL level;
};

TEST_F(CulledRow, AGratingIntoNoSegmentShowsTheSegmentsBeyondIt) {
  level.segments[0]->side[1].texture = level.Add("Grate.bmp");
  AddCube(2);  // across a gap, joined to nothing
  ExpectTheFullPicture();
  EXPECT_FALSE(level.visibility->Everything());
}

// Through a grating into no segment, a segment shows when a corner of its box lies
// beyond the grating's plane by more than the walk's tolerance of 0.01.
TEST_F(CulledRow, ThroughAGratingIntoNothingASegmentShowsOnceItReachesBeyondThePlane) {
  level.segments[0]->side[1].texture = level.Add("Grate.bmp");
  const struct {
    float beyond;  // how far the box's far face lies past the grating
    bool seen;
  } cases[] = {{-50.0f, false}, {0.005f, false}, {0.02f, true}, {50.0f, true}};
  int slots[std::size(cases)];
  // Cubes as wide as the eye's own, laid over it: only the walk's rule is looked at here,
  // not the picture of overlapping walls.
  for (size_t i = 0; i < std::size(cases); ++i) slots[i] = AddCubeAt(cases[i].beyond);
  Picture(true);
  const VISIBLESEGMENTS& seen = *level.visibility;
  ASSERT_FALSE(seen.Everything());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(seen.Sees(slots[i]), cases[i].seen) << "far face " << cases[i].beyond << " past the grating";
  }
}

TEST_F(CulledRow, AThingReachingOutOfAHiddenSegmentIsDrawn) {
  const int middle = AddCube(1);
  const int hidden = AddCube(2);
  Join(0, middle, WALL_PASSABLE, -1);
  Join(middle, hidden, WALL_NORMAL, 0);
  // A ship carries its model's box; an item carries none.
  for (THING* thing : std::initializer_list<THING*>{new SPACESHIP, new P_SHIELD}) {
    // Its centre just behind the wall between the two, its front through it.
    thing->position = thing->prevPosition = {3.0f * DEFAULT_CUBE_HALF + 2.0f, 0.0f, 0.0f};
    thing->forward = {-1.0f, 0.0f, 0.0f};
    thing->right = {0.0f, 0.0f, -1.0f};
    const int slot = level.Add(thing);
    ASSERT_GE(slot, 0);
    thing->segmentIndex = hidden;
    ExpectTheFullPicture();
    EXPECT_FALSE(level.visibility->Sees(hidden));
    level.things.Remove(slot);
  }
}

TEST_F(CulledRow, AThingWhollyOutsideTheViewVolumeIsLeftOutAndOneTouchingItIsNot) {
  const int next = AddCube(1);
  Join(0, next, WALL_PASSABLE, -1);
  SPACESHIP* ship = new SPACESHIP;
  ship->forward = {0.0f, 0.0f, 1.0f};
  ship->right = {-1.0f, 0.0f, 0.0f};
  ASSERT_GE(level.Add(ship), 0);
  VECTOR3D centre;
  float r = 0.0f;
  ASSERT_TRUE(ship->DrawnSphere(centre, r));
  ASSERT_GT(r, 4.0f * static_cast<float>(VIEW_NEAR));
  // The eye looks along +x with a vertical field of 60 degrees: the top plane rises at 30
  // degrees, and overTop leads away from it, out of the view.
  const VECTOR3D upward{0.8660254f, 0.5f, 0.0f}, overTop{-0.5f, 0.8660254f, 0.0f};
  const struct {
    const char* where;
    VECTOR3D at;
    bool seen;
  } cases[] = {
      {"behind the eye", {-1.5f * r, 0.0f, 0.0f}, false},
      {"across the near plane", {-0.5f * r, 0.0f, 0.0f}, true},
      {"above the view", upward * 60.0f + overTop * (1.2f * r), false},
      {"reaching into the view from above", upward * 60.0f + overTop * (0.8f * r), true},
      {"ahead in the next cube", {2.0f * DEFAULT_CUBE_HALF, 0.0f, 0.0f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    ship->position = ship->prevPosition = c.at;
    level.StepCollide();
    ExpectTheFullPicture();
    ASSERT_FALSE(level.visibility->Everything());
    EXPECT_EQ(level.visibility->SeesThing(level, *ship), c.seen);
  }
}

TEST_F(CulledRow, AnEyeAgainstAWallSeesWhatTheNearPlaneCutsOpen) {
  const int beyond = AddCube(1);
  Join(0, beyond, WALL_NORMAL, 0);
  renderer.eye = {DEFAULT_CUBE_HALF - 0.5f, 0.0f, 0.0f};
  const VECTOR3D aside{1.0f, 0.0f, 0.3f};
  renderer.forward = aside / Length(aside);
  renderer.right = Cross(renderer.forward, renderer.up);
  ExpectTheFullPicture();
}

}  // namespace
