// The editor's window, kernel and view under the offscreen video driver: what the user's
// keys, clicks and commands do, and what the first frame shows.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/commands.h"
#include "builder/dialogs/typedialogs.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "builder/statusline.h"
#include "orv/levelcheck.h"
#include "orv/menu.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/texture.h"
#include "test_support.h"

using namespace builder;

namespace {

// The editor as its application object sets it up, without the sound objects.
class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(std::begin(ActionKeys), std::end(ActionKeys), 0);
    MouseLook = 0;
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Pass();
  }
  void TearDown() override {
    ReleaseTickCount();
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
    std::fill(std::begin(ActionKeys), std::end(ActionKeys), 0);
    MouseLook = 0;
  }

  void Pass() { RunPass(); }

  void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    Key(scancode, sym, true, mod);
    Key(scancode, sym, false, mod);
    Pass();
  }
  // A click at a client position (the window's coordinates are below the menu bar's).
  void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    const int top = ClientTop();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = id;
    move.motion.x = x;
    move.motion.y = y + top;
    SDL_PushEvent(&move);
    window.SetCursorPos(x, y);
    Pass();
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = button;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y + top;
      SDL_PushEvent(&e);
    }
    Pass();
  }
  int ClientTop() const {
    int w, h;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    return h - window.GetClientRect().bottom;
  }

  // Where a point of the level appears in the client area, by the view's own camera.
  void Project(const VECTOR3D& p, int& x, int& y) const {
    const ORVERENDER& view = *EditorView();
    const VECTOR3D d = p - view.eye;
    const float depth = Dot(d, view.forward);
    const RECT client = window.GetClientRect();
    const float cx = client.right * 0.5f, cy = client.bottom * 0.5f;
    x = static_cast<int>(std::lround(cx + Dot(d, view.right) / depth * cx));
    y = static_cast<int>(std::lround(cy - Dot(d, view.up) / depth * cy / view.aspect));
  }

  ORVEWINDOW window;
  Uint32 id = 0;
};

void ExpectNear(const VECTOR3D& v, const VECTOR3D& expected) {
  EXPECT_NEAR(v.x, expected.x, 0.01f);
  EXPECT_NEAR(v.y, expected.y, 0.01f);
  EXPECT_NEAR(v.z, expected.z, 0.01f);
}

}  // namespace

TEST_F(EditorWindow, StartsWithTheDefaultCubeSeenFromACornerAndNothingSelected) {
  EXPECT_EQ(window.Caption(), "Orvane Builder");
  const ORVERENDER& view = *EditorView();
  ExpectNear(view.eye, {100, 100, 100});
  ExpectNear(view.forward, {-0.5f, -0.7071f, -0.5f});
  ExpectNear(view.up, {-0.5f, 0.7071f, -0.5f});
  ExpectNear(view.right, {0.7071f, 0.0f, -0.7071f});
  ASSERT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->name, "UNNAMED");
  EXPECT_EQ(Kernel->selection.segment, -1);
  EXPECT_TRUE(CurrentLevel->listCompiled);
  EXPECT_EQ(CurrentLevel->displayList, 0);
  ASSERT_NE(ExplosionTexture, nullptr);
  EXPECT_STREQ(ExplosionTexture->fileName, "SmallExplosion.bmp");
  const RECT client = window.GetClientRect();
  EXPECT_EQ(client.right, EDITOR_WIDTH);
  EXPECT_GT(ClientTop(), 0);
  EXPECT_FLOAT_EQ(view.aspect, static_cast<float>(client.bottom) / client.right);
}

TEST_F(EditorWindow, EveryItemHasAHandlerButTheEmptyRecentList) {
  MENU& menu = *window.Menu();
  for (int id = CM_FILENEW; id <= CM_LIGHTSETTINGS; ++id) EXPECT_TRUE(menu.IsEnabled(id)) << id;
  for (int id = CM_SELECTALL; id <= CM_GROUPRESTORE; ++id) EXPECT_TRUE(menu.IsEnabled(id)) << id;
}

