// orv under Xvfb, driven by xdotool like a player, checked by screenshots and exit status.
// The screen is compared with the engine's own picture of the demo level from the camera
// frame the game should have reached; the window stands at x = 1, so screen column x
// shows picture column x - 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "orv/moveframe.h"
#include "test_support.h"
#include "e2e_support.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// X keycodes (evdev code + 8): keypad keys sent by name would toggle NumLock around them.
constexpr int KEY_KP8 = 80;
constexpr int KEY_KP5 = 84;
constexpr int KEY_KP1 = 87;
constexpr int KEY_KP3 = 89;
constexpr int KEY_S = 39;
constexpr int KEY_V = 55;
// The second layout's keys, for players without a keypad.
constexpr int KEY_W = 25;
constexpr int KEY_X = 53;
constexpr int KEY_LEFT = 113;
constexpr int KEY_RIGHT = 114;
// Keys away from the keypad go by name ("9" would be the digit key).
constexpr const char* KEY_ESCAPE = "Escape";
constexpr const char* KEY_DOWN = "Down";
constexpr const char* KEY_RETURN = "Return";

// A view counts as shown when this share of the screen agrees with the picture: room for
// a head-up display or a model over the view, while one step away agrees far less.
constexpr double SHOWN = 0.9;
// The game's client centre, as a screen position.
constexpr int CENTRE_X = SCREEN_WIDTH / 2;
constexpr int CENTRE_Y = SCREEN_HEIGHT / 2;
constexpr int MAX_STEPS = 30;

struct FRAME {
  VECTOR3D eye{0.0f, 0.0f, 40.0f};  // the demo level's start point
  VECTOR3D forward{0.0f, 0.0f, -1.0f};
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};

  // One step of the kernel with the action held (or none) and the mouse at offset (dx, dy).
  FRAME Step(int action, int dx = 0, int dy = 0) const {
    FRAME f = *this;
    if (action >= 0)
      MoveFrame(static_cast<unsigned>(action), action < 6 ? 10.0f : 0.1f, f.eye, f.forward, f.up, f.right);
    MoveFrame(MOTION_TURN_RIGHT, static_cast<float>(dx) * 0.001f, f.eye, f.forward, f.up, f.right);
    MoveFrame(MOTION_NOSE_DOWN, static_cast<float>(dy) * 0.001f, f.eye, f.forward, f.up, f.right);
    return f;
  }
  FRAME Steps(int action, int n) const {
    FRAME f = *this;
    for (int i = 0; i < n; ++i) f = f.Step(action);
    return f;
  }
};

LEVELPICTURES& Pictures() {
  static LEVELPICTURES pictures(DataPath("Demo.ORVLevel"), SCREEN_WIDTH, SCREEN_HEIGHT);
  return pictures;
}

IMAGE Picture(const FRAME& f) {
  return Pictures().View(f.eye, f.forward, f.up, f.right);
}

// The views n steps of one action away from a frame (negative n: the opposite action),
// drawn once each.
class PATH {
 public:
  PATH(const FRAME& from, int action, int opposite) : from_(from), action_(action), opposite_(opposite) {}
  const IMAGE& At(int n) { return Between(n, 0); }
  // The game draws frames between its steps too: the view a third (or two thirds) of the
  // way from step n to step n + 1.
  const IMAGE& Between(int n, int thirds) {
    const int key = n * 3 + thirds;
    auto found = pictures_.find(key);
    if (found != pictures_.end()) return found->second;
    FRAME f = n >= 0 ? from_.Steps(action_, n) : from_.Steps(opposite_, -n);
    if (thirds > 0) {
      const float amount = (action_ < 6 ? 10.0f : 0.1f) * static_cast<float>(thirds) / 3.0f;
      MoveFrame(static_cast<unsigned>(action_), amount, f.eye, f.forward, f.up, f.right);
    }
    return pictures_.emplace(key, Picture(f)).first->second;
  }

