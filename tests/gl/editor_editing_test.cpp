// The editing commands through the real editor window under the offscreen video driver:
// accelerators and menu commands reach their operations, dialogs run over the window and
// take the keys, and a join click in join mode joins.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <typeinfo>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "builder/dialogs/segmentdialogs.h"
#include "orv/levelcheck.h"
#include "orv/menu.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/platform.h"
#include "orv/spaceship.h"
#include "platform_internal.h"

using namespace builder;

namespace {

// Answers, one after another, each dialog or box that opens over the window with the keys
// given: a key goes to a dialog once it is shown, for what comes after a dialog's close
// belongs to the window below it.
class DIALOGANSWERS {
 public:
  struct ANSWER {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // What the user does in the dialog before the key, if anything.
    std::function<void(DIALOG&)> before = nullptr;
  };
  DIALOGANSWERS(FRAMEWINDOW& window, Uint32 windowId, std::vector<ANSWER> answers)
      : window_(window), id_(windowId), answers_(std::move(answers)) {
    current = this;
    SetPassHook(&Hook);
  }
  ~DIALOGANSWERS() {
    SetPassHook(nullptr);
    current = nullptr;
  }
  size_t Given() const { return next_; }

 private:
  static void Hook() { current->Look(); }
  void Look() {
    DIALOG* top = WINDOWACCESS::Innermost(window_);
    if (!top || top == answered_ || next_ >= answers_.size()) return;
    answered_ = top;
    if (answers_[next_].before) answers_[next_].before(*top);
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = id_;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = answers_[next_].scancode;
      e.key.keysym.sym = answers_[next_].sym;
      SDL_PushEvent(&e);
    }
    ++next_;
  }

  static inline DIALOGANSWERS* current = nullptr;
  FRAMEWINDOW& window_;
  Uint32 id_;
  std::vector<ANSWER> answers_;
  size_t next_ = 0;
  const DIALOG* answered_ = nullptr;
};
const DIALOGANSWERS::ANSWER ENTER = {SDL_SCANCODE_RETURN, SDLK_RETURN};
const DIALOGANSWERS::ANSWER NO = {SDL_SCANCODE_N, SDLK_n};

class EditorEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    RunPass();
  }
  void TearDown() override {
    window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
  }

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
  // A key with modifiers, then the passes that turn it into its command.
  void Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    Key(scancode, sym, true, mod);
    Key(scancode, sym, false, mod);
    RunPass();
    RunPass();
  }
  void Command(int id) {
    window.PostCommand(id);
    RunPass();
  }
  // Enter for the dialog the next handler opens: its own passes take the key.
  void AnswerWithEnter() {
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  }
  void Select(int segment, int side, int corner = 0) {
    Kernel->selection.segment = segment;
    Kernel->selection.side = side;
    Kernel->selection.corner = corner;
  }

  ORVEWINDOW window;
  Uint32 id = 0;
};

TEST_F(EditorEditing, AcceleratorsReachTheSegmentAndTextureOperations) {
  ORVLEVEL& level = *CurrentLevel;
  Select(0, 4, 0);
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
  ASSERT_NE(level.segments[1], nullptr) << "Alt+S grows";
  EXPECT_EQ(level.segments[0]->neighbour[4], 1);

  // With the grid off the corner keys move by a unit.
  Press(SDL_SCANCODE_G, SDLK_g);
  const VECTOR3D before = *SelectedCornerVertex(level, Kernel->selection);
  Press(SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT);
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL);  // not Save: the corner down z
  Press(SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL);
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), before + VECTOR3D(1, 1, -1));
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT);
  Press(SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL);
  Press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT);
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), before);

  Select(0, 2);
  Press(SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LSHIFT);
  EXPECT_EQ(level.segments[0]->side[2].texture, -1);
  Kernel->currentTexture = 0;
  Press(SDL_SCANCODE_T, SDLK_t);
  EXPECT_EQ(level.segments[0]->side[2].texture, 0);
  Press(SDL_SCANCODE_T, SDLK_t, KMOD_LCTRL | KMOD_LALT);
  EXPECT_FLOAT_EQ(level.segments[0]->side[2].texCoord[2].s, 2.0f);

  Select(1, 0);
  Press(SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL);
  EXPECT_EQ(level.segments[1], nullptr);
  EXPECT_EQ(level.segments[0]->neighbour[4], -1);
  EXPECT_EQ(level.segments[0]->side[4].wallType, WALL_NORMAL);
}

