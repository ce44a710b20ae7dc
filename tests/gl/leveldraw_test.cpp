#include "orv/leveldraw.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_context.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/render.h"
#include "orv/selection.h"
#include "orv/texture.h"
#include "orv/thing.h"
#include "test_support.h"
#include "test_surface.h"
#include "text_mask.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;
constexpr RGB8 RED{255, 0, 0};
constexpr RGB8 GREEN{0, 255, 0};
constexpr RGB8 BLUE{0, 0, 255};
constexpr RGB8 WHITE{255, 255, 255};
constexpr RGB8 MAGENTA{255, 0, 255};

// A 4 x 4 24-bit BMP whose texel (column, row from the bottom) has the colour of the call.
template <typename F>
void WriteBmp4x4(const std::string& path, F texel) {
  std::vector<unsigned char> b(54, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54 + 48);
  put32(10, 54);
  put32(14, 40);
  put32(18, 4);
  put32(22, 4);
  b[26] = 1;
  b[28] = 24;
  put32(34, 48);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const RGB8 c = texel(col, row);
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
  }
  WriteFileBytes(path, b);
}

bool Near(RGB8 a, RGB8 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Shows(RGB8 actual, RGB8 expected) {
  if (Near(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "), expected ("
         << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

// The camera sits at the centre of the default cube looking at its -z wall (side 5),
// which then fills the view: s runs left to right, t bottom to top across the wall.
class LevelDraw : public ::testing::Test, public SCENE {
 protected:
  void TearDown() override { ReleaseTickCount(); }

  void DrawWorld() override {
    level.DrawLevel(untextured, markers, viewer, marked, dimmed);
    if (backdrop) DrawBackdrop();
  }
  // A red wall beyond the cube's -z side: shows wherever that side lets the view through.
  static void DrawBackdrop() {
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1000, -1000, -150);
    glVertex3f(1000, -1000, -150);
    glVertex3f(1000, 1000, -150);
    glVertex3f(-1000, 1000, -150);
    glEnd();
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
  }
  void Frame() { renderer.Draw(); }
  RGB8 At(int x, int y) const { return gl.Pixel(x, y); }
  SIDE& Wall() { return level.segments[0]->side[5]; }
  void Colour(SIDE& side, VECTOR3D c) {
    for (VECTOR3D& k : side.cornerColour) k = c;
  }
  int AddTexture(const std::string& name, RGB8 (*texel)(int, int)) {
    const std::string path = dir.File(name);
    WriteBmp4x4(path, texel);
    return level.Add(path.c_str());
  }
  // Window position (x right, y up) of a point under the frame's matrices.
  static void Project(const VECTOR3D& p, double& x, double& y) {
    GLdouble model[16], proj[16], z;
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    gluProject(p.x, p.y, p.z, model, proj, view, &x, &y, &z);
  }

  TempDir dir;
  TestGLContext gl{W, H};
  TestSurface surface{gl};
  ORVRENDER renderer{&surface};
  ORVLEVEL level;
  bool untextured = false;
  bool markers = false;
  bool backdrop = false;
  THING* viewer = nullptr;
  // What the editor hands the drawing: its selection (none when null) and the blink phase.
  SELECTION selection;
  const SELECTION* marked = nullptr;
  bool dimmed = false;

  void SetUp() override { renderer.SetScene(this); }
};

// Texture coordinates of a pixel on the -z wall as seen from the cube's centre.
void WallTexCoord(int px, int py, float& s, float& t) {
  const double halfH = 100.0 * std::tan(30.0 * M_PI / 180.0);
  const double halfW = halfH * 1.3333333;
  const double x = ((px + 0.5) / W * 2.0 - 1.0) * halfW;
  const double y = (1.0 - (py + 0.5) / H * 2.0) * halfH;
  s = static_cast<float>((x + 100.0) / 200.0);
  t = static_cast<float>((y + 100.0) / 200.0);
}

TEST_F(LevelDraw, WallsShowTheirTextureTimesTheCornerColours) {
  const VECTOR3D tint{1.0f, 0.5f, 0.25f};
  Colour(Wall(), tint);
  Frame();

  std::vector<uint8_t> image(IMAGE_BUFFER_SIZE);
  int32_t tw = 0, th = 0;
  ASSERT_NE(LoadBmp(image.data(), "WallTex.bmp", tw, th, 0, 0, 0, image.size()), 0);
  const auto texel = [&](int i, int j) {
    i = ((i % tw) + tw) % tw;
    j = ((j % th) + th) % th;
    return &image[(static_cast<size_t>(j) * tw + i) * 4];
  };
  int compared = 0;
  for (int py = 8; py < H; py += 16) {
    for (int px = 8; px < W; px += 16) {
      float s, t;
      WallTexCoord(px, py, s, t);
      // What linear filtering gives from the four nearest texels, where all are opaque.
      const float u = s * tw - 0.5f, v = t * th - 0.5f;
      const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
      const float fu = u - i, fv = v - j;
      const uint8_t* q[4] = {texel(i, j), texel(i + 1, j), texel(i, j + 1), texel(i + 1, j + 1)};
      if (q[0][3] == 0 || q[1][3] == 0 || q[2][3] == 0 || q[3][3] == 0) continue;
      float c[3];
      for (int k = 0; k < 3; ++k) {
        c[k] = (q[0][k] * (1 - fu) + q[1][k] * fu) * (1 - fv) + (q[2][k] * (1 - fu) + q[3][k] * fu) * fv;
      }
      const RGB8 expected{static_cast<uint8_t>(std::lround(c[0] * tint.x)),
                          static_cast<uint8_t>(std::lround(c[1] * tint.y)),
                          static_cast<uint8_t>(std::lround(c[2] * tint.z))};
      EXPECT_TRUE(Near(At(px, py), expected, 4))
          << px << "," << py << ": " << Shows(At(px, py), expected).message();
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

TEST_F(LevelDraw, BlackTexelsAreCutOutAndNearBlackStays) {
  // Left half of the texture pure black, right half (0, 0, 1).
  Wall().texture = AddTexture("cutout.bmp", [](int col, int) {
    return col < 2 ? RGB8{0, 0, 0} : RGB8{0, 0, 1};
  });
  backdrop = true;  // drawn after the level: only where the wall wrote no depth
  Frame();
  EXPECT_TRUE(Shows(At(56, 120), RED));  // s = 0.25
  EXPECT_EQ(At(264, 120).b, 1);          // s = 0.75
  EXPECT_EQ(At(264, 120).r, 0);
}

RGB8 GreenBelowBlueAbove(int, int row) {
  return row < 2 ? RGB8{0, 255, 0} : RGB8{0, 0, 255};
}

TEST_F(LevelDraw, DoorsSlideWithTheirTextureFromTheFirstFrameOn) {
  Wall().texture = AddTexture("door.bmp", GreenBelowBlueAbove);
  Wall().wallType = WALL_DOOR;
  Wall().doorCorner = 3;  // corners 0 and 1 (the top edge) slide down towards 3 and 2
  backdrop = true;

  Frame();  // builds the list, which leaves doors out, and draws them beside it
  EXPECT_TRUE(Shows(At(160, 60), BLUE));
  EXPECT_TRUE(Shows(At(160, 180), GREEN));

  struct CASE {
    int32_t state;
    float position;
    RGB8 top, bottom;
  } const cases[] = {
      {DOOR_CLOSED, 0.0f, BLUE, GREEN},
      {DOOR_OPENING, 0.5f, RED, BLUE},  // half open: the upper half of the texture covers the lower half
      {DOOR_CLOSING, 0.5f, RED, BLUE},
      {DOOR_OPEN, 0.5f, RED, RED},  // open is no width whatever the position
      {DOOR_OPENING, 1.0f, RED, RED},
  };
  for (const CASE& c : cases) {
    Wall().doorState = c.state;
    Wall().doorPosition = c.position;
    Frame();
    EXPECT_TRUE(Shows(At(160, 60), c.top)) << c.state << " " << c.position;
    EXPECT_TRUE(Shows(At(160, 180), c.bottom)) << c.state << " " << c.position;
  }
}

TEST_F(LevelDraw, ListKeepsTheStaticSidesUntilSwitchedOff) {
  Colour(Wall(), {0, 1, 0});
  Wall().texture = 7;  // empty slot: corner colours alone
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
  const int32_t list = level.displayList;
  EXPECT_TRUE(level.listCompiled);
  EXPECT_NE(list, 0);

  Colour(Wall(), {0, 0, 1});
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));  // the list shows the level as it was built

  level.DisableDisplayList();
  EXPECT_FALSE(glIsList(static_cast<GLuint>(list)));
  EXPECT_EQ(level.displayList, 0);
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), BLUE));
  Colour(Wall(), {1, 0, 0});
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), RED));
}

