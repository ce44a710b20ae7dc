// A level designer's session in the real orvbuilder under its own X server: segments grown
// from picked sides, a door and a recharger set in their dialogs, a texture loaded in the
// manager, applied, scaled and given coordinates, the camera flown inside, a start point,
// a light, the lighting, an enemy ship and the five items placed, the level saved. The
// saved file must pass the level file tool's check and hold what the session built.
//
// The test keeps a copy of the level, edited by the same operations, to know where each
// side it wants appears on screen (through the editor's own picking rule) and what the
// saved file must hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "e2e_support.h"
#include "orv/edit/camera.h"
#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/intersect.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

constexpr int START_TIMEOUT_MS = 30000;
constexpr int CHANGE_TIMEOUT_MS = 15000;

// X key codes (evdev code + 8).
constexpr int KEY_KP8 = 80;
constexpr int KEY_F2 = 68;
constexpr int KEY_RETURN = 36;
constexpr int KEY_CTRL = 37;
constexpr int KEY_SHIFT = 50;
constexpr int KEY_ALT = 64;
constexpr int KEY_S = 39;
constexpr int KEY_T = 28;
constexpr int KEY_W = 25;
constexpr int KEY_L = 46;

// Where the menu bar shows "Cuccok".
constexpr int THINGS_MENU_X = 250;
// Dialog layout, measured from the top left corner of the dialog's title bar: the rows of
// radio buttons, and the texture manager's list and buttons.
constexpr int RADIO_PITCH = 26;
constexpr int MANAGER_LIST_X = 60, MANAGER_LIST_Y = 60, MANAGER_LIST_PITCH = 20;
constexpr int MANAGER_BUTTONS_Y = 309, MANAGER_APPLY_X = 47, MANAGER_LOAD_X = 140;
// Menu rows: the first one's centre below the bar, and the distance between rows.
constexpr int MENU_FIRST_ROW = 16, MENU_ROW_PITCH = 20;

constexpr uint8_t TITLE_BAR[3] = {41, 74, 122};
constexpr uint8_t RADIO_DOT[3] = {66, 150, 250};

bool IsGreen(const uint8_t* p) {
  return p[1] > 150 && p[0] < 90 && p[2] < 90;
}

EDITCAMERA StartCamera() {
  EDITCAMERA c;
  c.eye = {100, 100, 100};
  MoveFrame(6, 0.7853982f, c.eye, c.forward, c.up, c.right);
  MoveFrame(8, 0.7853982f, c.eye, c.forward, c.up, c.right);
  return c;
}

// The side a click along this ray picks, by the editor's rule: the nearest side whose
// triangles face the camera. False when none.
bool PickedSide(ORVLEVEL& level, const VECTOR3D& origin, const VECTOR3D& direction, int& segment, int& side) {
  float best = 1e20f;
  bool hit = false;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level.segments[i]) continue;
    for (int s = 0; s < 6; ++s) {
      const VECTOR3D* c = level.SideCornerPoints(i, s);
      float t, u, v;
      if (!(RayTriangle(c[0], c[1], c[2], origin, direction, t, u, v, true) ||
            RayTriangle(c[0], c[2], c[3], origin, direction, t, u, v, true))) {
        continue;
      }
      if (best > t) {
        best = t;
        segment = i;
        side = s;
        hit = true;
      }
    }
  }
  return hit;
}

