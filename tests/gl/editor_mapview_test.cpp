// The map views beside the 3D view, drawn and used through the editor's window under the
// offscreen video driver: what a person sees in them, and what presses, drags, the wheel
// and the middle button do there.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "builder/mapview.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/edit/group.h"
#include "orv/edit/lighting.h"
#include "orv/edit/transform.h"
#include "orv/orvlevel.h"
#include "test_support.h"

using namespace builder;

namespace {

class EditorMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    RunPass();
    int w, h;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    top = h - window.GetClientRect().bottom;
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
  }

  void Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = id;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = scancode;
      e.key.keysym.sym = sym;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
    RunPass();
    RunPass();
  }
  void Button(int x, int y, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y + top;
    SDL_PushEvent(&e);
  }
  void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y + top;
    SDL_PushEvent(&e);
  }
  void Wheel(int x, int y, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y + top;
    SDL_PushEvent(&e);
    RunPass();
  }
  // The pane of a map in the layout now.
  RECT PaneOf(MAPKIND kind) const {
    VIEWPANE panes[MAX_PANES];
    const int n = Kernel->Panes(panes);
    for (int i = 0; i < n; ++i) {
      if (panes[i].map == kind) return panes[i].rect;
    }
    ADD_FAILURE() << "no pane for map " << kind;
    return {};
  }
  // Where a world point shows in a map's pane (client pixels, top-left origin), as a
  // person reads the maps: from above +x to the right and -z up the screen; the front +x
  // right and +y up; the side -z right and +y up.
  void ShowsAt(MAPKIND kind, const VECTOR3D& p, int& x, int& y) const {
    const RECT r = PaneOf(kind);
    const MAPVIEW& m = Kernel->maps[kind];
    const float across = kind == MAP_SIDE ? -p.z : p.x;
    const float down = kind == MAP_TOP ? p.z : -p.y;
    x = static_cast<int>(std::floor((r.left + r.right) * 0.5f + (across - m.centreU) / m.unitsPerPixel));
    y = static_cast<int>(std::floor((r.top + r.bottom) * 0.5f + (down + m.centreV) / m.unitsPerPixel));
  }

  TempDir config;
  ORVEWINDOW window;
  Uint32 id = 0;
  int top = 0;
};

// The frame just drawn, as a person sees it: client pixels from the top-left.
struct PICTURE {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(h - 1 - y) * w + x) * 3]; }
};

PICTURE Take(const FRAMEWINDOW& window) {
  PICTURE p;
  const RECT client = window.GetClientRect();
  p.w = client.right;
  p.h = client.bottom;
  p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p.w, p.h, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
  return p;
}

// Whether a pixel has the colour (within a few steps of rounding).
bool Is(const unsigned char* p, const float colour[3]) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(p[c] - static_cast<int>(std::lround(colour[c] * 255.0f))) > 3) return false;
  }
  return true;
}

// Whether the colour is at a pixel or one of its neighbours: a one-pixel line may fall on
// either side of the place it was drawn at.
bool Near(const PICTURE& p, int x, int y, const float colour[3]) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (Is(p.At(x + dx, y + dy), colour)) return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(EditorMaps, F4CyclesThroughTheFiveLayouts) {
  const VIEWLAYOUT expected[] = {LAYOUT_3D_TOP, LAYOUT_3D_FRONT, LAYOUT_3D_SIDE, LAYOUT_FOUR, LAYOUT_3D};
  for (const VIEWLAYOUT layout : expected) {
    Press(SDL_SCANCODE_F4, SDLK_F4);
    EXPECT_EQ(Kernel->layout, layout);
  }
}

