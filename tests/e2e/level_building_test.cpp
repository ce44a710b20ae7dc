// A level designer's session in the real orvbuilder under its own X server: segments grown
// from picked sides, a door and a recharger set in their dialogs, a texture loaded in the
// manager, applied, scaled and given coordinates, the camera flown inside, a start point,
// a light, the lighting, an enemy ship and the five items placed, the camera turned and
// flown on to grow a third segment and join it to the second, the level saved. The saved
// file must pass the level file tool's check and hold what the session built.
//
// The test keeps a copy of the level, edited by the same operations, to know where each
// side it wants appears on screen (through the editor's own picking rule) and what the
// saved file must hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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
#include "orv/selection.h"
#include "orv/spaceship.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

// The editor turns the camera by a thousandth of a radian per pixel of the pointer's offset.
constexpr float MOUSE_LOOK_RATE = 0.001f;

// X key codes (evdev code + 8).
constexpr int KEY_KP8 = 80;
constexpr int KEY_KP4 = 83;
constexpr int KEY_KP6 = 85;
constexpr int KEY_M = 58;
constexpr int KEY_F2 = 68;
constexpr int KEY_RETURN = 36;
constexpr int KEY_CTRL = 37;
constexpr int KEY_SHIFT = 50;
constexpr int KEY_ALT = 64;
constexpr int KEY_S = 39;
constexpr int KEY_T = 28;
constexpr int KEY_W = 25;
constexpr int KEY_L = 46;
constexpr int KEY_G = 42;

// Where the menu bar shows "Cuccok".
constexpr int THINGS_MENU_X = 250;
// Dialog layout, measured from the top left corner of the dialog's title bar: the rows of
// radio buttons, and the texture manager's list and buttons.
constexpr int RADIO_PITCH = 26;
// The list shows each texture's picture: rows of 32 pixels and their spacing.
constexpr int MANAGER_LIST_X = 60, MANAGER_LIST_Y = 69, MANAGER_LIST_PITCH = 36;
constexpr int MANAGER_BUTTONS_Y = 357, MANAGER_APPLY_X = 47, MANAGER_LOAD_X = 140;
// Menu rows: the first one's centre below the bar, and the distance between rows.
constexpr int MENU_FIRST_ROW = 16, MENU_ROW_PITCH = 20;

constexpr uint8_t TITLE_BAR[3] = {41, 74, 122};
constexpr uint8_t POPUP_BACKGROUND[3] = {20, 20, 20};
// A menu row under the pointer, over the popup's background.
constexpr uint8_t HOVERED_ROW[3] = {57, 124, 204};
// Pixels of a caret's height that no letter of the interface's font reaches.
constexpr int CARET_HEIGHT = 14;
constexpr uint8_t RADIO_DOT[3] = {66, 150, 250};

bool IsGreen(const uint8_t* p) {
  return p[1] > 150 && p[0] < 90 && p[2] < 90;
}