class LevelBuilding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    program = std::make_unique<PROGRAM>(server, BinPath("orvbuilder"), std::vector<std::string>{},
                                        temp.File("log"));
    ASSERT_TRUE(
        WaitUntil([&] { return !(window = FindWindow(server, "Orvane Builder")).empty(); }, START_TIMEOUT_MS))
        << program->Log();
    ASSERT_TRUE(WaitUntil([&] { return ReadLayout(); }, START_TIMEOUT_MS)) << program->Log();
    server.Run("xdotool windowfocus --sync " + window);
  }
  void TearDown() override {
    if (HasFailure()) {
      const SCREENSHOT shot = TakeScreenshot(server);
      if (!shot.Empty()) shot.SavePng(BinPath("../e2e-failures-LevelBuilding.png"));
      std::fprintf(stderr, "%s\n", program->Log().c_str());
    }
  }

  // The client area starts right under the menu bar, where the green axis begins.
  bool ReadLayout() {
    if (!WindowGeometry(server, window, wx, wy, ww, wh)) return false;
    const SCREENSHOT shot = TakeScreenshot(server);
    if (shot.Empty() || wx + ww > shot.width || wy + wh > shot.height) return false;
    for (int y = wy; y < wy + wh / 2; ++y) {
      for (int dx = -1; dx <= 0; ++dx) {
        if (IsGreen(shot.At(wx + ww / 2 + dx, y))) {
          top = y - wy;
          return top > 0;
        }
      }
    }
    return false;
  }

  void Xdo(const std::string& arguments) { server.Run("xdotool " + arguments); }
  void Key(int code) { Xdo("key " + std::to_string(code)); }
  void Chord(std::initializer_list<int> modifiers, int code) {
    std::string a;
    for (const int m : modifiers) a += "keydown " + std::to_string(m) + " ";
    a += "key " + std::to_string(code);
    for (const int m : modifiers) a += " keyup " + std::to_string(m);
    Xdo(a);
  }
  // A dialog's first field takes the keys from its first frame on: wait for that.
  void Type(const std::string& text) {
    WaitUntil([] { return false; }, 400);
    Xdo("type --delay 40 '" + text + "'");
  }
  void ClickAt(int screenX, int screenY) {
    Xdo("mousemove " + std::to_string(screenX) + " " + std::to_string(screenY) + " click 1");
  }

  // Clicks a point of the view where the copy of the level says the side shows, well
  // inside it, and makes the same pick in the copy.
  void ClickSide(int segment, int side) {
    const int w = ww, h = wh - top;
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float aspect = static_cast<float>(h) / static_cast<float>(w);
    auto picks = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= w || y >= h) return false;
      const float nx = (x - cx) / cx, ny = (y - cy) / cy * aspect;
      const VECTOR3D d = camera.forward + camera.right * nx - camera.up * ny;
      int seg = -1, s = -1;
      return PickedSide(copy, camera.eye, d, seg, s) && seg == segment && s == side;
    };
    constexpr int MARGIN = 14;
    for (int y = 0; y < h; y += 4) {
      for (int x = 0; x < w; x += 4) {
        if (picks(x, y) && picks(x - MARGIN, y) && picks(x + MARGIN, y) && picks(x, y - MARGIN) &&
            picks(x, y + MARGIN)) {
          ClickAt(wx + x, wy + top + y);
          copy.selectedSegment = segment;
          copy.selectedSide = side;
          // The editor takes the click between frames; give it a pass or two.
          WaitUntil([] { return false; }, 200);
          return;
        }
      }
    }
    ADD_FAILURE() << "side " << side << " of segment " << segment << " does not show in the view";
  }

  // The top left corner of the title bar of the dialog on top, once one shows.
  bool WaitForDialog(int& x, int& y, int atLeastY = 0) {
    return WaitUntil(
        [&] {
          const SCREENSHOT s = TakeScreenshot(server);
          if (s.Empty()) return false;
          for (int row = wy + std::max(top, atLeastY) + 1; row < wy + wh; ++row) {
            int first = -1, count = 0;
            for (int col = wx; col < wx + ww; ++col) {
              if (std::memcmp(s.At(col, row), TITLE_BAR, 3) != 0) continue;
              if (first < 0) first = col;
              ++count;
            }
            if (count >= 100) {
              x = first;
              y = row;
              return true;
            }
          }
          return false;
        },
        CHANGE_TIMEOUT_MS, 100);
  }
  bool WaitForNoDialog() {
    int x, y;
    return WaitUntil([&] { return !WaitForDialogOnce(x, y); }, CHANGE_TIMEOUT_MS, 100);
  }
  bool WaitForDialogOnce(int& x, int& y) {
    const SCREENSHOT s = TakeScreenshot(server);
    for (int row = wy + top + 1; row < wy + wh; ++row) {
      int count = 0;
      for (int col = wx; col < wx + ww; ++col) count += std::memcmp(s.At(col, row), TITLE_BAR, 3) == 0;
      if (count >= 100) {
        x = wx;
        y = row;
        return true;
      }
    }
    return false;
  }

  // In a radio dialog just opened: clicks the row that many rows below the checked one,
  // then Enter, the dialog's confirming button.
  void ChooseRadioBelowChecked(int rows) {
    int tx, ty;
    ASSERT_TRUE(WaitForDialog(tx, ty));
    const SCREENSHOT s = TakeScreenshot(server);
    int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
    for (int y = ty; y < wy + wh; ++y) {
      for (int x = wx; x < wx + ww; ++x) {
        if (std::memcmp(s.At(x, y), RADIO_DOT, 3) != 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    ASSERT_GE(x1, 0) << "no radio button is checked";
    ClickAt((x0 + x1) / 2, (y0 + y1) / 2 + rows * RADIO_PITCH);
    WaitUntil([] { return false; }, 200);
    Key(KEY_RETURN);
    ASSERT_TRUE(WaitForNoDialog());
  }

  // Whether the rectangle shows a menu popup's plain dark grey, which the view never shows.
  static bool PlainPopup(const SCREENSHOT& s, int x0, int y0, int x1, int y1) {
    if (s.Empty()) return false;
    int plain = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = s.At(x, y);
        const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
        // The popup is nearly opaque: what lies behind tints it a little.
        plain += hi - lo <= 12 && lo >= 12 && hi <= 50;
        ++all;
      }
    }
    return all > 0 && plain * 10 >= all * 8;
  }
  // The popup of "Cuccok": a patch right of its rows' text.
  bool ThingsPopupOpen() const {
    return PlainPopup(TakeScreenshot(server), wx + THINGS_MENU_X + 130, wy + top + 28,
                      wx + THINGS_MENU_X + 160, wy + top + 44);
  }

  // Cuccok, then a submenu by its row, then an item of the submenu by its row. A submenu
  // opens right of the popup where it fits, over it where it does not ("Pontok").
  void ThingsMenu(int submenuRow, int itemRow) {
    static constexpr int SUBMENU_ITEM_X[3] = {480, 300, 480};
    Xdo("mousemove " + std::to_string(wx + THINGS_MENU_X) + " " + std::to_string(wy + top / 2) + " click 1");
    ASSERT_TRUE(WaitUntil([&] { return ThingsPopupOpen(); }, CHANGE_TIMEOUT_MS, 100));
    const SCREENSHOT open = TakeScreenshot(server);
    const int rowY = wy + top + MENU_FIRST_ROW + submenuRow * MENU_ROW_PITCH;
    const int itemX = wx + SUBMENU_ITEM_X[submenuRow];
    const int itemY = rowY + itemRow * MENU_ROW_PITCH;
    ClickAt(wx + THINGS_MENU_X + 10, rowY);
    ASSERT_TRUE(WaitUntil(
        [&] { return !TakeScreenshot(server).SameIn(open, itemX - 20, itemY - 6, itemX + 20, itemY + 6); },
        CHANGE_TIMEOUT_MS, 100));
    WaitUntil([] { return false; }, 200);
    ClickAt(itemX, itemY);
    ASSERT_TRUE(WaitUntil([&] { return !ThingsPopupOpen(); }, CHANGE_TIMEOUT_MS, 100));
  }

  TempDir temp;
  XSERVER server;
  std::unique_ptr<PROGRAM> program;
  std::string window;
  int wx = 0, wy = 0, ww = 0, wh = 0, top = 0;
  ORVLEVEL copy;
  EDITCAMERA camera = StartCamera();
};

