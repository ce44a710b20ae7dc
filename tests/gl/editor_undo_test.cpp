// Undo and redo, and the guard against losing unsaved work, through the real editor
// window: random edit sequences undone give back the level's file byte for byte, the keys
// and menu items reach the journal, and Új, Megnyitás, Kilép and closing ask first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "builder/commands.h"
#include "builder/kernel.h"
#include "builder/orverender.h"
#include "builder/orvewindow.h"
#include "orv/edit/lighting.h"
#include "orv/edit/placement.h"
#include "orv/edit/segments.h"
#include "orv/edit/textures.h"
#include "orv/filedialog.h"
#include "orv/orvlevel.h"
#include "orv/texturerecord.h"
#include "orv/window.h"
#include "test_support.h"
#include "window_events.h"

using namespace builder;

namespace {

class EditorUndo : public ::testing::Test {
 protected:
  void SetUp() override {
    window.SetWindowPos(0, 0, EDITOR_WIDTH, EDITOR_HEIGHT);
    Kernel = new KERNEL(&window);
    MainWindow = &window;
    ASSERT_TRUE(window.Create());
    RunPass();
    // The steps here are counted in units, the corner keys' own step with the grid off.
    Kernel->gridShown = false;
    // The questions are boxes in the window, answered by the keys queued for them.
    SetMessageBoxesEnabled(true);
  }
  void TearDown() override {
    SetMessageBoxesEnabled(false);
    if (window.IsOpen()) window.Destroy();
    delete Kernel;
    Kernel = nullptr;
    MainWindow = nullptr;
    delete CurrentLevel;
    CurrentLevel = nullptr;
  }
  void Command(int id) {
    window.PostCommand(id);
    RunPass();
  }
  void Press(int scancode, int32_t keycode, uint16_t modifiers = 0) {
    QueueKeyTap(scancode, keycode, modifiers);
    RunPasses(2);
  }
  // The level's file image, written to a scratch file; the level keeps the file it names.
  std::vector<unsigned char> LevelBytes() {
    const std::string file = dir.File("bytes.ORVLevel");
    const std::string kept = CurrentLevel->path;
    CurrentLevel->path.clear();
    EXPECT_TRUE(CurrentLevel->SaveLevel(file.c_str()));
    CurrentLevel->path = kept;
    return ReadFileBytes(file);
  }