TEST_F(EditorMaps, TheFourViewsShowTheEdgesTheGroupTheMarkersTheCameraAndTheGrid) {
  AddLight(*CurrentLevel, {50, 0, -50}, 255, 0, 0, 1000);
  Kernel->layout = LAYOUT_FOUR;
  for (MAPVIEW& m : Kernel->maps) m = {0.0f, 0.0f, 1.0f};
  EditorView()->Draw();
  PICTURE picture = Take(window);
  int x, y;
  // Above: the cube's edge x = 100 at the right, over all of its depth.
  for (const float z : {-60.0f, 0.0f, 60.0f}) {
    ShowsAt(MAP_TOP, {100, 0, z}, x, y);
    EXPECT_TRUE(Near(picture, x, y, MAP_EDGE_COLOUR)) << "top edge at z " << z;
  }
  // The front: its edge y = 100 along the top; the side: its edge z = -100 at the right.
  ShowsAt(MAP_FRONT, {30, 100, 0}, x, y);
  EXPECT_TRUE(Near(picture, x, y, MAP_EDGE_COLOUR));
  ShowsAt(MAP_SIDE, {0, 30, -100}, x, y);
  EXPECT_TRUE(Near(picture, x, y, MAP_EDGE_COLOUR));
  // The grid every 32 units outside the cube, plain ground between its lines.
  ShowsAt(MAP_TOP, {128, 0, -50}, x, y);
  EXPECT_TRUE(Near(picture, x, y, MAP_GRID_COLOUR));
  ShowsAt(MAP_TOP, {144, 0, -48}, x, y);
  EXPECT_TRUE(Is(picture.At(x, y), MAP_BACKGROUND));
  // The red light's marker, and the camera at (100, 100, 100) with its view cone towards
  // the cube's middle.
  ShowsAt(MAP_TOP, {50, 0, -50}, x, y);
  const float red[3] = {1, 0, 0};
  EXPECT_TRUE(Is(picture.At(x, y), red));
  ShowsAt(MAP_TOP, {100, 100, 100}, x, y);
  EXPECT_TRUE(Is(picture.At(x, y), MAP_CAMERA_COLOUR));
  // Its left edge runs along forward - right flattened: (-1.207, -0.207) on the map.
  ShowsAt(MAP_TOP, {100 - 19.71f, 100, 100 + 3.38f}, x, y);
  EXPECT_TRUE(Near(picture, x, y, MAP_CAMERA_COLOUR)) << "the cone's left edge";
  // The 3D view keeps the upper left quarter: its green y axis runs through it.
  const RECT view = Kernel->View3D();
  bool green = false;
  for (int gx = view.left; gx < view.right && !green; ++gx) {
    const unsigned char* p = picture.At(gx, view.top + 10);
    green = p[1] > 200 && p[0] < 60 && p[2] < 60;
  }
  EXPECT_TRUE(green);

  // The group shows in the maps' own colour; without the grid the ground is plain.
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  Press(SDL_SCANCODE_G, SDLK_g);
  EXPECT_FALSE(Kernel->gridShown);
  EditorView()->Draw();
  picture = Take(window);
  ShowsAt(MAP_TOP, {100, 0, 0}, x, y);
  EXPECT_TRUE(Near(picture, x, y, MAP_GROUP_COLOUR));
  ShowsAt(MAP_TOP, {128, 0, -50}, x, y);
  EXPECT_TRUE(Is(picture.At(x, y), MAP_BACKGROUND));
}

TEST_F(EditorMaps, APressSelectsADragMovesByGridStepsInOneUndoStep) {
  Kernel->layout = LAYOUT_3D_TOP;
  Kernel->maps[MAP_TOP] = {0.0f, 0.0f, 1.0f};
  int x, y;
  ShowsAt(MAP_TOP, {0, 0, 0}, x, y);
  Button(x, y, SDL_BUTTON_LEFT, true);
  Button(x, y, SDL_BUTTON_LEFT, false);
  RunPass();
  EXPECT_EQ(Kernel->selection.segment, 0);
  EXPECT_TRUE(Kernel->group.Empty());
  EXPECT_FALSE(window.Modified()) << "a press alone moves nothing";
  SDL_SetModState(KMOD_LSHIFT);
  Button(x, y, SDL_BUTTON_LEFT, true);
  Button(x, y, SDL_BUTTON_LEFT, false);
  RunPass();
  SDL_SetModState(KMOD_NONE);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{0}));

  // 40 pixels right and 10 up at a unit a pixel: one 32-unit step along x, none along -z
  // (10 rounds to none), whichever way the pointer went in between.
  const VECTOR3D corner = *CurrentLevel->vertices[0];
  Button(x, y, SDL_BUTTON_LEFT, true);
  Move(x + 80, y - 50);
  Move(x + 40, y - 10);
  Button(x + 40, y - 10, SDL_BUTTON_LEFT, false);
  RunPass();
  EXPECT_EQ(*CurrentLevel->vertices[0], corner + VECTOR3D(32, 0, 0));
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(*CurrentLevel->vertices[0], corner) << "the whole drag is one step";
  EXPECT_FALSE(window.Modified());
}

