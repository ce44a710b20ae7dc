// The game kernel against a real renderer and the demo level: construction at the start
// point, the camera modes, the step's input handling, its pacing and the references it
// must drop when the level destroys a thing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>

#include "game/gamekernel.h"
#include "gl_context.h"
#include "orv/encoding.h"
#include "orv/lasershot.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "orv/thing.h"
#include "test_support.h"
#include "test_surface.h"
#include "text_mask.h"

using namespace game;

namespace {

// The main window as the kernel sees it, with the desktop's answers set by the test.
class TESTHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return active; }
  void GetClientRect(int& r, int& b) const override {
    r = right;
    b = bottom;
  }
  void GetCursorPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  void SetCursorPos(int x, int y) override {
    cursorX = x;
    cursorY = y;
    ++warps;
  }
  void ShowCursor(bool visible) override { cursorVisible = visible; }

  bool active = true;
  int right = 801;  // odd, so the centre's truncation shows
  int bottom = 600;
  int cursorX = 400;
  int cursorY = 300;
  int warps = 0;
  bool cursorVisible = true;
};

constexpr VECTOR3D DEMO_START{0.0f, 0.0f, 40.0f};

class GameKernel : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseTickCount(); }

  SPACESHIP& Ship() { return *static_cast<SPACESHIP*>(kernel.ControlledThing()); }

  TestGLContext gl{64, 48};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TESTHOST host;
  GAMEKERNEL kernel{host, renderer, DataPath("Demo.ORVLevel").c_str()};
};

void ExpectFrame(const THING& t, const VECTOR3D& position, const VECTOR3D& forward, const VECTOR3D& up,
                 const VECTOR3D& right) {
  EXPECT_EQ(t.position, position);
  EXPECT_EQ(t.forward, forward);
  EXPECT_EQ(t.up, up);
  EXPECT_EQ(t.right, right);
}