  ORVEWINDOW window;
  TempDir dir;
};

template <typename T, int N>
int RandomSlot(std::mt19937& random, const FIXEDTABLE<T, N>& table) {
  std::vector<int> used;
  for (int i = 0; i < N; ++i) {
    if (table[i]) used.push_back(i);
  }
  if (used.empty()) return -1;
  return used[std::uniform_int_distribution<size_t>(0, used.size() - 1)(random)];
}

// One random edit of any kind the editor makes, on the kernel's selection.
void RandomEdit(ORVLEVEL& level, std::mt19937& random) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const int segment = RandomSlot(random, level.segments);
  Kernel->selection.segment = segment;
  Kernel->selection.side = pick(6);
  Kernel->selection.corner = pick(4);
  const VECTOR3D eye(real(-150, 150), real(-150, 150), real(-150, 150));
  SIDE* side = SelectedSide(level, Kernel->selection);
  switch (pick(20)) {
    case 0:
    case 1:
      GrowSegment(level, Kernel->selection);
      break;
    case 2: {
      const int other = RandomSlot(random, level.segments);
      if (segment >= 0) JoinSides(level, segment, pick(6), other, pick(6), pick(4));
      break;
    }
    case 3:
      if (pick(3) == 0) DeleteSelectedSegment(level, Kernel->selection);
      break;
    case 4:
      MoveSelectedCorner(level, Kernel->selection, real(-20, 20), real(-20, 20), real(-20, 20));
      break;
    case 5:
      Kernel->currentTexture = RandomSlot(random, level.textures);
      ApplyTexture(level, Kernel->selection, Kernel->currentTexture);
      break;
    case 6:
      ClearSideTexture(level, Kernel->selection);
      break;
    case 7: {
      RestoreTexture(level, Kernel->selection);
      break;
    }
    case 8: {
      const TEXCOORD t[4] = {{real(0, 2), real(0, 2)}, {real(0, 2), 0}, {1, real(0, 2)}, {0, 1}};
      SetSelectedSideTexCoords(level, Kernel->selection, t);
      break;
    }
    case 9:
      if (side) side->wallType = pick(WALL_TYPE_COUNT);
      if (SelectedSegment(level, Kernel->selection))
        SelectedSegment(level, Kernel->selection)->segmentType = pick(SEGMENT_TYPE_COUNT);
      break;
    case 10:
      if (side) side->cornerColour[pick(4)] = {real(0, 1), real(0, 1), real(0, 1)};
      break;
    case 11:
      AddLight(level, eye, real(0, 255), real(0, 255), real(0, 255), real(0, 20000));
      break;
    case 12:
      DeleteNearestLight(level, eye);
      break;
    case 13:
      if (pick(2))
        ComputeLighting(level);
      else
        FullLighting(level);
      break;
    case 14: {
      EDITCAMERA camera;
      camera.eye = eye;
      PlaceEnemyShip(level, camera);
      break;
    }
    case 15:
      PlaceItem(level, static_cast<ITEMKIND>(pick(5)), eye);
      PlaceStartPoint(level, eye);
      break;
    case 16:
      DeleteNearestThing(level, eye);
      DeleteNearestSpecPoint(level, eye);
      break;
    case 17:
      level.name[pick(LEVEL_NAME_SIZE - 1)] = static_cast<char>('A' + pick(26));
      break;
    case 18: {
      static const char* const files[] = {"WallTex.bmp", "Rock.bmp", "Hull.bmp"};
      level.Add(files[pick(3)]);
      break;
    }
    case 19:
      DeleteTextureAt(level, pick(3));
      break;
  }
}

}  // namespace

TEST_F(EditorUndo, RandomEditsUndoneGiveTheLevelBackByteForByteAndRedoneTheEdited) {
  for (const char* start : {"", "Demo.ORVLevel"}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(start) + " seed " + std::to_string(seed));
      delete CurrentLevel;
      CurrentLevel = new ORVLEVEL(*start ? DataPath(start).c_str() : "");
      std::mt19937 random(seed);
      const std::vector<unsigned char> original = LevelBytes();
      window.journal.Reset(*CurrentLevel, Kernel->selection);
      int steps = 0;
      for (int i = 0; i < 80; ++i) {
        RandomEdit(*CurrentLevel, random);
        if (window.journal.Commit(*CurrentLevel, Kernel->selection)) ++steps;
      }
      ASSERT_GT(steps, 15);
      const std::vector<unsigned char> edited = LevelBytes();
      ASSERT_NE(edited, original);
      // One undo for every edit the journal took, and then none left: a journal that kept
      // an edit twice or lost one fails here.
      for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(window.journal.CanUndo()) << i;
        window.journal.Undo(*CurrentLevel, Kernel->selection);
      }
      EXPECT_FALSE(window.journal.CanUndo());
      EXPECT_EQ(LevelBytes(), original);
      EXPECT_FALSE(window.journal.Modified());
      for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(window.journal.CanRedo()) << i;
        window.journal.Redo(*CurrentLevel, Kernel->selection);
      }
      EXPECT_FALSE(window.journal.CanRedo());
      EXPECT_EQ(LevelBytes(), edited);
      EXPECT_TRUE(window.journal.Modified());
    }
  }
}