TEST_F(EditorMaps, TheWheelZoomsAboutThePointerAndTheMiddleButtonPans) {
  Kernel->layout = LAYOUT_3D_FRONT;
  Kernel->maps[MAP_FRONT] = {0.0f, 0.0f, 2.0f};
  int x, y;
  ShowsAt(MAP_FRONT, {100, 100, 0}, x, y);
  Wheel(x, y, 1);
  EXPECT_FLOAT_EQ(Kernel->maps[MAP_FRONT].unitsPerPixel, 1.6f);
  int x2, y2;
  ShowsAt(MAP_FRONT, {100, 100, 0}, x2, y2);
  EXPECT_NEAR(x2, x, 1);
  EXPECT_NEAR(y2, y, 1);
  Wheel(x, y, -2);
  EXPECT_FLOAT_EQ(Kernel->maps[MAP_FRONT].unitsPerPixel, 2.5f);

  const MAPVIEW before = Kernel->maps[MAP_FRONT];
  Button(x, y, SDL_BUTTON_MIDDLE, true);
  Move(x + 10, y + 20);
  Button(x + 10, y + 20, SDL_BUTTON_MIDDLE, false);
  RunPass();
  // The map follows the pointer: what was under it is under it still.
  EXPECT_FLOAT_EQ(Kernel->maps[MAP_FRONT].centreU, before.centreU - 10 * 2.5f);
  EXPECT_FLOAT_EQ(Kernel->maps[MAP_FRONT].centreV, before.centreV + 20 * 2.5f);
  // The wheel over the 3D view zooms no map.
  const RECT view = Kernel->View3D();
  Wheel((view.left + view.right) / 2, (view.top + view.bottom) / 2, 1);
  EXPECT_FLOAT_EQ(Kernel->maps[MAP_FRONT].unitsPerPixel, 2.5f);
}

TEST_F(EditorMaps, BesideAMapTheThreeDViewStillPicksTheSideInItsOwnPane) {
  Kernel->layout = LAYOUT_3D_SIDE;
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 50};
  view.forward = {0, 0, -1};
  view.up = {0, 1, 0};
  view.right = {1, 0, 0};
  view.Draw();
  const RECT pane = Kernel->View3D();
  // The middle of the left half looks straight at side 5 (z = -100); a quarter of the way
  // across it the side 3 (x = -100) wall shows, seen from 150 units away at this height.
  const int cx = (pane.left + pane.right) / 2, cy = (pane.top + pane.bottom) / 2;
  EXPECT_TRUE(Kernel->Pick(cx, cy, window));
  EXPECT_EQ(Kernel->selection.side, 5);
  EXPECT_TRUE(Kernel->Pick(pane.left + 2, cy, window));
  EXPECT_EQ(Kernel->selection.side, 3);
  // A point in the map pane is no ray of the 3D view.
  EXPECT_FALSE(Kernel->Pick(pane.right + 20, cy, window));
}