TEST_F(GameKernel, PutsThePlayersShipAtTheStartPointAndPublishesTheLevel) {
  ASSERT_NE(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(kernel.ViewThing(), kernel.ControlledThing());
  EXPECT_TRUE(IsExactlySpaceship(kernel.ControlledThing()));
  const SPACESHIP& ship = Ship();
  ExpectFrame(ship, DEMO_START, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(ship.prevPosition, DEMO_START);
  // The first frame comes before the first step, and is drawn from the ship.
  EXPECT_EQ(renderer.eye, DEMO_START);
  EXPECT_EQ(renderer.forward, ship.forward);
  EXPECT_EQ(renderer.up, ship.up);
  EXPECT_EQ(renderer.right, ship.right);
  EXPECT_EQ(ship.playerControlled, 1);
  EXPECT_EQ(ship.team, 1);
  EXPECT_EQ(ship.goal, DEMO_START);
  EXPECT_EQ(CurrentLevel, &kernel.Level());
  EXPECT_STREQ(kernel.Level().name, "Demo");
  EXPECT_FALSE(host.cursorVisible);
  EXPECT_EQ(kernel.SavedViewThing(), nullptr);
  EXPECT_EQ(kernel.SavedControlledThing(), nullptr);
}

TEST_F(GameKernel, CameraModesFollowTheTable) {
  THING* const ship = kernel.ControlledThing();
  // S: ship -> free camera, and back with both references restored.
  kernel.ToggleShipControl();
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  EXPECT_EQ(kernel.SavedControlledThing(), ship);
  EXPECT_EQ(kernel.SavedViewThing(), ship);
  kernel.ToggleShipControl();
  EXPECT_EQ(kernel.ControlledThing(), ship);
  EXPECT_EQ(kernel.ViewThing(), ship);
  EXPECT_EQ(kernel.SavedControlledThing(), ship);  // the saved ones stay set

  // V: ship -> detached camera (the ship still obeys), and back.
  kernel.ToggleCameraFollow();
  EXPECT_EQ(kernel.ControlledThing(), ship);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  kernel.ToggleCameraFollow();
  EXPECT_EQ(kernel.ViewThing(), ship);

  // S from the detached camera puts the empty view aside: back from the free camera the
  // camera is still detached.
  kernel.ToggleCameraFollow();
  kernel.ToggleShipControl();
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  kernel.ToggleShipControl();
  EXPECT_EQ(kernel.ControlledThing(), ship);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
}

TEST_F(GameKernel, HeldKeysMoveTheShipTenUnitsAndTurnItATenthOfARadianPerStep) {
  kernel.input.ActionKeys[MOTION_FORWARD] = 1;
  kernel.Tick();
  EXPECT_EQ(Ship().position, (VECTOR3D{0.0f, 0.0f, 30.0f}));
  // The camera took the frame at the start of the step.
  EXPECT_EQ(renderer.eye, DEMO_START);
  kernel.Tick();
  EXPECT_EQ(renderer.eye, (VECTOR3D{0.0f, 0.0f, 30.0f}));

  // Forward and backward together cancel within the step.
  kernel.input.ActionKeys[MOTION_BACKWARD] = 1;
  kernel.Tick();
  EXPECT_EQ(Ship().position, (VECTOR3D{0.0f, 0.0f, 20.0f}));

  kernel.input = GAMEINPUT{};
  kernel.input.ActionKeys[MOTION_TURN_LEFT] = 1;
  VECTOR3D position = Ship().position, forward = Ship().forward, up = Ship().up, right = Ship().right;
  MoveFrame(MOTION_TURN_LEFT, 0.1f, position, forward, up, right);
  MoveFrame(MOTION_TURN_RIGHT, 0.0f, position, forward, up, right);
  MoveFrame(MOTION_NOSE_DOWN, 0.0f, position, forward, up, right);
  kernel.Tick();
  ExpectFrame(Ship(), position, forward, up, right);
  EXPECT_LT(Ship().forward.x, -0.09f);  // turned to the left
}

TEST_F(GameKernel, MouseOffsetTurnsAThousandthOfARadianPerPixelAndIsRecentred) {
  // The centre of an 801 x 600 client is (400, 300). Right of it turns the nose right, below
  // it turns the nose down (toward -up), as on a flight stick.
  struct CASE {
    int dx, dy;
    float forwardX, forwardY;
  } const cases[] = {
      {10, 0, 0.01f, 0.0f}, {-20, 0, -0.02f, 0.0f}, {0, 10, 0.0f, -0.01f},
      {0, -20, 0.0f, 0.02f}, {10, 10, 0.01f, -0.01f}, {0, 0, 0.0f, 0.0f},
  };
  int warps = 0;
  for (const CASE& c : cases) {
    Ship().forward = {0.0f, 0.0f, -1.0f};
    Ship().up = {0.0f, 1.0f, 0.0f};
    Ship().right = {1.0f, 0.0f, 0.0f};
    host.cursorX = 400 + c.dx;
    host.cursorY = 300 + c.dy;
    VECTOR3D position = Ship().position, forward = Ship().forward, up = Ship().up, right = Ship().right;
    MoveFrame(MOTION_TURN_RIGHT, c.dx * 0.001f, position, forward, up, right);
    MoveFrame(MOTION_NOSE_DOWN, c.dy * 0.001f, position, forward, up, right);
    kernel.Tick();
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    ExpectFrame(Ship(), position, forward, up, right);
    EXPECT_NEAR(Ship().forward.x, c.forwardX, 1e-4f);
    EXPECT_NEAR(Ship().forward.y, c.forwardY, 1e-4f);
    EXPECT_EQ(host.cursorX, 400);
    EXPECT_EQ(host.cursorY, 300);
    // Only a pointer off the centre is taken back: one at the centre is left alone, so a
    // move arriving between the read and a warp is not undone.
    if (c.dx != 0 || c.dy != 0) ++warps;
    EXPECT_EQ(host.warps, warps);
  }
}

TEST_F(GameKernel, NothingMovesWhileTheWindowIsInactiveOrMinimised) {
  kernel.input.ActionKeys[MOTION_FORWARD] = 1;
  host.cursorX = 500;
  SEGMENT& corridor = *kernel.Level().segments[1];
  kernel.Level().OpenDoor(&corridor, 5);
  const float door = corridor.side[5].doorPosition;

  host.active = false;
  kernel.Tick();
  host.active = true;
  host.right = 1;  // a minimised window has an empty client area
  kernel.Tick();

  EXPECT_EQ(Ship().position, DEMO_START);
  EXPECT_EQ(Ship().forward, (VECTOR3D{0.0f, 0.0f, -1.0f}));
  EXPECT_EQ(host.warps, 0);
  EXPECT_EQ(corridor.side[5].doorPosition, door);

  host.right = 801;
  kernel.Tick();
  EXPECT_EQ(Ship().position.z, 30.0f);
  EXPECT_GT(corridor.side[5].doorPosition, door);
}

TEST_F(GameKernel, WithoutAShipTheKeysFlyTheCameraAndTheLastCodeWaits) {
  const THING* const ship = kernel.ControlledThing();
  kernel.ToggleShipControl();
  kernel.input.ActionKeys[MOTION_BACKWARD] = 1;
  kernel.input.LastKeyCode = CODE_SUPPLY_MENU;
  kernel.Tick();
  // The camera starts where the ship is, and flies from there alone.
  EXPECT_EQ(renderer.eye, (DEMO_START + VECTOR3D{0.0f, 0.0f, 10.0f}));
  EXPECT_EQ(ship->position, DEMO_START);
  EXPECT_EQ(kernel.input.LastKeyCode, CODE_SUPPLY_MENU);

  kernel.ToggleShipControl();
  kernel.input = GAMEINPUT{};
  kernel.input.LastKeyCode = CODE_SUPPLY_MENU;
  kernel.Tick();
  EXPECT_EQ(kernel.input.LastKeyCode, 0);
}

TEST_F(GameKernel, ADyingShipLeavesTheCameraAHundredUnitsBehindAndTheKeysToIt) {
  Ship().dying = 1;
  Ship().dyingCountdown = 100;
  kernel.Tick();
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(renderer.eye, (VECTOR3D{0.0f, 0.0f, 140.0f}));
  EXPECT_EQ(renderer.forward, (VECTOR3D{0.0f, 0.0f, -1.0f}));

  kernel.input.ActionKeys[MOTION_FORWARD] = 1;
  kernel.Tick();
  // The keys fly the camera; the dying ship tumbles on by itself.
  EXPECT_EQ(renderer.eye, (VECTOR3D{0.0f, 0.0f, 130.0f}));
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
}

TEST_F(GameKernel, ReferencesToAThingTheLevelDestroysAreDropped) {
  THING* const ship = kernel.ControlledThing();
  int slot = 0;
  while (kernel.Level().things[slot] != ship) ++slot;
  // Put both references aside, so that only the saved ones name the ship.
  kernel.ToggleShipControl();
  ship->dead = 1;
  kernel.Tick();
  // Gone (its memory may already hold a new thing, so only its class tells).
  ASSERT_FALSE(IsExactlySpaceship(kernel.Level().things[slot]));
  EXPECT_EQ(kernel.SavedControlledThing(), nullptr);
  EXPECT_EQ(kernel.SavedViewThing(), nullptr);
  kernel.ToggleShipControl();
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  kernel.Tick();  // the free camera still flies
}

TEST_F(GameKernel, TheShipFiresAndTakesItsOneShotKeysOnlyWhileItIsControlled) {
  auto lasers = [&] {
    int n = 0;
    for (int i = 0; i < MAX_THINGS; ++i)
      n += kernel.Level().things[i] && typeid(*kernel.Level().things[i]) == typeid(LASERSHOT);
    return n;
  };
  kernel.input.FirePrimaryHeld = 1;
  kernel.input.LastKeyCode = CODE_MISSILE_SIDE;
  const uint8_t side = Ship().missileSide;
  kernel.Tick();
  EXPECT_EQ(lasers(), 2);  // one from each gun
  EXPECT_NE(Ship().missileSide, side);
  EXPECT_EQ(kernel.input.LastKeyCode, 0);

  // In the free camera nothing fires and the code waits.
  SPACESHIP* const ship = &Ship();
  kernel.ToggleShipControl();
  kernel.input.LastKeyCode = CODE_MISSILE_SIDE;
  const int before = lasers();
  for (int i = 0; i < 20; ++i) kernel.Tick();
  EXPECT_LE(lasers(), before);
  EXPECT_NE(ship->missileSide, side);
  EXPECT_EQ(kernel.input.LastKeyCode, CODE_MISSILE_SIDE);
}

TEST_F(GameKernel, BAndTheDigitKeysWorkTheSupplyMenuInASupportSegment) {
  // Into the support bay, where the next step finds the segment.
  Ship().position = Ship().prevPosition = {-400.0f, 0.0f, -1000.0f};
  kernel.Tick();
  ASSERT_TRUE(Ship().InSupportSegment());
  kernel.input.LastKeyCode = CODE_SUPPLY_MENU;
  kernel.Tick();
  const int32_t mainPage = Ship().menuState;
  EXPECT_NE(mainPage, -1);
  kernel.input.LastKeyCode = 2;  // key 1: the first entry
  kernel.Tick();
  EXPECT_NE(Ship().menuState, mainPage);
  kernel.input.LastKeyCode = 1;  // Esc: back to the main page
  kernel.Tick();
  EXPECT_EQ(Ship().menuState, mainPage);
}

TEST_F(GameKernel, RunTakesTheStepsDueOnTheFixedClock) {
  const struct {
    uint32_t at;
    uint32_t stepsRun;
  } runs[] = {{1000, 1}, {1001, 1}, {1040, 2}, {1125, 4}, {2125, 9}, {2164, 9}, {2165, 10}};
  for (const auto& r : runs) {
    SetTickCount(r.at);
    kernel.Run();
    EXPECT_EQ(kernel.StepsRun(), r.stepsRun) << r.at;
  }
  // Steps fall due while the window is behind another, but move nothing.
  host.active = false;
  SetTickCount(2205);
  kernel.Run();
  EXPECT_EQ(kernel.StepsRun(), 10u);
  EXPECT_EQ(kernel.StepClock().NextDue(), 2245u);
}

TEST_F(GameKernel, StepsRunBackToBackTakeTheMouseOffsetOnce) {
  SetTickCount(1000);
  kernel.Run();
  const VECTOR3D forwardBefore = Ship().forward;
  const int warpsBefore = host.warps;
  host.cursorX = 400 + 10;  // the centre of 801 is 400
  SetTickCount(1120);       // three steps due
  kernel.Run();
  EXPECT_EQ(kernel.StepsRun(), 4u);
  EXPECT_EQ(host.warps, warpsBefore + 1);
  EXPECT_NEAR(std::acos(Dot(Ship().forward, forwardBefore)), 0.01f, 1e-3f);
}

TEST_F(GameKernel, APausedLevelTakesNoStepAndGoingOnIgnoresWhereThePointerWasLeft) {
  kernel.input.ActionKeys[MOTION_FORWARD] = 1;
  kernel.SetPaused(true);
  EXPECT_TRUE(host.cursorVisible);
  host.cursorX = 600;  // the player moved the freed pointer away
  kernel.Tick();
  EXPECT_EQ(Ship().position, DEMO_START);
  EXPECT_EQ(host.warps, 0);

  kernel.input.LastKeyCode = CODE_MISSILE_SIDE;  // pressed during the pause
  const uint8_t side = Ship().missileSide;
  kernel.SetPaused(false);
  EXPECT_FALSE(host.cursorVisible);
  kernel.Tick();
  EXPECT_EQ(Ship().position.z, 30.0f);
  EXPECT_EQ(Ship().forward, (VECTOR3D{0.0f, 0.0f, -1.0f}));  // no turn by 200 pixels
  EXPECT_EQ(Ship().missileSide, side);
  EXPECT_EQ(host.cursorX, 400);
  // From then on the pointer turns again.
  host.cursorX = 410;
  kernel.Tick();
  EXPECT_GT(Ship().forward.x, 0.005f);
}

TEST_F(GameKernel, TheSticksFlyTheShipAndTheTriggersFire) {
  kernel.input.pad.leftY = -1.0f;  // pushed fully forward
  kernel.input.pad.leftX = 0.5f;
  kernel.input.pad.firePrimary = 1;
  kernel.Tick();
  EXPECT_FLOAT_EQ(Ship().position.z, 30.0f);
  EXPECT_FLOAT_EQ(Ship().position.x, 5.0f);
  EXPECT_GT(Ship().primaryCooldown, 0);

  kernel.input.pad = GAMEPADINPUT{};
  kernel.input.pad.rightX = 0.5f;
  VECTOR3D position = Ship().position, forward = Ship().forward, up = Ship().up, right = Ship().right;
  MoveFrame(MOTION_TURN_RIGHT, 0.05f, position, forward, up, right);
  MoveFrame(MOTION_TURN_RIGHT, 0.0f, position, forward, up, right);
  MoveFrame(MOTION_NOSE_DOWN, 0.0f, position, forward, up, right);
  kernel.Tick();
  ExpectFrame(Ship(), position, forward, up, right);
}

TEST_F(GameKernel, InvertedPitchTurnsTheNoseTheOtherWay) {
  host.cursorY = 320;  // pointer below the centre: nose down
  kernel.Tick();
  const float down = Ship().forward.y;
  EXPECT_LT(down, 0.0f);
  kernel.invertPitch = true;
  host.cursorY = 320;
  kernel.Tick();
  EXPECT_NEAR(Ship().forward.y, 0.0f, 1e-3f);
}

TEST_F(GameKernel, ALevelWithoutEnemiesIsNotWonWhileAPartIsUnseenAndALostShipEndsIt) {
  for (int i = 0; i < 5; ++i) kernel.Tick();
  EXPECT_LT(kernel.SeenThisRun().Count(), kernel.ToExploreCount());
  EXPECT_EQ(kernel.Outcome(), LEVEL_PLAYING);
  Ship().shield = -5.0f;
  // Dying takes 100 steps and the ship is removed in the last; the camera has left it.
  int steps = 0;
  while (kernel.Outcome() == LEVEL_PLAYING && steps < 200) {
    kernel.Tick();
    ++steps;
  }
  EXPECT_EQ(kernel.Outcome(), LEVEL_LOST);
  EXPECT_GE(steps, 100);
  EXPECT_EQ(kernel.ViewThing(), nullptr);
}

// The demo level with one enemy ship in the corridor ahead of the start.
std::string LevelWithOneEnemy(const TempDir& dir, const char* name) {
  ORVLEVEL level(DataPath("Demo.ORVLevel").c_str());
  SPACESHIP* enemy = new SPACESHIP();
  enemy->position = enemy->prevPosition = {0.0f, 0.0f, -300.0f};
  enemy->team = 3;
  enemy->skill = 0;
  EXPECT_GE(level.Add(enemy), 0);
  const std::string path = dir.File(name);
  EXPECT_TRUE(level.SaveLevel(path.c_str()));
  return path;
}

SPACESHIP* FindEnemy(ORVLEVEL& level) {
  for (int i = 0; i < MAX_THINGS; ++i) {
    SPACESHIP* s = IsExactlySpaceship(level.things[i]) ? static_cast<SPACESHIP*>(level.things[i]) : nullptr;
    if (s && !s->playerControlled) return s;
  }
  return nullptr;
}

TEST(GameKernelOutcome, TheLevelIsWonOnceTheLastEnemyIsGoneAndTheStepsAreCounted) {
  TestGLContext gl{32, 32};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TempDir dir;
  TESTHOST host;
  GAMEKERNEL kernel(host, renderer, LevelWithOneEnemy(dir, "One.ORVLevel").c_str());
  SPACESHIP* enemy = FindEnemy(kernel.Level());
  ASSERT_NE(enemy, nullptr);
  for (int i = 0; i < 3; ++i) kernel.Tick();
  // A dying enemy is still there.
  enemy->shield = -1.0f;
  kernel.Tick();
  ASSERT_TRUE(enemy->dying);
  kernel.Tick();
  EXPECT_EQ(kernel.Outcome(), LEVEL_PLAYING);
  uint32_t steps = kernel.StepsRun();
  while (kernel.Outcome() == LEVEL_PLAYING && steps < 300) {
    kernel.Tick();
    ++steps;
  }
  EXPECT_EQ(kernel.Outcome(), LEVEL_WON);
  EXPECT_EQ(kernel.WinningStep(), kernel.StepsRun());
  // Noticed dying in step 4, removed 100 updates later, that one counted.
  EXPECT_EQ(kernel.WinningStep(), 103u);
  // It stays won, whatever follows.
  kernel.Tick();
  EXPECT_EQ(kernel.WinningStep(), kernel.StepsRun() - 1);
}

TEST(GameKernelLevels, TheNextLevelIsTheNextLevelFileOfTheFolderAndTheLastLeadsToTheFirst) {
  TempDir dir;
  for (const char* name : {"b.ORVLevel", "A.ORVLevel", "c.orvlevel", "notes.txt"})
    WriteFileBytes(dir.File(name), {1});
  EXPECT_EQ(NextLevelFile(dir.File("A.ORVLevel")), dir.File("b.ORVLevel"));
  EXPECT_EQ(NextLevelFile(dir.File("b.ORVLevel")), dir.File("c.orvlevel"));
  EXPECT_EQ(NextLevelFile(dir.File("c.orvlevel")), dir.File("A.ORVLevel"));
  // A test level is passed by, and from one the way goes on to the first level.
  WriteFileBytes(dir.File("TestLevels.txt"), {'b', '.', 'O', 'R', 'V', 'L', 'e', 'v', 'e', 'l', '\n'});
  EXPECT_EQ(NextLevelFile(dir.File("A.ORVLevel")), dir.File("c.orvlevel"));
  EXPECT_EQ(NextLevelFile(dir.File("b.ORVLevel")), dir.File("A.ORVLevel"));
}

// The overlay on a frame of the size the host reports.
class GameKernelOverlay : public ::testing::Test {
 protected:
  GameKernelOverlay() {
    host.right = gl.width();
    host.bottom = gl.height();
    host.cursorX = gl.width() / 2;
    host.cursorY = gl.height() / 2;
    renderer.SetScene(&kernel);
  }
  SPACESHIP& Ship() { return *static_cast<SPACESHIP*>(kernel.ControlledThing()); }
  void Frame() {
    renderer.Draw();
    glFinish();
  }

  TestGLContext gl{200, 150};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TESTHOST host;
  GAMEKERNEL kernel{host, renderer, DataPath("Demo.ORVLevel").c_str()};
};

TEST_F(GameKernelOverlay, AHitFlashesTheEdgeOnTheSideItCameFromAndFades) {
  const struct {
    VECTOR3D from;
    uint8_t edges;
  } cases[] = {
      {{-500.0f, 0.0f, 40.0f}, EDGE_LEFT},
      {{500.0f, 30.0f, 40.0f}, EDGE_RIGHT},
      {{0.0f, 400.0f, 0.0f}, EDGE_TOP},
      {{20.0f, -400.0f, 40.0f}, EDGE_BOTTOM},
      {{0.0f, 0.0f, -500.0f}, EDGE_LEFT | EDGE_RIGHT | EDGE_TOP | EDGE_BOTTOM},  // dead ahead
  };
  SPACESHIP enemy;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edges);
    kernel.ShipHit(Ship(), &enemy, c.from);
    EXPECT_EQ(kernel.HitEdges(), c.edges);
    EXPECT_EQ(kernel.HitFlashSteps(), HIT_FLASH_STEPS);
  }
  for (int i = 0; i < HIT_FLASH_STEPS; ++i) kernel.Tick();
  EXPECT_EQ(kernel.HitFlashSteps(), 0);
  Frame();
  const RGB8 left = gl.Pixel(1, 75), right = gl.Pixel(198, 75);
  kernel.ShipHit(Ship(), &enemy, {-500.0f, 0.0f, 40.0f});
  Frame();
  EXPECT_GT(gl.Pixel(1, 75).r, left.r + 60);
  EXPECT_LT(gl.Pixel(1, 75).g, left.g);
  EXPECT_EQ(gl.Pixel(198, 75).r, right.r);
}

