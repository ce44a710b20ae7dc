#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "gl_context.h"
#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/radar.h"
#include "orv/render.h"
#include "orv/spaceship.h"
#include "orv/tempest.h"
#include "orv/texture.h"
#include "orv/thingmodels.h"
#include "test_support.h"
#include "test_surface.h"
#include "text_mask.h"

namespace {

// A screen 600 pixels high, where the overlay's units are pixels; its origin is the centre.
constexpr int W = 800;
constexpr int H = 600;
constexpr int CX = W / 2;
constexpr int CY = H / 2;

constexpr RGB8 BLACK{0, 0, 0};
// Translucent green text over black.
constexpr RGB8 TEXT{0, 127, 0};

bool Near(RGB8 a, RGB8 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The bar colour: the colour scale's colour at 0.3 opacity over black.
RGB8 BarColour(float r, float g, float b) {
  const auto c = [](float v) { return static_cast<uint8_t>(v * 0.3f * 255.0f + 0.5f); };
  return {c(r), c(g), c(b)};
}

// The game's renderer over an offscreen 800 x 600 window, a level of one cube made
// current and the player's ship in it.
class Hud : public testing::Test {
 protected:
  Hud() {
    Renderer = &renderer;
    CurrentLevel = &level;
    ship = new SPACESHIP;
    ship->playerControlled = 1;
    ship->team = 1;
    ship->forward = {0, 0, -1};
    ship->right = {-1, 0, 0};
    EXPECT_EQ(level.Add(ship), 0);
    ship->segmentIndex = 0;
  }
  ~Hud() override {
    CurrentLevel = nullptr;
    Renderer = nullptr;
  }

  void Draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ship->DrawHud();
  }
  // Pixel of the overlay point (x, y): x to the right, y down from the centre.
  RGB8 At(int x, int y) const { return gl.Pixel(CX + x, CY + y); }
  // Whether the text shows at the overlay point where it was drawn from.
  bool Shows(const char* utf8, float x, float y) const {
    return TextShown(gl, Utf8ToCp1250(utf8), static_cast<float>(CX) + x, static_cast<float>(CY) - y, TEXT);
  }
  // Overlay rows (top, bottom) of the pixels in column x that show the colour; (1, 0)
  // when none does.
  std::pair<int, int> Rows(int x, RGB8 colour) const {
    int top = 1, bottom = 0;
    for (int y = -CY; y < CY; ++y) {
      if (!Near(At(x, y), colour)) continue;
      if (top > bottom) top = y;
      bottom = y;
    }
    return {top, bottom};
  }
  // Whether any pixel of the overlay rectangle is lit.
  bool AnyLit(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (!Near(At(x, y), BLACK, 8)) return true;
      }
    }
    return false;
  }
  // The supply keys as the game's kernel hands them on: B opens, Esc and 1..9 choose.
  void Key(int code) {
    if (code == 48) ship->OpenSupplyMenu();
    if (code >= 1 && code <= 10) ship->SupplyMenuChoice(code - 2);
  }
  void Step() {
    level.StepCollide();
    level.StepUpdate();
    level.StepDoors();
  }

  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ORVLEVEL level;
  SPACESHIP* ship = nullptr;
};

TEST_F(Hud, BarsFollowShieldAndEnergyInHeightAndColour) {
  const struct {
    float value;
    RGB8 colour;
    int top;
  } cases[] = {
      {100.0f, BarColour(0, 1, 0), -100},  // full at the bar scale of level 1, green
      {50.0f, BarColour(1, 1, 0), 0},      // half, yellow
      {200.0f, BarColour(0, 0, 1), -100},  // full and blue at the cap
      {0.0f, BarColour(1, 0, 0), 100},     // empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ship->shield = c.value;
    ship->energy = c.value;
    Draw();
    for (const int column : {-90, 90}) {
      const auto [top, bottom] = Rows(column, c.colour);
      if (c.top == 100) {
        EXPECT_GT(top, bottom) << "column " << column;
        continue;
      }
      EXPECT_EQ(top, c.top) << "column " << column;
      EXPECT_EQ(bottom, 99) << "column " << column;
    }
    EXPECT_TRUE(Near(At(-90, 99), c.top == 100 ? BLACK : c.colour));
  }
}

