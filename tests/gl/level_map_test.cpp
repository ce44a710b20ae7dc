// Exploring a level: what the player's ship has seen, the win of a level without enemies
// once all of it has been seen, the map that shows it (Tab), and the marks kept for the
// session.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "game/gamekernel.h"
#include "game/levelmap.h"
#include "gl_context.h"
#include "level_builders.h"
#include "orv/encoding.h"
#include "text_mask.h"
#include "orv/orvlevel.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "test_support.h"
#include "test_surface.h"

using namespace game;

namespace {

class TESTHOST : public GAMEHOST {
 public:
  bool IsActiveWindow() const override { return true; }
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
  }
  void ShowCursor(bool) override {}

  int right = 320, bottom = 240;
  int cursorX = 160, cursorY = 120;
};

// The start cube 0 at the origin, where the ship starts looking along -z; ahead (-z) cube
// 1, a recharger, with a closed door in its far side to cube 3; right of the start (+x)
// cube 2, out of the start's view.
struct EXPLORELEVEL {
  int ahead = -1, right = -1, beyondDoor = -1;
  std::string path;
};

EXPLORELEVEL BuildExploreLevel(const TempDir& dir, const char* name, bool withEnemy) {
  EXPLORELEVEL built;
  ORVLEVEL level;
  std::snprintf(level.name, sizeof level.name, "%s", Utf8ToCp1250("Próbapálya").c_str());
  for (SIDE& side : level.segments[0]->side) side.wallType = WALL_NORMAL;
  built.ahead = GrowCube(level, 0, 5);
  built.right = GrowCube(level, 0, 1);
  built.beyondDoor = GrowCube(level, built.ahead, 4);
  level.segments[built.ahead]->segmentType = SEGMENT_RECHARGER;
  for (SIDE* side : {&level.segments[built.ahead]->side[4], &level.segments[built.beyondDoor]->side[5]}) {
    side->wallType = WALL_DOOR;
    side->texture = 0;
  }
  SPECPOINT start;
  start.position = {0.0f, 0.0f, 0.0f};
  EXPECT_GE(level.Add(start), 0);
  if (withEnemy) {
    SPACESHIP* enemy = new SPACESHIP();
    // Behind the door, where it sees nobody.
    enemy->position = enemy->prevPosition = {0.0f, 0.0f, -400.0f};
    enemy->team = 3;
    enemy->skill = 0;
    EXPECT_GE(level.Add(enemy), 0);
  }
  built.path = dir.File(name);
  EXPECT_TRUE(level.SaveLevel(built.path.c_str()));
  return built;
}

void FaceRight(THING& ship) {
  ship.forward = {1.0f, 0.0f, 0.0f};
  ship.right = {0.0f, 0.0f, 1.0f};
  ship.up = {0.0f, 1.0f, 0.0f};
}

class Exploring : public ::testing::Test {
 protected:
  std::unique_ptr<GAMEKERNEL> Start(const EXPLORELEVEL& built) {
    return std::make_unique<GAMEKERNEL>(host, renderer, built.path.c_str());
  }

  TestGLContext gl{320, 240};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  TESTHOST host;
  TempDir dir;
};

TEST_F(Exploring, ALevelWithoutEnemiesIsWonOnceEverySegmentItsPassagesAndDoorsReachHasBeenSeen) {
  const EXPLORELEVEL built = BuildExploreLevel(dir, "Empty.ORVLevel", false);
  auto kernel = Start(built);
  EXPECT_FALSE(kernel->HadEnemies());
  EXPECT_EQ(kernel->ToExploreCount(), 4);
  kernel->Tick();
  const SEENSEGMENTS& seen = kernel->SeenThisRun();
  EXPECT_TRUE(seen.Seen(0));
  EXPECT_TRUE(seen.Seen(built.ahead));
  EXPECT_FALSE(seen.Seen(built.right));
  EXPECT_FALSE(seen.Seen(built.beyondDoor));

  FaceRight(*kernel->ControlledThing());
  kernel->Tick();
  EXPECT_TRUE(seen.Seen(built.right));
  EXPECT_EQ(kernel->Outcome(), LEVEL_PLAYING) << "the room behind the door is still unseen";

  // Flown up to the door, which opens, and looking through it.
  THING& ship = *kernel->ControlledThing();
  ship.position = {0.0f, 0.0f, -250.0f};
  ship.forward = {0.0f, 0.0f, -1.0f};
  ship.right = {1.0f, 0.0f, 0.0f};
  kernel->input.ActionKeys[MOTION_FORWARD] = 1;
  int steps = 0;
  while (kernel->Outcome() == LEVEL_PLAYING && steps < 100) {
    kernel->Tick();
    ++steps;
  }
  EXPECT_EQ(kernel->Outcome(), LEVEL_WON);
  EXPECT_TRUE(seen.Seen(built.beyondDoor));
  EXPECT_EQ(kernel->WinningStep(), kernel->StepsRun());
}