 private:
  FRAME from_;
  int action_, opposite_;
  std::map<int, IMAGE> pictures_;
};
constexpr int NOT_SHOWN = 1000;

// The share of every third pixel of every third row in which the screen shows the picture,
// within a box of picture columns [x0, x1) and rows [y0, y1) (the whole picture by default).
// A path is searched while the ship flies on at 25 steps a second, so a look at its views
// must stay quick even in a sanitized build; whole pictures still judge everything else.
double SampledAgreement(const IMAGE& screen, const IMAGE& picture, int x0 = 0, int y0 = 0,
                        int x1 = SCREEN_WIDTH, int y1 = SCREEN_HEIGHT) {
  if (screen.width == 0 || picture.width == 0) return 0.0;
  long agree = 0, total = 0;
  for (int y = y0; y < y1 && y < screen.height && y < picture.height; y += 3) {
    for (int x = x0 + 1; x - 1 < x1 && x < screen.width && x - 1 < picture.width; x += 3) {
      const uint8_t* a = screen.At(x, y);
      const uint8_t* b = picture.At(x - 1, y);
      ++total;
      if (std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24) ++agree;
    }
  }
  return total ? static_cast<double>(agree) / static_cast<double>(total) : 0.0;
}

// The first n from first to last (either way) whose view the screen shows; NOT_SHOWN if none.
int StepsShown(const IMAGE& screen, PATH& path, int first, int last) {
  const int direction = last >= first ? 1 : -1;
  for (int n = first;; n += direction) {
    for (int thirds = 0; thirds < 3; ++thirds) {
      if (SampledAgreement(screen, path.Between(n, thirds)) >= SHOWN) return n;
    }
    if (n == last) return NOT_SHOWN;
  }
}

class Game : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server"; }

  // Starts the game on the demo level, focuses its window and waits for its first view.
  void Start(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv{BinPath("orv")};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(DataPath("Demo.ORVLevel"));
    game = std::make_unique<PROGRAM>(x, argv);
    window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game->Log();
    ASSERT_TRUE(x.Focus(window));
    ASSERT_TRUE(WaitUntilShown(FRAME{})) << game->Log();
  }

  bool WaitUntilShown(const FRAME& f) {
    const IMAGE picture = Picture(f);
    return WaitUntil([&] { return Agreement(x.Screenshot(), picture, 1) >= SHOWN; });
  }

  // Holds the key until the screen shows the path's view n for some n beyond the given
  // one (forward: greater, else smaller), then lets it go; returns that n.
  int HoldUntilPast(int key, PATH& path, int past, bool forward) {
    int n = NOT_SHOWN;
    const int first = forward ? past + 1 : past - 1;
    const int last = forward ? MAX_STEPS : -MAX_STEPS;
    // Every picture drawn before the key goes down, so that looking is quick while it is held.
    for (int i = first; i != last; i += forward ? 1 : -1) {
      for (int thirds = 0; thirds < 3; ++thirds) path.Between(i, thirds);
    }
    x.KeyDown(key);
    const bool moved = WaitUntil([&] {
      n = StepsShown(x.Screenshot(), path, first, last);
      return n != NOT_SHOWN;
    });
    x.KeyUp(key);
    EXPECT_TRUE(moved) << "the view never showed the path beyond " << past;
    return n;
  }

  // A second window, in the screen's top left corner, to take the focus from the game.
  XWINDOW OtherWindow() {
    if (!other) {
      other = std::make_unique<PROGRAM>(
          x, std::vector<std::string>{"xmessage", "-geometry", "240x60+0+0", "elsewhere"});
      otherWindow = x.WaitForWindow("xmessage");
    }
    return otherWindow;
  }

  // Seconds that a game started with --fps has reported without a step.
  int StillSeconds() const {
    const std::string log = game->Log();
    int n = 0;
    for (size_t at = log.find(" steps: 0\n"); at != std::string::npos; at = log.find(" steps: 0\n", at + 1)) ++n;
    return n;
  }
  // Waits until the game has reported n more seconds without a step.
  bool WaitForStillSeconds(int n) {
    const int from = StillSeconds();
    return WaitUntil([&] { return StillSeconds() >= from + n; });
  }

  // Moves the pointer as a mouse does, from where it stands to the screen position, and
  // waits until the game has taken it back to the centre. A pointer motion arrives whole,
  // so one step reads the whole offset.
  void MoveMouse(int toX, int toY) {
    int fromX = 0, fromY = 0;
    x.Pointer(fromX, fromY);
    x.MoveBy(toX - fromX, toY - fromY);
    int mx = -1, my = -1;
    ASSERT_TRUE(WaitUntil([&] {
      x.Pointer(mx, my);
      return mx == CENTRE_X && my == CENTRE_Y;
    })) << "cursor left at "
        << mx << "," << my;
  }

  XSERVER x;
  std::unique_ptr<PROGRAM> game;
  XWINDOW window = 0;
  std::unique_ptr<PROGRAM> other;
  XWINDOW otherWindow = 0;
};

