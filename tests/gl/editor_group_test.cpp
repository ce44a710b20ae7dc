// Groups through the editor's window under the offscreen video driver: Shift+clicks, the
// keys of the clipboard and of the transforms, each command one undo step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "builder/commands.h"
#include "builder/dialogs/groupdialogs.h"
#include "builder/dialogs/helpdialogs.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "builder/recentfiles.h"
#include "builder/statusline.h"
#include "orv/clipboard.h"
#include "orv/commandline.h"
#include "orv/edit/group.h"
#include "orv/edit/lighting.h"
#include "orv/edit/segments.h"
#include "orv/menu.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"
#include "orv/texture.h"
#include "room_builder.h"
#include "test_support.h"

using namespace builder;

namespace {

// Runs the builder window on a fresh one-segment level per test and drives it with synthetic SDL
// input. Key and Click only queue events; RunPass, or the loop of a dialog opened by a handler,
// consumes them, so input is queued first and the outcome read afterwards from Kernel->group,
// CurrentLevel, the status line or the captured messages. Kernel, MainWindow and CurrentLevel are
// globals shared by the fixture and the editor, set up and torn down around each test. Saved turns
// a level into bytes so that undo can be checked exactly. The plain TEST cases need no window and
// drive dialogs, recent files and the key list directly.
class EditorGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    // A settings folder of the test's own: the recent files it leaves are its own.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    // The two globals are set before Create, so they are in place for whatever creating the window
    // runs. If Create fails, the test body is skipped but TearDown still runs and clears them.
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    // Create leaves its GL window current, which is how its SDL id is found. Every synthetic event
    // carries this id as the window it was meant for.
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    RunPass();
  }
  void TearDown() override {
    // SDL's modifier state is global to the process, so a modifier left held would leak into the
    // next test.
    SDL_SetModState(KMOD_NONE);
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    // The level goes last, after the window and the kernel that work on it are gone.
    delete CurrentLevel;
  }

  // Queues one key event and runs nothing. That lets a test hold a key down over a pass, or leave
  // a key waiting for a dialog that is not open yet.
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
  // Down and up are both queued before the first pass. The second pass lets a command that the key
  // turned into be carried out before the test looks at the result.
  void Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    Key(scancode, sym, true, mod);
    Key(scancode, sym, false, mod);
    RunPass();
    RunPass();
  }
  // Must come before the call that opens the dialog: that call returns only once the dialog has
  // closed, so a key queued after it would come too late. One call answers one dialog.
  void AnswerWithEnter() {
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  }
  // A click at a client position with these modifiers held on the keyboard.
  void Click(int x, int y, SDL_Keymod held = KMOD_NONE) {
    // SDL counts y from the top of the whole drawable, client coordinates from below whatever lies
    // above the client area. The difference of the two heights is that strip, and it is added to y
    // below.
    int w, h;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    const int top = h - window.GetClientRect().bottom;
    // SDL mouse button events have no modifier field, so Shift and Ctrl are put into SDL's
    // keyboard state instead. They have to stay there until RunPass has handled the click, and are
    // cleared only after it.
    SDL_SetModState(held);
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y + top;
      SDL_PushEvent(&e);
    }
    RunPass();
    SDL_SetModState(KMOD_NONE);
  }
  // Where a point of the level appears in the client area.
  void Project(const VECTOR3D& p, int& x, int& y) const {
    const ORVERENDER& view = *EditorView();
    const VECTOR3D d = p - view.eye;
    const float depth = Dot(d, view.forward);
    const RECT client = window.GetClientRect();
    const float cx = client.right * 0.5f, cy = client.bottom * 0.5f;
    x = static_cast<int>(std::lround(cx + Dot(d, view.right) / depth * cx));
    y = static_cast<int>(std::lround(cy - Dot(d, view.up) / depth * cy / view.aspect));
  }
  // Inside the default cube, looking down -z at side 5.
  void LookDownMinusZ() {
    ORVERENDER& view = *EditorView();
    view.eye = {0, 0, 50};
    view.forward = {0, 0, -1};
    view.up = {0, 1, 0};
    view.right = {1, 0, 0};
  }
  // Only the second of the status lines is returned, the one that carries the "csoport" count.
  std::string StatusLine() const {
    char lines[STATUS_LINE_COUNT][STATUS_LINE_SIZE];
    StatusLines(*CurrentLevel, *EditorView(), Kernel, lines);
    return lines[1];
  }
  // Saves through the level itself, not through the window's own save command. The check is an
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::vector<unsigned char> Saved(const std::string& name) {
    const std::string file = temp.File(name);
    EXPECT_TRUE(CurrentLevel->SaveLevel(file.c_str()));
    return ReadFileBytes(file);
  }
  // The room goes through a file so that the window opens it as it would a user's level, and the
  // file stays in temp for later comparison. A failed ASSERT here leaves only this helper, not the
  // test that called it.
  void OpenRoom() {
    ORVLEVEL room;
    BuildRoom(room);
    ASSERT_TRUE(room.SaveLevel(temp.File("Room.ORVLevel").c_str()));
    window.OpenLevel(temp.File("Room.ORVLevel").c_str());
    ASSERT_EQ(CurrentLevel->segments.Count(), ROOM_SEGMENTS);
  }

  TempDir config;
  ORVEWINDOW window;
  Uint32 id = 0;
  TempDir temp;
};

}  // namespace