TEST_F(LevelDraw, WithEveryListNameTakenTheLevelIsDrawnAfreshAndNoListIsOverwritten) {
  for (GLuint n = 1; n < LEVEL_LIST_NAME_LIMIT; ++n) {
    if (glIsList(n)) continue;
    glNewList(n, GL_COMPILE);
    glEndList();
  }
  MessageCapture messages;
  Colour(Wall(), {0, 1, 0});
  Wall().texture = 7;
  Frame();
  EXPECT_TRUE(messages.messages().empty());  // no list was opened under a bad name
  EXPECT_TRUE(level.listCompiled);
  EXPECT_EQ(level.displayList, 0);
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
  Colour(Wall(), {0, 0, 1});
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), BLUE));
  // The font's lists still draw their glyphs.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  DrawText3D(0, 0, -50, "SP", FONT_LIST_BASE);
  double x, y;
  Project({0, 0, -50}, x, y);
  EXPECT_TRUE(TextShown(gl, "SP", x, y, WHITE));
}

TEST_F(LevelDraw, SidesWithoutAUsableTexture) {
  level.DisableDisplayList();
  backdrop = true;
  struct CASE {
    int32_t texture;
    bool untextured;
    bool drawn;
  } const cases[] = {
      {7, false, true},  // empty slot: drawn in its corner colours
      {MAX_TEXTURES, false, true},
      {-5, false, true},
      {-1, false, false},  // the game leaves untextured sides out
      {-1, true, true},    // the editor shows them with the invisible-side texture
  };
  Colour(Wall(), {0, 1, 0});
  for (const CASE& c : cases) {
    Wall().texture = c.texture;
    untextured = c.untextured;
    Frame();
    const RGB8 p = At(160, 120);
    if (!c.drawn) {
      EXPECT_TRUE(Shows(p, RED)) << c.texture;
    } else if (c.texture == -1) {
      EXPECT_FALSE(Shows(p, RED)) << c.texture;
      EXPECT_EQ(p.r, 0) << "the invisible-side texture is tinted by the corner colour";
    } else {
      EXPECT_TRUE(Shows(p, GREEN)) << c.texture;
    }
  }
}

