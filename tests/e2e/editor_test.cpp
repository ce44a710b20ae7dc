// orvbuilder as a user meets it: the real program under an X server of its own, driven by
// XTest with raw X key codes (evdev code + 8), checked by screenshots, window names and
// the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "room_builder.h"
#include "test_support.h"

namespace {

constexpr int START_TIMEOUT_MS = WAIT_MS;
constexpr int CHANGE_TIMEOUT_MS = WAIT_MS;

// X key codes (evdev code + 8).
constexpr int KEY_KP8 = 80;
constexpr int KEY_UP = 111;
constexpr int KEY_DOWN = 116;
constexpr int KEY_F2 = 68;
constexpr int KEY_F3 = 69;
constexpr int KEY_RETURN = 36;
constexpr int KEY_CTRL = 37;
constexpr int KEY_SHIFT = 50;
constexpr int KEY_S = 39;
constexpr int KEY_T = 28;
constexpr int KEY_G = 42;

// How the editor's start camera sees a point: client offsets from the centre in units of
// half the client width (the view is 90 degrees across whatever the window's shape).
void StartView(const VECTOR3D& p, double& nx, double& ny) {
  VECTOR3D eye{100, 100, 100}, forward{0, 0, -1}, up{0, 1, 0}, right{1, 0, 0};
  MoveFrame(MOTION_TURN_LEFT, 0.7853982f, eye, forward, up, right);
  MoveFrame(MOTION_NOSE_DOWN, 0.7853982f, eye, forward, up, right);
  const VECTOR3D d = p - eye;
  nx = Dot(d, right) / Dot(d, forward);
  ny = -Dot(d, up) / Dot(d, forward);
}

bool IsGreen(const uint8_t* p) {
  return p[1] > 150 && p[0] < 90 && p[2] < 90;
}
bool IsBlack(const uint8_t* p) {
  return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

// The mean brightness of a small square around a screen point.
double Patch(const SCREENSHOT& s, int x, int y) {
  return s.MeanBrightness(x - 8, y - 8, x + 8, y + 8);
}

// Watches a screen point for a while: the brightness of every picture taken there, and the
// flips between its two levels if it has two (a blink halves it).
struct BLINKWATCH {
  std::vector<double> levels;
  // A picture takes a varying while to take, so a flip is only known to lie between the
  // start of the last picture before it and the end of the first one after it.
  struct FLIP {
    double earliestMs, latestMs;
  };
  std::vector<FLIP> flips;
};

BLINKWATCH Watch(const XSERVER& server, int x, int y, int ms) {
  struct SAMPLE {
    double startMs, endMs, level;
  };
  std::vector<SAMPLE> samples;
  const auto start = std::chrono::steady_clock::now();
  auto now = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  while (now() < ms) {
    const double begun = now();
    const double level = Patch(server.Screenshot(), x, y);
    samples.push_back({begun, now(), level});
  }
  BLINKWATCH w;
  for (const SAMPLE& sample : samples) w.levels.push_back(sample.level);
  if (w.levels.empty()) return w;
  const double low = *std::min_element(w.levels.begin(), w.levels.end());
  const double high = *std::max_element(w.levels.begin(), w.levels.end());
  if (high - low < 0.2 * high) return w;
  const double middle = (low + high) / 2.0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i].level > middle) != (samples[i - 1].level > middle)) {
      w.flips.push_back({samples[i - 1].startMs, samples[i].endMs});
    }
  }
  return w;
}

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    program = std::make_unique<PROGRAM>(server, std::vector<std::string>{BinPath("orvbuilder")});
    window = server.WaitForWindow("Orvane Builder");
    ASSERT_NE(window, 0u) << program->Log();
    // The first frame is drawn when the green axis shows; it also tells where the client
    // area starts: the axis runs up to the top of the view, right under the menu bar.
    ASSERT_TRUE(WaitUntil([&] { return ReadLayout(); }, START_TIMEOUT_MS)) << program->Log();
    Focus();
  }
  void TearDown() override {
    if (HasFailure()) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(server, name).c_str(),
                   program->Log().c_str());
    }
  }

  void Focus() { ASSERT_TRUE(server.Focus(window)); }
  void Key(int code) { server.Key(code); }
  void Chord(int modifier1, int modifier2, int code) {
    if (modifier2)
      server.Chord({modifier1, modifier2}, code);
    else
      server.Chord({modifier1}, code);
  }
  // Types a name into the chooser that has just opened and accepts it. The name field takes
  // the keyboard a frame after the chooser shows, and letters typed before would be lost:
  // so the typing waits until the field's caret has blinked, which it does only with the
  // keyboard.
  void TypeIntoChooser(const std::string& path) {
    for (int change = 0; change < 2; ++change) {
      const SCREENSHOT now = Shot();
      ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(now); }, CHANGE_TIMEOUT_MS)) << "no caret";
    }
    server.Type(path);
    Key(KEY_RETURN);
  }
  // A left click at a client position.
  void Click(int x, int y, int button = 1) { server.Click(wx + x, wy + top + y, button); }
  // A click once, and a wait for what it must bring about.
  bool ClickAndWait(int x, int y, const std::function<bool()>& arrived) {
    Click(x, y);
    return WaitUntil(arrived);
  }
  // The beeps the editor gave so far (it rings the terminal bell on its error output).
  long Beeps() const {
    const std::string log = program->Log();
    return std::count(log.begin(), log.end(), '\a');
  }

  // Window geometry and the client area's top from a fresh screenshot.
  bool ReadLayout() {
    if (!server.WindowGeometry(window, wx, wy, ww, wh)) return false;
    const SCREENSHOT shot = server.Screenshot();
    if (shot.Empty() || wx + ww > shot.width || wy + wh > shot.height) return false;
    const int x = wx + ww / 2;
    for (int y = wy; y < wy + wh / 2; ++y) {
      for (int dx = -1; dx <= 0; ++dx) {
        if (IsGreen(shot.At(x + dx, y))) {
          top = y - wy;
          greenColumn = x + dx - wx;
          return top > 0;
        }
      }
    }
    return false;
  }
  int ClientWidth() const { return ww; }
  int ClientHeight() const { return wh - top; }
  // Screen position of a point seen from the start camera.
  void ScreenOf(const VECTOR3D& p, int& x, int& y) const {
    double nx, ny;
    StartView(p, nx, ny);
    const double cx = ClientWidth() / 2.0, cy = ClientHeight() / 2.0;
    x = wx + static_cast<int>(std::lround(cx + nx * cx));
    y = wy + top + static_cast<int>(std::lround(cy + ny * cx));
  }
  SCREENSHOT Shot() const { return server.Screenshot(); }
  bool ClientSame(const SCREENSHOT& a, const SCREENSHOT& b) const {
    return a.SameIn(b, wx, wy + top, wx + ww, wy + wh);
  }
  // The same above the status line, which says what a save found.
  bool ViewSame(const SCREENSHOT& a, const SCREENSHOT& b) const {
    constexpr int STATUS_LINE = 52;
    return a.SameIn(b, wx, wy + top, wx + ww, wy + wh - STATUS_LINE);
  }
  bool ClientChangedFrom(const SCREENSHOT& before) const {
    const SCREENSHOT now = Shot();
    return !now.Empty() && !ClientSame(before, now);
  }
  // Whether the client area stays as it is for a while longer than the selected side's
  // blink: a frame-by-frame watch, not a wait for something to happen.
  bool ClientStaysFor(int ms) const {
    const SCREENSHOT first = Shot();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (!ClientSame(first, Shot())) return false;
    }
    return true;
  }
  long BlackPixels(const SCREENSHOT& s) const {
    long n = 0;
    for (int y = wy + top; y < wy + wh; ++y) {
      for (int x = wx; x < wx + ww; ++x) n += IsBlack(s.At(x, y));
    }
    return n;
  }
  // The lowest green pixel of the y axis below the view's centre, as an offset from it.
  int GreenDropBelowCentre(const SCREENSHOT& s) const {
    const int cy = wy + top + ClientHeight() / 2;
    int lowest = -1;
    for (int y = cy; y < wy + wh; ++y) {
      for (int dx = -2; dx <= 1; ++dx) {
        if (IsGreen(s.At(wx + ww / 2 + dx, y))) lowest = y;
      }
    }
    return lowest < 0 ? -1 : lowest - cy;
  }
  int GreenColumnAt(const SCREENSHOT& s, int clientY) const {
    const int y = wy + top + clientY;
    for (int x = wx; x < wx + ww; ++x) {
      if (IsGreen(s.At(x, y))) return x - wx;
    }
    return -1;
  }

  // Opens the popup under a title of the menu bar; the screenshot with it open and the
  // popup's rectangle, found as the part below the bar that the click changed. So the
  // screen must be still when it is called: whatever else changes then (a status line
  // catching up with a key, a beep's flash) would be taken for part of the popup.
  struct POPUP {
    SCREENSHOT shot;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  POPUP OpenMenu(int titleX) {
    const SCREENSHOT before = Shot();
    ClickTitle(titleX);
    POPUP popup;
    WaitUntil(
        [&] {
          popup.shot = Shot();
          popup.x0 = popup.shot.width;
          popup.x1 = popup.y1 = 0;
          // A popup hangs from its title: a change that does not reach the bar under the
          // title is something else, and the popup is still to come.
          bool underTitle = false;
          for (int y = wy + top + 1; y < wy + wh; ++y) {
            for (int x = wx; x < wx + ww; ++x) {
              if (std::memcmp(popup.shot.At(x, y), before.At(x, y), 3) != 0) {
                popup.x0 = std::min(popup.x0, x);
                popup.x1 = std::max(popup.x1, x);
                popup.y1 = std::max(popup.y1, y);
                underTitle = underTitle || (y <= wy + top + 4 && std::abs(x - (wx + titleX)) <= 8);
              }
            }
          }
          popup.y0 = wy + top;
          return underTitle && popup.x1 > popup.x0 + 20 && popup.y1 > popup.y0 + 20;
        },
        CHANGE_TIMEOUT_MS, 100);
    return popup;
  }
  void ClickTitle(int titleX) {
    server.Click(wx + titleX, wy + top / 2);
  }
  // A click on the bar's empty right end closes an open popup; the view never sees it.
  void CloseMenu(const POPUP& popup) {
    server.Click(wx + ww - 20, wy + top / 2);
    ASSERT_TRUE(WaitUntil([&] { return !Shot().SameIn(popup.shot, popup.x0, popup.y0, popup.x1, popup.y1); }))
        << "the popup stays open";
  }
  // The popup's text rows, top to bottom: 'E' for bright (enabled) text, 'd' for dimmed.
  static std::string Rows(const POPUP& p) {
    std::string kinds;
    int gap = 99, best = 0;
    for (int y = p.y0 + 2; y <= p.y1 - 2; ++y) {
      int brightest = 0;
      for (int x = p.x0 + 4; x < std::min(p.x0 + 200, p.x1 - 4); ++x) {
        const uint8_t* px = p.shot.At(x, y);
        const int grey = std::min({px[0], px[1], px[2]});
        if (std::max({px[0], px[1], px[2]}) - grey < 24) brightest = std::max(brightest, grey);
      }
      if (brightest > 100) {
        best = std::max(best, brightest);
        gap = 0;
      } else if (++gap == 4 && best > 0) {
        kinds += best > 215 ? 'E' : 'd';
        best = 0;
      }
    }
    return kinds;
  }

  BLINKWATCH Watch(int x, int y, int ms) const { return ::Watch(server, x, y, ms); }
  // Whether the patch around the point swings between two levels, as the selected side's
  // blink does; looks until it does or the wait runs out.
  bool Blinking(int x, int y) const {
    double low = 1e9, high = 0;
    return WaitUntil([&] {
      const double level = Patch(Shot(), x, y);
      low = std::min(low, level);
      high = std::max(high, level);
      return high > 0 && high - low >= 0.2 * high;
    });
  }

  TempDir temp;
  XSERVER server;
  std::unique_ptr<PROGRAM> program;
  XWINDOW window = 0;
  int wx = 0, wy = 0, ww = 0, wh = 0, top = 0, greenColumn = 0;
};


}  // namespace