// The wall point and the light project to different places, so the first clicks meet side 5 and
// not the light. Shift toggles whole segments, Shift+Ctrl single sides, and a light is taken by
// Shift alone. The group of 2 before Ctrl+A is one side and one light.
TEST_F(EditorGroup, ShiftClicksGatherAndCtrlAAndEscapeTakeAllAndNone) {
  AddLight(*CurrentLevel, {-40, 0, -60}, 255, 255, 255, 100);
  LookDownMinusZ();
  int x, y, lx, ly;
  Project({40, 40, -100}, x, y);
  Project({-40, 0, -60}, lx, ly);
  const std::set<int> none;

  Click(x, y, KMOD_LSHIFT);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{0}));
  EXPECT_EQ(Kernel->selection.segment, 0) << "the side clicked is the current one";
  EXPECT_EQ(Kernel->selection.side, 5);
  EXPECT_NE(StatusLine().find("csoport: 1"), std::string::npos) << StatusLine();
  Click(x, y, KMOD_LSHIFT);
  EXPECT_TRUE(Kernel->group.Empty()) << "a second Shift+click takes it out again";
  EXPECT_EQ(StatusLine().find("csoport"), std::string::npos) << StatusLine();

  Click(x, y, static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_LCTRL));
  // The extra parentheses keep the commas inside the braces from being read as separators between
  // the macro's arguments.
  EXPECT_EQ(Kernel->group.sides, (std::set<std::pair<int, int>>{{0, 5}}));
  EXPECT_EQ(Kernel->group.segments, none);
  // The light's box lies in front of the wall: it is what the click takes.
  Click(lx, ly, KMOD_LSHIFT);
  EXPECT_EQ(Kernel->group.lights, (std::set<int>{0}));
  EXPECT_NE(StatusLine().find("csoport: 2"), std::string::npos) << StatusLine();
  // A plain click picks a side as ever and keeps the group.
  Click(x, y);
  EXPECT_EQ(Kernel->group.Count(), 2);

  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{0}));
  EXPECT_EQ(Kernel->group.lights, (std::set<int>{0}));
  Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(Kernel->group.Empty());
}