TEST_F(Exploring, ALevelWithEnemiesIsNotWonBySeeingAllOfIt) {
  const EXPLORELEVEL built = BuildExploreLevel(dir, "Guarded.ORVLevel", true);
  auto kernel = Start(built);
  EXPECT_TRUE(kernel->HadEnemies());
  EXPECT_EQ(kernel->EnemiesAtStart(), 1);
  for (SEGMENT* s : {kernel->Level().segments[built.ahead], kernel->Level().segments[built.beyondDoor]}) {
    for (SIDE& side : s->side) {
      if (side.wallType == WALL_DOOR) side.doorState = DOOR_OPEN;
    }
  }
  kernel->Tick();
  FaceRight(*kernel->ControlledThing());
  kernel->Tick();
  EXPECT_TRUE(kernel->SeenThisRun().Seen(built.beyondDoor));
  EXPECT_EQ(kernel->Outcome(), LEVEL_PLAYING);
}

TEST_F(Exploring, TheMapKeepsWhatEarlierRunsOfTheLevelSawForTheSessionTheWinCountsThisRunOnly) {
  const EXPLORELEVEL built = BuildExploreLevel(dir, "Twice.ORVLevel", false);
  {
    auto first = Start(built);
    FaceRight(*first->ControlledThing());
    first->Tick();
    EXPECT_TRUE(first->SeenInSession().Seen(built.right));
  }
  auto second = Start(built);
  EXPECT_TRUE(second->SeenInSession().Seen(built.right));
  EXPECT_FALSE(second->SeenThisRun().Seen(built.right));
  // Another level has marks of its own.
  const EXPLORELEVEL other = BuildExploreLevel(dir, "Other.ORVLevel", false);
  second.reset();
  auto third = Start(other);
  EXPECT_FALSE(third->SeenInSession().Seen(other.right));
}

// Whether the text is written centred about the middle of the view at the baseline given
// (from the top), in the font of that height.
bool CentredTextShown(const TestGLContext& gl, const char* utf8, float baseline, int pixelHeight,
                      RGB8 colour) {
  const std::string text = Utf8ToCp1250(utf8);
  for (int x = 0; x < gl.width() / 2; ++x) {
    if (TextShown(gl, text, static_cast<float>(x), static_cast<float>(gl.height()) - baseline, colour,
                  pixelHeight)) {
      return true;
    }
  }
  return false;
}