TEST_F(Editor, StartsNamedOrvaneBuilderShowingTheCubeFromACornerWithTheAxesAndNoSelection) {
  EXPECT_EQ(server.WindowName(window), "Orvane Builder");
  EXPECT_EQ(ww, 640);
  EXPECT_EQ(wh, 480);
  const SCREENSHOT s = Shot();
  // The three axes meet in the middle of the view: the camera looks at the cube's centre.
  const int cx = wx + ww / 2, cy = wy + top + ClientHeight() / 2;
  EXPECT_NEAR(greenColumn, ww / 2, 1);
  int x, y;
  for (const auto& [point, channel] :
       {std::pair<VECTOR3D, int>{{60, 0, 0}, 0}, {{0, 0, 60}, 2}, {{-60, 0, 0}, 0}}) {
    ScreenOf(point, x, y);
    bool found = false;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* p = s.At(x + dx, y + dy);
        found = found || (p[channel] > 150 && p[(channel + 1) % 3] < 90 && p[(channel + 2) % 3] < 90);
      }
    }
    EXPECT_TRUE(found) << "axis " << channel << " at " << x << "," << y;
  }
  // Seen from the corner (100, 100, 100): the three far walls fill the middle, the view's
  // lower corners look past the cube into space.
  EXPECT_GT(Patch(s, cx - 60, cy - 40), 40.0);
  EXPECT_GT(Patch(s, cx + 60, cy - 40), 40.0);
  // Above the status line, which fills the bottom of the view.
  constexpr int STATUS_LINE = 52;
  EXPECT_EQ(Patch(s, wx + 10, wy + wh - 10 - STATUS_LINE), 0.0);
  EXPECT_EQ(Patch(s, wx + ww - 10, wy + wh - 10 - STATUS_LINE), 0.0);
  // Nothing is selected: no side blinks.
  EXPECT_TRUE(ClientStaysFor(1300));
}