TEST_F(EditorGroup, ARoomCopiedAndPastedIntoANewLevelKeepsItsRecords) {
  OpenRoom();
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  Press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the header.
  EXPECT_EQ(ClipboardText().rfind(GROUP_TEXT_HEADER, 0), 0u);
  // The copy has to outlive the level it was taken from: the new level replaces the room before
  // the paste. Its own single segment holds slot 0, which is why the four pasted ones take 1 to 4.
  window.PostCommand(CM_FILENEW);
  RunPass();
  ASSERT_EQ(CurrentLevel->segments.Count(), 1);
  EXPECT_TRUE(Kernel->group.Empty()) << "a new level starts with no group";
  Press(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
  ASSERT_EQ(CurrentLevel->segments.Count(), 1 + ROOM_SEGMENTS);
  EXPECT_EQ(Kernel->group.segments, (std::set<int>{1, 2, 3, 4})) << "the pasted copy is the group";
  EXPECT_EQ(Kernel->selection.segment, 1);

  ASSERT_TRUE(CurrentLevel->SaveLevel(temp.File("pasted.ORVLevel").c_str()));
  // Both levels are read back from their files, so what is compared is what was saved, not the
  // state in memory.
  ORVLEVEL original(temp.File("Room.ORVLevel").c_str()), pasted(temp.File("pasted.ORVLevel").c_str());
  EXPECT_TRUE(SameRecordsButSlotsAndPlace(original, pasted, {1, 2, 3, 4}));
  // In front of the camera, on whole grid steps of 32 from where it was.
  const VECTOR3D shift = *pasted.vertices[pasted.segments[1]->vertex[0]] -
                         *original.vertices[original.segments[0]->vertex[0]];
  // fmod keeps the sign of its first argument, but a negative multiple gives -0, which equals 0,
  // so shifts in both directions pass.
  for (const float c : {shift.x, shift.y, shift.z}) EXPECT_EQ(std::fmod(c, 32.0f), 0.0f) << c;
  const VECTOR3D middle = VECTOR3D{300, 0, 0} + shift - EditorView()->eye;
  EXPECT_GT(Dot(middle, EditorView()->forward), 0.0f);

  // The whole paste is one step; Ctrl+D puts a second copy in front, another step.
  Press(SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments.Count(), 1 + 2 * ROOM_SEGMENTS);
  // The counts go 9, 5, 1: the first undo removes the duplicate, the second the whole paste with
  // its things.
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments.Count(), 1 + ROOM_SEGMENTS);
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments.Count(), 1);
  EXPECT_EQ(CurrentLevel->things.Count(), 0);
}

TEST_F(EditorGroup, ACutTakesTheGroupAwayAndAForeignClipboardIsRefused) {
  OpenRoom();
  // The group is written directly into the kernel, as clicks are not what is tested here. The cut
  // must leave 4 - 2 = 2 segments and no light, though the group names only segments.
  Kernel->group.segments = {2, 3};
  Press(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments.Count(), 2);
  EXPECT_EQ(CurrentLevel->staticLights.Count(), 0);
  EXPECT_TRUE(Kernel->group.Empty());

  // Set up after the cut, so the single message counted below belongs to the refused paste.
  MessageCapture messages;
  ASSERT_TRUE(SetClipboardText("not a level"));
  Press(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(CurrentLevel->segments.Count(), 2);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
}

// Four commands change the level: two moves, a turn and a mirroring. The grid key between them
// changes only the step size and is no undo step, so exactly four undos must restore the saved
// bytes and the unmodified state.
TEST_F(EditorGroup, MovesTurnsAndMirrorsByKeysAreOneUndoStepEach) {
  const std::vector<unsigned char> before = Saved("before.ORVLevel");
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  Press(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT);
  EXPECT_EQ(*CurrentLevel->vertices[0], DefaultCubeCorner(0) + VECTOR3D(32, 0, 0)) << "one grid step";
  // Doubles the step from 32 to 64, which the next move then uses: z goes from 100 to 164.
  Press(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET);
  EXPECT_EQ(Kernel->Grid(), 64.0f);
  Press(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LALT);
  EXPECT_EQ(*CurrentLevel->vertices[0], DefaultCubeCorner(0) + VECTOR3D(32, 0, 64));
  // Corner 0 is (-100, 100, 100) from the cube's middle: a quarter turn about z takes it
  // to (-100, -100, 100).
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LALT);
  EXPECT_EQ(*CurrentLevel->vertices[0], VECTOR3D(-68, -100, 164));
  // The cube's middle is now at x = 32, so mirroring takes x = -68 to 2 * 32 + 68 = 132 and leaves
  // y and z.
  Press(SDL_SCANCODE_X, SDLK_x, KMOD_LSHIFT | KMOD_LALT);
  EXPECT_EQ(*CurrentLevel->vertices[0], VECTOR3D(132, -100, 164));
  for (int i = 0; i < 4; ++i) Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(Saved("after.ORVLevel"), before);
  EXPECT_FALSE(window.Modified());
}