TEST_F(EditorUndo, KeysAndMenuUndoAndRedoAndTheCaptionMarksUnsavedWork) {
  ORVLEVEL& level = *CurrentLevel;
  Kernel->selection.segment = 0;
  Kernel->selection.side = 4;
  Press(SDL_SCANCODE_S, SDLK_s, KMOD_LALT);  // grow
  ASSERT_NE(level.segments[1], nullptr);
  EXPECT_EQ(window.Caption(), "*Orvane Builder");
  Press(SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT);  // corner x+1
  const VECTOR3D moved = *SelectedCornerVertex(level, Kernel->selection);

  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), moved - VECTOR3D(1, 0, 0));
  Command(CM_UNDO);
  EXPECT_EQ(level.segments[1], nullptr);
  EXPECT_EQ(level.segments[0]->neighbour[4], -1);
  EXPECT_EQ(window.Caption(), "Orvane Builder") << "back where it started: nothing to save";

  Press(SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL);
  ASSERT_NE(level.segments[1], nullptr);
  Press(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), moved);
  Command(CM_REDO);  // nothing left to redo: a beep, no change
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), moved);

  // A save is the new unmodified state; undoing past it is a change again.
  const std::string file = dir.File("a.ORVLevel");
  window.SaveLevelAs(file.c_str());
  EXPECT_EQ(window.Caption(), file + " - Orvane Builder");
  Command(CM_UNDO);
  EXPECT_EQ(window.Caption(), "*" + file + " - Orvane Builder");
}

TEST_F(EditorUndo, KeepsTwoHundredStepsEachHoldingOnlyWhatChanged) {
  ORVLEVEL& level = *CurrentLevel;
  Kernel->selection.segment = 0;
  Kernel->selection.side = 0;
  const VECTOR3D start = *SelectedCornerVertex(level, Kernel->selection);
  for (int i = 0; i < UNDO_DEPTH + 5; ++i) Command(CM_POINTXPLUS);
  EXPECT_EQ(window.journal.StepCount(), static_cast<size_t>(UNDO_DEPTH));
  // One vertex record per step.
  EXPECT_EQ(window.journal.StepBytes(), UNDO_DEPTH * sizeof(VECTOR3D));
  for (int i = 0; i < UNDO_DEPTH; ++i) ASSERT_TRUE(window.journal.Undo(level, Kernel->selection));
  EXPECT_FALSE(window.journal.Undo(level, Kernel->selection));
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), start + VECTOR3D(5, 0, 0));
  EXPECT_TRUE(window.journal.Modified()) << "the unedited level is past the oldest step";
}

TEST_F(EditorUndo, AnEditAfterUndoEndsTheRedoFuture) {
  ORVLEVEL& level = *CurrentLevel;
  Kernel->selection.segment = 0;
  Kernel->selection.side = 0;
  Command(CM_POINTXPLUS);
  Command(CM_UNDO);
  Command(CM_POINTYPLUS);
  EXPECT_FALSE(window.journal.CanRedo());
  Command(CM_UNDO);
  EXPECT_EQ(*SelectedCornerVertex(level, Kernel->selection), DefaultCubeCorner(1));
}

// Undo back to the saved level leaves nothing to save; an edit made then is unsaved work
// again, whether the undos reached the saved state or went past it.
TEST_F(EditorUndo, NewEditsAfterUndosMarkTheLevelModifiedAgain) {
  Kernel->selection.segment = 0;
  Kernel->selection.side = 0;
  const std::string file = dir.File("saved.ORVLevel");
  window.SaveLevelAs(file.c_str());
  Command(CM_POINTXPLUS);
  Command(CM_UNDO);
  ASSERT_FALSE(window.Modified());
  Command(CM_POINTYPLUS);
  EXPECT_TRUE(window.Modified());
  EXPECT_EQ(window.Caption(), "*" + file + " - Orvane Builder");

  window.SaveLevelAs(file.c_str());
  Command(CM_UNDO);  // past the save
  ASSERT_TRUE(window.Modified());
  Command(CM_POINTZPLUS);
  EXPECT_TRUE(window.Modified());
  Command(CM_UNDO);  // the new edit undone: still not the saved level
  EXPECT_TRUE(window.Modified());
}