TEST_F(Editor, MenusOpenWithTheirItemsAndOnlyTheItemsWithoutAHandlerDisabled) {
  // The titles' places on the bar: "Fájl", "Objektumok", "Világítás", "Cuccok",
  // "Szerkesztés", "Csoport", "Nézet", "Súgó", and the rows their popups show.
  const struct {
    int x;
    std::string rows;
  } menus[] = {{22, "EEEEEEEEE"}, {92, std::string(22, 'E')}, {180, "EEEEE"}, {250, "EEEE"},
               {330, std::string(8, 'E')}, {415, std::string(20, 'E')}, {478, "EEEE"}, {530, "EE"}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.x);
    const POPUP popup = OpenMenu(m.x);
    EXPECT_EQ(Rows(popup), m.rows);
    CloseMenu(popup);
  }
}

TEST_F(Editor, AClickedSideBlinksAtHalfColourAndAClickOnSpaceKeepsTheSegmentWithSideZero) {
  constexpr int OBJECTS_MENU_X = 92;
  // With nothing selected texture-fit mode cannot go on: a beep. Its flash lights only the
  // view's border, away from the walls watched below.
  Chord(KEY_CTRL, KEY_SHIFT, KEY_T);
  ASSERT_TRUE(WaitUntil([&] { return Beeps() == 1; }, CHANGE_TIMEOUT_MS));

  int x, y, ox, oy;
  ScreenOf({-100, 0, 0}, x, y);    // the middle of the -x wall, seen from inside
  ScreenOf({0, 0, -100}, ox, oy);  // the -z wall
  Click(x - wx, y - wy - top);
  ASSERT_TRUE(Blinking(x, y)) << "the side does not blink";
  const BLINKWATCH w = Watch(x, y, 2600);
  ASSERT_GE(w.flips.size(), 3u);
  const double low = *std::min_element(w.levels.begin(), w.levels.end());
  const double high = *std::max_element(w.levels.begin(), w.levels.end());
  EXPECT_NEAR(low / high, 0.5, 0.08);
  // Half a second at half colour, half a second at full: one flash a second. What the
  // pictures allow for the mean half must include half a second (give or take a frame): a
  // frame drawn late on a busy machine moves one flip, not the ones after it.
  const double halves = static_cast<double>(w.flips.size() - 1);
  EXPECT_LE((w.flips.back().earliestMs - w.flips.front().latestMs) / halves, 520.0);
  EXPECT_GE((w.flips.back().latestMs - w.flips.front().earliestMs) / halves, 480.0);
  EXPECT_TRUE(Watch(ox, oy, 1200).flips.empty());

  // A click on space: the -x wall stops blinking, at full colour.
  ASSERT_TRUE(ClickAndWait(10, ClientHeight() - 10, [&] { return ClientStaysFor(1300); })) << "still blinking";
  EXPECT_GT(Patch(Shot(), x, y), 0.9 * high);
  // Side 0 of the same segment is selected now (edge-on to this camera, so unseen). The
  // refused toggle left the fit mode off: no check mark. The view is still and the beep's
  // flash long gone (frames a second after it showed the blink), so the menu's popup is
  // all that the click on its title changes.
  const POPUP unchecked = OpenMenu(OBJECTS_MENU_X);
  CloseMenu(unchecked);
  // Now the fit mode, which needs a selected side, goes on: the status line names it, and
  // the menu opened after that shows the check mark.
  const SCREENSHOT selecting = Shot();
  Chord(KEY_CTRL, KEY_SHIFT, KEY_T);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(selecting); }, CHANGE_TIMEOUT_MS))
      << "the status line does not show the fit mode";
  const POPUP checked = OpenMenu(OBJECTS_MENU_X);
  // Check marks sit at the right end of their rows.
  int changedTop = checked.y1, changedBottom = checked.y0;
  for (int py = checked.y0; py <= checked.y1; ++py) {
    if (!checked.shot.SameIn(unchecked.shot, checked.x1 - 28, py, checked.x1 - 4, py + 1)) {
      changedTop = std::min(changedTop, py);
      changedBottom = std::max(changedBottom, py);
    }
  }
  EXPECT_LE(changedTop, changedBottom) << "the fit mode's item shows no check mark";
  EXPECT_LT(changedBottom - changedTop, 24) << "more than one row changed";
  // The mark is light on the popup's dark ground: it came, it did not go.
  EXPECT_GT(checked.shot.MeanBrightness(checked.x1 - 28, changedTop, checked.x1 - 4, changedBottom + 1),
            unchecked.shot.MeanBrightness(checked.x1 - 28, changedTop, checked.x1 - 4, changedBottom + 1));
  CloseMenu(checked);
  EXPECT_EQ(Beeps(), 1);
  // In fit mode a click on a side sharing an edge with the selected one continues the
  // texture there and selects it: the -x wall blinks again.
  Click(x - wx, y - wy - top);
  ASSERT_TRUE(Blinking(x, y)) << "the side does not blink";
}