TEST_F(EditorWindow, TheFrameShowsTheThreeAxesThroughTheCube) {
  EditorView()->Draw();
  const RECT client = window.GetClientRect();
  std::vector<unsigned char> rgb(static_cast<size_t>(client.right) * client.bottom * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, client.right, client.bottom, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  auto pixel = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(client.bottom - 1 - y) * client.right + x) * 3;
    return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  struct {
    VECTOR3D point;
    int channel;
  } const axes[] = {{{60, 0, 0}, 0}, {{0, -60, 0}, 1}, {{0, 0, 60}, 2}, {{-60, 0, 0}, 0}};
  for (const auto& a : axes) {
    int x, y;
    Project(a.point, x, y);
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    ASSERT_TRUE(x > 1 && y > 1 && x < client.right - 1 && y < client.bottom - 1);
    // A one-pixel line: look at the point and its neighbours for the axis's pure colour.
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy) {
      for (int dx = -1; dx <= 1 && !found; ++dx) {
        const std::vector<int> p = pixel(x + dx, y + dy);
        found = p[a.channel] > 200 && p[(a.channel + 1) % 3] < 60 && p[(a.channel + 2) % 3] < 60;
      }
    }
    EXPECT_TRUE(found) << "axis " << a.channel;
  }
}

TEST_F(EditorWindow, HeldKeysFlyTheCameraTenUnitsAStep) {
  // Only the steps taken here move the camera: on a busy machine a pass could fall on the
  // window's own next step while a key is held.
  SetTickCount(TickCount());
  // The steps that fell due since the window's first one are taken before any key is held.
  Pass();
  ORVERENDER& view = *EditorView();
  const VECTOR3D start = view.eye, forward = view.forward;
  Key(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_FORWARD], 1);
  Kernel->Tick();
  ExpectNear(view.eye, start + forward * 10.0f);
  Key(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_FORWARD], 0);

  // The Up arrow is keypad 8's twin; keypad 8 and keypad 5 together stay in place.
  Key(SDL_SCANCODE_UP, SDLK_UP, true);
  Key(SDL_SCANCODE_KP_5, SDLK_KP_5, true);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_FORWARD], 1);
  EXPECT_EQ(ActionKeys[MOTION_BACKWARD], 1);
  const VECTOR3D before = view.eye;
  Kernel->Tick();
  ExpectNear(view.eye, before);
  Key(SDL_SCANCODE_UP, SDLK_UP, false);
  Key(SDL_SCANCODE_KP_5, SDLK_KP_5, false);

  // The Down arrow and keypad 2 fly nothing.
  Key(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
  Key(SDL_SCANCODE_KP_2, SDLK_KP_2, true);
  Pass();
  for (const uint8_t flag : ActionKeys) EXPECT_EQ(flag, 0);
  Key(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
  Key(SDL_SCANCODE_KP_2, SDLK_KP_2, false);
  Pass();
}

TEST_F(EditorWindow, AcceleratorKeysBecomeCommandsAndNeverReachTheCamera) {
  // Plain Delete rolls the camera; with Ctrl it is the delete-segment command.
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE, true, KMOD_LCTRL);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_ROLL_RIGHT], 0);
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE, false, KMOD_LCTRL);
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE, true);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_ROLL_RIGHT], 1);
  Key(SDL_SCANCODE_DELETE, SDLK_DELETE, false);
  Pass();
  EXPECT_EQ(ActionKeys[MOTION_ROLL_RIGHT], 0);

  // P cycles the selected corner, with or without a selection.
  const int corner = Kernel->selection.corner;
  Press(SDL_SCANCODE_P, SDLK_p);
  Pass();
  EXPECT_EQ(Kernel->selection.corner, (corner + 1) % 4);
  for (int i = 0; i < 3; ++i) Press(SDL_SCANCODE_P, SDLK_p);
  Pass();
  EXPECT_EQ(Kernel->selection.corner, corner);

  // Ctrl+S is a point move, not Save: no chooser opens, the level keeps no path.
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL);
  Pass();
  EXPECT_EQ(CurrentLevel->path, "");
  EXPECT_EQ(window.Caption(), "Orvane Builder");
}