TEST_F(EditorGroup, ATransformThatWouldBendASegmentOutsideIsRefusedWithItsReason) {
  OpenRoom();
  // Segment 1 alone: its corners are shared with neighbours outside the group, which a move would
  // pull out of shape.
  Kernel->group.segments = {1};
  const std::vector<unsigned char> before = Saved("before.ORVLevel");
  MessageCapture messages;
  Press(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT);
  ASSERT_EQ(messages.messages().size(), 1u);
  // The message holds one byte for each accented letter and is not UTF-8, hence the escape. The
  // letter after it is no hex digit, so the escape ends where it should.
  EXPECT_NE(messages.messages()[0].text.find("kijel\xF6letlen szegmens"), std::string::npos);
  EXPECT_EQ(Saved("after.ORVLevel"), before);
  EXPECT_FALSE(window.Modified());
}

TEST_F(EditorGroup, TheTypedTurnAndScaleTakeTheirDialogsNumbers) {
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  // Enter takes what the dialogs show: 45 degrees about y, then a factor of 2. (The
  // handlers run here directly: the dialog's own passes take the Enter queued before.)
  AnswerWithEnter();
  window.CmTurnBy();
  // Corner 0 starts at (-100, 100, 100). Turned by 45 degrees about y its x cancels to 0 and its z
  // becomes 100 * sqrt(2) = 141.42, while y stays.
  const VECTOR3D turned = *CurrentLevel->vertices[0];
  EXPECT_NEAR(turned.x, 0.0f, 0.01f);
  EXPECT_NEAR(turned.z, 141.42f, 0.01f);
  EXPECT_EQ(turned.y, 100.0f);
  AnswerWithEnter();
  window.CmScaleBy();
  // Scaling is about the cube's middle, here the origin, so each coordinate simply doubles. The
  // tolerance doubles too, as the rounding error of the turn is scaled along.
  EXPECT_NEAR(CurrentLevel->vertices[0]->z, 282.84f, 0.02f);
  EXPECT_EQ(CurrentLevel->vertices[0]->y, 200.0f);
}

TEST(GroupDialogs, OnlyANumberTurnsAndOnlyAPositiveOneScales) {
  MessageCapture messages;
  // Opens the handlers the test needs to call, so the dialog can be set up and its buttons pressed
  // without a window or a message loop.
  struct DRIVENTURN : ORVETURNDLG {
    using ORVETURNDLG::ORVETURNDLG;
    void Open() { SetupWindow(); }
    void Press(int id) { EvCommand(id); }
  } turn(nullptr);
  turn.Open();
  // No text, no number, a number with something after it, and one too large to hold. Each is
  // refused with one message, which makes the four counted below, and ClosedWith stays 0 while the
  // dialog is open.
  for (const char* bad : {"", "abc", "12x", "1e999"}) {
    turn.SetDlgItemText(ORVETURNDLG::ID_ANGLE, bad);
    turn.Press(ORVETURNDLG::ID_OK);
    EXPECT_EQ(turn.ClosedWith(), 0) << "stays open for '" << bad << "'";
  }
  EXPECT_EQ(messages.messages().size(), 4u);
  turn.CheckRadioButton(ORVETURNDLG::ID_AXIS_X, ORVETURNDLG::ID_AXIS_Z, ORVETURNDLG::ID_AXIS_X);
  // Blanks around the number and a minus sign are accepted. -30.5 is exact in binary, so it can be
  // compared without a tolerance.
  turn.SetDlgItemText(ORVETURNDLG::ID_ANGLE, " -30.5 ");
  turn.Press(ORVETURNDLG::ID_OK);
  EXPECT_EQ(turn.ClosedWith(), IDOK);
  EXPECT_EQ(turn.Axis(), AXIS_X);
  EXPECT_EQ(turn.Degrees(), -30.5f);

  struct DRIVENSCALE : ORVESCALEDLG {
    using ORVESCALEDLG::ORVESCALEDLG;
    void Open() { SetupWindow(); }
    void Press(int id) { EvCommand(id); }
  } scale(nullptr);
  scale.Open();
  // A turn may be negative, but a factor may not, nor may it be 0, which would collapse the group
  // to a point.
  for (const char* bad : {"0", "-2", "x"}) {
    scale.SetDlgItemText(ORVESCALEDLG::ID_FACTOR, bad);
    scale.Press(ORVESCALEDLG::ID_OK);
    EXPECT_EQ(scale.ClosedWith(), 0) << bad;
  }
  scale.SetDlgItemText(ORVESCALEDLG::ID_FACTOR, "0.5");
  scale.Press(ORVESCALEDLG::ID_OK);
  EXPECT_EQ(scale.ClosedWith(), IDOK);
  EXPECT_EQ(scale.Factor(), 0.5f);
}

