// Frames between the steps: the poses a frame shows, and a simulation that comes out the
// same to the bit whether the frames between its steps are blended or not.
#include "orv/stepblend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/leveltick.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "orv/thing.h"
#include "test_support.h"
#include "test_surface.h"

using namespace game;

namespace {

struct POSE {
  VECTOR3D position, forward, up, right;
};

POSE PoseOf(const THING& t) {
  return {t.position, t.forward, t.up, t.right};
}

bool SameBits(const THING& t, const POSE& p) {
  const POSE now = PoseOf(t);
  return std::memcmp(&now, &p, sizeof(POSE)) == 0;
}

// The first door side of a level.
SIDE* FirstDoor(ORVLEVEL& level) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (SIDE& side : segment->side) {
      if (side.wallType == WALL_DOOR) return &side;
    }
  }
  return nullptr;
}

TEST(StepBlend, AFrameShowsThePosesPartOfTheWayAndTheStepsOwnArePutBackExactly) {
  TestGLContext gl{16, 16};
  TestSurface surface{gl};
  ORVRENDER camera(&surface);
  auto level = std::make_unique<ORVLEVEL>();
  ASSERT_TRUE(level->LoadLevel(DataPath("Training.ORVLevel").c_str()));
  SIDE* door = FirstDoor(*level);
  ASSERT_NE(door, nullptr);
  door->doorState = DOOR_OPENING;
  door->doorPosition = 0.2f;

  THING* moving = new THING();
  THING* forgotten = new THING();
  moving->position = {0, 0, 0};
  level->Add(moving);
  level->Add(forgotten);
  camera.eye = {0, 0, 100};

  STEPBLEND blend;
  blend.Remember(*level, camera);
  // The step: a move and a turn, a door that slides on, a camera that flies, a thing
  // that is new, and one whose slot the level has given to a new thing.
  moving->position = {40, 0, 0};
  MoveFrame(MOTION_TURN_RIGHT, 0.4f, moving->position, moving->forward, moving->up, moving->right);
  door->doorPosition = 0.6f;
  camera.eye = {0, 0, 20};
  THING* added = new THING();
  added->position = {7, 7, 7};
  level->Add(added);
  blend.Forget(forgotten);
  forgotten->position = {5, 0, 0};

  const POSE movingWas = PoseOf(*moving);
  const POSE forgottenWas = PoseOf(*forgotten);
  const POSE addedWas = PoseOf(*added);
  const VECTOR3D eyeWas = camera.eye;

  blend.Apply(*level, camera, 0.25f);
  EXPECT_NEAR(moving->position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(Length(moving->forward), 1.0f, 1e-5f);
  // A quarter of the turn, as the forward vector's angle to where it started shows.
  EXPECT_NEAR(std::acos(Dot(moving->forward, {0, 0, 1})), 0.1f, 2e-3f);
  EXPECT_NEAR(door->doorPosition, 0.3f, 1e-5f);
  EXPECT_NEAR(camera.eye.z, 80.0f, 1e-4f);
  EXPECT_TRUE(SameBits(*added, addedWas));
  EXPECT_TRUE(SameBits(*forgotten, forgottenWas));

  blend.Restore(*level, camera);
  EXPECT_TRUE(SameBits(*moving, movingWas));
  EXPECT_EQ(door->doorPosition, 0.6f);
  EXPECT_EQ(door->doorState, DOOR_OPENING);
  EXPECT_EQ(camera.eye, eyeWas);

  // A door that became open in the step slides to its end between the two steps.
  blend.Remember(*level, camera);
  door->doorState = DOOR_OPEN;
  door->doorPosition = DOOR_HOLD;
  blend.Apply(*level, camera, 0.5f);
  EXPECT_NEAR(door->doorPosition, 0.8f, 1e-5f);
  EXPECT_NE(door->doorState, DOOR_OPEN);
  blend.Restore(*level, camera);
  EXPECT_EQ(door->doorState, DOOR_OPEN);
  EXPECT_EQ(door->doorPosition, DOOR_HOLD);
}

class ACTIVEHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return true; }
  void GetClientRect(int& r, int& b) const override {
    r = 96;
    b = 72;
  }
  void GetCursorPos(int& x, int& y) const override {
    x = 48;
    y = 36;
  }
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}
};

struct RUNRESULT {
  std::vector<unsigned char> savedLevel;
  uint32_t randomState;
  std::vector<uint8_t> midStepFrame;
};