// The corner at (100, 100, 100), pressed on twice with each corner key: to the next grid
// line that way, then a whole step on; a unit a press with the grid off.
TEST_F(EditorEditing, TheCornerKeysTakeTheCornerAlongTheGridWhileItIsOn) {
  struct {
    int step;  // into the grid's steps; -1: the grid off
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    float VECTOR3D::*axis;
    float first, second;
  } const cases[] = {
      {-1, SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT, &VECTOR3D::x, 101, 102},
      {0, SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT, &VECTOR3D::x, 104, 112},
      {2, SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT, &VECTOR3D::x, 128, 160},
      {2, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, &VECTOR3D::x, 96, 64},
      {1, SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL, &VECTOR3D::y, 112, 128},
      {3, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, &VECTOR3D::y, 64, 0},
      {4, SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL, &VECTOR3D::z, 128, 256},
      {4, SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, &VECTOR3D::z, 0, -128},
  };
  ORVLEVEL& level = *CurrentLevel;
  const VECTOR3D start{100, 100, 100};
  for (int side = 0; side < SIDE_COUNT && Kernel->selection.segment < 0; ++side) {
    for (int corner = 0; corner < 4; ++corner) {
      Select(0, side, corner);
      if (*SelectedCornerVertex(level, Kernel->selection) == start) break;
      Kernel->selection.segment = -1;
    }
  }
  ASSERT_EQ(Kernel->selection.segment, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid step " << c.step << ", key " << c.sym);
    Kernel->gridStep = c.step < 0 ? DEFAULT_GRID_STEP : c.step;
    Kernel->gridShown = c.step >= 0;
    for (const float want : {c.first, c.second}) {
      Press(c.scancode, c.sym, c.mod);
      const VECTOR3D at = *SelectedCornerVertex(level, Kernel->selection);
      EXPECT_EQ(at.*c.axis, want);
      VECTOR3D across = at;
      across.*c.axis = 100.0f;
      EXPECT_EQ(across, start) << "the other coordinates stay";
    }
    Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
    Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
    ASSERT_EQ(*SelectedCornerVertex(level, Kernel->selection), start) << "each press is one undo step";
  }
}

TEST_F(EditorEditing, LightingAndPlacementCommandsWorkFromTheCamera) {
  ORVLEVEL& level = *CurrentLevel;
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 0};
  Press(SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL | KMOD_LALT);
  EXPECT_EQ(level.segments[0]->side[0].cornerColour[0].x, 0.0f) << "no light: black";
  Command(CM_FULLLIGHTING);
  EXPECT_EQ(level.segments[0]->side[0].cornerColour[0].x, 1.0f);

  AnswerWithEnter();
  window.CmNewLight();  // confirmed as shown
  ASSERT_NE(level.staticLights[0], nullptr);
  EXPECT_EQ(level.staticLights[0]->brightness, 10000.0f);
  Press(SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL | KMOD_LALT);
  EXPECT_NEAR(level.segments[0]->side[3].cornerColour[1].y, 0.19f, 0.01f);
  Command(CM_DELETENEARESTLIGHT);
  EXPECT_EQ(level.staticLights[0], nullptr);

  view.eye = {10, 20, 30};
  Command(CM_PLACEENEMYSHIP);
  Command(CM_PLACESTARTPOINT);
  const int items[] = {CM_PLACEENERGY, CM_PLACETEMPEST, CM_PLACESHIELD, CM_PLACELASERBOOST,
                       CM_PLACESHIPLEVEL};
  for (const int item : items) Command(item);
  ASSERT_NE(level.things[0], nullptr);
  EXPECT_EQ(typeid(*level.things[0]), typeid(SPACESHIP));
  EXPECT_EQ(level.things[0]->forward, view.forward);
  EXPECT_EQ(typeid(*level.things[1]), typeid(P_ENERGY));
  EXPECT_EQ(typeid(*level.things[5]), typeid(P_SHIPLEVEL));
  ASSERT_NE(level.specPoints[0], nullptr);
  EXPECT_EQ(level.specPoints[0]->position, VECTOR3D(10, 20, 30));

  // Things placed in the editor stay where they were put: the editor never runs them.
  const VECTOR3D shipAt = level.things[0]->position;
  for (int i = 0; i < 10; ++i) {
    SDL_Delay(KERNEL_STEP_MS);
    RunPass();
  }
  EXPECT_EQ(level.things[0]->position, shipAt);

  view.eye = {10, 20, 20};
  Command(CM_DELETENEARESTTHING);
  Command(CM_DELETENEARESTPOINT);
  EXPECT_EQ(level.specPoints[0], nullptr);
  EXPECT_EQ(level.things.Count(), 5);
}