TEST_F(GameKernelOverlay, TheLaserHittingAnEnemyMarksTheCrosshairButAHitOnAnotherDoesNot) {
  SPACESHIP* enemy = new SPACESHIP();
  enemy->position = enemy->prevPosition = {0.0f, 0.0f, -150.0f};
  enemy->team = 3;
  // A target that neither steers nor shoots back.
  enemy->playerControlled = 1;
  ASSERT_GE(kernel.Level().Add(enemy), 0);
  const float shield = enemy->shield;
  kernel.input.FirePrimaryHeld = 1;
  kernel.Tick();
  kernel.input.FirePrimaryHeld = 0;
  for (int i = 0; i < 20 && enemy->shield == shield; ++i) kernel.Tick();
  ASSERT_LT(enemy->shield, shield);
  EXPECT_GT(kernel.ShotHitSteps(), 0);
  EXPECT_EQ(kernel.HitFlashSteps(), 0);
  Frame();
  const RGB8 mark = gl.Pixel(100 + 10, 75 + 10);
  EXPECT_GT(mark.r, 200);
  EXPECT_GT(mark.g, 200);

  for (int i = 0; i < SHOT_HIT_MARK_STEPS; ++i) kernel.Tick();
  EXPECT_EQ(kernel.ShotHitSteps(), 0);
  SPACESHIP other;
  kernel.ShipHit(*enemy, &other, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(kernel.ShotHitSteps(), 0);
}

// The mean of r, g and b below the centre, where neither the sign nor the goal is written.
double LowerHalfBrightness(const TestGLContext& gl) {
  double sum = 0.0;
  int n = 0;
  for (int y = gl.height() / 2 + 1; y < gl.height(); ++y) {
    for (int x = 0; x < gl.width(); ++x, ++n) {
      const RGB8 p = gl.Pixel(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
    }
  }
  return sum / n;
}

TEST_F(GameKernelOverlay, PauseDimsTheSceneAndWritesSzunetLargeAboveTheCrosshair) {
  const std::string text = Utf8ToCp1250("Szünet");
  const int large = LargeFontHeight(gl.height());
  const float baseline = LargeTextBaseline(75.0f, gl.height());
  // The sign is centred: somewhere left of the centre it starts. (The masks count rows from
  // the bottom.)
  const auto signAt = [&]() -> int {
    for (int x = 0; x < 100; ++x) {
      if (TextShown(gl, text, static_cast<float>(x), 150.0f - baseline, {255, 255, 255}, large)) return x;
    }
    return -1;
  };
  for (uint32_t i = 0; i < GOAL_STEPS; ++i) kernel.Tick();  // past the goal's time
  Frame();
  const double lit = LowerHalfBrightness(gl);
  ASSERT_GT(lit, 20.0);
  EXPECT_EQ(signAt(), -1);

  kernel.SetPaused(true);
  Frame();
  EXPECT_LT(LowerHalfBrightness(gl), lit * 0.6);
  const int x = signAt();
  EXPECT_GT(x, 100 - 3 * large);
  // Clear of the crosshair's arms (11 pixels about the centre).
  EXPECT_LT(baseline, 75.0f - 11.0f);

  // A menu over the level pauses it without the sign and without dimming it.
  kernel.SetPaused(true, false);
  Frame();
  EXPECT_EQ(signAt(), -1);
  EXPECT_NEAR(LowerHalfBrightness(gl), lit, lit * 0.05);
}

TEST(GameKernelLevels, ALevelWithoutAStartPointIsFlownWithTheFreeCamera) {
  TestGLContext gl{32, 32};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TempDir dir;
  const std::string path = dir.File("NoStart.ORVLevel");
  {
    ORVLEVEL cube;
    ASSERT_TRUE(cube.SaveLevel(path.c_str()));
  }
  TESTHOST host;
  GAMEKERNEL kernel(host, renderer, path.c_str());
  EXPECT_EQ(kernel.ViewThing(), nullptr);
  EXPECT_EQ(kernel.ControlledThing(), nullptr);
  EXPECT_EQ(CurrentLevel, &kernel.Level());
  kernel.input.ActionKeys[MOTION_FORWARD] = 1;
  kernel.Tick();
  EXPECT_EQ(renderer.eye, (VECTOR3D{0.0f, 0.0f, -10.0f}));
}

}  // namespace