TEST_F(Editor, KeypadEightAndUpFlyForwardDownDoesNothingAndTheRightButtonTurnsTheView) {
  // The start camera looks straight at the cube's centre, so flying forward keeps the
  // centre (and the y axis through it) in the middle of the view while the floor's edge
  // of the axis moves away from it.
  const int startDrop = GreenDropBelowCentre(Shot());
  ASSERT_NEAR(startDrop, 0.1716 * ww / 2, 3.0);
  // The editor shows nothing that counts its steps: the camera has stopped once the view
  // stays the same over several of them (a step is 40 ms; one screenshot takes far less).
  auto waitStill = [&] { return WaitUntil([&] { return ClientStaysFor(300); }); };

  server.KeyDown(KEY_DOWN);
  EXPECT_TRUE(ClientStaysFor(600)) << "the Down arrow moved the camera";
  server.KeyUp(KEY_DOWN);

  int drop = startDrop;
  for (const int key : {KEY_UP, KEY_KP8}) {
    SCOPED_TRACE(key);
    const int before = drop;
    server.KeyDown(key);
    const bool moved =
        WaitUntil([&] { return GreenDropBelowCentre(Shot()) > before + 12; }, CHANGE_TIMEOUT_MS);
    server.KeyUp(key);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(waitStill());
    const SCREENSHOT s = Shot();
    drop = GreenDropBelowCentre(s);
    EXPECT_GT(drop, before);
    EXPECT_NEAR(GreenColumnAt(s, ClientHeight() / 2 + 4), ww / 2, 2);
  }

  // Moving the mouse without the right button turns nothing.
  const int cx = wx + ww / 2, cy = wy + top + ClientHeight() / 2;
  const SCREENSHOT still = Shot();
  server.MoveTo(cx + 40, cy);
  EXPECT_TRUE(ClientStaysFor(400));
  // With it held, 40 pixels right of the centre turn the view 0.04 radians to the right
  // once, and the cursor goes back to the centre.
  server.MoveTo(cx, cy);
  server.ButtonDown(3);
  server.MoveTo(cx + 40, cy);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(still); })) << "the view did not turn";
  ASSERT_TRUE(waitStill());
  int px = -1, py = -1;
  server.Pointer(px, py);
  EXPECT_EQ(px, cx);
  EXPECT_EQ(py, cy);
  server.ButtonUp(3);
  const int shift = GreenColumnAt(Shot(), ClientHeight() / 2) - ww / 2;
  EXPECT_NEAR(shift, -std::tan(0.04) * ww / 2, 4.0);
}

