// A player who finds the enemies by the radar alone: in a dark room, turning by the mouse
// toward the red blips until one sits in the middle of the front scope, firing until it is
// gone from the scopes, then the next, until the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "orv/orvlevel.h"
#include "orv/radar.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The window stands one pixel right of the screen's edge; the pointer's centre is the
// client's centre taken as a screen position.
constexpr int WINDOW_X = 1;
constexpr int CX = SCREEN_WIDTH / 2;
constexpr int CY = SCREEN_HEIGHT / 2;
const float HUD_SCALE = static_cast<float>(SCREEN_HEIGHT) / 600.0f;
constexpr float MOUSE_TURN_PER_PIXEL = 0.001f;  // the default setting
// A blip this close to the front scope's centre (in parts of the scope's radius) is ahead
// within a hundredth and a half of a radian.
constexpr float AIMED = 0.015f;

// A harmless drone: no energy to fire, no missiles, a shield two laser pairs take away.
SPACESHIP* Drone(const VECTOR3D& at) {
  auto* s = new SPACESHIP;
  s->position = s->prevPosition = s->goal = at;
  s->team = 3;
  s->skill = 0;
  s->energy = 0.0f;
  s->missiles = 0;
  s->shield = 3.5f;
  return s;
}

// One dark room 800 wide round the start, two drones in it: one behind the start to the
// right and up, one ahead to the left and down.
std::string RadarRoom(const TempDir& dir) {
  SetTextureUploads(false);
  ORVLEVEL level;
  SEGMENT& room = *level.segments[0];
  for (int k = 0; k < 8; ++k) *level.vertices[room.vertex[k]] = DefaultCubeCorner(k) * 4.0f;
  for (SIDE& side : room.side) {
    side.texture = -1;
    side.wallType = WALL_NORMAL;
  }
  level.Add(SPECPOINT{{0.0f, 0.0f, 0.0f}, SPECPOINT_START});
  EXPECT_GE(level.Add(Drone({220.0f, 70.0f, 260.0f})), 0);
  EXPECT_GE(level.Add(Drone({-180.0f, -60.0f, -240.0f})), 0);
  std::strcpy(level.name, "Radar");
  const std::string path = dir.File("Radar.ORVLevel");
  EXPECT_TRUE(level.SaveLevel(path.c_str()));
  SetTextureUploads(true);
  return path;
}

struct BLIP {
  bool ahead;
  float p, q;  // to the right and up, in parts of the scope's radius
};

bool BlipRed(const uint8_t* c) {
  return c[0] > 100 && c[0] > c[1] + 50 && c[0] > c[2] + 50;
}

// The red blips on both scopes, each the middle of its pixels.
std::vector<BLIP> Blips(const SCREENSHOT& shot) {
  std::vector<BLIP> blips;
  const float radius = RADAR_RADIUS * HUD_SCALE;
  for (const bool ahead : {true, false}) {
    const float cx = CX + WINDOW_X + (ahead ? RADAR_FRONT_X : RADAR_BACK_X) * HUD_SCALE;
    const float cy = CY + RADAR_Y * HUD_SCALE;
    std::vector<std::pair<int, int>> red;
    for (int y = static_cast<int>(cy - radius) - 4; y <= static_cast<int>(cy + radius) + 4; ++y) {
      for (int x = static_cast<int>(cx - radius) - 4; x <= static_cast<int>(cx + radius) + 4; ++x) {
        if (BlipRed(shot.At(x, y))) red.push_back({x, y});
      }
    }
    std::vector<bool> taken(red.size(), false);
    for (size_t i = 0; i < red.size(); ++i) {
      if (taken[i]) continue;
      double sx = 0, sy = 0;
      int n = 0;
      for (size_t j = i; j < red.size(); ++j) {
        if (taken[j] || std::abs(red[j].first - red[i].first) > 8 || std::abs(red[j].second - red[i].second) > 8)
          continue;
        taken[j] = true;
        sx += red[j].first + 0.5;
        sy += red[j].second + 0.5;
        ++n;
      }
      blips.push_back({ahead, static_cast<float>((sx / n - cx) / radius), static_cast<float>(-(sy / n - cy) / radius)});
    }
  }
  return blips;
}

