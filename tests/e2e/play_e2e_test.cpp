// What a player does with the things of a level, played in the real game under Xvfb with
// xdotool and judged from the screen and from what the game's sound device writes out:
// flying into walls and through a door, firing, being fired at, taking an item, buying a
// laser level. Each test plays a small level of its own, built here, whose sides are left
// untextured (and so black) wherever the test reads pixels, so that what it looks for
// stands out alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "test_support.h"
#include "text_mask.h"
#include "e2e_support.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// X keycodes (evdev code + 8): keypad keys sent by name would toggle NumLock around them.
constexpr int KEY_KP8 = 80;
constexpr int KEY_KP4 = 83;

// The window stands one pixel right of the screen's edge; its client centre, on the screen.
constexpr int WINDOW_X = 1;
constexpr int CX = SCREEN_WIDTH / 2;
constexpr int CY = SCREEN_HEIGHT / 2;
// The head-up display is laid out in pixels of a screen 600 high and drawn larger on this
// one, its glyphs too.
const float HUD_SCALE = static_cast<float>(SCREEN_HEIGHT) / 600.0f;
int Hud(float v) {
  return static_cast<int>(std::lround(v * HUD_SCALE));
}
const int HUD_FONT_PIXELS = Hud(16.0f);
// Screen rows from here down hold the view, the bars and the weapon texts; above them the
// credits, which grow every step, and the message log.
const int STILL_TOP = CY - Hud(180);

enum SIDENAME { CEILING = 0, RIGHT_WALL = 1, FLOOR = 2, LEFT_WALL = 3, NEAR_END = 4, FAR_END = 5 };

// A level of boxes along the -z axis, saved for the game to load.
class LEVELMAKER {
 public:
  LEVELMAKER() {
    // No GL context is needed to name textures in a file.
    SetTextureUploads(false);
    level = std::make_unique<ORVLEVEL>();
  }
  ~LEVELMAKER() { SetTextureUploads(true); }

  int Texture(const char* file) { return level->Add(file); }

  // A box of x and y in [-half, half] and z in [farZ, nearZ], every side solid, with the
  // texture (-1: black) tinted by the colour. The first box replaces the level's own cube.
  int Box(float half, float nearZ, float farZ, int texture, const VECTOR3D& tint,
          int32_t type = SEGMENT_NORMAL) {
    SEGMENT s;
    for (int k = 0; k < 8; ++k) {
      const VECTOR3D corner{(k & 1) ? half : -half, (k & 2) ? -half : half, (k & 4) ? farZ : nearZ};
      s.vertex[k] = Vertex(corner);
    }
    for (SIDE& side : s.side) {
      side.texture = texture;
      side.wallType = WALL_NORMAL;
      for (VECTOR3D& c : side.cornerColour) c = tint;
    }
    s.segmentType = type;
    if (boxes++ == 0) {
      *level->segments[0] = s;
      firstHalf = half;
      firstNearZ = nearZ;
      firstFarZ = farZ;
      return 0;
    }
    return level->Add(s);
  }

  // Box a's far end opens into box b's near end, as a passage or a door with its texture.
  void Join(int a, int b, int32_t wallType, int texture = -1) {
    level->segments[a]->neighbour[FAR_END] = b;
    level->segments[b]->neighbour[NEAR_END] = a;
    for (SIDE* side : {&level->segments[a]->side[FAR_END], &level->segments[b]->side[NEAR_END]}) {
      side->wallType = wallType;
      side->texture = wallType == WALL_PASSABLE ? -1 : texture;
      for (VECTOR3D& c : side->cornerColour) c = {1.0f, 1.0f, 1.0f};
    }
  }

  void Start(const VECTOR3D& at) { level->Add(SPECPOINT{at, SPECPOINT_START}); }
  void Thing(THING* thing) { ASSERT_GE(level->Add(thing), 0); }

  std::string Save(const TempDir& dir) {
    // A level without enemies is won once all of it has been seen: a dark closet under the
    // start box's floor, behind a door that no flight of these tests touches, keeps these
    // levels going.
    if (level->segments[0]->neighbour[FLOOR] == -1) {
      SEGMENT closet;
      for (int k = 0; k < 8; ++k) {
        const VECTOR3D corner{(k & 1) ? firstHalf : -firstHalf, (k & 2) ? -3.0f * firstHalf : -firstHalf,
                              (k & 4) ? firstFarZ : firstNearZ};
        closet.vertex[k] = Vertex(corner);
      }
      for (SIDE& side : closet.side) {
        side.texture = -1;
        side.wallType = WALL_NORMAL;
      }
      const int index = level->Add(closet);
      level->segments[index]->neighbour[CEILING] = 0;
      level->segments[0]->neighbour[FLOOR] = index;
      level->segments[index]->side[CEILING].wallType = WALL_DOOR;
      level->segments[0]->side[FLOOR].wallType = WALL_DOOR;
      level->segments[0]->side[FLOOR].texture = -1;
    }
    const std::string path = dir.File("Play.ORVLevel");
    std::strcpy(level->name, "Play");
    EXPECT_TRUE(level->SaveLevel(path.c_str()));
    return path;
  }