// A texture whose file has gone keeps its slot; its sides look as untextured sides do:
// the invisible-side texture in the editor, the corner colours in the game.
TEST_F(LevelDraw, ASideWhoseTextureFileIsMissingLooksUntextured) {
  level.DisableDisplayList();
  Colour(Wall(), {0, 1, 0});
  MessageCapture messages;
  const int missing = level.Add(dir.File("Gone.bmp").c_str());
  ASSERT_GE(missing, 0);
  EXPECT_EQ(messages.messages().size(), 1u);
  auto row = [&] {
    std::vector<RGB8> pixels;
    for (int x = 0; x < W; x += 7) pixels.push_back(At(x, 120));
    return pixels;
  };
  untextured = true;
  Wall().texture = -1;
  Frame();
  const std::vector<RGB8> stripes = row();
  Wall().texture = missing;
  Frame();
  const std::vector<RGB8> editor = row();
  for (size_t i = 0; i < stripes.size(); ++i) EXPECT_TRUE(Shows(editor[i], stripes[i])) << i;
  untextured = false;
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
  EXPECT_STREQ(level.textures[missing]->fileName, dir.File("Gone.bmp").c_str());
}

TEST_F(LevelDraw, GlErrorAfterBuildingTheListIsReportedAndDrawingGoesOn) {
  MessageCapture messages;
  Colour(Wall(), {0, 1, 0});
  Wall().texture = 7;
  glEnable(0x7FFF);  // leaves GL_INVALID_ENUM pending
  Frame();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
  EXPECT_NE(messages.messages()[0].text.find("glGetError()==GL_NO_ERROR"), std::string::npos);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(level.listCompiled);
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
  EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(LevelDraw, TheDimmedSelectedSideShowsAtHalfItsColours) {
  level.DisableDisplayList();
  Colour(Wall(), {0.8f, 0.6f, 1.0f});
  Wall().texture = 7;
  const RGB8 full{204, 153, 255}, half{102, 77, 128};
  dimmed = true;
  Frame();  // dimmed, but nothing is selected
  EXPECT_TRUE(Shows(At(160, 120), full));
  selection = {0, 5, 0};
  marked = &selection;
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), half));
  dimmed = false;
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), full));
  dimmed = true;
  selection.side = 4;  // the dimming goes with the selection
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), full));
}