TEST_F(Hud, BarsScaleWithTheShipLevel) {
  // Level 3: full at 150, and its colour is green there (half the cap of 300).
  ship->shipLevel = 3;
  ship->shield = 75.0f;
  ship->energy = 300.0f;
  Draw();
  EXPECT_EQ(Rows(-90, BarColour(1, 1, 0)), std::make_pair(0, 99));
  EXPECT_EQ(Rows(90, BarColour(0, 0, 1)), std::make_pair(-100, 99));
}

TEST_F(Hud, FramesCrosshairAndTheLauncherMarkerOnTheNextLaunchersSide) {
  Draw();
  // Blue frames round both bars.
  EXPECT_TRUE(Near(At(-90, -101), {0, 0, 255}, 8));
  EXPECT_TRUE(Near(At(90, 101), {0, 0, 255}, 8));
  // The crosshair from 3 to 11 pixels out, red at the inside, blue at the end.
  EXPECT_FALSE(AnyLit(-2, -2, 2, 2));
  // (Lines along x = 0 and y = 0 lie on pixel edges and may land on either side.)
  EXPECT_GT(std::max(At(0, -4).r, At(-1, -4).r), 150);
  EXPECT_GT(std::max(At(10, 0).b, At(10, -1).b), 150);
  // The next missile leaves from the left: the marker sits left of the crosshair.
  EXPECT_TRUE(AnyLit(-26, -6, -19, 6));
  EXPECT_FALSE(AnyLit(19, -6, 26, 6));
  ship->missileSide = 1;
  Draw();
  EXPECT_FALSE(AnyLit(-26, -6, -19, 6));
  EXPECT_TRUE(AnyLit(19, -6, 26, 6));
}

TEST_F(Hud, ValuesLabelsCreditsAndShipLevel) {
  ship->energy = 42.25f;
  Draw();
  EXPECT_TRUE(Shows("100.0", -100, 115));
  EXPECT_TRUE(Shows("42.2", 80, 115));
  EXPECT_TRUE(Shows("1. szintű lézer", -100, 145));
  EXPECT_TRUE(Shows("Rakéta: 10", 80, 130));
  EXPECT_TRUE(Shows("TEMPEST rakéta", 80, 145));
  EXPECT_TRUE(Shows("5000.-", 80, -200));
  EXPECT_TRUE(Shows("1. szintű a hajó.", -80, -200));

  ship->laserLevel = 9;
  ship->shipLevel = 5;
  ship->credits = 12345.4f;
  Draw();
  EXPECT_TRUE(Shows("10. szintű lézer", -100, 145));
  EXPECT_TRUE(Shows("12345.-", 80, -200));
  EXPECT_TRUE(Shows("5. szintű a hajó.", -80, -200));
  // Without a laser the label is a dash; an unknown value keeps the last label made.
  ship->laserLevel = -1;
  Draw();
  EXPECT_TRUE(Shows("-", -100, 145));
  ship->laserLevel = 42;
  Draw();
  EXPECT_TRUE(Shows("-", -100, 145));
}

TEST_F(Hud, TheLogShowsTheOldestLineAtTheTopAndTheNewestAtTheBottom) {
  // Lines 15 apart from y = -350; on a screen 600 high the top four lie above its edge.
  for (int i = 0; i < 10; ++i) ship->AddMessage(("message " + std::to_string(i)).c_str());
  Draw();
  EXPECT_TRUE(Shows("message 5", 0, -275));
  EXPECT_TRUE(Shows("message 9", 0, -215));
  ship->AddMessage(Utf8ToCp1250("Max 20 Tempest rakétád lehet.").c_str());
  Draw();
  EXPECT_TRUE(Shows("message 6", 0, -275));
  EXPECT_TRUE(Shows("Max 20 Tempest rakétád lehet.", 0, -215));
}