TEST_F(EditorGroup, TexturesAndWallTypesGoOnEverySideOfTheGroupInOneStep) {
  OpenRoom();
  ORVLEVEL& level = *CurrentLevel;
  Kernel->group.segments = {0, 1};
  Kernel->currentTexture = 1;  // FloorPlate.bmp
  Press(SDL_SCANCODE_T, SDLK_t, KMOD_LSHIFT | KMOD_LALT);
  // Two segments have 12 sides. The 10 leaves out the two sides of the opening between them, so
  // segment 1's side of the door to 2 is counted as closed and gets the texture.
  int plate = 0;
  for (const int s : {0, 1}) {
    for (int k = 0; k < SIDE_COUNT; ++k) plate += level.segments[s]->side[k].texture == 1 ? 1 : 0;
  }
  EXPECT_EQ(plate, 10) << "every closed side, no open passage";
  EXPECT_EQ(level.segments[2]->side[0].texture, 0) << "segment 2 is not in the group";
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(level.segments[0]->side[0].texture, 0) << "one step undoes all of it";
  EXPECT_EQ(level.segments[1]->side[3].texture, 0);

  // The wall type dialog opens with nothing current, on the normal wall; Enter applies
  // it to the passages of the group: both sides of the opening 0-1, and 1's side of the
  // door to 2 (a normal wall, as the one-side command sets it, is not carried across).
  Kernel->selection = SELECTION();
  AnswerWithEnter();
  window.CmGroupWallType();
  EXPECT_EQ(level.segments[1]->side[4].wallType, WALL_NORMAL);
  EXPECT_EQ(level.segments[0]->side[1].wallType, WALL_NORMAL);
  EXPECT_EQ(level.segments[1]->side[5].wallType, WALL_NORMAL);
  EXPECT_EQ(level.segments[2]->side[4].wallType, WALL_PASSABLE) << "2-3 is not in the group";
}

TEST(RecentFiles, TheNewestComeFirstOnceEachAndAtMostEight) {
  RECENTFILES recent;
  // Ten names leave 9 down to 2. Noting 5 again moves it to the front and pushes nothing out: 5,
  // 9, 8, 7, 6, 4, 3, 2.
  for (int i = 0; i < 10; ++i) recent.Note("/levels/" + std::to_string(i) + ".ORVLevel");
  recent.Note("/levels/5.ORVLevel");
  ASSERT_EQ(recent.paths.size(), 8u);
  EXPECT_EQ(recent.paths[0], "/levels/5.ORVLevel");
  EXPECT_EQ(recent.paths[1], "/levels/9.ORVLevel");
  EXPECT_EQ(recent.paths[7], "/levels/2.ORVLevel");
  EXPECT_EQ(ParseRecentFiles(FormatRecentFiles(recent)).paths, recent.paths);
  // What cannot be read is passed over, and the rest still counts.
  const RECENTFILES read = ParseRecentFiles(
      "[other]\nfile = /no\n[recent]\ngarbage\nfile = /a b/c.ORVLevel\nfile=\nfile = /a b/c.ORVLevel\n"
      "[recent\nfile = /d.ORVLevel\n");
  EXPECT_EQ(read.paths, (std::vector<std::string>{"/a b/c.ORVLevel", "/d.ORVLevel"}));
  TempDir temp;
  EXPECT_TRUE(LoadRecentFiles(temp.File("none.ini")).paths.empty());
  std::string reason;
  // The folders in this path do not exist yet; saving has to create them.
  ASSERT_TRUE(SaveRecentFiles(temp.File("new/folder/orvbuilder.ini"), recent, reason)) << reason;
  EXPECT_EQ(LoadRecentFiles(temp.File("new/folder/orvbuilder.ini")).paths, recent.paths);
}