TEST_F(EditorEditing, DialogCommandsOpenOverTheWindow) {
  ORVLEVEL& level = *CurrentLevel;
  Select(0, 1);
  AnswerWithEnter();
  window.CmSegmentTypes();  // Enter keeps Normál
  EXPECT_EQ(level.segments[0]->segmentType, SEGMENT_NORMAL);
  AnswerWithEnter();
  window.CmWallTypes();  // Enter applies the checked Normál fal
  EXPECT_EQ(level.segments[0]->side[1].wallType, WALL_NORMAL);
  AnswerWithEnter();
  window.CmSideColour();  // Enter stores what the fields show
  EXPECT_EQ(level.segments[0]->side[1].cornerColour[3].z, 1.0f);
  AnswerWithEnter();
  window.CmPointSettings();  // Enter stores x, y, z as shown
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), DefaultCubeCorner(1));
}

// Segment 1 is grown out of segment 0's +z side; segment 2, a cube of its own, lies right
// beyond it. From inside segment 2, looking back along -z, the click at the view's centre
// meets its side 5, which the join lays onto segment 1's far side, corners 0-3, 1-2, 2-1,
// 3-0 (the dialog proposes the nearest pairing, and Enter takes it).
TEST_F(EditorEditing, AJoinClickJoinsTheClickedSideToTheSelectedOne) {
  ORVLEVEL& level = *CurrentLevel;
  Select(0, 4);
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
  ASSERT_NE(level.segments[1], nullptr);
  SEGMENT cube;
  for (int k = 0; k < 8; ++k) cube.vertex[k] = level.Add(DefaultCubeCorner(k) + VECTOR3D(0, 0, 400));
  for (SIDE& side : cube.side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
  }
  ASSERT_EQ(level.Add(cube), 2);
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 450};
  view.forward = {0, 0, -1};
  view.up = {0, 1, 0};
  view.right = {1, 0, 0};
  Select(1, 4);
  window.CmJoinMode();
  ASSERT_TRUE(window.Menu()->IsChecked(CM_JOINMODE));
  const RECT client = window.GetClientRect();
  AnswerWithEnter();
  Kernel->EvLButtonDown(client.right / 2, client.bottom / 2);
  EXPECT_FALSE(window.Menu()->IsChecked(CM_JOINMODE)) << "a join ends join mode";
  EXPECT_EQ(level.segments[1]->neighbour[4], 2);
  EXPECT_EQ(level.segments[2]->neighbour[5], 1);
  // The plain pick after the join selects the clicked side again.
  EXPECT_EQ(Kernel->selection.segment, 2);
  EXPECT_EQ(Kernel->selection.side, 5);
  int vertices = 0;
  for (int v = 0; v < MAX_VERTICES; ++v) vertices += level.vertices[v] != nullptr;
  EXPECT_EQ(vertices, 16) << "the four the cube had on the joined side are gone";
}