TEST_F(Game, CoversTheScreenFromXOneWithoutBorderAndShowsTheLevelFromTheStartPoint) {
  Start();
  int wx = -1, wy = -1, ww = 0, wh = 0;
  ASSERT_TRUE(x.WindowGeometry(window, wx, wy, ww, wh));
  EXPECT_EQ(wx, 1);
  EXPECT_EQ(wy, 0);
  EXPECT_EQ(ww, 1024);
  EXPECT_EQ(wh, 768);
  EXPECT_EQ(x.WindowBorder(window), 0);
  EXPECT_EQ(x.WindowName(window), "Orvane");

  const IMAGE start = Picture(FRAME{});
  IMAGE shot;
  // All but the head-up display over it.
  EXPECT_TRUE(WaitUntil([&] {
    shot = x.Screenshot();
    return Agreement(shot, start, 1) >= 0.95;
  })) << Agreement(shot, start, 1);
  // One step forward is a different picture: the match is not a loose one.
  EXPECT_LT(Agreement(shot, Picture(FRAME{}.Step(0)), 1), 0.8);
}

TEST_F(Game, KeypadEightAndWFlyForwardTenUnitsAStepKeypadFiveAndXBack) {
  Start();
  PATH corridor(FRAME{}, 0, 1);
  int back = 0;
  for (const auto& [ahead_key, back_key] : {std::pair{KEY_KP8, KEY_KP5}, std::pair{KEY_W, KEY_X}}) {
    SCOPED_TRACE(ahead_key);
    const int ahead = HoldUntilPast(ahead_key, corridor, back, true);
    ASSERT_NE(ahead, NOT_SHOWN);
    // The ship may have gone on for a step or two before the key-up arrived; flying forward
    // never brings the view back, so a view short of the furthest one seen is flown back to.
    const int after = StepsShown(x.Screenshot(), corridor, MAX_STEPS, ahead);
    const int furthest = after == NOT_SHOWN ? ahead : after;
    back = HoldUntilPast(back_key, corridor, furthest, false);
    ASSERT_NE(back, NOT_SHOWN);
  }
}

TEST_F(Game, TurnKeysTurnATenthOfARadianPerStep) {
  Start();
  PATH turn(FRAME{}, 6, 7);
  int right = 0;
  for (const auto& [left_key, right_key] : {std::pair{KEY_KP1, KEY_KP3}, std::pair{KEY_LEFT, KEY_RIGHT}}) {
    SCOPED_TRACE(left_key);
    const int left = HoldUntilPast(left_key, turn, right, true);
    ASSERT_NE(left, NOT_SHOWN) << "not turned left";
    const int after = StepsShown(x.Screenshot(), turn, MAX_STEPS, left);
    const int furthest = after == NOT_SHOWN ? left : after;
    right = HoldUntilPast(right_key, turn, furthest, false);
    ASSERT_NE(right, NOT_SHOWN) << "not turned right";
  }
}