TEST_F(LevelDraw, EditorMarksLightsAndStartPoints) {
  level.DisableDisplayList();
  untextured = markers = true;
  Colour(Wall(), {0.2f, 0.2f, 0.2f});
  Wall().texture = 7;
  ASSERT_GE(level.Add(STATICLIGHT{{0, 0, -60}, {1, 0, 1}, 10000.0f}), 0);
  ASSERT_GE(level.Add(SPECPOINT{{30, -25, -60}, SPECPOINT_START}), 0);
  ASSERT_GE(level.Add(SPECPOINT{{-40, -25, -60}, 1}), 0);
  Frame();

  double x, y;
  Project({0, 0, -60}, x, y);
  EXPECT_TRUE(TextShown(gl, "10000", x, y, MAGENTA));
  // The box's near left edge, a vertical line at x = -5, z = -55.
  double ex, ey;
  Project({-5, 0, -55}, ex, ey);
  int magenta = 0;
  for (int dx = -1; dx <= 1; ++dx)
    magenta += Shows(At(static_cast<int>(ex) + dx, H - 1 - static_cast<int>(ey)), MAGENTA);
  EXPECT_GE(magenta, 1);

  Project({30, -25, -60}, x, y);
  EXPECT_TRUE(TextShown(gl, "SP start", x, y, WHITE));
  Project({-40, -25, -60}, x, y);
  EXPECT_FALSE(TextShown(gl, "SP start", x, y, WHITE));
  Project({-35, -25, -55}, ex, ey);  // that point's box is still drawn
  int white = 0;
  for (int dx = -1; dx <= 1; ++dx)
    white += Shows(At(static_cast<int>(ex) + dx, H - 1 - static_cast<int>(ey)), WHITE);
  EXPECT_GE(white, 1);
}