// As above, but the cube beyond is turned half round about z: its corner slots run the
// other way, so the corners that meet are the dialog's 1, not the 3 it always showed. The
// 3 typed over it would twist the cube: asked, Nem keeps join mode and the level; the
// proposal then joins.
TEST_F(EditorEditing, TheJoinDialogProposesTheNearestCornersAndATwistingJoinIsAsked) {
  ORVLEVEL& level = *CurrentLevel;
  Select(0, 4);
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);
  ASSERT_NE(level.segments[1], nullptr);
  SEGMENT cube;
  for (int k = 0; k < 8; ++k) {
    const VECTOR3D c = DefaultCubeCorner(k);
    cube.vertex[k] = level.Add(VECTOR3D(-c.x, -c.y, c.z + 400));
  }
  for (SIDE& side : cube.side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
  }
  ASSERT_EQ(level.Add(cube), 2);
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 450};
  view.forward = {0, 0, -1};
  view.up = {0, 1, 0};
  view.right = {1, 0, 0};
  Select(1, 4);
  window.CmJoinMode();
  const RECT client = window.GetClientRect();
  const int before = level.segments[2]->vertex[sideCorners[5][0]];
  SetMessageBoxesEnabled(true);

  std::string proposed;
  {
    DIALOGANSWERS answers(window, id,
                          {{SDL_SCANCODE_RETURN, SDLK_RETURN,
                            [&](DIALOG& d) {
                              proposed = d.GetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER);
                              d.SetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER, "3");
                            }},
                           NO});
    testing::internal::CaptureStderr();
    Kernel->EvLButtonDown(client.right / 2, client.bottom / 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers.Given(), 2u);
    EXPECT_NE(err.find("A csatlakozás kicsavarja a szegmenst. Mégis összekötöd?"), std::string::npos) << err;
  }
  EXPECT_EQ(proposed, "1");
  EXPECT_TRUE(window.Menu()->IsChecked(CM_JOINMODE));
  EXPECT_EQ(level.segments[1]->neighbour[4], -1);
  EXPECT_EQ(level.segments[2]->vertex[sideCorners[5][0]], before);
  EXPECT_EQ(Kernel->selection.segment, 1);
  EXPECT_EQ(Kernel->selection.side, 4);

  {
    DIALOGANSWERS answers(window, id, {ENTER});
    Kernel->EvLButtonDown(client.right / 2, client.bottom / 2);
    EXPECT_EQ(answers.Given(), 1u);
  }
  EXPECT_FALSE(window.Menu()->IsChecked(CM_JOINMODE));
  EXPECT_EQ(level.segments[1]->neighbour[4], 2);
  EXPECT_EQ(ShapeOfSegment(level, *level.segments[2]), SHAPE_SOUND);
  SetMessageBoxesEnabled(false);
}

// From inside the default cube looking along -z, the click meets the cube's own side 5: a
// join of one segment's two sides, which the editor asks about. Nem forgets the click and
// keeps join mode with the remembered side; Igen, the proposed corners and Igen to the
// flattened segment make the join.
TEST_F(EditorEditing, AJoinOfOneSegmentsOwnSidesIsAskedAbout) {
  ORVLEVEL& level = *CurrentLevel;
  ORVERENDER& view = *EditorView();
  view.eye = {0, 0, 0};
  view.forward = {0, 0, -1};
  view.up = {0, 1, 0};
  view.right = {1, 0, 0};
  Select(0, 4);
  window.CmJoinMode();
  const RECT client = window.GetClientRect();
  const int before = level.segments[0]->vertex[sideCorners[5][0]];
  SetMessageBoxesEnabled(true);

  Key(SDL_SCANCODE_N, SDLK_n, true);
  Key(SDL_SCANCODE_N, SDLK_n, false);
  Kernel->EvLButtonDown(client.right / 2, client.bottom / 2);
  EXPECT_TRUE(window.Menu()->IsChecked(CM_JOINMODE));
  EXPECT_EQ(level.segments[0]->neighbour[5], -1);
  EXPECT_EQ(level.segments[0]->vertex[sideCorners[5][0]], before);
  EXPECT_EQ(Kernel->selection.side, 4);

  {
    DIALOGANSWERS answers(window, id, {ENTER, ENTER, ENTER});
    Kernel->EvLButtonDown(client.right / 2, client.bottom / 2);
    EXPECT_EQ(answers.Given(), 3u);
  }
  EXPECT_FALSE(window.Menu()->IsChecked(CM_JOINMODE));
  EXPECT_EQ(level.segments[0]->neighbour[5], 0) << "asked for, the join is made";
  SetMessageBoxesEnabled(false);
}

}  // namespace