TEST_F(EditorGroup, OpenedAndSavedFilesComeBackInTheFileMenuAndInTheNextRun) {
  ORVLEVEL room;
  BuildRoom(room);
  const std::string first = temp.File("First.ORVLevel"), second = temp.File("Second.ORVLevel");
  ASSERT_TRUE(room.SaveLevel(first.c_str()));
  window.OpenLevel(first.c_str());
  window.SaveLevelAs(second.c_str());
  // This pointer is read again after another level is opened, so the window has to refill this
  // popup in place rather than put a new one in the menu.
  MENU* list = window.Menu()->FindPopup(RECENT_FILES_CAPTION);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().size(), 2u);
  EXPECT_EQ(list->Items()[0].caption, "&1 " + second);
  EXPECT_EQ(list->Items()[1].caption, "&2 " + first);
  EXPECT_TRUE(list->Items()[1].enabled);
  // Read while the window is still open: the list is written as files are used, not on closing.
  EXPECT_EQ(LoadRecentFiles(window.settingsPath).paths, (std::vector<std::string>{second, first}));

  // Choosing the second entry opens that file.
  window.PostCommand(CM_FILENEW);
  RunPass();
  // Captions count from 1 but command ids from 0, so CM_RECENT0 + 1 is the entry shown as "&2".
  // Opening it moves it back to the front.
  window.PostCommand(CM_RECENT0 + 1);
  RunPass();
  EXPECT_EQ(CurrentLevel->path, first);
  EXPECT_EQ(CurrentLevel->segments.Count(), ROOM_SEGMENTS);
  EXPECT_EQ(list->Items()[0].caption, "&1 " + first);
}

// With no start point Home frames the level: half the cube's diagonal is sqrt(3) * 100 = 173.2, so
// the eye ends about 260.8 behind the origin along the unchanged heading. Once a start point
// exists, Home goes exactly there.
TEST_F(EditorGroup, HomeGoesToTheStartPointOrBackFromTheWholeLevel) {
  ORVERENDER& view = *EditorView();
  const VECTOR3D forward = view.forward;
  Press(SDL_SCANCODE_HOME, SDLK_HOME);
  // The cube's sphere (radius 173.2) at one and a half times its radius, and a unit more.
  const VECTOR3D back = forward * -(173.20508f * 1.5f + 1.0f);
  EXPECT_NEAR(view.eye.x, back.x, 0.01f);
  EXPECT_NEAR(view.eye.y, back.y, 0.01f);
  EXPECT_NEAR(view.eye.z, back.z, 0.01f);
  EXPECT_EQ(view.forward, forward) << "the camera keeps its heading";
  // Keypad 7, Home's twin, still noses the camera down.
  Key(SDL_SCANCODE_KP_7, SDLK_KP_7, true);
  RunPass();
  EXPECT_EQ(ActionKeys[MOTION_NOSE_DOWN], 1);
  Key(SDL_SCANCODE_KP_7, SDLK_KP_7, false);
  RunPass();
  EXPECT_EQ(ActionKeys[MOTION_NOSE_DOWN], 0);

  SPECPOINT start;
  start.position = {10, 20, 30};
  CurrentLevel->Add(start);
  Press(SDL_SCANCODE_HOME, SDLK_HOME);
  EXPECT_EQ(view.eye, (VECTOR3D{10, 20, 30}));
}