 private:
  int Vertex(const VECTOR3D& v) {
    for (int i = 0; i < MAX_VERTICES; ++i) {
      if (level->vertices[i] && *level->vertices[i] == v) return i;
    }
    return level->Add(v);
  }

  std::unique_ptr<ORVLEVEL> level;
  int boxes = 0;
  float firstHalf = 100.0f, firstNearZ = 100.0f, firstFarZ = -100.0f;
};

// A level whose start box (z from 100 to -100) is followed by a long one, all black.
void DarkCorridor(LEVELMAKER& m) {
  const int room = m.Box(100.0f, 100.0f, -100.0f, -1, {1, 1, 1});
  const int corridor = m.Box(100.0f, -100.0f, -700.0f, -1, {1, 1, 1});
  m.Join(room, corridor, WALL_PASSABLE);
  m.Start({0.0f, 0.0f, 40.0f});
}

// The samples of the wave file that OpenAL Soft's wave writer is filling: 32-bit float
// stereo after the "data" chunk's header (the header's sizes are written only at the end).
std::vector<float> WaveSamples(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  std::vector<float> samples;
  for (size_t i = 12; i + 8 <= bytes.size(); i += 1) {
    if (std::memcmp(&bytes[i], "data", 4) != 0) continue;
    const size_t start = i + 8;
    const size_t count = (bytes.size() - start) / 8 * 2;
    samples.resize(count);
    if (count) std::memcpy(samples.data(), &bytes[start], count * sizeof(float));
    break;
  }
  return samples;
}
constexpr size_t SAMPLES_PER_SECOND = 2 * 44100;

float Loudest(const std::vector<float>& samples, size_t from, size_t to) {
  float m = 0.0f;
  for (size_t i = from; i < to && i < samples.size(); ++i) m = std::fmax(m, std::fabs(samples[i]));
  return m;
}

// The colour of the head-up display's green texts and full bars stands out of black.
bool Green(const uint8_t* p) {
  return p[1] > 50 && p[1] > p[0] + 30 && p[1] > p[2] + 15;
}

// The screen pixels that a text of the head-up display lights, pen at (x, y) from the
// client centre (y down), shifted by (dx, dy) window pixels; and their share that is green.
std::vector<uint8_t> Mask(const std::string& utf8, int x, int y, int dx, int dy) {
  return TextMask(Utf8ToCp1250(utf8), CX + Hud(x) + dx, CY - Hud(y) + dy, SCREEN_WIDTH, SCREEN_HEIGHT,
                  HUD_FONT_PIXELS);
}
double GreenShare(const IMAGE& shot, const std::vector<uint8_t>& mask, const std::vector<uint8_t>* unless) {
  long lit = 0, green = 0;
  for (int py = 0; py < SCREEN_HEIGHT; ++py) {
    for (int px = 0; px + WINDOW_X < SCREEN_WIDTH; ++px) {
      const size_t i = static_cast<size_t>(py) * SCREEN_WIDTH + px;
      if (!mask[i] || (unless && (*unless)[i])) continue;
      ++lit;
      green += Green(shot.At(px + WINDOW_X, SCREEN_HEIGHT - 1 - py));
    }
  }
  return lit ? static_cast<double>(green) / static_cast<double>(lit) : 0.0;
}

// Whether the display shows the text at (x, y) (and, given another, not that one): on black
// every pixel of a text is green and none around it is.
bool TextShown(const IMAGE& shot, const std::string& text, int x, int y, const std::string& instead = "") {
  if (shot.Empty()) return false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const std::vector<uint8_t> mask = Mask(text, x, y, dx, dy);
      if (GreenShare(shot, mask, nullptr) < 0.97) continue;
      if (instead.empty()) return true;
      const std::vector<uint8_t> other = Mask(instead, x, y, dx, dy);
      if (GreenShare(shot, other, &mask) < 0.1) return true;
    }
  }
  return false;
}