TEST_F(LevelBuilding, ADesignersSessionSavesALevelThatPassesTheCheck) {
  const std::string file = temp.File("built.ORVLevel");

  // Two segments grown out of the cube's far sides.
  ClickSide(0, 5);
  Chord({KEY_ALT}, KEY_S);
  ASSERT_TRUE(GrowSegment(copy));
  ClickSide(0, 3);
  Chord({KEY_ALT}, KEY_S);
  ASSERT_TRUE(GrowSegment(copy));

  // The passage to the first one becomes a door; the cube a recharger.
  ClickSide(0, 5);
  Key(KEY_W);
  ChooseRadioBelowChecked(2);  // Átjárható -> Ajtó
  copy.segments[0]->side[5].wallType = WALL_DOOR;
  Key(KEY_S);
  ChooseRadioBelowChecked(1);  // Normál -> Újratöltő
  copy.segments[0]->segmentType = SEGMENT_RECHARGER;

  // A texture loaded in the manager becomes the current texture.
  Chord({KEY_CTRL}, KEY_T);
  int tx, ty;
  ASSERT_TRUE(WaitForDialog(tx, ty));
  ClickAt(tx + MANAGER_LOAD_X, ty + MANAGER_BUTTONS_Y);
  int cx, cy;
  ASSERT_TRUE(WaitForDialog(cx, cy, ty - wy + 1)) << "no file chooser";
  Type("FloorPlate.bmp");
  Key(KEY_RETURN);
  WaitUntil([] { return false; }, 500);
  ClickAt(tx + MANAGER_LIST_X, ty + MANAGER_LIST_Y + MANAGER_LIST_PITCH);
  WaitUntil([] { return false; }, 200);
  ClickAt(tx + MANAGER_APPLY_X, ty + MANAGER_BUTTONS_Y);
  ASSERT_TRUE(WaitForNoDialog());
  ASSERT_EQ(copy.Add("FloorPlate.bmp"), 1);
  copy.currentTexture = 1;

  // Applied to the floor, its coordinates restored, stretched along s and confirmed.
  ClickSide(0, 2);
  Key(KEY_T);
  ApplyTexture(copy);
  Chord({KEY_CTRL, KEY_ALT}, KEY_T);
  RestoreTexture(copy);
  Chord({KEY_ALT}, KEY_T);
  ASSERT_TRUE(WaitForDialog(tx, ty));
  Type("2");
  Key(KEY_RETURN);  // Alkalmaz: the dialog stays
  WaitUntil([] { return false; }, 300);
  Xdo("key Escape");  // a one-digit code would be read as the digit key
  ASSERT_TRUE(WaitForNoDialog());
  TEXSETTINGS stretch;
  stretch.scaleS = 2;
  ApplyTexSettings(copy.segments[0]->side[2].texCoord, stretch);
  Chord({KEY_SHIFT}, KEY_T);
  ASSERT_TRUE(WaitForDialog(tx, ty));
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitForNoDialog());

  // Into the cube, where the start point marks the camera: the first save tells where.
  Xdo("keydown " + std::to_string(KEY_KP8) + " sleep 0.4 keyup " + std::to_string(KEY_KP8));
  WaitUntil([] { return false; }, 300);
  ThingsMenu(1, 1);  // Pontok -> Egyfős játékos kezdőpont
  Key(KEY_F2);
  ASSERT_TRUE(WaitForDialog(tx, ty)) << "no save chooser";
  Type(file);
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(file).size() > 0; }, CHANGE_TIMEOUT_MS));
  ASSERT_TRUE(WaitForNoDialog());
  {
    ORVLEVEL first(file.c_str());
    ASSERT_NE(first.specPoints[0], nullptr);
    camera.eye = first.specPoints[0]->position;
  }
  ASSERT_TRUE(std::fabs(camera.eye.x) < 100 && std::fabs(camera.eye.y) < 100 && std::fabs(camera.eye.z) < 100)
      << "the camera did not end inside the cube";
  PlaceStartPoint(copy, camera.eye);

  // A light at the camera, the lighting, an enemy and the five items.
  Chord({KEY_CTRL}, KEY_L);
  ASSERT_TRUE(WaitForDialog(tx, ty));
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitForNoDialog());
  AddLight(copy, camera.eye, 255, 255, 255, DEFAULT_LIGHT_BRIGHTNESS);
  Chord({KEY_CTRL, KEY_ALT}, KEY_L);
  ComputeLighting(copy);
  ThingsMenu(0, 0);  // Hajók, robotok -> Ellenséges hajó
  PlaceEnemyShip(copy, camera);
  for (int item = 0; item < 5; ++item) ThingsMenu(2, item);  // Felvehető cuccok

  const std::vector<uint8_t> firstSave = ReadFileBytes(file);
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(file) != firstSave; }, CHANGE_TIMEOUT_MS));
  WaitUntil([] { return false; }, 300);

  int status = -1;
  const std::string report = server.Run(BinPath("orvlevel") + " check '" + file + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << report;

  ORVLEVEL saved(file.c_str());
  int segments = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) segments += saved.segments[i] != nullptr;
  ASSERT_EQ(segments, 3);
  for (int i = 0; i < 3; ++i) {
    const SEGMENT& got = *saved.segments[i];
    const SEGMENT& want = *copy.segments[i];
    EXPECT_EQ(got.segmentType, want.segmentType) << i;
    for (int s = 0; s < 6; ++s) {
      EXPECT_EQ(got.neighbour[s], want.neighbour[s]) << i << " " << s;
      EXPECT_EQ(got.side[s].texture, want.side[s].texture) << i << " " << s;
      EXPECT_EQ(got.side[s].wallType, want.side[s].wallType) << i << " " << s;
      for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(got.side[s].texCoord[c].s, want.side[s].texCoord[c].s, 1e-5) << i << " " << s;
        EXPECT_NEAR(got.side[s].texCoord[c].t, want.side[s].texCoord[c].t, 1e-5) << i << " " << s;
        EXPECT_NEAR(got.side[s].cornerColour[c].x, want.side[s].cornerColour[c].x, 1e-5) << i << " " << s;
      }
    }
  }
  EXPECT_EQ(saved.segments[0]->side[5].wallType, WALL_DOOR);
  EXPECT_EQ(saved.segments[0]->segmentType, SEGMENT_RECHARGER);
  ASSERT_NE(saved.textures[1], nullptr);
  EXPECT_STREQ(saved.textures[1]->fileName, "FloorPlate.bmp");
  ASSERT_NE(saved.staticLights[0], nullptr);
  EXPECT_EQ(saved.staticLights[0]->position, camera.eye);
  EXPECT_EQ(saved.staticLights[1], nullptr);
  VECTOR3D start;
  ASSERT_TRUE(saved.FindStartPoint(start));
  EXPECT_EQ(start, camera.eye);

  std::vector<std::string> kinds;
  for (int i = 0; i < MAX_THINGS; ++i) {
    if (!saved.things[i]) continue;
    EXPECT_EQ(saved.things[i]->position, camera.eye);
    kinds.push_back(typeid(*saved.things[i]).name());
  }
  const std::vector<std::string> expected = {typeid(SPACESHIP).name(),    typeid(P_ENERGY).name(),
                                             typeid(P_TEMPEST).name(),    typeid(P_SHIELD).name(),
                                             typeid(P_LASERBOOST).name(), typeid(P_SHIPLEVEL).name()};
  EXPECT_EQ(kinds, expected);
  const auto* ship = dynamic_cast<const SPACESHIP*>(saved.things[0]);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->team, 3);
  EXPECT_EQ(ship->forward, camera.forward);
}

}  // namespace