TEST_F(LevelDraw, SelectedCornerLabelsShowThroughAWall) {
  // A second cube behind the -z wall, from z = -100 to -300.
  SEGMENT behind = *level.segments[0];
  for (int k = 0; k < 4; ++k) behind.vertex[k] = level.segments[0]->vertex[k + 4];
  for (int k = 4; k < 8; ++k) {
    const VECTOR3D c = DefaultCubeCorner(k);
    behind.vertex[k] = level.Add(VECTOR3D{c.x, c.y, -300.0f});
  }
  ASSERT_EQ(level.Add(behind), 1);
  level.DisableDisplayList();
  Colour(Wall(), {0.2f, 0.2f, 0.2f});
  Wall().texture = 7;  // an opaque grey wall between the camera and the selection
  selection = {1, 5, 0};
  marked = &selection;
  Frame();

  EXPECT_TRUE(Shows(At(160, 120), RGB8{51, 51, 51}));
  const char* const labels[4] = {nullptr, "1", "2", "3"};
  for (int i = 1; i < 4; ++i) {
    double x, y;
    Project(*level.vertices[behind.vertex[sideCorners[5][i]]], x, y);
    EXPECT_TRUE(TextShown(gl, labels[i], x, y, WHITE)) << labels[i];
  }
  double x, y;
  Project({100, 100, -300}, x, y);
  EXPECT_TRUE(TextShown(gl, "[100.0,100.0,-300.0][1.0,1.0]", x, y, WHITE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

struct CALLS {
  int draws = 0;
  int huds = 0;
};
class RECORDINGTHING : public THING {
 public:
  explicit RECORDINGTHING(CALLS& c, bool isDead = false) : calls(c) { dead = isDead; }
  void Draw() override { ++calls.draws; }
  void DrawHud() override { ++calls.huds; }
  CALLS& calls;
};

TEST_F(LevelDraw, ThingsDrawExceptTheDeadAndTheViewerWhoGetsItsHud) {
  CALLS alive, gone, ship, stranger;
  RECORDINGTHING* const ahead = new RECORDINGTHING(alive);
  ahead->position = ahead->prevPosition = renderer.eye + renderer.forward * 50.0f;  // in view
  level.Add(ahead);
  level.Add(new RECORDINGTHING(gone, true));
  RECORDINGTHING* const own = new RECORDINGTHING(ship, true);  // a dead viewer still gets its hud
  level.Add(own);
  viewer = own;
  Frame();
  EXPECT_EQ(alive.draws, 1);
  EXPECT_EQ(gone.draws, 0);
  EXPECT_EQ(ship.draws, 0);
  EXPECT_EQ(ship.huds, 1);
  EXPECT_EQ(alive.huds + gone.huds, 0);

  RECORDINGTHING outside(stranger);  // not in the level: neither drawn nor its hud
  viewer = &outside;
  Frame();
  EXPECT_EQ(stranger.draws + stranger.huds, 0);
  EXPECT_EQ(ship.draws, 0);  // no longer the viewer, but dead
  EXPECT_EQ(ship.huds, 1);
  EXPECT_EQ(alive.draws, 2);
}

TEST(WireBox, TwelveEdgesInTheCurrentColour) {
  TestGLContext gl(100, 100);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 100, 0, 100, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);  // look along y: the box's outline is its x-z rectangle
  glColor3f(0, 1, 0);
  DrawWireBox({20.5f, -10, -80.5f}, {70.5f, 10, -30.5f});
  // Seen along y the box is the rectangle x 20..70, z -80..-30 on screen.
  EXPECT_TRUE(Shows(gl.Pixel(45, 99 - 30), GREEN));
  EXPECT_TRUE(Shows(gl.Pixel(20, 99 - 55), GREEN));
  EXPECT_TRUE(Shows(gl.Pixel(45, 99 - 55), RGB8{0, 0, 0}));
}

}  // namespace

// A level outlives the window it was first drawn in: in the next context, whose list and
// texture names mean nothing or something else, it builds its own list over its own
// uploads of the same textures.
TEST(LevelDrawContexts, ANewContextBuildsItsOwnListAndTextures) {
  TempDir dir;
  ORVLEVEL level;
  const std::string path = dir.File("green.bmp");
  WriteBmp4x4(path, [](int, int) { return GREEN; });
  struct ONELEVEL : SCENE {
    ORVLEVEL* level;
    void DrawWorld() override { level->DrawLevel(false, false, nullptr); }
  } scene;
  scene.level = &level;
  SIDE& wall = level.segments[0]->side[5];
  for (VECTOR3D& c : wall.cornerColour) c = {1, 1, 1};
  wall.texture = level.Add(path.c_str());
  for (const char* round : {"first context", "second context"}) {
    TestGLContext gl{W, H};
    TestSurface surface{gl};
    ORVRENDER renderer{&surface};
    renderer.SetScene(&scene);
    renderer.Draw();
    EXPECT_TRUE(Shows(gl.Pixel(160, 120), GREEN)) << round << ", building";
    renderer.Draw();
    EXPECT_TRUE(Shows(gl.Pixel(160, 120), GREEN)) << round << ", over the list";
  }
}

namespace {

// In the editor an open passage is an outline: through it the view reaches the segment
// beyond (whose far wall is green here), where the invisible-side texture once hid it.
// Untextured doors, grates and windows each have a look of their own, unlike a wall's.
TEST_F(LevelDraw, InTheEditorAPassageShowsTheSegmentBeyondAndEachWallTypeItsOwnLook) {
  level.DisableDisplayList();
  untextured = true;
  SEGMENT beyond = *level.segments[0];
  for (int k = 0; k < CORNER_COUNT; ++k) {
    // Slots of the -z face (bit 2) are new, 200 further on; the others are segment 0's
    // -z face, so that side 4 of the new segment lies on segment 0's side 5.
    const VECTOR3D c = DefaultCubeCorner(k);
    beyond.vertex[k] = (k & 4) ? level.Add(VECTOR3D(c.x, c.y, c.z - 200)) : level.segments[0]->vertex[k | 4];
  }
  beyond.neighbour[4] = 0;
  beyond.side[4].texture = -1;
  beyond.side[4].wallType = WALL_PASSABLE;
  beyond.side[5].texture = AddTexture("green.bmp", [](int, int) { return GREEN; });
  const int b = level.Add(beyond);
  level.segments[0]->neighbour[5] = b;
  Wall().texture = -1;

  struct LOOK {
    int32_t wallType;
    RGB8 seen;
  } looks[] = {{WALL_PASSABLE, {}}, {WALL_NORMAL, {}}, {WALL_DOOR, {}}, {WALL_SHOOTTHROUGH, {}},
               {WALL_SEETHROUGH, {}}};
  for (LOOK& look : looks) {
    Wall().wallType = look.wallType;
    level.segments[b]->side[4].wallType = look.wallType;
    Frame();
    look.seen = At(160, 120);
  }
  EXPECT_TRUE(Shows(looks[0].seen, GREEN)) << "the passage lets the segment beyond show";
  for (size_t i = 1; i < std::size(looks); ++i) {
    EXPECT_FALSE(Shows(looks[i].seen, GREEN)) << looks[i].wallType;
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(Near(looks[i].seen, looks[j].seen, 12))
          << "wall types " << looks[j].wallType << " and " << looks[i].wallType << " look alike";
    }
  }
  // Selected, the passage blinks: in the dimmed phase it is filled, so it shows as selected.
  Wall().wallType = WALL_PASSABLE;
  level.segments[b]->side[4].wallType = WALL_PASSABLE;
  selection.segment = 0;
  selection.side = 5;
  marked = &selection;
  dimmed = true;
  Frame();
  EXPECT_FALSE(Shows(At(160, 120), GREEN));
  dimmed = false;
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
  marked = nullptr;
  // The game draws none of them: the passage shows the segment beyond there as well.
  untextured = false;
  Frame();
  EXPECT_TRUE(Shows(At(160, 120), GREEN));
}

}  // namespace