TEST_F(EditorMaps, ARubberBandTakesWhatLiesWhollyInsideIt) {
  const GROUP cube = CopyGroup(*CurrentLevel, {}, {0, 0, 0});
  GROUPSELECTION pasted;
  std::string reason;
  ASSERT_TRUE(PasteGroup(*CurrentLevel, cube, {400, 0, 0}, pasted, reason));
  AddLight(*CurrentLevel, {400, 0, 0}, 255, 255, 255, 1000);
  Kernel->layout = LAYOUT_3D_TOP;
  Kernel->maps[MAP_TOP] = {200.0f, 0.0f, 2.0f};
  const auto band = [&](const VECTOR3D& from, const VECTOR3D& to, bool shift) {
    int x0, y0, x1, y1;
    ShowsAt(MAP_TOP, from, x0, y0);
    ShowsAt(MAP_TOP, to, x1, y1);
    SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
    Button(x0, y0, SDL_BUTTON_LEFT, true);
    Move(x1, y1);
    RunPass();
    EXPECT_EQ(Kernel->bandMap, MAP_TOP) << "the band is drawn while the button is down";
    Button(x1, y1, SDL_BUTTON_LEFT, false);
    RunPass();
    SDL_SetModState(KMOD_NONE);
  };
  // Around the first cube; then, with Shift, around the second with its light.
  band({-120, 0, 120}, {120, 0, -120}, false);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{0}));
  EXPECT_TRUE(Kernel->group.lights.empty());
  band({510, 0, -130}, {290, 0, 130}, true);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{0, 1}));
  EXPECT_EQ(Kernel->group.lights, (std::set<int>{0}));
  // Half over a cube takes nothing of it; without Shift the group is what the band holds.
  band({-120, 0, 120}, {0, 0, -120}, false);
  EXPECT_TRUE(Kernel->group.Empty());
}