TEST_F(Hud, TheSupplyMenuGoesPageByPageByKey) {
  // The supply text area, below the labels.
  const auto menuText = [&] { return AnyLit(-100, 165, 400, 215); };
  // Outside a support segment B does nothing and nothing is offered.
  Key(48);
  EXPECT_EQ(ship->menuState, -1);
  Draw();
  EXPECT_FALSE(menuText());

  level.segments[0]->segmentType = SEGMENT_SUPPORT;
  Draw();
  EXPECT_TRUE(Shows("Ezen a helyen szerezhetsz be hajó cuccokat.", -100, 180));
  EXPECT_TRUE(Shows("Nyomj 'b'-t a menühöz.", -100, 195));
  Key(48);
  Draw();
  EXPECT_EQ(ship->menuState, 0);
  EXPECT_TRUE(Shows("1. Elsődleges fegyverek", -100, 180));
  EXPECT_TRUE(Shows("2. Másodlagos fegyverek", -100, 195));
  EXPECT_TRUE(Shows("3. Taktikai fegyverek", -100, 210));
  Key(2);
  Draw();
  EXPECT_EQ(ship->menuState, 1);
  EXPECT_TRUE(Shows("1. Lézer 1000.-", -100, 180));

  // Buying: the laser level arrives as an item at the ship, taken in the next step.
  Key(2);
  EXPECT_EQ(ship->credits, 4000.0f);
  const THING* item = level.things[1];
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(typeid(*item), typeid(P_LASERBOOST));
  EXPECT_EQ(item->position, ship->position);
  EXPECT_EQ(item->forward, (VECTOR3D{0, 0, 1}));
  Step();
  EXPECT_EQ(ship->laserLevel, 1);
  Draw();
  EXPECT_TRUE(Shows("1. Lézer 2000.-", -100, 180));

  Key(1);
  Draw();
  EXPECT_EQ(ship->menuState, 0);
  EXPECT_TRUE(Shows("1. Elsődleges fegyverek", -100, 180));
  Key(1);
  Draw();
  EXPECT_EQ(ship->menuState, -1);
  EXPECT_TRUE(Shows("Nyomj 'b'-t a menühöz.", -100, 195));

  // Esc leads back to the main page from every page; leaving the segment closes the menu.
  Key(48);
  for (const int page : {1, 2, 3}) {
    Key(page + 1);
    EXPECT_EQ(ship->menuState, page);
    Key(1);
    EXPECT_EQ(ship->menuState, 0) << "page " << page;
  }
  Key(4);
  level.segments[0]->segmentType = SEGMENT_NORMAL;
  Key(1);
  Draw();
  EXPECT_EQ(ship->menuState, -1);
  EXPECT_FALSE(menuText());
}