TEST_F(Editor, SavesWithF2OpensWithF3AndCancellingChangesNothing) {
  // F2 on a level never saved asks where to save it.
  const std::string saved = temp.File("new.ORVLevel");
  const SCREENSHOT view = Shot();
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no save chooser";
  TypeIntoChooser(saved);
  ASSERT_TRUE(WaitUntil([&] { return server.WindowName(window) == saved + " - Orvane Builder"; },
                        CHANGE_TIMEOUT_MS));
  ASSERT_TRUE(WaitUntil([&] { return ViewSame(view, Shot()); }, CHANGE_TIMEOUT_MS)) << "the chooser stayed";
  // The letters typed went to the chooser's name field, not to the accelerators (plain
  // S, W and T would have run their commands; with nothing selected they beep).
  EXPECT_EQ(Beeps(), 0);
  const std::vector<unsigned char> bytes = ReadFileBytes(saved);
  ASSERT_FALSE(bytes.empty());
  // The file is a whole level: the level tool reads it and writes the very same bytes.
  const std::string resaved = temp.File("resaved.ORVLevel");
  ASSERT_EQ(
      std::system((BinPath("orvlevel") + " resave '" + saved + "' '" + resaved + "' > /dev/null").c_str()),
      0);
  EXPECT_EQ(ReadFileBytes(resaved), bytes);

  // Ctrl+S is a point move, not Save: no chooser, no write, the caption stays.
  struct stat before {};
  ASSERT_EQ(stat(saved.c_str(), &before), 0);
  Chord(KEY_CTRL, 0, KEY_S);
  EXPECT_TRUE(ClientStaysFor(600));
  struct stat after {};
  ASSERT_EQ(stat(saved.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // F2 on a saved level writes to its file at once, without asking.
  auto modifiedSince = [&](const struct stat& then) {
    struct stat now {};
    return stat(saved.c_str(), &now) == 0 &&
           (now.st_mtim.tv_sec != then.st_mtim.tv_sec || now.st_mtim.tv_nsec != then.st_mtim.tv_nsec);
  };
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil([&] { return modifiedSince(before); }, CHANGE_TIMEOUT_MS));
  EXPECT_TRUE(ViewSame(view, Shot())) << "a chooser opened";
  EXPECT_EQ(ReadFileBytes(saved), bytes);

  // With the -x wall selected (its corner 0 is the vertex (-100, 100, -100)) and the grid
  // off, Ctrl+S moves that corner one unit down z and still saves nothing; the next F2
  // writes the move.
  int x, y;
  ScreenOf({-100, 0, 0}, x, y);
  Click(x - wx, y - wy - top);
  ASSERT_TRUE(Blinking(x, y)) << "the side does not blink";
  struct stat selected {};
  ASSERT_EQ(stat(saved.c_str(), &selected), 0);
  Key(KEY_G);
  Chord(KEY_CTRL, 0, KEY_S);
  // Two turns of the blink later the key has long been handled.
  ASSERT_GE(Watch(x, y, 1300).flips.size(), 2u);
  EXPECT_FALSE(modifiedSince(selected));
  EXPECT_EQ(server.WindowName(window), "*" + saved + " - Orvane Builder") << "an unsaved change";
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil([&] { return modifiedSince(selected); }, CHANGE_TIMEOUT_MS));
  {
    ORVLEVEL level(saved.c_str());
    const VECTOR3D* corner = level.vertices[level.segments[0]->vertex[sideCorners[3][0]]];
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(*corner, (VECTOR3D{-100, 100, -101}));
  }
  // Opening keeps the selection; a click on space leaves only the unseen side 0 selected,
  // so that nothing blinks in the next level.
  ASSERT_TRUE(ClickAndWait(10, ClientHeight() - 10, [&] { return ClientStaysFor(1300); })) << "still blinking";

  // F3 opens another level, whose walls are lit red, and the caption names its file.
  const std::string red = temp.File("red.ORVLevel");
  {
    ORVLEVEL level;
    for (SIDE& side : level.segments[0]->side) {
      for (VECTOR3D& colour : side.cornerColour) colour = {1.0f, 0.0f, 0.0f};
    }
    ASSERT_TRUE(level.SaveLevel(red.c_str()));
  }
  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  TypeIntoChooser(red);
  ASSERT_TRUE(
      WaitUntil([&] { return server.WindowName(window) == red + " - Orvane Builder"; }, CHANGE_TIMEOUT_MS));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const SCREENSHOT s = Shot();
        const double r = s.MeanBrightness(x - 8, y - 8, x + 8, y + 8);
        const uint8_t* p = s.At(x, y);
        return r > 10 && p[1] < 8 && p[2] < 8;
      },
      CHANGE_TIMEOUT_MS))
      << "the opened level is not shown";

  // Cancelling the chooser keeps the level and the caption.
  const SCREENSHOT redView = Shot();
  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(redView); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  server.Key("Escape");
  ASSERT_TRUE(WaitUntil([&] { return ClientSame(redView, Shot()); }, CHANGE_TIMEOUT_MS));
  EXPECT_EQ(server.WindowName(window), red + " - Orvane Builder");
}