// Arena's fighters hunt, fire and blow up while the player turns and fires; three frames
// are drawn between each two steps.
RUNRESULT PlayArena(bool interpolate, const std::string& savePath) {
  TestGLContext gl{96, 72};
  TestSurface surface{gl};
  ORVRENDER renderer(&surface);
  renderer.SetVsync(false);
  ACTIVEHOST host;
  SetTickCount(1000);
  SeedRandom(4242);
  auto kernel = std::make_unique<GAMEKERNEL>(host, renderer, DataPath("Arena.ORVLevel").c_str());
  renderer.SetScene(kernel.get());
  kernel->interpolate = interpolate;
  kernel->input.ActionKeys[MOTION_TURN_LEFT] = 1;
  kernel->input.FirePrimaryHeld = 1;
  RUNRESULT result;
  for (uint32_t step = 0; step < 150; ++step) {
    const uint32_t due = 1000 + step * 40;
    SetTickCount(due);
    kernel->Run();
    for (const uint32_t later : {10u, 20u, 30u}) {
      SetTickCount(due + later);
      renderer.Render();
      if (step == 20 && later == 20) result.midStepFrame = surface.shown;
    }
  }
  EXPECT_EQ(kernel->StepsRun(), 150u);
  result.randomState = RandomState();
  EXPECT_TRUE(kernel->Level().SaveLevel(savePath.c_str()));
  result.savedLevel = ReadFileBytes(savePath);
  renderer.SetScene(nullptr);
  return result;
}

TEST(StepBlend, TheSimulationComesOutTheSameToTheBitWithFramesBlendedOrNot) {
  TempDir dir;
  const RUNRESULT blended = PlayArena(true, dir.File("blended.ORVLevel"));
  const RUNRESULT plain = PlayArena(false, dir.File("plain.ORVLevel"));
  ReleaseTickCount();
  ASSERT_FALSE(plain.savedLevel.empty());
  EXPECT_EQ(blended.savedLevel, plain.savedLevel);
  EXPECT_EQ(blended.randomState, plain.randomState);
  // Halfway between two steps of turning, the blended frame shows another view.
  EXPECT_NE(blended.midStepFrame, plain.midStepFrame);
}

// Half-way between two steps in time, the frame shows the flying ship, and the camera that
// follows it, half-way between where the two steps put them.
TEST(StepBlend, HalfWayBetweenTwoStepsTheShipAndTheCameraAreShownHalfWay) {
  TestGLContext gl{16, 16};
  TestSurface surface{gl};
  ORVRENDER renderer(&surface);
  renderer.SetVsync(false);
  ACTIVEHOST host;
  SetTickCount(1000);
  SeedRandom(7);
  auto kernel = std::make_unique<GAMEKERNEL>(host, renderer, DataPath("Demo.ORVLevel").c_str());
  renderer.SetScene(kernel.get());
  kernel->interpolate = true;
  kernel->input.ActionKeys[MOTION_FORWARD] = 1;
  const THING* ship = nullptr;
  for (int i = 0; i < MAX_THINGS && !ship; ++i) {
    const THING* t = kernel->Level().things[i];
    if (IsExactlySpaceship(t) && static_cast<const SPACESHIP*>(t)->playerControlled) ship = t;
  }
  ASSERT_NE(ship, nullptr);
  kernel->Run();
  SetTickCount(1040);
  kernel->Run();
  const VECTOR3D shipFrom = ship->position, eyeFrom = renderer.eye;
  SetTickCount(1080);
  kernel->Run();
  const VECTOR3D shipTo = ship->position, eyeTo = renderer.eye;
  ASSERT_GT(Length(shipTo - shipFrom), 5.0f) << "the ship did not fly";

  SetTickCount(1100);
  kernel->BeginFrame();
  const VECTOR3D shipMiddle = (shipFrom + shipTo) * 0.5f, eyeMiddle = (eyeFrom + eyeTo) * 0.5f;
  EXPECT_NEAR(ship->position.x, shipMiddle.x, 1e-3f);
  EXPECT_NEAR(ship->position.y, shipMiddle.y, 1e-3f);
  EXPECT_NEAR(ship->position.z, shipMiddle.z, 1e-3f);
  EXPECT_NEAR(renderer.eye.x, eyeMiddle.x, 1e-3f);
  EXPECT_NEAR(renderer.eye.y, eyeMiddle.y, 1e-3f);
  EXPECT_NEAR(renderer.eye.z, eyeMiddle.z, 1e-3f);
  kernel->EndFrame();
  EXPECT_EQ(ship->position, shipTo);
  renderer.SetScene(nullptr);
}

}  // namespace