TEST_F(Exploring, TheLevelsNameAndGoalStandOverTheViewForThreeSeconds) {
  const struct {
    bool withEnemy;
    const char* goal;
  } cases[] = {{true, "Pusztítsd el mind az 1 ellenséges hajót."}, {false, "Fedezd fel a pályát."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    auto kernel = Start(BuildExploreLevel(dir, c.withEnemy ? "Goal1.ORVLevel" : "Goal0.ORVLevel", c.withEnemy));
    renderer.SetScene(kernel.get());
    const float cy = static_cast<float>(gl.height() / 2);
    const auto shown = [&] {
      renderer.Draw();
      glFinish();
      return std::pair{CentredTextShown(gl, "Próbapálya", LargeTextBaseline(cy, gl.height()),
                                        LargeFontHeight(gl.height()), {255, 255, 255}),
                       CentredTextShown(gl, c.goal, GoalTextBaseline(cy, gl.height()), FONT_PIXEL_HEIGHT,
                                        {255, 229, 76})};
    };
    EXPECT_EQ(shown(), std::pair(true, true));
    for (uint32_t i = 1; i < GOAL_STEPS; ++i) kernel->Tick();
    EXPECT_EQ(shown(), std::pair(true, true));
    kernel->Tick();
    EXPECT_EQ(shown(), std::pair(false, false));
    renderer.SetScene(nullptr);
  }
}

// Where the map's camera puts a point of the level, in pixels from the top left.
bool ProjectOnMap(const LEVELMAP& map, const VECTOR3D& p, int width, int height, int& x, int& y) {
  const VECTOR3D d = p - map.Eye();
  const VECTOR3D f = map.Forward(), u = map.Up();
  const VECTOR3D r = Cross(f, u);
  const float depth = Dot(d, f);
  if (depth <= 1.0f) return false;
  const float t = std::tan(static_cast<float>(VIEW_FOV_DEGREES) * 3.14159265f / 360.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float nx = Dot(d, r) / (depth * t * aspect), ny = Dot(d, u) / (depth * t);
  x = static_cast<int>(std::lround((nx + 1.0f) * 0.5f * width));
  y = static_cast<int>(std::lround((1.0f - ny) * 0.5f * height));
  return x >= 1 && y >= 1 && x < width - 1 && y < height - 1;
}

class LevelMap : public Exploring {
 protected:
  void SetUp() override {
    built = BuildExploreLevel(dir, "Mapped.ORVLevel", false);
    kernel = Start(built);
    renderer.SetScene(kernel.get());
    kernel->Tick();
  }
  void TearDown() override { renderer.SetScene(nullptr); }
  void Frame() {
    renderer.Draw();
    glFinish();
  }
  // The brightest pixel of the 3 x 3 pixels about the point (any channel), and that pixel.
  RGB8 Around(const VECTOR3D& p) const {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectOnMap(kernel->Map(), p, gl.width(), gl.height(), x, y));
    RGB8 best{0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const RGB8 c = gl.Pixel(x + dx, y + dy);
        if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
      }
    }
    return best;
  }

  EXPLORELEVEL built;
  std::unique_ptr<GAMEKERNEL> kernel;
};

TEST_F(LevelMap, ShowsTheSeenSegmentsTheirBaysAndDoorsTheShipAsAnArrowAndNothingUnseen) {
  kernel->ToggleMap();
  ASSERT_TRUE(kernel->MapOpen());
  Frame();
  // The ship's own segment is bright white: an edge of its top.
  const RGB8 current = Around({0.0f, 100.0f, 100.0f});
  EXPECT_GT(current.r, 200);
  EXPECT_GT(current.g, 200);
  EXPECT_GT(current.b, 200);
  // The recharger ahead in its blue: the far top edge.
  const RGB8 bay = Around({0.0f, 100.0f, -300.0f});
  EXPECT_GT(bay.b, 120);
  EXPECT_GT(bay.b, bay.r + 40);
  // Its closed door as an orange pane: most of the pixels between its corners.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(ProjectOnMap(kernel->Map(), {-100.0f, 100.0f, -300.0f}, gl.width(), gl.height(), x0, y0));
  ASSERT_TRUE(ProjectOnMap(kernel->Map(), {100.0f, -100.0f, -300.0f}, gl.width(), gl.height(), x1, y1));
  int orange = 0, inside = 0;
  for (int y = y0 + 2; y < y1 - 1; ++y) {
    for (int x = x0 + 2; x < x1 - 1; ++x, ++inside) {
      const RGB8 c = gl.Pixel(x, y);
      orange += c.r > 60 && c.r > c.g + 20 && c.b < 30;
    }
  }
  EXPECT_GT(orange, inside / 2);
  // The unseen segment on the right has no lines: its far edges are dark.
  for (const VECTOR3D& p : {VECTOR3D{300.0f, 100.0f, 0.0f}, VECTOR3D{300.0f, -100.0f, 0.0f}}) {
    const RGB8 c = Around(p);
    EXPECT_LT(c.r + c.g + c.b, 30);
  }
  // The ship: an arrow along its nose, in magenta.
  const THING& ship = *kernel->ControlledThing();
  const RGB8 arrow = Around(ship.position + ship.forward * 12.0f);
  EXPECT_GT(arrow.r, 200);
  EXPECT_LT(arrow.g, 140);
  EXPECT_GT(arrow.b, 200);

  // Seen later, shown at once.
  FaceRight(*kernel->ControlledThing());
  kernel->Tick();
  Frame();
  const RGB8 right = Around({300.0f, 100.0f, 0.0f});
  EXPECT_GT(right.r + right.g + right.b, 150);
}