TEST_F(Game, AMouseOffsetTurnsAThousandthOfARadianPerPixelAndTheCursorReturnsToTheCentre) {
  Start();
  int mx, my;
  x.Pointer(mx, my);
  EXPECT_EQ(mx, CENTRE_X);
  EXPECT_EQ(my, CENTRE_Y);

  MoveMouse(CENTRE_X + 100, CENTRE_Y);
  const FRAME right = FRAME{}.Step(-1, 100, 0);
  EXPECT_TRUE(WaitUntilShown(right)) << "not turned right by 0.1";

  MoveMouse(CENTRE_X, CENTRE_Y + 50);
  EXPECT_TRUE(WaitUntilShown(right.Step(-1, 0, 50))) << "not pitched down by 0.05";
}

TEST_F(Game, SFreesTheCameraFromTheShipAndSGivesItBack) {
  Start();
  x.Key(KEY_S);
  // The free camera flies on down the corridor; a few steps take it out of the ship's model,
  // which stays behind it.
  PATH corridor(FRAME{}, 0, 1);
  EXPECT_NE(HoldUntilPast(KEY_KP8, corridor, 3, true), NOT_SHOWN);
  x.Key(KEY_S);
  EXPECT_TRUE(WaitUntilShown(FRAME{})) << "the camera did not go back to the ship";
}

TEST_F(Game, VLeavesTheCameraWhereItIsWhileTheShipFliesOn) {
  Start();
  x.Key(KEY_V);
  const IMAGE start = Picture(FRAME{});
  PATH corridor(FRAME{}, 0, 1);
  // Every view of the ship's own path drawn before the key goes down: the ship flies 25
  // steps a second whatever the test does meanwhile, and must stop short of the door (31
  // steps down the corridor), so the looks while it is held must be quick.
  for (int n = 1; n <= MAX_STEPS; ++n) {
    for (int thirds = 0; thirds < 3; ++thirds) corridor.Between(n, thirds);
  }
  x.KeyDown(KEY_KP8);
  // The ship comes into the middle of the view as it leaves the camera (from behind it is
  // too small a part of the whole screen to tell); a camera that went with it would leave
  // the start's picture too, but for a view of the corridor further down.
  const auto middle = [&](const IMAGE& screen) {
    return SampledAgreement(screen, start, SCREEN_WIDTH * 2 / 5, SCREEN_HEIGHT * 2 / 5, SCREEN_WIDTH * 3 / 5,
                            SCREEN_HEIGHT * 3 / 5);
  };
  const bool left = WaitUntil([&] { return middle(x.Screenshot()) < SHOWN; });
  x.KeyUp(KEY_KP8);
  ASSERT_TRUE(left) << "nothing moved; screen: " << SaveFailureScreenshot(x, "VLeavesTheCamera");
  // Whether the ship is still flying or has stopped, a camera left behind shows the start's
  // view with the ship in it, never one of the ship's own views.
  const IMAGE behind = x.Screenshot();
  EXPECT_EQ(StepsShown(behind, corridor, 1, MAX_STEPS), NOT_SHOWN)
      << "the camera went with the ship; screen: " << SaveFailureScreenshot(x, "VLeavesTheCamera");

  x.Key(KEY_V);
  EXPECT_TRUE(WaitUntil([&] { return StepsShown(x.Screenshot(), corridor, 1, 2 * MAX_STEPS) != NOT_SHOWN; }))
      << "the camera did not join the ship further down the corridor; screen: "
      << SaveFailureScreenshot(x, "VLeavesTheCamera");
}

// Pixels of a strong red, the colour of the laser shots.
long RedPixels(const IMAGE& image) {
  long red = 0;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    red += image.rgb[i] > 180 && image.rgb[i + 1] < 90 && image.rgb[i + 2] < 90;
  }
  return red;
}