TEST_F(EditorWindow, AClickSelectsTheSideUnderItAndEmptySpaceSelectsSideZero) {
  int x, y;
  Project({-100, 0, 0}, x, y);  // the middle of the -x wall, seen from inside
  Click(x, y);
  EXPECT_EQ(Kernel->selection.segment, 0);
  EXPECT_EQ(Kernel->selection.side, 3);
  Click(x, y);
  EXPECT_EQ(Kernel->selection.side, 3);
  Project({0, -100, 0}, x, y);
  Click(x, y);
  EXPECT_EQ(Kernel->selection.side, 2);
  // The lower left corner of the view shows nothing but space.
  const RECT client = window.GetClientRect();
  Click(4, client.bottom - 4);
  EXPECT_EQ(Kernel->selection.segment, 0);
  EXPECT_EQ(Kernel->selection.side, 0);
}

TEST_F(EditorWindow, TheModesNeedASelectionAndLiveInTheMenuCheckMarks) {
  MENU& menu = *window.Menu();
  testing::internal::CaptureStderr();
  window.CmFitMode();
  window.CmJoinMode();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\a'), 2);
  EXPECT_FALSE(menu.IsChecked(CM_FITMODE));
  EXPECT_FALSE(menu.IsChecked(CM_JOINMODE));

  int x, y;
  Project({-100, 0, 0}, x, y);
  Click(x, y);
  ASSERT_EQ(Kernel->selection.side, 3);
  // Ctrl+Shift+T switches texture-fit mode on. A fit click on empty space fails with a
  // beep (its pick leaves side 0 selected); one on a side sharing an edge continues the
  // texture there and selects it. The mode stays on.
  Press(SDL_SCANCODE_T, SDLK_t, KMOD_LCTRL | KMOD_LSHIFT);
  Pass();
  EXPECT_TRUE(menu.IsChecked(CM_FITMODE));
  const RECT client = window.GetClientRect();
  testing::internal::CaptureStderr();
  Click(4, client.bottom - 4);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\a'), 1);
  EXPECT_EQ(Kernel->selection.side, 0);
  Project({-100, 0, 0}, x, y);
  testing::internal::CaptureStderr();
  Click(x, y);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\a'), 0);
  EXPECT_EQ(Kernel->selection.side, 3);
  EXPECT_TRUE(menu.IsChecked(CM_FITMODE));
  window.CmFitMode();
  EXPECT_FALSE(menu.IsChecked(CM_FITMODE));
  Project({0, 0, -100}, x, y);
  Click(x, y);
  EXPECT_EQ(Kernel->selection.side, 5);

  // A click in join mode that cannot join (the selected side itself) beeps, keeps the
  // mode and still picks.
  window.CmJoinMode();
  EXPECT_TRUE(menu.IsChecked(CM_JOINMODE));
  // Under this driver the interface keeps the pointer where the dialog had it, so a queued
  // click would go to the interface: the click goes to the kernel directly.
  testing::internal::CaptureStderr();
  Kernel->EvLButtonDown(x, y);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\a'), 1);
  EXPECT_TRUE(menu.IsChecked(CM_JOINMODE));
  EXPECT_EQ(Kernel->selection.side, 5);
  window.CmJoinMode();
  EXPECT_FALSE(menu.IsChecked(CM_JOINMODE));
}

TEST_F(EditorWindow, RightButtonTurnsTheCameraByTheMouseOffsetAndRecentresTheCursor) {
  const RECT client = window.GetClientRect();
  const int cx = client.right / 2, cy = client.bottom / 2;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = id;
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.state = SDL_PRESSED;
  down.button.x = cx;
  down.button.y = cy + ClientTop();
  SDL_PushEvent(&down);
  Pass();
  ASSERT_EQ(MouseLook, 1);
  window.SetCursorPos(cx + 10, cy);
  Pass();
  int mx, my;
  window.GetCursorPos(mx, my);
  if (mx != cx + 10 || my != cy) GTEST_SKIP() << "this video driver does not move the pointer";
  ORVERENDER& view = *EditorView();
  VECTOR3D eye = view.eye, forward = view.forward, up = view.up, right = view.right;
  MoveFrame(MOTION_TURN_RIGHT, 0.01f, eye, forward, up, right);
  Kernel->Tick();
  ExpectNear(view.forward, forward);
  ExpectNear(view.right, right);
  Pass();
  window.GetCursorPos(mx, my);
  EXPECT_EQ(mx, cx);
  EXPECT_EQ(my, cy);
}