// A long way seen at once: its near part bright, its far part faint, the ship's own
// segment brightest.
TEST_F(Exploring, OnTheMapFarLinesFadeAndTheShipsSegmentIsBright) {
  ORVLEVEL level;
  for (SIDE& side : level.segments[0]->side) side.wallType = WALL_NORMAL;
  int last = 0;
  for (int i = 0; i < 14; ++i) last = GrowCube(level, last, i == 0 ? 5 : 4);
  ASSERT_GT(last, 0);
  SPECPOINT start;
  start.position = {0.0f, 0.0f, 0.0f};
  ASSERT_GE(level.Add(start), 0);
  const std::string path = dir.File("Long.ORVLevel");
  ASSERT_TRUE(level.SaveLevel(path.c_str()));
  auto kernel = std::make_unique<GAMEKERNEL>(host, renderer, path.c_str());
  ASSERT_TRUE(kernel->SeenThisRun().Seen(last));
  renderer.SetScene(kernel.get());
  kernel->ToggleMap();
  renderer.Draw();
  glFinish();
  // The top edge across the way, at the near end of a cube some cubes along.
  const auto brightness = [&](int cubes) {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectOnMap(kernel->Map(), {0.0f, 100.0f, -100.0f - 200.0f * cubes}, gl.width(), gl.height(), x, y));
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      const RGB8 c = gl.Pixel(x, y + dy);
      best = std::max(best, c.r + c.g + c.b);
    }
    return best;
  };
  const int own = brightness(-1), near = brightness(1), far = brightness(12);
  EXPECT_GT(own, near);
  EXPECT_GT(near, far + 60);
  EXPECT_GT(far, 20) << "far lines stay on the map";
  renderer.SetScene(nullptr);
}

TEST_F(LevelMap, TurnsAboutTheShipZoomsAndCentresOnItWhileTheShipGetsNoInput) {
  THING& ship = *kernel->ControlledThing();
  kernel->input.ActionKeys[MOTION_FORWARD] = 1;
  kernel->ToggleMap();
  EXPECT_EQ(kernel->input.ActionKeys[MOTION_FORWARD], 0) << "a key held as the map opened";
  const LEVELMAP& map = kernel->Map();
  EXPECT_EQ(map.Centre(), ship.position);
  const float distance = map.Distance();
  const VECTOR3D eye = map.Eye();

  // The pointer turns the map, not the ship, and is put back.
  const VECTOR3D forward = ship.forward;
  host.cursorX += 100;
  kernel->RunMap();  // the pointer where the map opened is no turn
  host.cursorX += 100;
  kernel->RunMap();
  kernel->Tick();
  EXPECT_EQ(ship.forward, forward);
  EXPECT_EQ(host.cursorX, 160);
  EXPECT_NEAR(Length(map.Eye() - map.Centre()), distance, 0.01f);
  EXPECT_GT(Length(map.Eye() - eye), 1.0f);

  // + comes closer, - goes back; Space centres on the ship again.
  kernel->MapKeyDown(SCAN_KEYPAD_PLUS);
  EXPECT_FLOAT_EQ(map.Distance(), distance / MAP_ZOOM_STEP);
  kernel->MapKeyDown(0x0C);  // - of the main block
  kernel->MapKeyDown(0x0C);
  EXPECT_FLOAT_EQ(map.Distance(), distance * MAP_ZOOM_STEP);
  ship.position = {0.0f, 0.0f, -30.0f};
  kernel->MapKeyDown(0x39);
  EXPECT_EQ(map.Centre(), ship.position);

  // The level went on meanwhile (the map does not pause it unless asked to).
  const uint32_t steps = kernel->StepsRun();
  kernel->Tick();
  EXPECT_EQ(kernel->StepsRun(), steps + 1);
  kernel->mapPauses = true;
  kernel->Tick();
  EXPECT_EQ(kernel->StepsRun(), steps + 1);
  kernel->ToggleMap();
  EXPECT_FALSE(kernel->MapOpen());
  kernel->Tick();
  EXPECT_EQ(kernel->StepsRun(), steps + 2);
}

}  // namespace