TEST_F(Hud, TheMissileAndShieldPagesSellWhatTheShipCanTake) {
  level.segments[0]->segmentType = SEGMENT_SUPPORT;
  const struct {
    const char* what;
    int pageKey;
    int32_t missiles;
    float shield;
    const char* offer;  // as the page shows it
    float price;
    int32_t missilesAfter;
    float shieldAfter;
    const char* refusal;  // nullptr when sold
  } cases[] = {
      {"a missile", 3, 10, 100, "1. TEMPEST rakéta 250.-", 250, 11, 100, nullptr},
      {"the twentieth missile", 3, 19, 100, "1. TEMPEST rakéta 250.-", 250, 20, 100, nullptr},
      {"a missile at the cap", 3, 20, 100, "1. TEMPEST rakéta 250.-", 0, 20, 100,
       "Max 20 Tempest rakétád lehet."},
      {"a repair from 60", 4, 10, 60, "1. Teljes pajzsjavítás 1400.-", 1400, 10, 200, nullptr},
      {"a repair from 199.95", 4, 10, 199.95f, "1. Teljes pajzsjavítás 1.-", 1, 10, 200, nullptr},
      {"a repair at the cap", 4, 10, 200, "1. Teljes pajzsjavítás 0.-", 0, 10, 200,
       "A hajódnak a 1. szinten max. 200 pajzsa lehet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ship->missiles = c.missiles;
    ship->shield = c.shield;
    ship->credits = 5000.0f;
    ship->menuState = -1;
    Key(48);
    Key(c.pageKey);
    Draw();
    EXPECT_TRUE(Shows(c.offer, -100, 180));
    Key(2);
    EXPECT_EQ(ship->credits, 5000.0f - c.price);
    EXPECT_EQ(ship->missiles, c.missilesAfter);
    EXPECT_EQ(ship->shield, c.shieldAfter);
    if (c.refusal) {
      EXPECT_STREQ(ship->messages[SHIP_MESSAGE_LINES - 1], Utf8ToCp1250(c.refusal).c_str());
    }
  }
  // Without the money nothing is sold.
  ship->credits = 249.0f;
  ship->missiles = 10;
  ship->menuState = -1;
  Key(48);
  Key(3);
  Key(2);
  EXPECT_EQ(ship->missiles, 10);
  EXPECT_EQ(ship->credits, 249.0f);
}

TEST_F(Hud, ALaserLevelCostsWhatTheShipCanPay) {
  level.segments[0]->segmentType = SEGMENT_SUPPORT;
  ship->credits = 999.0f;
  Key(48);
  Key(2);
  Key(2);
  EXPECT_EQ(ship->credits, 999.0f);
  EXPECT_EQ(level.things[1], nullptr);
  // At the cap of its level the sale is refused before any money is taken.
  ship->credits = 5000.0f;
  ship->laserLevel = 1;
  Key(2);
  EXPECT_EQ(ship->credits, 5000.0f);
  EXPECT_EQ(level.things[1], nullptr);
  EXPECT_STREQ(ship->messages[SHIP_MESSAGE_LINES - 1],
               Utf8ToCp1250("1. színtű hajó csak 2. színtig fejlesztheti a lézert!").c_str());
}

TEST_F(Hud, TextKeepsItsColourInsideADarkEdgeOverABrightWall) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ship->DrawHud();
  // Translucent green over white, as without the edge.
  constexpr RGB8 GREEN_ON_WHITE{127, 255, 127};
  const std::string text = "5000.-";
  const float x = CX + 80.0f, y = CY + 200.0f;  // window coordinates, y up
  ASSERT_TRUE(TextShown(gl, text, x, y, GREEN_ON_WHITE));
  // Every pixel next to a glyph pixel (and not one itself) is dark; two pixels out, white.
  const std::vector<uint8_t> rgb = gl.ReadBack();
  const auto pixel = [&](int px, int py) {
    const size_t i = (static_cast<size_t>(H - 1 - py) * W + px) * 3;
    return RGB8{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  bool matched = false;
  for (int dy = -1; dy <= 1 && !matched; ++dy) {
    for (int dx = -1; dx <= 1 && !matched; ++dx) {
      const std::vector<uint8_t> mask =
          TextMask(text, static_cast<int>(x) + dx, static_cast<int>(y) + dy, W, H);
      const auto lit = [&](int px, int py) { return mask[static_cast<size_t>(py) * W + px] != 0; };
      const auto nearGlyph = [&](int px, int py, int reach) {
        for (int ny = py - reach; ny <= py + reach; ++ny)
          for (int nx = px - reach; nx <= px + reach; ++nx)
            if (lit(nx, ny)) return true;
        return false;
      };
      int glyph = 0, edge = 0, darkEdge = 0, far = 0, whiteFar = 0;
      for (int py = 5; py < H - 5; ++py) {
        for (int px = 5; px < W - 5; ++px) {
          // The text's own box, clear of the ship level's text to its left.
          if (px < static_cast<int>(x) - 6 || px > static_cast<int>(x) + 60) continue;
          if (py < static_cast<int>(y) - 8 || py > static_cast<int>(y) + 20) continue;
          const RGB8 p = pixel(px, py);
          if (lit(px, py)) {
            glyph += Near(p, GREEN_ON_WHITE, 8);
          } else if (nearGlyph(px, py, 1)) {
            ++edge;
            darkEdge += p.r < 90 && p.g < 90 && p.b < 90;
          } else if (!nearGlyph(px, py, 2)) {
            ++far;
            whiteFar += Near(p, {255, 255, 255});
          }
        }
      }
      if (glyph == 0 || darkEdge != edge) continue;
      matched = true;
      EXPECT_GT(edge, 50);
      EXPECT_EQ(whiteFar, far);
    }
  }
  EXPECT_TRUE(matched) << "no placement of the text shows a dark edge all round";
}

// Ships around the player's: ahead and behind in the cube (in sight), above it outside the
// cube (out of sight), one far away, one dying, one of the player's team, and an item.
TEST_F(Hud, TheRadarShowsEnemiesAheadAndBehindBrightInSightAndCountsThoseLeft) {
  ship->right = {1, 0, 0};
  RadarRange = 600.0f;
  const auto add = [&](const VECTOR3D& at, int32_t team) {
    SPACESHIP* s = new SPACESHIP;
    s->position = s->prevPosition = at;
    s->team = team;
    s->skill = 0;
    EXPECT_GE(level.Add(s), 0);
    return s;
  };
  SPACESHIP* ahead = add({0, 0, -80}, 3);
  add({60, 0, 80}, 3);            // behind, to the right
  add({0, 300, -300}, 0);         // ahead and up, beyond the cube's walls
  add({-600, 0, -600}, 3);        // out of the radar's range
  add({-50, 0, -50}, 1);          // the player's own team
  SPACESHIP* dying = add({0, -50, 80}, 3);
  dying->dying = 1;
  ASSERT_GE(level.Add(new P_SHIELD({50, 0, -50})), 0);
  Draw();

  const auto at = [&](float x, float y) { return At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); };
  const auto red = [](RGB8 c) { return c.r > c.g + 40 && c.r > c.b + 40; };
  // Ahead in sight: the front scope's centre, bright.
  EXPECT_TRUE(red(at(RADAR_FRONT_X, RADAR_Y)));
  EXPECT_GT(at(RADAR_FRONT_X, RADAR_Y).r, 200);
  // Behind to the right: right of the back scope's centre.
  EXPECT_TRUE(red(at(RADAR_BACK_X + 0.6f * RADAR_RADIUS, RADAR_Y)));
  EXPECT_GT(at(RADAR_BACK_X + 0.6f * RADAR_RADIUS, RADAR_Y).r, 200);
  // Ahead and up, behind a wall: above the front centre, and faint.
  const RGB8 hidden = at(RADAR_FRONT_X, RADAR_Y - 0.7071f * RADAR_RADIUS);
  EXPECT_TRUE(red(hidden));
  EXPECT_LT(hidden.r, 160);
  // The item, right of the front centre, in cyan.
  const RGB8 item = at(RADAR_FRONT_X + 0.7071f * RADAR_RADIUS, RADAR_Y);
  EXPECT_GT(item.b, 150);
  EXPECT_GT(item.g, 150);
  EXPECT_LT(item.r, 120);
  // No blip for the far ship (whose place the team mate shares, left of the centre), nor for
  // the team mate, nor for the dying ship below the back centre.
  EXPECT_FALSE(red(at(RADAR_FRONT_X - 0.7071f * RADAR_RADIUS, RADAR_Y)));
  EXPECT_FALSE(red(at(RADAR_BACK_X, RADAR_Y + 0.5f * RADAR_RADIUS)));
  // Every enemy not yet dying counts, far or near.
  EXPECT_TRUE(Shows("Ellenség: 4", ENEMY_COUNT_X, ENEMY_COUNT_Y));

  // The count falls as a ship starts dying, in the step that finds its shield gone.
  ahead->shield = -5.0f;
  Step();
  Draw();
  EXPECT_TRUE(Shows("Ellenség: 3", ENEMY_COUNT_X, ENEMY_COUNT_Y));
  RadarRange = 2500.0f;
}

TEST_F(Hud, ColourScaleRunsFromRedThroughGreenToBlue) {
  const struct {
    float x, r, g, b;
  } cases[] = {{-1, 1, 0, 0},       {0, 1, 0, 0}, {0.25f, 1, 0.5f, 0}, {0.5f, 1, 1, 0},
               {0.75f, 0.5f, 1, 0}, {1, 0, 1, 0}, {1.25f, 0, 1, 0.5f}, {1.5f, 0, 1, 1},
               {1.75f, 0, 0.5f, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}};
  for (const auto& c : cases) {
    SPACESHIP::ColourScale(c.x, 0.3f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], c.r) << c.x;
    EXPECT_FLOAT_EQ(colour[1], c.g) << c.x;
    EXPECT_FLOAT_EQ(colour[2], c.b) << c.x;
    EXPECT_FLOAT_EQ(colour[3], 0.3f) << c.x;
  }
}