TEST_F(EditorWindow, AFailedSaveShowsTheLevelsMessageAndKeepsEverything) {
  TempDir temp;
  const std::string folder = temp.File("gone");
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/level.ORVLevel";
  ASSERT_TRUE(CurrentLevel->SaveLevel(file.c_str()));
  const std::vector<unsigned char> before = ReadFileBytes(file);
  std::filesystem::remove_all(folder);
  Kernel->selection.segment = 0;
  MessageCapture messages;
  window.CmSave();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
  // F2 still means that file, the caption and the level stay as they were.
  EXPECT_EQ(CurrentLevel->path, file);
  EXPECT_EQ(window.Caption(), "Orvane Builder");
  EXPECT_NE(CurrentLevel->segments[0], nullptr);
  EXPECT_EQ(Kernel->selection.segment, 0);
  // Once the folder is back, the same command writes the same level.
  std::filesystem::create_directory(folder);
  window.CmSave();
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(EditorWindow, OpenAndSaveAsNameTheFileInTheCaptionAndAFailedSaveAsKeepsTheOldFile) {
  TempDir temp;
  const std::string first = temp.File("first.ORVLevel");
  window.SaveLevelAs(first.c_str());
  EXPECT_EQ(window.Caption(), first + " - Orvane Builder");
  // A name no file system takes: the level's message, and F2 still means the first file.
  const std::string bad = temp.File(std::string(300, 'a') + ".ORVLevel");
  MessageCapture messages;
  window.SaveLevelAs(bad.c_str());
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
  EXPECT_EQ(window.Caption(), first + " - Orvane Builder");
  EXPECT_EQ(CurrentLevel->path, first);

  // Opening puts the level read in place, draws it without a list, names it.
  {
    ORVLEVEL other;
    ASSERT_EQ(other.Add(VECTOR3D{1, 2, 3}), 8);  // one vertex more than the cube's eight
    ASSERT_TRUE(other.SaveLevel(temp.File("other.ORVLevel").c_str()));
  }
  ORVLEVEL* const level = CurrentLevel;
  Kernel->selection.segment = 0;
  Kernel->selection.side = 4;
  window.OpenLevel(temp.File("other.ORVLevel").c_str());
  EXPECT_NE(CurrentLevel, level);
  ASSERT_NE(CurrentLevel->vertices[8], nullptr);
  EXPECT_EQ(*CurrentLevel->vertices[8], (VECTOR3D{1, 2, 3}));
  EXPECT_EQ(window.Caption(), temp.File("other.ORVLevel") + " - Orvane Builder");
  EXPECT_TRUE(CurrentLevel->listCompiled);
  EXPECT_EQ(CurrentLevel->displayList, 0);
  EXPECT_EQ(Kernel->selection.side, 4);
  // A file that cannot be read leaves the level and the caption as they were.
  window.OpenLevel(temp.File("missing.ORVLevel").c_str());
  EXPECT_EQ(messages.messages().size(), 2u);
  EXPECT_EQ(window.Caption(), temp.File("other.ORVLevel") + " - Orvane Builder");
}

// A file that fails half-way is not half taken: the level, its file, its history and its
// unsaved edits stay as they were, whatever the reader met.
TEST_F(EditorWindow, AFailedOpenKeepsTheLevelItsFileItsHistoryAndItsEdits) {
  TempDir temp;
  const std::string own = temp.File("own.ORVLevel");
  window.SaveLevelAs(own.c_str());
  Kernel->selection.segment = 0;
  Kernel->selection.side = 4;
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
  ASSERT_NE(CurrentLevel->segments[1], nullptr);
  ASSERT_TRUE(window.Modified());
  ORVLEVEL* const level = CurrentLevel;
  const std::string caption = window.Caption();

  const std::vector<unsigned char> whole = ReadFileBytes(own);
  std::vector<unsigned char> wrongMagicAndCut(whole.begin(), whole.begin() + 400);
  wrongMagicAndCut[0] = 'X';
  std::vector<unsigned char> badSlot = whole;
  badSlot[42] = 0x40;  // the first vertex index becomes far out of the table
  WriteFileBytes(temp.File("cut.ORVLevel"), wrongMagicAndCut);
  WriteFileBytes(temp.File("slot.ORVLevel"), badSlot);
  std::filesystem::create_directory(temp.File("folder.ORVLevel"));
  MessageCapture messages;
  for (const char* name : {"cut.ORVLevel", "slot.ORVLevel", "folder.ORVLevel", "missing.ORVLevel"}) {
    SCOPED_TRACE(name);
    messages.clear();
    window.OpenLevel(temp.File(name).c_str());
    EXPECT_FALSE(messages.messages().empty());
    EXPECT_EQ(CurrentLevel, level);
    EXPECT_EQ(CurrentLevel->path, own);
    EXPECT_EQ(window.Caption(), caption);
    EXPECT_TRUE(window.Modified());
    EXPECT_NE(CurrentLevel->segments[1], nullptr);
  }
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments[1], nullptr);
  EXPECT_FALSE(window.Modified());
  Press(SDL_SCANCODE_F2, SDLK_F2);
  EXPECT_EQ(ReadFileBytes(own), whole);
  EXPECT_EQ(ReadFileBytes(temp.File("cut.ORVLevel")), wrongMagicAndCut);
}