TEST_F(Game, TheLeftButtonFiresLaserShotsDownTheCorridor) {
  Start();
  // The walls have red lamps of their own: the shots add to what the empty view shows.
  const long walls = RedPixels(Picture(FRAME{}));
  x.ButtonDown(1);
  long red = 0;
  const bool fired = WaitUntil([&] {
    red = RedPixels(x.Screenshot());
    return red > walls + 200;
  });
  x.ButtonUp(1);
  EXPECT_TRUE(fired) << red << " red pixels, " << walls << " on the walls";
}

TEST_F(Game, AltF4EndsTheGameAtOnceWithStatusZero) {
  Start();
  x.Key("alt+F4");
  int status = -1;
  ASSERT_TRUE(game->WaitForExit(status)) << "still running";
  EXPECT_EQ(status, 0) << game->Log();
}

TEST_F(Game, NothingMovesWhileAnotherWindowIsActive) {
  Start({"--fps"});
  ASSERT_NE(OtherWindow(), 0u);
  ASSERT_TRUE(x.Focus(OtherWindow()));
  // The game's own report of a second without a step tells that it has let the focus go
  // (SDL passes a change of focus on only after 200 ms, filtering out brief ones).
  ASSERT_TRUE(WaitForStillSeconds(1)) << game->Log();
  x.MoveTo(CENTRE_X + 100, CENTRE_Y);
  // The second reported next began before the move; the one after it is wholly after it.
  // Through it the cursor is not taken back and the view does not turn.
  ASSERT_TRUE(WaitForStillSeconds(2)) << game->Log();
  int mx, my;
  x.Pointer(mx, my);
  EXPECT_EQ(mx, CENTRE_X + 100);
  EXPECT_GE(Agreement(x.Screenshot(), Picture(FRAME{}), 1), SHOWN);

  // Active again, the game takes the pointer back to the centre: what it did meanwhile
  // was the other window's. The next motion turns by itself alone.
  ASSERT_TRUE(x.Focus(window));
  EXPECT_TRUE(WaitUntil([&] {
    x.Pointer(mx, my);
    return mx == CENTRE_X && my == CENTRE_Y;
  }));
  MoveMouse(CENTRE_X + 50, CENTRE_Y);
  EXPECT_TRUE(WaitUntilShown(FRAME{}.Step(-1, 50, 0)));
}

// The game turns by the whole of a motion, also where the screen's edge stops the pointer
// itself: 800 pixels in one step turn twice as far as 400.
TEST_F(Game, AMotionTurnsByAllOfItPastTheScreensEdge) {
  Start();
  MoveMouse(CENTRE_X + 400, CENTRE_Y);
  const FRAME first = FRAME{}.Step(-1, 400, 0);
  ASSERT_TRUE(WaitUntilShown(first)) << "not turned by 0.4";
  x.MoveBy(800, 0);
  EXPECT_TRUE(WaitUntilShown(first.Step(-1, 800, 0))) << "not turned by 0.8 more";
}

// What the pointer does under the game menu is the menu's: in the level started afresh
// from there (Újrakezdés) the ship has not turned, and the next motion turns it by itself.
TEST_F(Game, PointerMotionUnderTheMenuTurnsNothingInTheRestartedLevel) {
  Start();
  const int x0 = CENTRE_X - 150, y0 = CENTRE_Y - 100, x1 = CENTRE_X + 150, y1 = CENTRE_Y + 100;
  const IMAGE before = x.Screenshot();
  x.Key(KEY_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return Sameness(before, x.Screenshot(), x0, y0, x1, y1) < 0.9; })) << "no menu";
  x.MoveBy(400, 0);
  // The pointer is the menu's: nothing takes it back to the centre.
  ASSERT_TRUE(WaitUntil([&] {
    int mx, my;
    x.Pointer(mx, my);
    return mx == CENTRE_X + 400;
  }));
  x.Key(KEY_DOWN);
  x.Key(KEY_RETURN);
  // Back in play the game takes the pointer back to the centre, as it stands.
  ASSERT_TRUE(WaitUntil([&] {
    int mx, my;
    x.Pointer(mx, my);
    return mx == CENTRE_X && my == CENTRE_Y;
  })) << "not back in play";
  ASSERT_TRUE(WaitUntilShown(FRAME{})) << "the ship turned";
  MoveMouse(CENTRE_X + 100, CENTRE_Y);
  EXPECT_TRUE(WaitUntilShown(FRAME{}.Step(-1, 100, 0))) << "not turned by 0.1 alone";
}