// A file picked by mistake must not become the target of the next save: the editor keeps
// the level it had, with its file's name, and F2 writes there.
TEST_F(Editor, AFailedOpenKeepsTheLevelAndItsFileSoThatTheNextSaveGoesThere) {
  const std::string good = temp.File("good.ORVLevel");
  const std::string damaged = temp.File("damaged.ORVLevel");
  {
    ORVLEVEL level;
    ASSERT_TRUE(level.SaveLevel(good.c_str()));
  }
  // A level cut short inside its segments, as a copy that stopped half-way leaves it.
  std::vector<unsigned char> bytes = ReadFileBytes(good);
  bytes.resize(400);
  WriteFileBytes(damaged, bytes);

  // The view as it stands once the first frames are done with (two looks in a row agree).
  SCREENSHOT view;
  ASSERT_TRUE(WaitUntil([&] {
    const SCREENSHOT first = Shot();
    view = Shot();
    return ClientSame(first, view);
  }));
  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  TypeIntoChooser(good);
  const std::string goodCaption = good + " - Orvane Builder";
  ASSERT_TRUE(WaitUntil([&] { return server.WindowName(window) == goodCaption; }, CHANGE_TIMEOUT_MS));
  ASSERT_TRUE(WaitUntil([&] { return ClientSame(view, Shot()); }, CHANGE_TIMEOUT_MS)) << "the chooser stayed";

  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  TypeIntoChooser(damaged);
  // The box is drawn from its second frame on, and until then the screen may still show
  // the chooser: the box is known by its title bar across the middle of the view (the
  // chooser's is at the top), and only then answered, so that the view's coming back means
  // the box has gone.
  const auto boxShows = [&] {
    const SCREENSHOT shot = Shot();
    const uint8_t title[3] = {41, 74, 122};
    for (int y = wy + top + ClientHeight() / 4; y < wy + top + ClientHeight() / 2; ++y) {
      int run = 0;
      for (int x = wx; x < wx + ww; ++x) {
        run = std::memcmp(shot.At(x, y), title, 3) == 0 ? run + 1 : 0;
        if (run > ww / 3) return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(
      [&] { return program->Log().find("sérült pályafájl") != std::string::npos && boxShows(); },
      CHANGE_TIMEOUT_MS))
      << "no box";
  Key(KEY_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return ClientSame(view, Shot()); }, CHANGE_TIMEOUT_MS)) << "a box stayed open";
  EXPECT_EQ(server.WindowName(window), goodCaption);

  struct stat before {};
  ASSERT_EQ(stat(good.c_str(), &before), 0);
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil(
      [&] {
        struct stat now {};
        return stat(good.c_str(), &now) == 0 &&
               (now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
      },
      CHANGE_TIMEOUT_MS))
      << "F2 did not save the level to its file";
  EXPECT_EQ(ReadFileBytes(damaged), bytes);
  EXPECT_EQ(ReadFileBytes(good).size(), 1451u);
}