TEST_F(EditorWindow, AltAndATitlesLetterOpenItsMenuAndEscapeClosesIt) {
  Press(SDL_SCANCODE_F, SDLK_f, KMOD_LALT);
  window.SwapBuffers();
  window.SwapBuffers();
  EXPECT_TRUE(window.IsMenuOpen());
  Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  window.SwapBuffers();
  window.SwapBuffers();
  EXPECT_FALSE(window.IsMenuOpen());
  // A letter that an accelerator takes with Alt stays the accelerator's.
  Kernel->selection.segment = 0;
  Kernel->selection.side = 4;
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
  Pass();
  EXPECT_NE(CurrentLevel->segments[1], nullptr);
  window.SwapBuffers();
  EXPECT_FALSE(window.IsMenuOpen());
}

TEST_F(EditorWindow, TheStatusLineSaysWhereTheCameraIsAndWhatIsSelected) {
  ORVERENDER& view = *EditorView();
  char lines[STATUS_LINE_COUNT][STATUS_LINE_SIZE];
  StatusLines(*CurrentLevel, view, Kernel, lines);
  EXPECT_EQ(std::string(lines[0]), "Kamera (100, 100, 100) ir\xE1ny (-0.50, -0.71, -0.50)  szegmens: 0");
  EXPECT_EQ(std::string(lines[1]),
            "Kijel\xF6lve: nincs  r\xE1"
            "cs: 32  text\xFAra: WallTex.bmp  m\xF3"
            "d: kijel\xF6l\xE9s  p\xE1lya: UNNAMED");
  view.eye = {0, 0, 0};
  Kernel->selection.segment = 0;
  Kernel->selection.side = 4;
  Kernel->selection.corner = 2;
  Press(SDL_SCANCODE_T, SDLK_t, KMOD_LCTRL | KMOD_LSHIFT);  // texture-fit mode
  StatusLines(*CurrentLevel, view, Kernel, lines);
  EXPECT_NE(std::string(lines[0]).find("szegmens: 0"), std::string::npos) << lines[0];
  EXPECT_NE(std::string(lines[1]).find("Kijel\xF6lve: 0/4/2"), std::string::npos) << lines[1];
  EXPECT_NE(std::string(lines[1]).find("text\xFArailleszt\xE9s"), std::string::npos) << lines[1];

  // Drawn across the bottom of the view: light text on black.
  view.Draw();
  const RECT client = window.GetClientRect();
  std::vector<unsigned char> rgb(static_cast<size_t>(client.right) * STATUS_BAR_HEIGHT * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, client.right, STATUS_BAR_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  size_t lit = 0, dark = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) (rgb[i] > 150 ? lit : dark) += rgb[i] == rgb[i + 2] ? 1 : 0;
  EXPECT_GT(lit, 200u);
  EXPECT_GT(dark, rgb.size() / 3 / 2);
}