EDITCAMERA StartCamera() {
  EDITCAMERA c;
  c.eye = {100, 100, 100};
  MoveFrame(MOTION_TURN_LEFT, 0.7853982f, c.eye, c.forward, c.up, c.right);
  MoveFrame(MOTION_NOSE_DOWN, 0.7853982f, c.eye, c.forward, c.up, c.right);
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
      VECTOR3D c[4];
      level.SideCornerPoints(i, s, c);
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
    program = std::make_unique<PROGRAM>(server, std::vector<std::string>{BinPath("orvbuilder")});
    window = server.WaitForWindow("Orvane Builder");
    ASSERT_NE(window, 0u) << program->Log();
    ASSERT_TRUE(WaitUntil([&] { return ReadLayout(); })) << program->Log();
    ASSERT_TRUE(server.Focus(window));
  }
  void TearDown() override {
    if (HasFailure()) {
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(server, "LevelBuilding").c_str(),
                   program->Log().c_str());
    }
  }

  // The client area starts right under the menu bar, where the green axis begins.
  bool ReadLayout() {
    if (!server.WindowGeometry(window, wx, wy, ww, wh)) return false;
    const SCREENSHOT shot = server.Screenshot();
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

  // After a failed step the session goes no further: its input would only pile up failures
  // of no meaning.
  void Key(int code) {
    if (!HasFatalFailure()) server.Key(code);
  }
  void Chord(std::initializer_list<int> modifiers, int code) {
    if (!HasFatalFailure()) server.Chord(modifiers, code);
  }
  void Type(const std::string& text) {
    if (!HasFatalFailure()) server.Type(text);
  }
  void ClickAt(int screenX, int screenY) {
    if (!HasFatalFailure()) server.Click(screenX, screenY);
  }
  // A click on a dialog's widget, each part of it waited for where the widget shows it: the
  // move as its hover, the press as its held look, the release as the held look's end. The
  // interface reads the pointer where it is when a frame begins, so a click whose release
  // and the next move fall into one frame would be lost (a defect of the interface, left to
  // its own fix).
  void ClickWidget(int x, int y) {
    if (HasFatalFailure()) return;
    auto looks = [&](const SCREENSHOT& shot) { return shot.At(x + 30, y)[0] + 256 * shot.At(x + 30, y)[2]; };
    const int idle = looks(server.Screenshot());
    server.MoveTo(x, y);
    int hovered = idle;
    ASSERT_TRUE(WaitUntil([&] { return (hovered = looks(server.Screenshot())) != idle; }))
        << "the widget at " << x << "," << y << " shows no hover; " << Screen();
    server.ButtonDown(1);
    int held = hovered;
    ASSERT_TRUE(WaitUntil([&] { return (held = looks(server.Screenshot())) != hovered; }))
        << "the widget at " << x << "," << y << " does not look held; " << Screen();
    server.ButtonUp(1);
    ASSERT_TRUE(WaitUntil([&] { return looks(server.Screenshot()) != held; }))
        << "the widget at " << x << "," << y << " stays held; " << Screen();
  }
  // Where the failure left the screen, for the message.
  std::string Screen() const { return "screen: " + SaveFailureScreenshot(server, "LevelBuilding"); }

  // Clicks a point of the view where the copy of the level says the side shows, well
  // inside it, and makes the same pick in the copy.
  // taken tells that the editor took the click, where it is not the side's blinking.
  void ClickSide(int segment, int side, const std::function<bool()>& taken = nullptr) {
    if (HasFatalFailure()) return;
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
    // The status line covers the bottom of the view, where no blink shows.
    constexpr int STATUS_LINE = 52;
    for (int y = 0; y < h - STATUS_LINE - MARGIN; y += 4) {
      for (int x = 0; x < w; x += 4) {
        if (picks(x, y) && picks(x - MARGIN, y) && picks(x + MARGIN, y) && picks(x, y - MARGIN) &&
            picks(x, y + MARGIN)) {
          const int sx = wx + x, sy = wy + top + y;
          // A side left nearly black by the lighting shows no blink: there the next step's
          // saved outcome tells whether the click was taken.
          const bool dark = server.Screenshot().MeanBrightness(sx - 3, sy - 3, sx + 4, sy + 4) < 8;
          ClickAt(sx, sy);
          if (taken) {
            ASSERT_TRUE(WaitUntil(taken)) << "the click on side " << side << " of segment " << segment
                                          << " was not taken; " << Screen();
          } else if (!dark) {
            ASSERT_TRUE(Blinks(sx, sy))
                << "side " << side << " of segment " << segment << " was not selected; " << Screen();
          }
          copySelection.segment = segment;
          copySelection.side = side;
          return;
        }
      }
    }
    FAIL() << "side " << side << " of segment " << segment << " does not show in the view from ("
           << camera.eye.x << ", " << camera.eye.y << ", " << camera.eye.z << ") along (" << camera.forward.x
           << ", " << camera.forward.y << ", " << camera.forward.z << ")";
  }

  // Whether the patch around the point swings in brightness as the selection's blink does;
  // looks until it does or the wait runs out.
  bool Blinks(int x, int y) const {
    double low = 1e9, high = 0;
    return WaitUntil([&] {
      const double level = server.Screenshot().MeanBrightness(x - 3, y - 3, x + 4, y + 4);
      low = std::min(low, level);
      high = std::max(high, level);
      return high > 0 && high - low >= 0.2 * high;
    });
  }

  // F2 to the file chosen at the start, and the level read back once the editor has written
  // it. The file goes first, so that a save of an unchanged level shows too.
  std::unique_ptr<ORVLEVEL> Save() {
    if (HasFatalFailure()) return nullptr;
    std::remove(file.c_str());
    Key(KEY_F2);
    std::vector<uint8_t> last;
    const bool written = WaitUntil(
        [&] {
          std::vector<uint8_t> now = ReadFileBytes(file);
          const bool stable = !now.empty() && now == last;
          last = std::move(now);
          return stable;
        },
        WAIT_MS, 100);
    if (written) return std::make_unique<ORVLEVEL>(file.c_str());
    [&] { FAIL() << "the level was not saved; " << Screen(); }();
    return nullptr;
  }
  // The step once, then the saved level, which must show its effect.
  std::unique_ptr<ORVLEVEL> Saved(const std::function<void()>& step,
                                  const std::function<bool(const ORVLEVEL&)>& done, const char* what) {
    if (HasFatalFailure()) return nullptr;
    step();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    std::unique_ptr<ORVLEVEL> saved = Save();
    if (saved && !done(*saved)) {
      [&] { FAIL() << "the saved level does not show " << what << "; " << Screen(); }();
      return nullptr;
    }
    return saved;
  }
  static int Things(const ORVLEVEL& l) { return l.things.Count(); }
  static int Segments(const ORVLEVEL& l) { return l.segments.Count(); }
  static int Marks(const ORVLEVEL& l) { return l.specPoints.Count(); }
  // A thing from "Cuccok".
  std::unique_ptr<ORVLEVEL> PlaceThing(int submenuRow, int itemRow) {
    const int before = Things(copy);
    return Saved([&] { ThingsMenu(submenuRow, itemRow); },
                 [&](const ORVLEVEL& l) { return Things(l) == before + 1; }, "the thing placed");
  }
  // A key command that the copy has been given already; the save must match it.
  void CommandSaved(const std::function<void()>& press, const std::function<bool(const ORVLEVEL&)>& done,
                    const char* what) {
    const std::unique_ptr<ORVLEVEL> saved = Saved(press, done, what);
    ASSERT_TRUE(saved || HasFatalFailure()) << what;
  }
  bool SideAsInCopy(const ORVLEVEL& l, int segment, int side) const {
    if (!l.segments[segment]) return false;
    const SIDE& got = l.segments[segment]->side[side];
    const SIDE& want = copy.segments[segment]->side[side];
    bool same = got.texture == want.texture;
    for (int c = 0; c < 4; ++c) {
      same = same && std::fabs(got.texCoord[c].s - want.texCoord[c].s) < 1e-5f &&
             std::fabs(got.texCoord[c].t - want.texCoord[c].t) < 1e-5f;
    }
    return same;
  }
  bool LitAsInCopy(const ORVLEVEL& l) const {
    for (int i = 0; i < MAX_SEGMENTS; ++i) {
      if (!copy.segments[i]) continue;
      if (!l.segments[i]) return false;
      for (int s = 0; s < 6; ++s) {
        for (int c = 0; c < 4; ++c) {
          const VECTOR3D d =
              l.segments[i]->side[s].cornerColour[c] - copy.segments[i]->side[s].cornerColour[c];
          if (std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f || std::fabs(d.z) > 1e-5f) return false;
        }
      }
    }
    return true;
  }
  // Alt+S, the copy grown the same way first.
  void Grow() {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GrowSegment(copy, copySelection));
    const int want = Segments(copy);
    const std::unique_ptr<ORVLEVEL> grown =
        Saved([&] { Chord({KEY_ALT}, KEY_S); }, [&](const ORVLEVEL& l) { return Segments(l) == want; },
              "a new segment");
    ASSERT_NE(grown, nullptr);
    // Grown out of another side than the copy's, the new segment has other corners.
    for (int v = 0; v < MAX_VERTICES; ++v) {
      ASSERT_EQ(grown->vertices[v] != nullptr, copy.vertices[v] != nullptr) << v;
      if (grown->vertices[v]) {
        ASSERT_LT(Length(*grown->vertices[v] - *copy.vertices[v]), 0.01f) << v;
      }
    }
  }

  // Waits until a dialog's field has the keyboard, which its caret shows: a bright line one
  // pixel wide and taller than any letter. Letters typed before would be lost.
  bool WaitForCaret() {
    return WaitUntil([&] {
      const SCREENSHOT s = server.Screenshot();
      auto bright = [&](int x, int y) {
        const uint8_t* p = s.At(x, y);
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
      };
      for (int x = wx + 2; x < wx + ww - 2; ++x) {
        int run = 0;
        for (int y = wy + top; y < wy + wh; ++y) {
          // The text it follows may touch it on the left.
          run = bright(x, y) && !bright(x + 2, y) ? run + 1 : 0;
          if (run >= CARET_HEIGHT) return true;
        }
      }
      return false;
    });
  }

  // The top left corner of the title bar of the dialog on top, once one shows.
  bool WaitForDialog(int& x, int& y, int atLeastY = 0) {
    return WaitUntil(
        [&] {
          const SCREENSHOT s = server.Screenshot();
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
        WAIT_MS, 50);
  }
  bool WaitForNoDialog() {
    int x, y;
    return WaitUntil([&] { return !WaitForDialogOnce(x, y); }, WAIT_MS, 50);
  }
  bool WaitForDialogOnce(int& x, int& y) {
    const SCREENSHOT s = server.Screenshot();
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
    if (HasFatalFailure()) return;
    int tx, ty;
    ASSERT_TRUE(WaitForDialog(tx, ty));
    const SCREENSHOT s = server.Screenshot();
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
    const int dotX = (x0 + x1) / 2, dotY = (y0 + y1) / 2 + rows * RADIO_PITCH;
    ClickAt(dotX, dotY);
    // The click checks the row; then Enter confirms it.
    ASSERT_TRUE(WaitUntil([&] { return std::memcmp(server.Screenshot().At(dotX, dotY), RADIO_DOT, 3) == 0; }))
        << "the row was not checked; " << Screen();
    Key(KEY_RETURN);
    ASSERT_TRUE(WaitForNoDialog()) << Screen();
  }

  // Whether the rectangle shows nothing but a menu popup's background. The popup is opaque,
  // so every pixel has its colour exactly; a lit, textured view never shows a patch of it.
  static bool PlainPopup(const SCREENSHOT& s, int x0, int y0, int x1, int y1) {
    if (s.Empty()) return false;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (std::memcmp(s.At(x, y), POPUP_BACKGROUND, 3) != 0) return false;
      }
    }
    return true;
  }
  // The popup of "Cuccok": a patch right of its rows' text.
  bool ThingsPopupOpen() const {
    return PlainPopup(server.Screenshot(), wx + THINGS_MENU_X + 130, wy + top + 28, wx + THINGS_MENU_X + 160,
                      wy + top + 44);
  }

  // Cuccok, then a submenu by its row, then an item of the submenu by its row. A submenu
  // opens right of the popup where it fits, over it where it does not ("Pontok").
  void ThingsMenu(int submenuRow, int itemRow) {
    if (HasFatalFailure()) return;
    static constexpr int SUBMENU_ITEM_X[3] = {480, 300, 480};
    // The title on the bar keeps the open look until every menu has closed; its closed look
    // is the sign that the chosen item's command has run. The popups are no sign: "Pontok"
    // opens over "Cuccok", and its text and hovered rows cover any patch of the popup.
    const int titleX0 = wx + THINGS_MENU_X - 20, titleX1 = wx + THINGS_MENU_X + 20;
    const int titleY0 = wy + 2, titleY1 = wy + top - 2;
    const SCREENSHOT closed = server.Screenshot();
    ClickAt(wx + THINGS_MENU_X, wy + top / 2);
    ASSERT_TRUE(WaitUntil([&] { return ThingsPopupOpen(); })) << "the menu did not open; " << Screen();
    const SCREENSHOT open = server.Screenshot();
    const int rowY = wy + top + MENU_FIRST_ROW + submenuRow * MENU_ROW_PITCH;
    const int itemX = wx + SUBMENU_ITEM_X[submenuRow];
    const int itemY = rowY + itemRow * MENU_ROW_PITCH;
    // The submenu opens as the pointer rests on its row. A click there would be ambiguous:
    // "Pontok" opens over its own row, so the release lands on its first item.
    if (HasFatalFailure()) return;
    server.MoveTo(wx + THINGS_MENU_X + 10, rowY);
    ASSERT_TRUE(WaitUntil([&] {
      return !server.Screenshot().SameIn(open, itemX - 20, itemY - 6, itemX + 20, itemY + 6);
    })) << "the submenu did not open; "
        << Screen();
    // The item takes a click only where the pointer has been for a frame, as a hand's would:
    // its row shows the hovered colour then.
    server.MoveTo(itemX, itemY);
    ASSERT_TRUE(WaitUntil([&] {
      const SCREENSHOT s = server.Screenshot();
      int hovered = 0;
      for (int x = itemX - 20; x < itemX + 20; ++x)
        hovered += std::memcmp(s.At(x, itemY - 7), HOVERED_ROW, 3) == 0;
      return hovered >= 30;
    })) << "the item shows no hover; "
        << Screen();
    server.ButtonDown(1);
    server.ButtonUp(1);
    ASSERT_TRUE(WaitUntil([&] {
      return server.Screenshot().SameIn(closed, titleX0, titleY0, titleX1, titleY1);
    })) << "the menu stays open; "
        << Screen();
  }

  // Mouse look with the right button: each step of the editor turns the camera by the
  // pointer's offset from the view's centre and puts the pointer back. So the turn is made of
  // moves of a small offset each (the pointer stays on the screen), each waited for until
  // the pointer is back, and the copy's camera turns as the editor's does.
  void Turn(int dx, int dy) {
    if (HasFatalFailure()) return;
    const int cx = wx + ww / 2, cy = wy + top + (wh - top) / 2;
    server.MoveTo(cx, cy);
    server.ButtonDown(3);
    const int moves = std::max(std::abs(dx), std::abs(dy)) / 150 + 1;
    const int mx = dx / moves, my = dy / moves;
    for (int i = 0; i < moves; ++i) {
      server.MoveTo(cx + mx, cy + my);
      ASSERT_TRUE(WaitUntil([&] {
        int px, py;
        server.Pointer(px, py);
        return px == cx && py == cy;
      })) << "the view did not take the turn; "
          << Screen();
      MoveFrame(MOTION_TURN_RIGHT, static_cast<float>(mx) * MOUSE_LOOK_RATE, camera.eye, camera.forward,
                camera.up, camera.right);
      MoveFrame(MOTION_NOSE_DOWN, static_cast<float>(my) * MOUSE_LOOK_RATE, camera.eye, camera.forward,
                camera.up, camera.right);
    }
    server.ButtonUp(3);
  }
  // Where the camera is, from a start point placed there (a point at the eye is not in the
  // view) and deleted again; the level keeps only the marks it had.
  void MeasureEye() {
    if (HasFatalFailure()) return;
    const int before = Marks(copy);
    const std::unique_ptr<ORVLEVEL> marked =
        Saved([&] { ThingsMenu(1, 1); },  // Pontok -> Egyfős kezdőpont
              [&](const ORVLEVEL& l) { return Marks(l) == before + 1; }, "the mark at the camera");
    ASSERT_NE(marked, nullptr);
    for (int i = 0; i < MAX_SPECPOINTS; ++i) {
      if (marked->specPoints[i] && !copy.specPoints[i]) camera.eye = marked->specPoints[i]->position;
    }
    // Pontok -> Legközelebbi pont törlése: the nearest mark is the one at the eye.
    ASSERT_NE(Saved([&] { ThingsMenu(1, 0); }, [&](const ORVLEVEL& l) { return Marks(l) == before; },
                    "the mark deleted"),
              nullptr);
  }
  // Flies with a camera key in hops: each hop holds the key until the view has changed a
  // few times and then measures where the camera got; a hop that did not move it fails.
  void FlyUntil(int key, const std::function<bool(const VECTOR3D&)>& arrived) {
    if (HasFatalFailure()) return;
    while (!arrived(camera.eye)) {
      const VECTOR3D from = camera.eye;
      server.KeyDown(key);
      SCREENSHOT previous = server.Screenshot();
      int changes = 0;
      const bool moved = WaitUntil([&] {
        SCREENSHOT now = server.Screenshot();
        if (!now.SameIn(previous, wx, wy + top, wx + ww, wy + wh)) ++changes;
        previous = std::move(now);
        return changes >= 3;
      });
      server.KeyUp(key);
      ASSERT_TRUE(moved) << "the view stands still; " << Screen();
      MeasureEye();
      if (HasFatalFailure()) return;
      ASSERT_GT(Length(camera.eye - from), 1.0f) << "the camera key did not move the camera; " << Screen();
    }
  }
  // The side of the copy's segment whose corners all have this coordinate.
  int SideAt(int segment, float VECTOR3D::*axis, float value) {
    // A session stopped by a failure may not have grown the segment.
    if (HasFatalFailure() || !copy.segments[segment]) return 0;
    for (int s = 0; s < 6; ++s) {
      VECTOR3D c[4];
      copy.SideCornerPoints(segment, s, c);
      bool all = true;
      for (int i = 0; i < 4; ++i) all = all && std::fabs(c[i].*axis - value) < 0.01f;
      if (all) return s;
    }
    [&] { FAIL() << "segment " << segment << " has no such side"; }();
    return 0;
  }

  TempDir temp;
  const std::string file = temp.File("built.ORVLevel");
  XSERVER server;
  std::unique_ptr<PROGRAM> program;
  XWINDOW window = 0;
  int wx = 0, wy = 0, ww = 0, wh = 0, top = 0;
  ORVLEVEL copy;
  // The editor's selection and current texture, as the copy's edits need them.
  SELECTION copySelection;
  int32_t currentTexture = 0;
  EDITCAMERA camera = StartCamera();
};