TEST_F(Editor, ResizingKeepsTheNinetyDegreeViewAcrossAndSquarePixels) {
  // The y axis meets the floor at (0, -100, 0): seen from the start camera that point lies
  // 0.1716 half-widths below the centre, whatever the window's height, if the view spans
  // 90 degrees across and is not stretched.
  const struct { int width, height; } sizes[] = {{640, 480}, {900, 400}, {500, 700}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    server.ResizeWindow(window, size.width, size.height);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadLayout() && ww == size.width && wh == size.height; }, CHANGE_TIMEOUT_MS));
    double expected = 0.0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          expected = 0.1716 * ww / 2;
          return ReadLayout() && std::abs(GreenDropBelowCentre(Shot()) - expected) <= 3.0;
        },
        CHANGE_TIMEOUT_MS))
        << "drop " << GreenDropBelowCentre(Shot()) << ", expected " << expected;
    EXPECT_NEAR(greenColumn, ww / 2, 1);
  }
}

// A level of twenty segments from a room of four: the room is cut, then pasted five times,
// each copy moved along x by whole grid steps (32 units) to meet the one before, and the
// copies welded into one corridor in which the level tool finds nothing wrong.
TEST_F(Editor, FiveCopiesOfARoomPastedMovedAndJoinedMakeOneSoundLevel) {
  constexpr int KEY_ALT = 64, KEY_A = 38, KEY_X = 53, KEY_V = 55, KEY_W = 25, KEY_LEFT = 113, KEY_RIGHT = 114;
  TempDir temp;
  const std::string room = temp.File("Room.ORVLevel");
  {
    ORVLEVEL level;
    BuildRoom(level);
    ASSERT_TRUE(level.SaveLevel(room.c_str()));
  }
  const SCREENSHOT view = Shot();
  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  TypeIntoChooser(room);
  ASSERT_TRUE(
      WaitUntil([&] { return server.WindowName(window) == room + " - Orvane Builder"; }, CHANGE_TIMEOUT_MS));

  Chord(KEY_CTRL, 0, KEY_A);
  Chord(KEY_CTRL, 0, KEY_X);
  ASSERT_TRUE(
      WaitUntil([&] { return server.WindowName(window) == "*" + room + " - Orvane Builder"; }, CHANGE_TIMEOUT_MS))
      << "the cut changed nothing";
  // Every paste lands on the same place before the camera; copy k goes that many room
  // lengths (25 grid steps each) right, left, then twice as far right and left. After
  // each copy F2 saves, and the file shows the copy where it went.
  struct stat saved {};
  ASSERT_EQ(stat(room.c_str(), &saved), 0);
  const auto savedAgain = [&] {
    struct stat now {};
    if (stat(room.c_str(), &now) != 0 ||
        (now.st_mtim.tv_sec == saved.st_mtim.tv_sec && now.st_mtim.tv_nsec == saved.st_mtim.tv_nsec))
      return false;
    saved = now;
    return true;
  };
  const int steps[] = {0, 25, -25, 50, -50};
  float firstX = 0.0f;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("copy " + std::to_string(k));
    const int n = steps[k];
    Chord(KEY_CTRL, 0, KEY_V);
    // Alt held down through the steps, as a hand does: pressed and released around each
    // step at the speed of XTest, its releases would pass for the keyboard's repeats.
    server.KeyDown(KEY_ALT);
    for (int i = 0; i < std::abs(n); ++i) Key(n > 0 ? KEY_RIGHT : KEY_LEFT);
    server.KeyUp(KEY_ALT);
    Key(KEY_F2);
    ASSERT_TRUE(WaitUntil(savedAgain, CHANGE_TIMEOUT_MS)) << "not saved";
    ORVLEVEL level(room.c_str());
    ASSERT_EQ(level.segments.Count(), (k + 1) * ROOM_SEGMENTS);
    // The copy's first segment takes the lowest free slots, 4 k on.
    const float x = level.vertices[level.segments[4 * k]->vertex[0]]->x;
    if (k == 0) firstX = x;
    EXPECT_EQ(x, firstX + 32.0f * static_cast<float>(n));
  }
  Chord(KEY_CTRL, KEY_ALT, KEY_W);
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil(savedAgain, CHANGE_TIMEOUT_MS)) << "not saved";

  ORVLEVEL level(room.c_str());
  EXPECT_EQ(level.segments.Count(), 5 * ROOM_SEGMENTS);
  EXPECT_EQ(level.things.Count(), 5);
  EXPECT_EQ(level.staticLights.Count(), 5);
  // Four passages in each copy, and one at each of the four places where copies meet.
  int passages = 0;
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level.segments[i]) continue;
    for (const int n : level.segments[i]->neighbour) passages += n >= 0 ? 1 : 0;
  }
  EXPECT_EQ(passages, 2 * (5 * 3 + 4));
  int status = -1;
  const std::string report = server.Run(BinPath("orvlevel") + " check '" + room + "'", &status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_EQ(report, "0 hiba, 0 figyelmeztetés") << "the copies overlap nowhere and every passage leads back";
}