// Share of the screen that is not black.
double Lit(const IMAGE& screen) {
  if (screen.width == 0) return 0.0;
  long lit = 0;
  for (size_t i = 0; i < screen.rgb.size(); i += 3)
    lit += (screen.rgb[i] | screen.rgb[i + 1] | screen.rgb[i + 2]) != 0;
  return static_cast<double>(lit) / static_cast<double>(screen.width * screen.height);
}

TEST_F(Game, CancellingTheLevelMenuEndsTheGameWithStatusZeroBeforeAnythingIsDrawn) {
  game = std::make_unique<PROGRAM>(x, std::vector<std::string>{BinPath("orv")});
  window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game->Log();
  ASSERT_TRUE(x.Focus(window));
  const IMAGE start = Picture(FRAME{});
  IMAGE shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = x.Screenshot();
    return Lit(shot) > 0.01;
  })) << "no level menu";
  EXPECT_LT(Agreement(shot, start, 1), 0.5);

  x.Key(KEY_ESCAPE);
  int status = -1;
  bool levelShown = false;
  ASSERT_TRUE(WaitUntil([&] {
    levelShown = levelShown || Agreement(x.Screenshot(), start, 1) >= 0.5;
    return !game->Running();
  }));
  ASSERT_TRUE(game->WaitForExit(status, 0));
  EXPECT_EQ(status, 0) << game->Log();
  EXPECT_FALSE(levelShown);
}

// Where a picture of PREVIEW x PREVIEW pixels (rows from the bottom, as the menu keeps
// them) is shown half again as large, as the level menu shows the chosen level's: most of a
// grid of its pixels agree with the screen at one place.
constexpr int PREVIEW = 128;
bool PictureShown(const IMAGE& screen, const std::vector<unsigned char>& rgb) {
  constexpr int SAMPLES = 6;
  constexpr double SCALE = 1.5;
  const int shown = static_cast<int>(PREVIEW * SCALE);
  // A picture of much the same colour all over would be found on any plain background.
  int darkest = 765, brightest = 0;
  for (int j = 0; j < SAMPLES; ++j) {
    for (int i = 0; i < SAMPLES; ++i) {
      const unsigned char* p = &rgb[((PREVIEW - 1 - (16 + 19 * j)) * PREVIEW + 16 + 19 * i) * 3];
      darkest = std::min(darkest, p[0] + p[1] + p[2]);
      brightest = std::max(brightest, p[0] + p[1] + p[2]);
    }
  }
  if (brightest - darkest < 150) return false;
  for (int oy = 0; oy + shown <= screen.height; ++oy) {
    for (int ox = 0; ox + shown <= screen.width; ++ox) {
      int agree = 0, missed = 0;
      for (int j = 0; j < SAMPLES && missed <= 3; ++j) {
        for (int i = 0; i < SAMPLES && missed <= 3; ++i) {
          const int u = 16 + 19 * i, v = 16 + 19 * j;
          const unsigned char* p = &rgb[((PREVIEW - 1 - v) * PREVIEW + u) * 3];
          const uint8_t* q = screen.At(ox + static_cast<int>((u + 0.5) * SCALE), oy + static_cast<int>((v + 0.5) * SCALE));
          const bool same = std::abs(p[0] - q[0]) <= 32 && std::abs(p[1] - q[1]) <= 32 && std::abs(p[2] - q[2]) <= 32;
          (same ? agree : missed) += 1;
        }
      }
      if (missed <= 3) return true;
    }
  }
  return false;
}