// The shield bar stands from y = 100 up to 100 - 2 x shield (full at 100) at x -100..-80;
// the first row from the top, in display coordinates, whose middle is green there.
int ShieldBarTop(const IMAGE& shot) {
  for (int y = Hud(-110); y <= Hud(100); ++y) {
    if (Green(shot.At(CX + Hud(-90) + WINDOW_X, CY + y))) return static_cast<int>(std::lround(y / HUD_SCALE));
  }
  return 1000;
}

// The shield below 100 that both the bar's height and the value under it show; -1 if none.
int DroppedShield(const IMAGE& shot) {
  const int top = ShieldBarTop(shot);
  for (int shield = (100 - top) / 2 + 1; shield >= (100 - top) / 2 - 1; --shield) {
    if (shield >= 100 || shield < 1 || std::abs(top - (100 - 2 * shield)) > 1) continue;
    if (TextShown(shot, std::to_string(shield) + ".0", -100, 115, "100.0")) return shield;
  }
  return -1;
}

// Pixels of a strong red: laser shots of the first level.
long RedPixels(const IMAGE& image, int y0 = 0, int y1 = SCREEN_HEIGHT) {
  long red = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      red += p[0] > 150 && p[1] < 110 && p[2] < 110;
    }
  }
  return red;
}

// Lit pixels of the middle of the view, beside the crosshair.
long LitMiddle(const IMAGE& shot) {
  long lit = 0;
  for (int y = CY - 90; y < CY + 90; ++y) {
    for (int x = CX - 70; x < CX + 72; ++x) {
      // The crosshair and the launcher marker beside it.
      if (std::abs(x - CX - WINDOW_X) <= Hud(30) && std::abs(y - CY) <= Hud(12)) continue;
      const uint8_t* p = shot.At(x, y);
      lit += (p[0] | p[1] | p[2]) > 24;
    }
  }
  return lit;
}

struct MEANS {
  double r = 0, g = 0, b = 0;
};
MEANS Means(const IMAGE& shot, int x0, int y0, int x1, int y1) {
  MEANS m;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = shot.At(x, y);
      m.r += p[0], m.g += p[1], m.b += p[2];
    }
  }
  const double n = static_cast<double>(x1 - x0) * (y1 - y0);
  return {m.r / n, m.g / n, m.b / n};
}
bool GreenTinted(const MEANS& m) {
  return m.g > 40.0 && m.g > 2.0 * m.r && m.g > 2.0 * m.b;
}

class Play : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.Ok()) << "no X server"; }
  void TearDown() override {
    if (HasFailure() && game) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(x, name).c_str(), game->Log().c_str());
    }
  }

  // Starts the game on the level with OpenAL Soft writing its mix to a wave file (the
  // tests' own environment names the null driver, which the configuration would lose to),
  // focuses the window and waits for the head-up display's shield bar.
  void Start(const std::string& levelPath) {
    wavePath = sound.File("mix.wav");
    const std::string conf = sound.File("alsoft.conf");
    const std::string text = "[general]\ndrivers=wave\n[wave]\nfile=" + wavePath + "\n";
    WriteFileBytes(conf, std::vector<unsigned char>(text.begin(), text.end()));
    game = std::make_unique<PROGRAM>(
        x, std::vector<std::string>{"env", "-u", "ALSOFT_DRIVERS", "ALSOFT_CONF=" + conf, BinPath("orv"),
                                    levelPath});
    window = x.WaitForWindow("Orvane");
    ASSERT_NE(window, 0u) << game->Log();
    ASSERT_TRUE(x.Focus(window));
    ASSERT_TRUE(WaitUntil([&] { return ShieldBarTop(x.Screenshot()) <= -99; })) << "no head-up display";
  }

  std::vector<float> Samples() const { return WaveSamples(wavePath); }

  // Waits until a second of the game's mix has been written, all of it silent; returns
  // where the file ends then.
  size_t SilentSecond() {
    std::vector<float> s;
    EXPECT_TRUE(WaitUntil([&] {
      s = Samples();
      return s.size() >= SAMPLES_PER_SECOND;
    })) << "no wave file written";
    EXPECT_LT(Loudest(s, 0, s.size()), 1e-4f) << "sound before anything happened";
    return s.size();
  }

  // Waits until the mix after the mark has a loud part.
  bool HeardAfter(size_t mark) {
    float loudest = 0.0f;
    const bool heard = WaitUntil([&] {
      const std::vector<float> s = Samples();
      loudest = Loudest(s, mark, s.size());
      return loudest > 0.01f;
    });
    EXPECT_TRUE(heard) << "loudest sample after the mark " << loudest;
    return heard;
  }

  // Waits until the view (all but the top of the display) has stayed the same while the
  // credits above it changed three times (they show whole and grow a tenth a step: twenty
  // steps at least); the last picture of it.
  bool WaitUntilStill(IMAGE& still) {
    IMAGE previous = x.Screenshot();
    int steps = 0;
    return WaitUntil([&] {
      IMAGE now = x.Screenshot();
      if (Sameness(previous, now, 0, STILL_TOP, SCREEN_WIDTH, SCREEN_HEIGHT) < 1.0) {
        steps = 0;
      } else if (Sameness(previous, now, 0, 0, SCREEN_WIDTH, STILL_TOP) < 1.0) {
        ++steps;
      }
      previous = std::move(now);
      still = previous;
      return steps >= 3;
    });
  }

  bool ViewChangesFrom(const IMAGE& still) {
    return WaitUntil(
        [&] { return Sameness(still, x.Screenshot(), 0, STILL_TOP, SCREEN_WIDTH, SCREEN_HEIGHT) < 0.9; });
  }

  XSERVER x;
  TempDir levels, sound;
  std::string wavePath;
  std::unique_ptr<PROGRAM> game;
  XWINDOW window = 0;
};