TEST_F(Hud, LeavesTheFramesStateAsItFoundIt) {
  GLdouble projection[16], after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  Draw();
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

namespace {

// The level seen from the ship with the overlay on top, as a frame of the game shows it.
class HudOverLevel : public Hud, public SCENE {
 protected:
  void DrawWorld() override { level.DrawLevel(false, false, ship); }
};

TEST_F(HudOverLevel, IsDrawnOverTheLevelView) {
  LoadThingModels();
  ExplosionTexture = new TEXTURE("SmallExplosion.bmp");
  const int walls = level.Add("Hull.bmp");
  const int floor = level.Add("FloorPlate.bmp");
  SEGMENT& cube = *level.segments[0];
  cube.segmentType = SEGMENT_SUPPORT;
  for (int k = 0; k < 6; ++k) {
    SIDE& side = cube.side[k];
    side.texture = k == 2 ? floor : walls;
    side.wallType = WALL_NORMAL;
    for (int c = 0; c < 4; ++c) {
      const float light = 0.55f + 0.15f * static_cast<float>((k + c) % 3);
      side.cornerColour[c] = {light, light, light * 0.9f};
    }
  }
  ship->position = {0, 0, 80};
  ship->shield = 140.0f;
  ship->energy = 62.5f;
  ship->laserLevel = 2;
  ship->AddMessage(Utf8ToCp1250("Max 20 Tempest rakétád lehet.").c_str());
  ship->AddMessage(Utf8ToCp1250("A hajódnak a 1. szinten max. 200 pajzsa lehet.").c_str());
  const struct {
    PICKUP* item;
    VECTOR3D at;
  } items[] = {{new P_SHIELD, {-45, -30, -20}},
               {new P_ENERGY, {-15, -30, -30}},
               {new P_LASERBOOST, {15, -30, -30}},
               {new P_TEMPEST, {45, -30, -20}},
               {new P_SHIPLEVEL, {0, 25, -60}}};
  for (const auto& i : items) {
    i.item->position = i.at;
    EXPECT_GE(level.Add(i.item), 0);
  }
  for (const float x : {-30.0f, 30.0f}) {
    LASERSHOT* shot = new LASERSHOT(false, x, 10, 0);
    shot->position = {x, 10, 0};
    shot->forward = {0, 0, -1};
    shot->right = {-1, 0, 0};
    shot->shotLevel = 3;
    EXPECT_GE(level.Add(shot), 0);
  }
  TEMPEST* missile = new TEMPEST(false, 50, 40, -30);
  missile->position = {50, 40, -30};
  missile->forward = {-0.6f, 0, -0.8f};
  missile->right = Cross(missile->up, missile->forward);
  EXPECT_GE(level.Add(missile), 0);
  EXPLOSION* explosion = new EXPLOSION(1.0f, 25.0f, -50, 45, -70);
  explosion->halfSize = 12.0f;
  EXPECT_GE(level.Add(explosion), 0);

  renderer.SetScene(this);
  renderer.SetCamera(ship);
  renderer.Draw();
  const std::filesystem::path out = std::filesystem::path(ORV_BIN_DIR).parent_path() / "hud_views";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(gl.SavePng((out / "hud_over_level.png").string()));

  EXPECT_TRUE(Near(At(-90, -101), {0, 0, 255}, 8));  // the bar frame, drawn over the wall
  EXPECT_FALSE(Near(At(-300, -250), BLACK, 20));     // the lit wall around it
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  delete ExplosionTexture;
  ExplosionTexture = nullptr;
}

}  // namespace

namespace {

// The game's frame on screens of two shapes: a white square 2 units wide, 10 units ahead of
// the camera, and the player's overlay over it.
class ScreenShape : public SCENE {
 public:
  void DrawWorld() override {
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -10);
    glVertex3f(1, -1, -10);
    glVertex3f(1, 1, -10);
    glVertex3f(-1, 1, -10);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    ship->DrawHud();
  }
  SPACESHIP* ship = nullptr;
};

TEST(ScreenShapes, TheViewKeepsItsVerticalFieldAndTheOverlayScalesWithTheHeight) {
  const struct { int w, h; } screens[] = {{800, 600}, {1600, 900}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.w) + " x " + std::to_string(screen.h));
    TestGLContext gl{screen.w, screen.h};
    TestSurface surface{gl};
    ORVRENDER renderer{&surface};
    ORVLEVEL level;
    Renderer = &renderer;
    CurrentLevel = &level;
    ScreenShape scene;
    scene.ship = new SPACESHIP;
    scene.ship->playerControlled = 1;
    ASSERT_EQ(level.Add(scene.ship), 0);
    renderer.SetScene(&scene);
    renderer.Draw();

    const int cx = screen.w / 2, cy = screen.h / 2;
    const float scale = static_cast<float>(screen.h) / 600.0f;
    // The square: square on screen, as high as a 60 degree field makes it.
    const auto white = [&](int x, int y) { return Near(gl.Pixel(x, y), {255, 255, 255}, 8); };
    int left = cx, right = cx, top = cy - 30, bottom = cy - 30;  // a row and a column clear of the crosshair
    while (white(left - 1, cy - 30)) --left;
    while (white(right + 1, cy - 30)) ++right;
    while (white(cx - 30, top - 1)) --top;
    while (white(cx - 30, bottom + 1)) ++bottom;
    const float expected =
        static_cast<float>(screen.h) * 2.0f / (2.0f * 10.0f * std::tan(3.14159265f / 6.0f));
    EXPECT_NEAR(static_cast<float>(bottom - top + 1), expected, 2.0f);
    EXPECT_NEAR(static_cast<float>(right - left + 1), expected, 2.0f);

    // The overlay: the bar frames and the full shield bar at the scaled places, the text
    // in glyphs of the scaled size.
    // (A line at a scaled place may fall on either pixel row beside it.)
    const auto blueNear = [&](float x, float y) {
      const int px = cx + static_cast<int>(std::lround(x * scale)),
                py = cy + static_cast<int>(std::lround(y * scale));
      for (int dy = -1; dy <= 1; ++dy)
        if (Near(gl.Pixel(px, py + dy), {0, 0, 255}, 8)) return true;
      return false;
    };
    // The scopes' rims are translucent green lines.
    const auto greenNear = [&](float x, float y) {
      const int px = cx + static_cast<int>(std::lround(x * scale)),
                py = cy + static_cast<int>(std::lround(y * scale));
      for (int dx = -1; dx <= 1; ++dx) {
        const RGB8 c = gl.Pixel(px + dx, py);
        if (c.g > 100 && c.g > c.r + 60 && c.g > c.b + 60) return true;
      }
      return false;
    };
    EXPECT_TRUE(blueNear(-90, -101));
    EXPECT_TRUE(blueNear(90, 101));
    const RGB8 bar = BarColour(0, 1, 0);
    int barRows = 0;
    for (int y = 0; y < screen.h; ++y) barRows += Near(gl.Pixel(cx + static_cast<int>(-90 * scale), y), bar);
    EXPECT_NEAR(barRows, 200.0f * scale, 2.0f);
    const int glyphs = static_cast<int>(std::lround(FONT_PIXEL_HEIGHT * scale));
    EXPECT_TRUE(TextShown(gl, "5000.-", static_cast<float>(cx) + 80 * scale,
                          static_cast<float>(cy) + 200 * scale, TEXT, glyphs));
    // The radar's scopes and its count, at their scaled places and size: the rim's
    // rightmost point on either scope, the count's glyphs.
    for (const float scopeX : {RADAR_FRONT_X, RADAR_BACK_X}) {
      EXPECT_TRUE(greenNear(scopeX + RADAR_RADIUS, RADAR_Y)) << scopeX;
      EXPECT_FALSE(greenNear(scopeX + RADAR_RADIUS + 3.0f, RADAR_Y)) << scopeX;
    }
    EXPECT_TRUE(TextShown(gl, Utf8ToCp1250("Ellenség: 0"), static_cast<float>(cx) + ENEMY_COUNT_X * scale,
                          static_cast<float>(cy) - ENEMY_COUNT_Y * scale, TEXT, glyphs));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    CurrentLevel = nullptr;
    Renderer = nullptr;
  }
}

}  // namespace