namespace {

// A light and a start point put in one place: the later label goes a line lower, so that
// the light's reads in full in its colour and the point's (crossed only by the edge of the
// boxes in front of it) in white.
TEST_F(LevelDraw, LabelsOfMarkersInOnePlaceAreOffsetSoEachReads) {
  level.DisableDisplayList();
  untextured = markers = true;
  Colour(Wall(), {0.2f, 0.2f, 0.2f});
  Wall().texture = 7;
  ASSERT_GE(level.Add(STATICLIGHT{{0, 0, -60}, {1, 0, 1}, 10000.0f}), 0);
  ASSERT_GE(level.Add(SPECPOINT{{0, 0, -60}, SPECPOINT_START}), 0);
  Frame();
  double x, y;
  Project({0, 0, -60}, x, y);
  EXPECT_TRUE(TextShown(gl, "10000", x, y, MAGENTA));
  const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y)) - FONT_PIXEL_HEIGHT;
  const std::vector<uint8_t> mask = TextMask(std::string("SP start"), px, py, W, H);
  int lit = 0, white = 0;
  for (int row = 0; row < H; ++row) {
    for (int col = 0; col < W; ++col) {
      if (!mask[static_cast<size_t>(row) * W + col]) continue;
      ++lit;
      // The raster position may round a pixel either way.
      bool shown = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) shown = shown || Shows(At(col + dx, H - 1 - (row + dy)), WHITE);
      }
      white += shown;
    }
  }
  ASSERT_GT(lit, 20);
  EXPECT_GT(white, lit * 9 / 10);
}

}  // namespace