TEST_F(Play, TheShipOpensTheDoorFliesThroughStopsAtTheWallBeyondAndSlidesAlongIt) {
  // A grey room and, behind a door, a green one.
  LEVELMAKER m;
  const int wall = m.Texture("WallTex.bmp");
  const int door = m.Texture("Door.bmp");
  const int room = m.Box(100.0f, 100.0f, -100.0f, wall, {0.6f, 0.6f, 0.6f});
  const int green = m.Box(100.0f, -100.0f, -300.0f, wall, {0.1f, 1.0f, 0.1f});
  m.Join(room, green, WALL_DOOR, door);
  m.Start({0.0f, 0.0f, 40.0f});
  Start(m.Save(levels));

  const auto middle = [](const IMAGE& s) { return Means(s, CX - 40, CY - 40, CX + 40, CY + 40); };
  const auto whole = [](const IMAGE& s) { return Means(s, 0, STILL_TOP, SCREEN_WIDTH, SCREEN_HEIGHT); };
  ASSERT_FALSE(GreenTinted(middle(x.Screenshot()))) << "the door does not hide the room behind it";

  x.KeyDown(KEY_KP8);
  EXPECT_TRUE(WaitUntil([&] { return GreenTinted(middle(x.Screenshot())); })) << "the door did not open";
  EXPECT_TRUE(WaitUntil([&] { return GreenTinted(whole(x.Screenshot())); })) << "the ship did not pass the door";

  // Still held, the key flies the ship into the green room's far wall, which stops it.
  IMAGE atWall;
  ASSERT_TRUE(WaitUntilStill(atWall)) << "the ship did not stop at the wall";
  EXPECT_TRUE(GreenTinted(whole(atWall)));

  // Forward and to the left at once: the wall takes the forward part, the ship slides on
  // to the left until the corner stops it too.
  x.KeyDown(KEY_KP4);
  EXPECT_TRUE(ViewChangesFrom(atWall)) << "the ship stuck to the wall";
  IMAGE inCorner;
  EXPECT_TRUE(WaitUntilStill(inCorner)) << "the ship did not stop in the corner";
  EXPECT_TRUE(GreenTinted(whole(inCorner))) << "the ship left the room through its walls";
}

TEST_F(Play, TheLeftButtonFiresShotsThatAreSeenAheadAndHeard) {
  LEVELMAKER m;
  DarkCorridor(m);
  Start(m.Save(levels));
  const long before = RedPixels(x.Screenshot());
  const size_t mark = SilentSecond();

  x.ButtonDown(1);
  long red = 0;
  const bool seen = WaitUntil([&] {
    red = RedPixels(x.Screenshot());
    return red > before + 150;
  });
  x.ButtonUp(1);
  EXPECT_TRUE(seen) << red << " red pixels, " << before << " before firing";
  EXPECT_TRUE(HeardAfter(mark)) << "the shots were not heard";
}