// The session makes a door of a passage without texturing it: the level check finds that,
// on both sides of the door, and nothing else.
TEST_F(LevelBuilding, ADesignersSessionSavesALevelWhoseOnlyFaultsTheCheckFindsAreTheUntexturedDoor) {
  // The level gets its file first: from then on F2 saves there, and each step is checked in
  // the saved file before the next one.
  Key(KEY_F2);
  int tx, ty;
  ASSERT_TRUE(WaitForDialog(tx, ty)) << "no save chooser; " << Screen();
  ASSERT_TRUE(WaitForCaret()) << "the name field does not take the keyboard; " << Screen();
  Type(file);
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !ReadFileBytes(file).empty(); })) << "not saved; " << Screen();
  ASSERT_TRUE(WaitForNoDialog()) << Screen();
  // The session's segments are as deep as they grow, their corners off the grid: the
  // third one meets the second where both fall. The first grown segment shows that the
  // key took.
  Key(KEY_G);

  // Two segments grown out of the cube's far sides.
  ClickSide(0, 5);
  Grow();
  ClickSide(0, 3);
  Grow();

  // The passage to the first one becomes a door; the cube a recharger.
  ClickSide(0, 5);
  CommandSaved(
      [&] {
        Key(KEY_W);
        ChooseRadioBelowChecked(2);  // Átjárható -> Ajtó
      },
      [](const ORVLEVEL& l) { return l.segments[0]->side[5].wallType == WALL_DOOR; }, "the door");
  copy.segments[0]->side[5].wallType = WALL_DOOR;
  // A door is set on both sides of its passage.
  if (const int n = copy.segments[0]->neighbour[5]; n >= 0)
    copy.segments[n]->side[copy.SideTowards(n, 0)].wallType = WALL_DOOR;
  CommandSaved(
      [&] {
        Key(KEY_S);
        ChooseRadioBelowChecked(1);  // Normál -> Újratöltő
      },
      [](const ORVLEVEL& l) { return l.segments[0]->segmentType == SEGMENT_RECHARGER; }, "the recharger");
  copy.segments[0]->segmentType = SEGMENT_RECHARGER;

  // A texture loaded in the manager becomes the current texture.
  Chord({KEY_CTRL}, KEY_T);
  ASSERT_TRUE(WaitForDialog(tx, ty)) << "no texture manager; " << Screen();
  ClickAt(tx + MANAGER_LOAD_X, ty + MANAGER_BUTTONS_Y);
  int cx, cy;
  ASSERT_TRUE(WaitForDialog(cx, cy, ty - wy + 1)) << "no file chooser; " << Screen();
  ASSERT_TRUE(WaitForCaret()) << "the name field does not take the keyboard; " << Screen();
  Type("FloorPlate.bmp");
  Key(KEY_RETURN);
  // The manager is on top again once its title bar has the active colour; its list then
  // shows the new row.
  const int rowX = tx + MANAGER_LIST_X, rowY = ty + MANAGER_LIST_Y + MANAGER_LIST_PITCH;
  auto listed = [&](const SCREENSHOT& shot) {
    for (int y = rowY - 8; y < rowY + 8; ++y) {
      for (int x = rowX - 40; x < rowX + 40; ++x) {
        if (shot.At(x, y)[0] > 150 && shot.At(x, y)[1] > 150 && shot.At(x, y)[2] > 150) return true;
      }
    }
    return false;
  };
  SCREENSHOT unchosen;
  ASSERT_TRUE(WaitUntil([&] {
    unchosen = server.Screenshot();
    return std::memcmp(unchosen.At(tx + 50, ty), TITLE_BAR, 3) == 0 && listed(unchosen);
  })) << "the file chooser stays or the texture is not listed; "
      << Screen();
  ClickWidget(rowX, rowY);
  ClickWidget(tx + MANAGER_APPLY_X, ty + MANAGER_BUTTONS_Y);
  ASSERT_TRUE(WaitForNoDialog()) << Screen();
  ASSERT_EQ(copy.Add("FloorPlate.bmp"), 1);
  currentTexture = 1;

  // Applied to the floor, its coordinates restored, stretched along s and confirmed. The
  // floor is clicked right after the manager has closed.
  ClickSide(0, 2);
  ApplyTexture(copy, copySelection, currentTexture);
  CommandSaved([&] { Key(KEY_T); }, [&](const ORVLEVEL& l) { return SideAsInCopy(l, 0, 2); }, "the texture");
  RestoreTexture(copy, copySelection);
  CommandSaved(
      [&] {
        Chord({KEY_CTRL, KEY_ALT}, KEY_T);
      },
      [&](const ORVLEVEL& l) { return SideAsInCopy(l, 0, 2); }, "the texture's coordinates restored");
  TEXSETTINGS stretch;
  stretch.scaleS = 2;
  ApplyTexSettings(copy.segments[0]->side[2].texCoord, stretch);
  CommandSaved(
      [&] {
        Chord({KEY_ALT}, KEY_T);
        ASSERT_TRUE(WaitForDialog(tx, ty)) << "no texture settings; " << Screen();
        ASSERT_TRUE(WaitForCaret()) << "the field does not take the keyboard; " << Screen();
        Type("2");
        Key(KEY_RETURN);  // Alkalmaz: the dialog stays
        server.Key("Escape");
        ASSERT_TRUE(WaitForNoDialog()) << Screen();
      },
      [&](const ORVLEVEL& l) { return SideAsInCopy(l, 0, 2); }, "the texture stretched");
  CommandSaved(
      [&] {
        Chord({KEY_SHIFT}, KEY_T);
        ASSERT_TRUE(WaitForDialog(tx, ty)) << Screen();
        Key(KEY_RETURN);
        ASSERT_TRUE(WaitForNoDialog()) << Screen();
      },
      [&](const ORVLEVEL& l) { return SideAsInCopy(l, 0, 2); }, "the stretch confirmed");

  // Into the cube: the start camera stands at its corner and looks inside.
  auto inside = [](const VECTOR3D& p) {
    return std::fabs(p.x) < 100 && std::fabs(p.y) < 100 && std::fabs(p.z) < 100;
  };
  FlyUntil(KEY_KP8, inside);
  ASSERT_TRUE(inside(camera.eye)) << "the camera flew through the cube: " << camera.eye.x << " "
                                  << camera.eye.y << " " << camera.eye.z;
  // Pontok -> Egyfős játékos kezdőpont
  ASSERT_NE(
      Saved([&] { ThingsMenu(1, 1); }, [](const ORVLEVEL& l) { return Marks(l) == 1; }, "the start point"),
      nullptr);
  PlaceStartPoint(copy, camera.eye);
  const VECTOR3D startEye = camera.eye;

  // A light at the camera, the lighting, an enemy and the five items.
  Chord({KEY_CTRL}, KEY_L);
  ASSERT_TRUE(WaitForDialog(tx, ty)) << Screen();
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitForNoDialog()) << Screen();
  AddLight(copy, camera.eye, 255, 255, 255, DEFAULT_LIGHT_BRIGHTNESS);
  {
    const std::unique_ptr<ORVLEVEL> lit = Save();
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->staticLights[0], nullptr) << "no light";
  }
  ComputeLighting(copy);
  CommandSaved(
      [&] {
        Chord({KEY_CTRL, KEY_ALT}, KEY_L);
      },
      [&](const ORVLEVEL& l) { return LitAsInCopy(l); }, "the lighting");
  ASSERT_NE(PlaceThing(0, 0), nullptr);  // Hajók, robotok -> Ellenséges hajó
  PlaceInView(copy, PlaceEnemyShip(copy, camera), camera);
  const ITEMKIND menuOrder[5] = {ITEM_ENERGY, ITEM_TEMPEST, ITEM_SHIELD, ITEM_LASERBOOST, ITEM_SHIPLEVEL};
  for (int item = 0; item < 5; ++item) {
    ASSERT_NE(PlaceThing(2, item), nullptr);  // Felvehető cuccok
    PlaceInView(copy, PlaceItem(copy, menuOrder[item], camera.eye), camera);
  }

  // A third segment out of the first one's -x side, joined to the second one where the
  // two meet. The camera turns to look along -z, flies into the first segment, turns to
  // look along -x, grows the third, flies into it to select its +z side, slides on into
  // the second and joins that one's -z side to it, turning where a side needs to be seen.
  Turn(0, -785);
  Turn(785, 0);
  FlyUntil(KEY_KP8, [](const VECTOR3D& p) { return p.z < -150; });
  Turn(-1570, 0);
  ClickSide(1, SideAt(1, &VECTOR3D::x, -100));
  Grow();
  FlyUntil(KEY_KP8, [](const VECTOR3D& p) { return p.x < -150; });
  // Half a quarter turn to the left brings the third segment's +z side into view.
  Turn(-785, 0);
  const int third = 3, thirdSide = SideAt(3, &VECTOR3D::z, -100);
  ClickSide(third, thirdSide);
  Turn(785, 0);
  FlyUntil(camera.right.z < 0 ? KEY_KP4 : KEY_KP6, [](const VECTOR3D& p) { return p.z > -60; });
  // And half a quarter turn to the right the second segment's -z side.
  Turn(785, 0);
  const int second = 2, secondSide = SideAt(2, &VECTOR3D::z, -100);
  // Past a failed step the copy may lack the segments that step would have grown.
  if (HasFatalFailure()) return;
  copySelection.segment = third;
  copySelection.side = thirdSide;
  // The number of the clicked side's corner that meets the selected side's corner 0.
  VECTOR3D a[4], b[4];
  copy.SideCornerPoints(third, thirdSide, a);
  copy.SideCornerPoints(second, secondSide, b);
  int corner = -1;
  for (int n = 0; n < 4 && corner < 0; ++n) {
    bool fits = true;
    for (int i = 0; i < 4; ++i) fits = fits && Length(a[i] - b[((n - i) % 4 + 4) % 4]) < 0.01f;
    if (fits) corner = n;
  }
  ASSERT_GE(corner, 0);
  // In the joining mode the click on the side to join opens the join dialog on the corner
  // that pairs the sides nearest, which is the one that fits; Return takes it, the sides
  // are joined and the selection stays: the saved level shows the join made.
  Chord({KEY_CTRL, KEY_ALT}, KEY_M);
  ClickSide(second, secondSide, [&] {
    int x, y;
    return WaitForDialogOnce(x, y);
  });
  ASSERT_TRUE(WaitForDialog(tx, ty)) << Screen();
  ASSERT_TRUE(WaitForCaret()) << "the field does not take the keyboard; " << Screen();
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitForNoDialog()) << Screen();
  ASSERT_TRUE(JoinSides(copy, third, thirdSide, second, secondSide, MergeShiftFromCorner(corner)));
  {
    const std::unique_ptr<ORVLEVEL> joined = Save();
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->segments[second]->neighbour[secondSide], third) << "the sides were not joined";
  }

  int status = -1;
  const std::string report = server.Run(BinPath("orvlevel") + " check '" + file + "' 2>&1", &status);
  EXPECT_EQ(status, 1) << report;
  const int n = copy.segments[0]->neighbour[5];
  ASSERT_GE(n, 0);
  EXPECT_EQ(report, "hiba: 0. szegmens, 5. oldal: az ajtó oldala textúrázatlan: a játékban nem látszik\n"
                    "hiba: " + std::to_string(n) + ". szegmens, " + std::to_string(copy.SideTowards(n, 0)) +
                        ". oldal: az ajtó oldala textúrázatlan: a játékban nem látszik\n"
                        "2 hiba, 0 figyelmeztetés");

  ORVLEVEL saved(file.c_str());
  int segments = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) segments += saved.segments[i] != nullptr;
  ASSERT_EQ(segments, 4);
  for (int i = 0; i < 4; ++i) {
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
  EXPECT_EQ(saved.staticLights[0]->position, startEye);
  EXPECT_EQ(saved.staticLights[1], nullptr);
  VECTOR3D start;
  ASSERT_TRUE(saved.FindStartPoint(start));
  EXPECT_EQ(start, startEye);

  EXPECT_EQ(saved.segments[2]->neighbour[secondSide], third);
  for (int v = 0; v < MAX_VERTICES; ++v) {
    EXPECT_EQ(saved.vertices[v] != nullptr, copy.vertices[v] != nullptr) << v;
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    ASSERT_EQ(saved.things[i] != nullptr, copy.things[i] != nullptr) << i;
    if (!saved.things[i]) continue;
    EXPECT_EQ(typeid(*saved.things[i]), typeid(*copy.things[i])) << i;
    EXPECT_EQ(saved.things[i]->position, copy.things[i]->position) << i;
    EXPECT_EQ(saved.things[i]->forward, copy.things[i]->forward) << i;
  }
  const auto* ship = dynamic_cast<const SPACESHIP*>(saved.things[0]);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->team, 3);
  for (int k = 1; k <= 5; ++k) EXPECT_NE(dynamic_cast<const PICKUP*>(saved.things[k]), nullptr) << k;
}

}  // namespace