// How the question "A pálya változott. Mented?" is answered: a key queued before the
// command, read by the question's own passes.
TEST_F(EditorUndo, NewOpenAndExitAskBeforeChangesAreLost) {
  const std::string file = dir.File("kept.ORVLevel");
  ORVLEVEL& level = *CurrentLevel;
  Kernel->selection.segment = 0;
  Kernel->selection.side = 0;
  Command(CM_POINTXPLUS);

  // Mégse (Escape): nothing happens.
  QueueKeyTap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  window.CmNew();
  EXPECT_EQ(CurrentLevel, &level);
  QueueKeyTap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  window.CmExit();
  ASSERT_TRUE(window.IsOpen());

  // Igen with a file saves it, keeping the old file as .bak, then makes the new level.
  window.SaveLevelAs(file.c_str());
  const std::vector<unsigned char> firstSave = ReadFileBytes(file);
  Command(CM_POINTXPLUS);
  QueueKeyTap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  window.CmNew();
  EXPECT_NE(ReadFileBytes(file), firstSave);
  EXPECT_EQ(ReadFileBytes(file + ".bak"), firstSave);
  EXPECT_EQ(Kernel->selection.segment, -1) << "a new level";
  EXPECT_EQ(*CurrentLevel->vertices[1], DefaultCubeCorner(1));
  EXPECT_EQ(window.Caption(), "Orvane Builder");
  EXPECT_FALSE(window.journal.CanUndo());

  // Nem: the changes go, and closing the window closes it.
  Kernel->selection.segment = 0;
  Command(CM_POINTXPLUS);
  QueueWindowEvent(SDL_WINDOWEVENT_CLOSE);
  QueueKeyTap(SDL_SCANCODE_N, SDLK_n);
  RunPasses(3);
  EXPECT_FALSE(window.IsOpen());
}

TEST_F(EditorUndo, AnUnchangedLevelClosesWithoutAQuestion) {
  Command(CM_NEXTCORNER);  // the selection is no change
  QueueWindowEvent(SDL_WINDOWEVENT_CLOSE);
  RunPasses(2);
  EXPECT_FALSE(window.IsOpen());
}

// F5 hands the level to the game with a start point at the camera first, and leaves the
// editor's level, its file and its journal as they were. The game here is a script that
// keeps a copy of the level it was given.
TEST_F(EditorUndo, TestPlayStartsTheGameOnTheLevelWithTheShipAtTheCamera) {
  const std::string copy = dir.File("given.ORVLevel");
  const std::string game = dir.File("game.sh");
  {
    const std::string script =
        "#!/bin/sh\ncp \"$1\" \"" + copy + ".part\" && mv \"" + copy + ".part\" \"" + copy + "\"\n";
    WriteFileBytes(game, std::vector<unsigned char>(script.begin(), script.end()));
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
  }
  window.gameProgram = game;
  SPECPOINT existing;
  existing.position = {1, 2, 3};
  ASSERT_EQ(CurrentLevel->Add(existing), 0);
  window.journal.Reset(*CurrentLevel, Kernel->selection);
  EditorView()->eye = {10, -20, 30};

  Press(SDL_SCANCODE_F5, SDLK_F5);
  bool given = false;
  for (int i = 0; i < 3000 && !given; ++i) {  // up to 30 s
    given = std::filesystem::exists(copy);
    if (!given) SDL_Delay(10);
  }
  ASSERT_TRUE(given) << "the game was not started on a level";
  ORVLEVEL played(copy.c_str());
  ASSERT_NE(played.specPoints[0], nullptr);
  EXPECT_EQ(played.specPoints[0]->position, VECTOR3D(10, -20, 30));
  ASSERT_NE(played.specPoints[1], nullptr);
  EXPECT_EQ(played.specPoints[1]->position, VECTOR3D(1, 2, 3));

  EXPECT_EQ(CurrentLevel->specPoints[0]->position, VECTOR3D(1, 2, 3));
  EXPECT_EQ(CurrentLevel->specPoints[1], nullptr);
  EXPECT_EQ(CurrentLevel->path, "");
  EXPECT_FALSE(window.Modified());
  EXPECT_TRUE(window.IsOpen());
}