TEST_F(Play, AnEnemyAheadTurnsToThePlayerAndItsShotsWearTheShieldDown) {
  LEVELMAKER m;
  DarkCorridor(m);
  // Facing away, down the corridor: it has to turn round before its shots can reach the
  // player. Energy for twenty pairs of shots and no missiles, so that the fire ends and the
  // shield bar can be read clear of the hits' explosions at the latest then.
  auto* enemy = new SPACESHIP;
  enemy->position = {0.0f, 0.0f, -250.0f};
  enemy->forward = {0.0f, 0.0f, -1.0f};
  enemy->up = {0.0f, 1.0f, 0.0f};
  enemy->right = {1.0f, 0.0f, 0.0f};
  enemy->goal = enemy->position;
  enemy->playerControlled = 0;
  enemy->team = 3;
  enemy->skill = 3;
  enemy->energy = 6.0f;
  enemy->missiles = 0;
  m.Thing(enemy);
  Start(m.Save(levels));

  const IMAGE first = x.Screenshot();
  const long before = RedPixels(first);
  EXPECT_LE(ShieldBarTop(first), -99) << "the shield bar is not full at the start";
  long red = 0;
  EXPECT_TRUE(WaitUntil([&] {
    red = RedPixels(x.Screenshot());
    return red > before + 40;
  })) << "no enemy shots seen: "
      << red << " red pixels, " << before << " at the start";

  // Every hit takes 1 from the shield and 2 pixels off the bar's top. The value written under
  // the bar must agree, so that an explosion over the bar's top cannot pass for a drop.
  EXPECT_TRUE(WaitUntil([&] { return DroppedShield(x.Screenshot()) >= 0; })) << "the shield bar did not drop";
}

TEST_F(Play, FlyingIntoAShieldItemTakesItWithItsSound) {
  LEVELMAKER m;
  DarkCorridor(m);
  m.Thing(new P_SHIELD({0.0f, 0.0f, -150.0f}));
  Start(m.Save(levels));
  EXPECT_TRUE(TextShown(x.Screenshot(), "100.0", -100, 115, "115.0"));
  EXPECT_TRUE(WaitUntil([&] { return LitMiddle(x.Screenshot()) > 100; })) << "the item is not in view";
  const size_t mark = SilentSecond();

  x.KeyDown(KEY_KP8);
  const bool taken = WaitUntil([&] { return TextShown(x.Screenshot(), "115.0", -100, 115, "100.0"); });
  x.KeyUp(KEY_KP8);
  ASSERT_TRUE(taken) << "the shield did not grow by 15";
  EXPECT_TRUE(HeardAfter(mark)) << "the power-up sound was not heard";

  // Back to the start: had the item stayed, it would be ahead again.
  x.KeyDown(84);
  IMAGE back;
  EXPECT_TRUE(WaitUntilStill(back));
  x.KeyUp(84);
  EXPECT_LT(LitMiddle(back), 20) << "the item is still in view";
}

TEST_F(Play, InASupportSegmentBOneOneBuysALaserLevel) {
  LEVELMAKER m;
  m.Box(100.0f, 100.0f, -100.0f, -1, {1, 1, 1}, SEGMENT_SUPPORT);
  m.Start({0.0f, 0.0f, 40.0f});
  Start(m.Save(levels));
  IMAGE shot = x.Screenshot();
  EXPECT_TRUE(TextShown(shot, "1. szintű lézer", -100, 145, "2. szintű lézer"));
  EXPECT_TRUE(WaitUntil([&] { return TextShown(x.Screenshot(), "Nyomj 'b'-t a menühöz.", -100, 195); }))
      << "no supply hint";

  // One key a step at most reaches the ship: each waits for what the one before it showed.
  x.Key("b");
  EXPECT_TRUE(WaitUntil([&] { return TextShown(x.Screenshot(), "1. Elsődleges fegyverek", -100, 180); }))
      << "no supply menu";
  x.Key("1");
  EXPECT_TRUE(WaitUntil([&] { return TextShown(x.Screenshot(), "1. Lézer 1000.-", -100, 180); }))
      << "no laser page";
  x.Key("1");
  EXPECT_TRUE(WaitUntil([&] {
    shot = x.Screenshot();
    return TextShown(shot, "2. szintű lézer", -100, 145, "1. szintű lézer");
  })) << "the laser was not upgraded";
  // The page stays open and offers the next level, at its own price.
  EXPECT_TRUE(TextShown(shot, "1. Lézer 2000.-", -100, 180, "1. Lézer 1000.-"));
  // The credits were spent: about 5000 less 1000 (they grow a tenth a step).
  EXPECT_TRUE(TextShown(shot, "4", 80, -200, "5"));
}

}  // namespace