// The level menu of a game started without a level: the bundled levels (Arena, Large,
// Training: the test level is not among them) and then the player's own, with the chosen
// one's picture drawn from its start point; the fourth entry is the player's level.
TEST_F(Game, TheLevelMenuShowsTheLevelsPicturesAndStartsThePlayersOwnLevel) {
  namespace fs = std::filesystem;
  const fs::path levels = fs::path(ProgramDataHome()) / "orvane" / "levels";
  fs::create_directories(levels);
  fs::copy_file(DataPath("Demo.ORVLevel"), levels / "Mine.ORVLevel", fs::copy_options::overwrite_existing);
  game = std::make_unique<PROGRAM>(x, std::vector<std::string>{BinPath("orv")});
  window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game->Log();
  ASSERT_TRUE(x.Focus(window));
  // Every level's picture is drawn at the menu's first showing and kept.
  const fs::path previews = fs::path(ProgramStateHome()) / "orvane" / "previews";
  std::vector<std::vector<unsigned char>> pictures;
  ASSERT_TRUE(WaitUntil([&] {
    std::error_code ec;
    pictures.clear();
    for (fs::directory_iterator it(previews, ec), end; !ec && it != end; it.increment(ec)) {
      const std::vector<unsigned char> bytes = ReadFileBytes(it->path().string());
      // Behind a header of 32 bytes.
      if (bytes.size() == 32 + PREVIEW * PREVIEW * 3) pictures.emplace_back(bytes.begin() + 32, bytes.end());
    }
    return pictures.size() == 4;
  })) << "the pictures were not kept; " << game->Log();
  IMAGE shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = x.Screenshot();
    for (const auto& picture : pictures) {
      if (PictureShown(shot, picture)) return true;
    }
    return false;
  })) << "no level's picture on the screen: " << SaveFailureScreenshot(x, "TheLevelMenuShowsTheLevelsPictures");
  for (int i = 0; i < 3; ++i) x.Key(KEY_DOWN);
  x.Key(KEY_RETURN);
  EXPECT_TRUE(WaitUntilShown(FRAME{})) << SaveFailureScreenshot(x, "TheLevelMenuStartsThePlayersLevel") << "\n"
                                      << game->Log();
}

// A copy of the program beside a data folder that lacks one file.
std::string ProgramWithout(const TempDir& dir, const std::string& missing) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(dir.path()) / "bin";
  fs::create_directories(bin / "data");
  fs::copy_file(BinPath("orv"), bin / "orv");
  for (const fs::directory_entry& e : fs::directory_iterator(DataPath(""))) {
    if (e.path().filename() != missing) fs::create_symlink(e.path(), bin / "data" / e.path().filename());
  }
  return (bin / "orv").string();
}

TEST_F(Game, AMissingSoundStopsTheGameBeforeItsWindowOpensWithAFailureStatus) {
  TempDir dir;
  PROGRAM game(x, {ProgramWithout(dir, "LaserShot.wav"), DataPath("Demo.ORVLevel")});
  // The box has a window of its own; the game ends once the player has closed it.
  const XWINDOW box = x.WaitForWindow("Error");
  ASSERT_NE(box, 0u) << game.Log();
  ASSERT_TRUE(x.Focus(box));
  x.Key("Return");
  int status = 0;
  ASSERT_TRUE(game.WaitForExit(status));
  EXPECT_NE(status, 0);
  EXPECT_NE(game.Log().find("File not found: LaserShot.wav"), std::string::npos) << game.Log();
}