TEST_F(EditorMaps, APasteWithThePointerOverAMapLandsUnderThePointer) {
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  Press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  Kernel->layout = LAYOUT_3D_TOP;
  Kernel->maps[MAP_TOP] = {0.0f, 0.0f, 2.0f};
  int x, y;
  ShowsAt(MAP_TOP, {-300, 0, 250}, x, y);
  window.SetCursorPos(x, y);
  RunPass();
  Press(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
  ASSERT_EQ(CurrentLevel->segments.Count(), 2);
  // The cube's middle goes to (-300, 0, 250) to the grid's 32: (-288, 0, 256), its height
  // as it was.
  VECTOR3D middle;
  for (const int v : CurrentLevel->segments[1]->vertex) middle += *CurrentLevel->vertices[v];
  middle = middle / 8.0f;
  EXPECT_EQ(middle, (VECTOR3D{-288, 0, 256}));
}

namespace {

// Whether one of the segment's corners lies at p.
bool HasCorner(const ORVLEVEL& level, int segment, const VECTOR3D& p) {
  for (const int v : level.segments[segment]->vertex) {
    if (Length(*level.vertices[v] - p) < 1e-3f) return true;
  }
  return false;
}

// The side of segment 0 whose corners all lie at x = at.
int SideAtX(const ORVLEVEL& level, float at) {
  for (int s = 0; s < SIDE_COUNT; ++s) {
    VECTOR3D c[4];
    if (level.SideCornerPoints(0, s, c) && c[0].x == at && c[1].x == at && c[2].x == at && c[3].x == at) return s;
  }
  return -1;
}

}  // namespace

// The new cube's +x side (x = 100, y and z +-100) grown 200 deep: its far corners at
// x = 300 go to the nearest grid points, which may widen or narrow the new segment.
TEST_F(EditorMaps, AltSGrowsASegmentWhoseNewCornersSnapToTheGridWhileItIsOn) {
  struct {
    int step;  // into the grid's steps; -1: the grid off
    float scale;  // of the cube before growing
    float x, yz;  // where the far corners land
  } const cases[] = {
      {-1, 1.0f, 300, 100}, {0, 1.0f, 304, 104}, {1, 1.0f, 304, 96}, {2, 1.0f, 288, 96},
      {3, 1.0f, 320, 128},  {4, 1.0f, 256, 128},
      // A cube 20 wide: on the 128 grid its far corners would all fall on x = 0, a flat
      // segment, so they stay where they fell.
      {4, 0.1f, 30, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid step " << c.step << ", cube scaled " << c.scale);
    std::string reason;
    if (c.scale != 1.0f) {
      ASSERT_TRUE(TransformGroup(*CurrentLevel, {}, {0, 0, 0}, ScaleBy(c.scale), reason)) << reason;
    }
    const float side = 100.0f * c.scale;
    const int s = SideAtX(*CurrentLevel, side);
    ASSERT_GE(s, 0);
    Kernel->selection = {0, s, 0};
    Kernel->gridStep = c.step < 0 ? DEFAULT_GRID_STEP : c.step;
    if (c.step < 0) Press(SDL_SCANCODE_G, SDLK_g);
    ASSERT_EQ(Kernel->gridShown, c.step >= 0);
    Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
    ASSERT_EQ(CurrentLevel->segments.Count(), 2);
    int grown = -1;
    for (int i = 1; i < MAX_SEGMENTS && grown < 0; ++i) {
      if (CurrentLevel->segments[i]) grown = i;
    }
    for (const float y : {-1.0f, 1.0f}) {
      for (const float z : {-1.0f, 1.0f}) {
        EXPECT_TRUE(HasCorner(*CurrentLevel, grown, {c.x, y * c.yz, z * c.yz})) << "far corner " << y << ", " << z;
        EXPECT_TRUE(HasCorner(*CurrentLevel, grown, {side, y * side, z * side})) << "near corner " << y << ", " << z;
      }
    }
    if (c.step < 0) Press(SDL_SCANCODE_G, SDLK_g);
    // Undone, the next case starts from the cube alone.
    Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
    ASSERT_EQ(CurrentLevel->segments.Count(), 1);
    if (c.scale != 1.0f) {
      ASSERT_TRUE(TransformGroup(*CurrentLevel, {}, {0, 0, 0}, ScaleBy(1.0f / c.scale), reason)) << reason;
    }
  }
}

// The selected corner dragged on the map from above to (141, y, 37), unit a pixel: on
// the grid's points while it is on, under the pointer while it is off; its height stays.
TEST_F(EditorMaps, TheSelectedCornerDraggedOnAMapLandsOnTheGrid) {
  Kernel->layout = LAYOUT_3D_TOP;
  Kernel->maps[MAP_TOP] = {0.0f, 0.0f, 1.0f};
  struct {
    int step;  // -1: the grid off
    float x, z;
  } const cases[] = {
      {-1, 141, 37}, {0, 144, 40}, {1, 144, 32}, {2, 128, 32}, {3, 128, 64}, {4, 128, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid step " << c.step);
    Kernel->selection = {0, SideAtX(*CurrentLevel, 100), 0};
    Kernel->gridStep = c.step < 0 ? DEFAULT_GRID_STEP : c.step;
    if (c.step < 0) Press(SDL_SCANCODE_G, SDLK_g);
    ASSERT_EQ(Kernel->gridShown, c.step >= 0);
    const VECTOR3D* corner = SelectedCornerVertex(*CurrentLevel, Kernel->selection);
    ASSERT_NE(corner, nullptr);
    const VECTOR3D start = *corner;
    int x0, y0, x1, y1;
    ShowsAt(MAP_TOP, start, x0, y0);
    ShowsAt(MAP_TOP, {141, start.y, 37}, x1, y1);
    Button(x0, y0, SDL_BUTTON_LEFT, true);
    Move(x1, y1);
    Button(x1, y1, SDL_BUTTON_LEFT, false);
    RunPass();
    if (c.step < 0) {
      EXPECT_NEAR(corner->x, c.x, 1.0f);
      EXPECT_NEAR(corner->z, c.z, 1.0f);
    } else {
      EXPECT_EQ(corner->x, c.x);
      EXPECT_EQ(corner->z, c.z);
    }
    EXPECT_EQ(corner->y, start.y);
    EXPECT_EQ(CurrentLevel->segments.Count(), 1);
    EXPECT_TRUE(Kernel->group.Empty()) << "the press took the corner, not the segment";
    if (c.step < 0) Press(SDL_SCANCODE_G, SDLK_g);
    Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(*SelectedCornerVertex(*CurrentLevel, Kernel->selection), start) << "the drag is one undo step";
  }
}