// The title bar of one of the game's boxes, in the dark style's active title colour.
bool BoxShown(const SCREENSHOT& shot) {
  long n = 0;
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = 0; x < shot.width; x += 2) {
      const uint8_t* c = shot.At(x, y);
      n += std::abs(c[0] - 41) < 8 && std::abs(c[1] - 74) < 8 && std::abs(c[2] - 122) < 8;
    }
  }
  return n > 100;
}

class Radar : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server"; }
  void TearDown() override {
    if (HasFailure() && game) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(x, name).c_str(), game->Log().c_str());
    }
  }

  // The pointer moved by (dx, dy) from the centre, taken by the game once it is back in the
  // centre; then a screen drawn after that step: one whose credits have changed since.
  void Turn(int dx, int dy) {
    const SCREENSHOT before = x.Screenshot();
    // As a mouse moves: by so much from where the pointer stands (the centre).
    x.MoveBy(dx, dy);
    int mx = -1, my = -1;
    ASSERT_TRUE(WaitUntil([&] {
      x.Pointer(mx, my);
      return mx == CX && my == CY;
    })) << "the pointer was not taken back to the centre: " << mx << ", " << my;
    // The credits, right above the view, grow a tenth a step and show whole.
    const int cx0 = CX + WINDOW_X + static_cast<int>(80 * HUD_SCALE), cy1 = CY - static_cast<int>(196 * HUD_SCALE);
    const int cy0 = cy1 - static_cast<int>(18 * HUD_SCALE), cx1 = cx0 + static_cast<int>(80 * HUD_SCALE);
    ASSERT_TRUE(WaitUntil([&] { return Sameness(before, x.Screenshot(), cx0, cy0, cx1, cy1) < 1.0; }));
  }

  XSERVER x;
  TempDir levels;
  std::unique_ptr<PROGRAM> game;
};

TEST_F(Radar, APlayerFindsAndDestroysEveryEnemyByTheRadarsBearingsAndWins) {
  game = std::make_unique<PROGRAM>(x, std::vector<std::string>{BinPath("orv"), RadarRoom(levels)});
  const XWINDOW window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game->Log();
  ASSERT_TRUE(x.Focus(window));
  std::vector<BLIP> blips;
  ASSERT_TRUE(WaitUntil([&] {
    blips = Blips(x.Screenshot());
    return blips.size() == 2;
  })) << "two enemies on the radar";
  // One ahead of the start, one behind it.
  EXPECT_NE(blips[0].ahead, blips[1].ahead);

  for (int left = 2; left > 0; --left) {
    SCOPED_TRACE(left);
    // Each turn aims by the last picture; a bounded number of them brings the blip home.
    bool aimed = false;
    for (int turns = 0; turns < 30 && !aimed; ++turns) {
      blips = Blips(x.Screenshot());
      ASSERT_EQ(static_cast<int>(blips.size()), left);
      // The blip nearest the front scope's centre, else one behind.
      const BLIP* target = &blips[0];
      for (const BLIP& b : blips) {
        const float d = b.ahead ? std::hypot(b.p, b.q) : 10.0f;
        const float best = target->ahead ? std::hypot(target->p, target->q) : 10.0f;
        if (d < best) target = &b;
      }
      if (target->ahead && std::fabs(target->p) < AIMED && std::fabs(target->q) < AIMED) {
        aimed = true;
        break;
      }
      int dx = 0, dy = 0;
      if (target->ahead) {
        const float r = std::sqrt(std::fmax(0.0f, 1.0f - target->p * target->p - target->q * target->q));
        dx = static_cast<int>(std::lround(std::atan2(target->p, r) / MOUSE_TURN_PER_PIXEL));
        // The pointer down lowers the nose.
        dy = -static_cast<int>(std::lround(std::atan2(target->q, r) / MOUSE_TURN_PER_PIXEL));
      } else {
        // Round toward it: right of the back scope's middle is to the right.
        dx = target->p >= 0.0f ? 400 : -400;
      }
      dx = std::max(-400, std::min(400, dx));
      dy = std::max(-300, std::min(300, dy));
      Turn(dx, dy);
    }
    ASSERT_TRUE(aimed) << "the blip did not come to the front scope's centre";
    x.ButtonDown(1);
    const bool gone = WaitUntil([&] { return static_cast<int>(Blips(x.Screenshot()).size()) == left - 1; });
    x.ButtonUp(1);
    ASSERT_TRUE(gone) << "the enemy ahead was not destroyed";
  }
  EXPECT_TRUE(WaitUntil([&] { return BoxShown(x.Screenshot()); })) << "no word of the won level";
}

}  // namespace