// The clipboard is the desktop's: a room copied in one editor is pasted into another.
TEST_F(Editor, ARoomCopiedInOneEditorIsPastedInAnother) {
  constexpr int KEY_A = 38, KEY_C = 54, KEY_V = 55, KEY_ESCAPE = 9;
  TempDir temp;
  const std::string room = temp.File("Room.ORVLevel"), pasted = temp.File("Pasted.ORVLevel");
  {
    ORVLEVEL level;
    BuildRoom(level);
    ASSERT_TRUE(level.SaveLevel(room.c_str()));
  }
  SCREENSHOT view = Shot();
  Key(KEY_F3);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no open chooser";
  TypeIntoChooser(room);
  ASSERT_TRUE(
      WaitUntil([&] { return server.WindowName(window) == room + " - Orvane Builder"; }, CHANGE_TIMEOUT_MS));
  ASSERT_TRUE(WaitUntil([&] { return ClientStaysFor(600); }, CHANGE_TIMEOUT_MS));
  view = Shot();
  Chord(KEY_CTRL, 0, KEY_A);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no group outline";
  const SCREENSHOT outlined = Shot();
  // Esc after the copy takes the outline away: once it has gone the copy was made.
  Chord(KEY_CTRL, 0, KEY_C);
  Key(KEY_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(outlined); }, CHANGE_TIMEOUT_MS));

  // The second editor starts with its one cube; the first one keeps the clipboard.
  PROGRAM second(server, {BinPath("orvbuilder")});
  window = server.WaitForWindow("Orvane Builder");
  ASSERT_NE(window, 0u) << second.Log();
  ASSERT_TRUE(WaitUntil([&] { return ReadLayout(); }, START_TIMEOUT_MS)) << second.Log();
  Focus();
  view = Shot();
  Chord(KEY_CTRL, 0, KEY_V);
  ASSERT_TRUE(WaitUntil([&] { return server.WindowName(window) == "*Orvane Builder"; }, CHANGE_TIMEOUT_MS))
      << "nothing pasted: " << second.Log();
  Key(KEY_F2);
  ASSERT_TRUE(WaitUntil([&] { return ClientChangedFrom(view); }, CHANGE_TIMEOUT_MS)) << "no save chooser";
  TypeIntoChooser(pasted);
  ASSERT_TRUE(
      WaitUntil([&] { return server.WindowName(window) == pasted + " - Orvane Builder"; }, CHANGE_TIMEOUT_MS));
  ORVLEVEL level(pasted.c_str());
  EXPECT_EQ(level.segments.Count(), 1 + ROOM_SEGMENTS);
  EXPECT_EQ(level.things.Count(), 1);
  EXPECT_EQ(level.staticLights.Count(), 1);
}