TEST_F(EditorWindow, InJoinModeTheSideUnderThePointerIsTheOneAClickWouldTake) {
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 0};
  view.forward = {0, 0, -1};
  view.up = {0, 1, 0};
  view.right = {1, 0, 0};
  const RECT client = window.GetClientRect();
  window.Menu()->CheckMenuItem(CM_JOINMODE, true);
  Kernel->EvMouseMove(client.right / 2, client.bottom / 2);
  EXPECT_EQ(Kernel->hoverSegment, 0);
  EXPECT_EQ(Kernel->hoverSide, 5);
  // The side's corner numbers stand just inside its corners, for the join dialog's number;
  // from near the opposite wall the whole side is in view.
  view.eye = {0, 0, 90};
  Kernel->EvMouseMove(client.right / 2, client.bottom / 2);
  ASSERT_EQ(Kernel->hoverSide, 5);
  view.Draw();
  std::vector<unsigned char> rgb(static_cast<size_t>(client.right) * client.bottom * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, client.right, client.bottom, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  VECTOR3D c[4];
  ASSERT_TRUE(CurrentLevel->SideCornerPoints(0, 5, c));
  const VECTOR3D middle = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  for (int i = 0; i < 4; ++i) {
    int x, y;
    Project(c[i] + (middle - c[i]) * 0.15f, x, y);
    int yellow = 0;
    for (int dy = -14; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 12; ++dx) {
        const int px = x + dx, py = client.bottom - 1 - (y + dy);
        if (px < 0 || py < 0 || px >= client.right || py >= client.bottom) continue;
        const unsigned char* p = &rgb[(static_cast<size_t>(py) * client.right + px) * 3];
        yellow += p[0] > 200 && p[1] > 200 && p[2] < 80;
      }
    }
    EXPECT_GT(yellow, 4) << "corner " << i;
  }
  view.eye = {0, 0, 0};
  view.forward = {1, 0, 0};
  view.right = {0, 0, 1};
  Kernel->EvMouseMove(client.right / 2, client.bottom / 2);
  EXPECT_EQ(Kernel->hoverSide, 1) << "turned to +x";
  window.Menu()->CheckMenuItem(CM_JOINMODE, false);
  Kernel->EvMouseMove(client.right / 2, client.bottom / 2);
  EXPECT_EQ(Kernel->hoverSegment, -1);
}

// Each type's radio button carries that type's name: a user picks a type by its label.
template <typename D>
struct SHOWNONCE : D {
  using D::D;
  void DrawContents() override {
    D::DrawContents();
    this->CloseWindow(IDCANCEL);
  }
};

TEST_F(EditorWindow, TheTypeDialogsNameEachTypeOnItsButton) {
  Kernel->selection.segment = 0;
  Kernel->selection.side = 3;
  SHOWNONCE<ORVEWALLTYPESDLG> walls(&window, *CurrentLevel, Kernel->selection);
  walls.Execute();
  const std::pair<int, const char*> wallTypes[] = {
      {WALL_PASSABLE, "\xC1tj\xE1rhat\xF3"},
      {WALL_NORMAL, "Norm\xE1l fal"},
      {WALL_DOOR, "Ajt\xF3"},
      {WALL_SHOOTTHROUGH, "\xC1tl\xF5het\xF5"},
      {WALL_SEETHROUGH, "\xC1tn\xE9zhet\xF5"},
  };
  for (const auto& [type, label] : wallTypes)
    EXPECT_EQ(walls.GetDlgItemText(ORVEWALLTYPESDLG::ID_FIRST_TYPE + type), label) << "wall type " << type;

  SHOWNONCE<ORVESEGMENTTYPESDLG> segments(&window, *CurrentLevel, Kernel->selection);
  segments.Execute();
  const std::pair<int, const char*> segmentTypes[] = {
      {SEGMENT_NORMAL, "Norm\xE1l"},
      {SEGMENT_RECHARGER, "\xDAjrat\xF6lt\xF5"},
      {SEGMENT_REPAIRER, "Haj\xF3jav\xEDt\xF3"},
      {SEGMENT_SUPPORT, "T\xE1mogat\xE1si"},
  };
  for (const auto& [type, label] : segmentTypes)
    EXPECT_EQ(segments.GetDlgItemText(ORVESEGMENTTYPESDLG::ID_FIRST_TYPE + type), label)
        << "segment type " << type;
}