TEST_F(EditorGroup, GoToSegmentPutsTheCameraInTheMiddleOfTheNumberTyped) {
  OpenRoom();
  Kernel->selection = {2, 0, 0};
  AnswerWithEnter();  // the field shows the selected segment
  window.CmGotoSegment();
  EXPECT_EQ(EditorView()->eye, (VECTOR3D{400, 0, 0}));

  // A dialog of its own, apart from the window, so choosing a segment here does not move the
  // camera. Opened with -1, no selection, it proposes segment 0.
  struct DRIVEN : ORVEGOTOSEGMENTDLG {
    using ORVEGOTOSEGMENTDLG::ORVEGOTOSEGMENTDLG;
    void Open() { SetupWindow(); }
    void Press(int id) { EvCommand(id); }
  } dialog(nullptr, *CurrentLevel, -1);
  MessageCapture messages;
  dialog.Open();
  EXPECT_EQ(dialog.GetDlgItemText(ORVEGOTOSEGMENTDLG::ID_SEGMENT), "0");
  // The room's segments are 0 to 3, so 4 is the first number past the end.
  for (const char* bad : {"4", "-1", "x", "1x", ""}) {
    dialog.SetDlgItemText(ORVEGOTOSEGMENTDLG::ID_SEGMENT, bad);
    dialog.Press(ORVEGOTOSEGMENTDLG::ID_OK);
    EXPECT_EQ(dialog.ClosedWith(), 0) << "'" << bad << "' is no segment of the room";
  }
  EXPECT_EQ(messages.messages().size(), 5u);
  dialog.SetDlgItemText(ORVEGOTOSEGMENTDLG::ID_SEGMENT, "3");
  dialog.Press(ORVEGOTOSEGMENTDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_EQ(dialog.Segment(), 3);
}

TEST(EditorKeyList, EveryAcceleratorAndCameraKeyIsListedAsTheMenuNamesIt) {
  const std::vector<std::string> lines = KeyListLines();
  // The exact count catches lines that belong to no binding, which the searches below would not
  // notice.
  EXPECT_EQ(lines.size(), static_cast<size_t>(ACCELERATOR_COUNT + ACTION_BINDING_COUNT + 3));
  for (const ACCELERATOR& a : ACCELERATORS) {
    const std::string line = AcceleratorName(a) + "  " + CommandText(a.command);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // Needed besides the search: a command without a menu item would give an empty text on both
    // sides and still be found.
    EXPECT_FALSE(CommandText(a.command).empty()) << AcceleratorName(a) << " has no menu item";
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ctrl+C  M\xE1sol\xE1s"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Keypad 8 / Up  kamera: el\xF5re"), lines.end());
  // The key a menu item shows is the key of one of its command's accelerators.
  const std::unique_ptr<MENU> menu = BuildEditorMenu();
  // Walks the menu tree with a stack instead of recursion. The raw pointers stay valid because
  // menu owns all the popups for the whole walk.
  std::vector<const MENU*> open{menu.get()};
  while (!open.empty()) {
    const MENU* m = open.back();
    open.pop_back();
    for (const MENU::ITEM& item : m->Items()) {
      if (item.popup) open.push_back(item.popup.get());
      std::string text, key;
      SplitMenuCaption(item.caption, text, key);
      // An item may show no key; only a key that is shown has to be a real one.
      if (key.empty()) continue;
      bool named = false;
      // A command can have several accelerators, so one whose id and name both match is enough.
      for (const ACCELERATOR& a : ACCELERATORS) named = named || (a.command == item.id && AcceleratorName(a) == key);
      EXPECT_TRUE(named) << text << ": " << key;
    }
  }
}

TEST_F(EditorGroup, AboutNamesTheEditorAndItsVersion) {
  MessageCapture messages;
  window.PostCommand(CM_HELPABOUT);
  RunPass();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "N\xE9vjegy");
  // Asks only that the text begins with the name and version; more may follow.
  EXPECT_EQ(messages.messages()[0].text.rfind(std::string("Orvane Builder ") + OrvaneVersion(), 0), 0u);
}