TEST_F(EditorUndo, TestPlayWithoutTheGameSaysSo) {
  window.gameProgram = dir.File("no-such-game");
  MessageCapture messages;
  Command(CM_TESTPLAY);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
}

TEST_F(EditorUndo, TheChoosersStartInTheFolderOfTheLevel) {
  SetChooserFolder(LEVEL_EXTENSION, "");
  window.OpenLevel(DataPath("Demo.ORVLevel").c_str());
  EXPECT_EQ(std::filesystem::path(ChooserFolder(LEVEL_EXTENSION)),
            std::filesystem::path(DataPath("Demo.ORVLevel")).parent_path());
  window.SaveLevelAs(dir.File("elsewhere.ORVLevel").c_str());
  EXPECT_EQ(std::filesystem::path(ChooserFolder(LEVEL_EXTENSION)), std::filesystem::path(dir.path()));
  EXPECT_EQ(ChooserFolder("bmp"), "") << "the bitmaps keep their own folder";
  SetChooserFolder(LEVEL_EXTENSION, "");
}

// A texture named for the level's folder comes back from an undo still named for it, and
// its sides with it, in the one step its deletion took.
TEST(EditJournal, AnUndoneTextureDeletionBringsBackTheTextureForItsFolderAndItsSides) {
  ORVLEVEL level;
  level.path = "/home/u/work/Eight.ORVLevel";
  ASSERT_EQ(level.Add("tex\\brick24.bmp"), 1);
  level.segments[0]->side[3].texture = 1;
  SELECTION selection;
  EDITJOURNAL journal(UNDO_DEPTH, 1 << 20);
  journal.Reset(level, selection);
  DeleteTextureAt(level, 1);
  ASSERT_TRUE(journal.Commit(level, selection));
  ASSERT_EQ(level.textures[1], nullptr);
  ASSERT_TRUE(journal.Undo(level, selection));
  ASSERT_NE(level.textures[1], nullptr);
  EXPECT_STREQ(level.textures[1]->fileName, "tex\\brick24.bmp");
  EXPECT_EQ(level.textures[1]->folder, "/home/u/work");
  EXPECT_EQ(level.segments[0]->side[3].texture, 1);
  EXPECT_FALSE(journal.CanUndo());
}

TEST(EditJournal, PastItsByteBudgetTheOldestStepsGoFirstAndTheNewestStays) {
  ORVLEVEL level;
  SELECTION selection;
  selection.segment = 0;
  selection.side = 0;
  // Room for three vertex records: the fourth step pushes out the first.
  EDITJOURNAL journal(UNDO_DEPTH, 3 * sizeof(VECTOR3D));
  journal.Reset(level, selection);
  VECTOR3D* const corner = SelectedCornerVertex(level, selection);
  const VECTOR3D start = *corner;
  for (int i = 1; i <= 4; ++i) {
    corner->x = start.x + static_cast<float>(i);
    ASSERT_TRUE(journal.Commit(level, selection));
  }
  EXPECT_EQ(journal.StepCount(), 3u);
  EXPECT_EQ(journal.StepBytes(), 3 * sizeof(VECTOR3D));
  while (journal.Undo(level, selection)) {
  }
  EXPECT_EQ(corner->x, start.x + 1) << "the first step was dropped, the next three undone";

  // A single step larger than the whole budget is still kept.
  EDITJOURNAL tiny(UNDO_DEPTH, 1);
  tiny.Reset(level, selection);
  corner->x += 10;
  ASSERT_TRUE(tiny.Commit(level, selection));
  EXPECT_EQ(tiny.StepCount(), 1u);
  ASSERT_TRUE(tiny.Undo(level, selection));
  EXPECT_EQ(corner->x, start.x + 1);
}