namespace {

// Passes until the condition holds, for at most ten seconds of the clock.
template <typename CONDITION>
bool PassUntil(CONDITION condition) {
  const uint32_t start = TickCount();
  while (!condition()) {
    if (TickCount() - start > 10000) return false;
    RunPass();
    WaitForNextPass();
  }
  return true;
}

int ProblemAt(const std::vector<LEVELPROBLEM>& problems, PROBLEMKIND kind, int segment, int side) {
  for (size_t i = 0; i < problems.size(); ++i) {
    const LEVELPROBLEM& p = problems[i];
    if (p.kind == kind && p.place.segment == segment && p.place.side == side) return static_cast<int>(i);
  }
  return -1;
}

// F7 lists the level's problems beside the view; a click on one selects its side (the view
// under the list does not take the click) and turns the camera to it. The list follows the
// next edit, and a save says what it found without refusing.
TEST_F(EditorWindow, TheProblemListSelectsTheFaultySideAndFollowsEdits) {
  ORVLEVEL& level = *CurrentLevel;
  level.segments[0]->side[3].wallType = WALL_PASSABLE;  // an opening into nothing, at -x
  Press(SDL_SCANCODE_F7, SDLK_F7);
  Pass();
  ASSERT_TRUE(window.ProblemListOpen());
  const int line = ProblemAt(window.ListedProblems(), PROBLEM_OPEN_INTO_NOTHING, 0, 3);
  ASSERT_GE(line, 0);
  RECT r{};
  ASSERT_TRUE(PassUntil([&] { return window.PanelLineRect(line, r); }));
  ASSERT_EQ(Kernel->selection.segment, -1);

  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ASSERT_TRUE(PassUntil([&] { return Kernel->selection.segment != -1; }));
  EXPECT_EQ(Kernel->selection.segment, 0);
  EXPECT_EQ(Kernel->selection.side, 3);
  const ORVERENDER& view = *EditorView();
  const VECTOR3D towards = VECTOR3D(-100, 0, 0) - view.eye;
  EXPECT_GT(Dot(view.forward, towards) / Length(towards), 0.999f);
  EXPECT_NEAR(Dot(view.forward, view.up), 0.0f, 1e-4f);

  // A command after the fault is mended: the list no longer holds it.
  level.segments[0]->side[3].wallType = WALL_NORMAL;
  window.PostCommand(CM_NEXTCORNER);
  Pass();
  EXPECT_EQ(ProblemAt(window.ListedProblems(), PROBLEM_OPEN_INTO_NOTHING, 0, 3), -1);
  EXPECT_FALSE(window.ListedProblems().empty()) << "the level still has no start point";

  TempDir temp;
  window.SaveLevelAs(temp.File("faulty.ORVLevel").c_str());
  EXPECT_TRUE(std::filesystem::exists(temp.File("faulty.ORVLevel")));
  char lines[STATUS_LINE_COUNT][STATUS_LINE_SIZE];
  StatusLines(level, view, Kernel, lines);
  EXPECT_NE(std::string(lines[2]).find("Mentve: 1 hiba, 0 figyelmeztet\xE9s"), std::string::npos) << lines[2];
  EXPECT_NE(std::string(lines[2]).find("Fal: Norm\xE1l fal  szegmens: Norm\xE1l"), std::string::npos) << lines[2];
}

}  // namespace