TEST_F(Game, AMissingTextureIsNamedInABoxAndTheGamePlaysOnOnceItIsClosed) {
  TempDir dir;
  game = std::make_unique<PROGRAM>(
      x, std::vector<std::string>{ProgramWithout(dir, "SmallExplosion.bmp"), DataPath("Demo.ORVLevel")});
  window = x.WaitForWindow("Orvane");
  ASSERT_NE(window, 0u) << game->Log();
  ASSERT_TRUE(x.Focus(window));
  ASSERT_TRUE(WaitUntil([&] { return game->Log().find("SmallExplosion.bmp nem tal") != std::string::npos; }))
      << game->Log();
  // The box is drawn in the game's window before the level: Return closes it once it shows.
  ASSERT_TRUE(WaitUntil([&] { return Lit(x.Screenshot()) > 0.01; }))
      << "no box; screen: " << SaveFailureScreenshot(x, "AMissingTextureIsNamedInABox");
  x.Key("Return");
  EXPECT_TRUE(WaitUntilShown(FRAME{})) << "screen: " << SaveFailureScreenshot(x, "AMissingTextureIsNamedInABox")
                                       << "\n" << game->Log();
  EXPECT_TRUE(game->Running());
}

TEST_F(Game, ALevelFileThatDoesNotExistIsRefusedWithAFailureStatus) {
  TempDir dir;
  PROGRAM game(x, {BinPath("orv"), dir.File("Nowhere.ORVLevel")});
  const XWINDOW box = x.WaitForWindow("HIBA!");
  ASSERT_NE(box, 0u) << game.Log();
  ASSERT_TRUE(x.Focus(box));
  x.Key("Return");
  int status = 0;
  ASSERT_TRUE(game.WaitForExit(status));
  EXPECT_NE(status, 0);
  EXPECT_NE(game.Log().find("Nowhere.ORVLevel nem tal"), std::string::npos) << game.Log();
}

// A level that did not load whole is never flown: after the box the chooser asks for
// another (cancelling it ends the game, as cancelling the first chooser does).
TEST_F(Game, ALevelThatFailsToLoadLeadsBackToTheChooser) {
  TempDir dir;
  std::vector<unsigned char> bytes = ReadFileBytes(DataPath("Demo.ORVLevel"));
  bytes.resize(1000);  // inside the segments
  WriteFileBytes(dir.File("Cut.ORVLevel"), bytes);
  std::filesystem::create_directory(dir.File("Folder.ORVLevel"));
  const struct {
    std::string level, told;
  } cases[] = {
      {dir.File("Cut.ORVLevel"), "sérült pályafájl"},
      {dir.File("Folder.ORVLevel"), "Folder.ORVLevel egy mappa, nem pályafájl."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PROGRAM game(x, {BinPath("orv"), c.level});
    const XWINDOW w = x.WaitForWindow("Orvane");
    ASSERT_NE(w, 0u) << game.Log();
    ASSERT_TRUE(x.Focus(w));
    // A box or a chooser lays itself out over its first frames: each is judged once two looks
    // in a row see it the same.
    const auto steady = [&](IMAGE& shot) {
      const IMAGE first = x.Screenshot();
      shot = x.Screenshot();
      return Lit(shot) > 0.01 && Sameness(first, shot, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT) == 1.0;
    };
    IMAGE box;
    ASSERT_TRUE(WaitUntil([&] { return game.Log().find(c.told) != std::string::npos && steady(box); }))
        << game.Log();
    x.Key(KEY_RETURN);
    // The chooser, not the level: a window's title bar, unlike the box.
    const auto titleBar = [](const IMAGE& shot) {
      const uint8_t title[3] = {41, 74, 122};
      for (int y = 0; y < shot.height; ++y) {
        int run = 0;
        for (int x = 0; x < shot.width; ++x) {
          run = std::memcmp(shot.At(x, y), title, 3) == 0 ? run + 1 : 0;
          if (run > 300) return true;
        }
      }
      return false;
    };
    IMAGE chooser;
    ASSERT_TRUE(WaitUntil([&] {
      return steady(chooser) && titleBar(chooser) && Sameness(chooser, box, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT) < 0.99;
    })) << "no chooser after the box: " << SaveFailureScreenshot(x, "ALevelThatFailsToLoad");
    EXPECT_TRUE(game.Running());
  }
}

}  // namespace
