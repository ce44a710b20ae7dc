// Message boxes and questions in the program's own window, under the offscreen driver.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orv/dialog.h"
#include "orv/encoding.h"
#include "orv/platform.h"
#include "orv/window.h"
#include "test_support.h"
#include "window_events.h"

namespace {

const std::string LONG_TEXT = Utf8ToCp1250(
    "A textúrafájl nem található: a pálya oldalai, amelyeken ez a textúra állna, textúra nélkül "
    "látszanak, a fájl neve pedig változatlanul megmarad a pályában, így a következő mentés sem "
    "veszti el. Őrizzük meg a munkát, és töltsük be újra, ha a fájl előkerül!");

struct BOXSEEN {
  bool seen = false;
  ImVec2 min{}, max{};
};

// The box of the last frame drawn, by its caption (UTF-8).
BOXSEEN FindBox(const char* captionUtf8) {
  BOXSEEN box;
  const ImGuiContext* g = ImGui::GetCurrentContext();
  if (!g) return box;
  // ImGui displays only what stands before ## but keeps the whole string as the window's name:
  // caption HIBA! is looked for as HIBA!##dialog, and whatever follows that may differ.
  const std::string prefix = std::string(captionUtf8) + "##dialog";
  for (const ImGuiWindow* w : g->Windows) {
    // ImGui keeps windows in its list after they stop being drawn, so inactive ones are passed
    // over. Child windows are too, since their names begin with the parent's and would replace the
    // box's corners with their own.
    if (!w->Active || (w->Flags & ImGuiWindowFlags_ChildWindow)) continue;
    if (std::strncmp(w->Name, prefix.c_str(), prefix.size()) != 0) continue;
    box.seen = true;
    box.min = w->Pos;
    box.max = ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y);
  }
  return box;
}

// Paints a plain frame and notes what the last frame showed of the box; presses a key
// once, when the box is first seen on screen.
struct PAINTINGWINDOW : FRAMEWINDOW {
  PAINTINGWINDOW(int width, int height) : FRAMEWINDOW("Pr\xF3") { SetWindowPos(0, 0, width, height); }
  ~PAINTINGWINDOW() override { Destroy(); }
  // depth is how many EvPaint calls are on the stack now and deepest its highest value, so 1 means
  // no paint ran inside another.
  int paints = 0, depth = 0, deepest = 0;
  BOXSEEN box;           // as last seen
  bool showing = false;  // in the last frame
  std::string watchedCaption = "HIBA!";
  std::function<void()> whenShown;    // called once, in the first paint that shows the box
  std::function<void()> insidePaint;  // called once, from inside the next paint

  void EvPaint() override {
    ++paints;
    deepest = std::max(deepest, ++depth);
    // This looks at the frame before the present one, so a new box is noticed one paint late, and
    // showing turns false one paint late as well.
    const BOXSEEN now = FindBox(watchedCaption.c_str());
    showing = now.seen;
    if (now.seen) {
      box = now;
      // The hook is emptied before it runs, so a paint started from within it can't run it twice.
      // A test has to set it again for the next box.
      if (whenShown) std::exchange(whenShown, nullptr)();
    }
    if (insidePaint) std::exchange(insidePaint, nullptr)();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
    --depth;
  }
};

struct MessageBoxes : testing::Test {
  void SetUp() override { SetMessageBoxesEnabled(true); }
  void TearDown() override { SetMessageBoxesEnabled(false); }
};

void Tap(SDL_Scancode scancode, SDL_Keycode keycode) {
  QueueKeyTap(scancode, keycode);
}
void TapReturn() {
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
}

}  // namespace

TEST_F(MessageBoxes, AMessageIsShownInsideTheWindowUntilReturnOrEscClosesItAndGoesToStderr) {
  struct {
    int width, height;
    std::string text;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
  } const cases[] = {
      {640, 480, "R\xF6vid.", SDL_SCANCODE_RETURN, SDLK_RETURN},
      {640, 480, LONG_TEXT, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
      {1024, 768, LONG_TEXT, SDL_SCANCODE_RETURN, SDLK_RETURN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.text.substr(0, 10));
    PAINTINGWINDOW w(c.width, c.height);
    ASSERT_TRUE(w.Create());
    // The key is queued only once the box is on screen, so nothing can use it up earlier; without
    // it the box would stay open and ShowMessage would not return.
    w.whenShown = [&] { Tap(c.scancode, c.keycode); };
    testing::internal::CaptureStderr();
    ShowMessage(c.text.c_str(), "HIBA!", MB_ICONERROR);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 matches only at the very start. The text behind the prefix is left
    // out, as stderr gets it in UTF-8 while c.text is in code page 1250.
    EXPECT_EQ(err.rfind("HIBA!: ", 0), 0u) << err;
    ASSERT_TRUE(w.box.seen);
    EXPECT_GT(w.paints, 1);  // the window kept painting under the box
    // The whole box lies inside the window, whatever the text's length.
    EXPECT_GE(w.box.min.x, 0.0f);
    EXPECT_GE(w.box.min.y, 0.0f);
    EXPECT_LE(w.box.max.x, static_cast<float>(c.width));
    EXPECT_LE(w.box.max.y, static_cast<float>(c.height));
    // The first pass may still find the box in the frame before it; the second looks at a frame
    // drawn without it.
    RunPasses(2);
    EXPECT_FALSE(w.showing);
  }
}

TEST_F(MessageBoxes, AQuestionReturnsTheAnswerOfTheKeyPressed) {
  struct {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int answer;
  } const cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, IDYES},
      {SDL_SCANCODE_I, SDLK_i, IDYES},
      {SDL_SCANCODE_N, SDLK_n, IDNO},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, IDCANCEL},
  };
  PAINTINGWINDOW w(640, 480);
  ASSERT_TRUE(w.Create());
  w.watchedCaption = "Orvane Builder";
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    w.whenShown = [&] { Tap(c.scancode, c.keycode); };
    EXPECT_EQ(AskQuestion(Utf8ToCp1250("A pálya változott. Mented?").c_str(), "Orvane Builder"), c.answer);
  }
}

// Switched off, the question comes back as IDCANCEL without a single paint, so no key is needed;
// its text still goes to stderr.
TEST_F(MessageBoxes, WithoutBoxesAQuestionIsCancelled) {
  SetMessageBoxesEnabled(false);
  PAINTINGWINDOW w(640, 480);
  ASSERT_TRUE(w.Create());
  testing::internal::CaptureStderr();
  EXPECT_EQ(AskQuestion("Mented?", "Orvane Builder"), IDCANCEL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvane Builder: Mented?\n");
  EXPECT_EQ(w.paints, 0);
}

TEST_F(MessageBoxes, BeforeAnyWindowTheBoxHasAWindowOfItsOwn) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  std::vector<std::string> shown;
  const SDL_EventFilter watch = [](void* titles, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN) {
      static_cast<std::vector<std::string>*>(titles)->push_back(
          SDL_GetWindowTitle(SDL_GetWindowFromID(e->window.windowID)));
    }
    return 0;
  };
  SDL_AddEventWatch(watch, &shown);
  // The key waits in the queue for the box's window.
  TapReturn();
  ShowMessage("LaserShot.wav", "File not found", MB_ICONERROR);
  // SDL removes a watch only when given the same function and data pointer it was added with. Left
  // in place, it would write to shown after the test has ended.
  SDL_DelEventWatch(watch, &shown);
  EXPECT_EQ(shown, std::vector<std::string>{"File not found"});
  // That window has gone with its box: a window made now is the main window, and boxes appear in it.
  PAINTINGWINDOW w(320, 240);
  ASSERT_TRUE(w.Create());
  w.whenShown = TapReturn;
  w.watchedCaption = "Teszt";
  ShowMessage("Teszt", "Teszt");
  EXPECT_TRUE(w.box.seen);
}

TEST_F(MessageBoxes, ABoxRaisedWhileTheWindowPaintsDoesNotPaintItAgain) {
  PAINTINGWINDOW w(640, 480);
  ASSERT_TRUE(w.Create());
  bool returned = false;
  w.insidePaint = [&] {
    // The window isn't painted again while this box is up, so whenShown could not press the key;
    // it has to be queued beforehand.
    TapReturn();
    ShowMessage("DrawLevel: glGetError()==GL_NO_ERROR", "HIBA!", MB_ICONWARNING);
    returned = true;
  };
  testing::internal::CaptureStderr();
  RunPass();
  testing::internal::GetCapturedStderr();
  // deepest would also be 1 if the hook had never run or never come back, so this is checked too.
  EXPECT_TRUE(returned);
  EXPECT_EQ(w.deepest, 1);
}

TEST_F(MessageBoxes, ABoxOverADialogTakesTheFirstReturnAndLeavesTheDialogOpen) {
  PAINTINGWINDOW w(640, 480);
  ASSERT_TRUE(w.Create());
  w.watchedCaption = "[i]";
  struct CHECKING : DIALOG {
    CHECKING(PAINTINGWINDOW* parent) : DIALOG(parent, "Textúrabeállítás"), window(parent) {}
    PAINTINGWINDOW* window;
    int checks = 0;
    void DrawContents() override { PushButton(IDOK, "Alkalmaz"); }
    void EvCommand(int id) override {
      if (id != IDOK) return DIALOG::EvCommand(id);
      if (++checks == 2) return CloseWindow(IDOK);
      window->whenShown = TapReturn;
      MessageBox("A nagy\xEDt\xE1s szorz\xF3ja nem lehet nulla!", "[i]");
      // The box took its Return; this one reaches the dialog, which is still open.
      TapReturn();
    }
  } d(&w);
  // This Return makes checks 1 and raises the box, the one from whenShown closes the box, and the
  // one queued after MessageBox makes checks 2, which closes the dialog with IDOK.
  TapReturn();
  testing::internal::CaptureStderr();
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[i]: A nagyítás szorzója nem lehet nulla!\n");
  EXPECT_EQ(d.checks, 2);
  EXPECT_TRUE(w.box.seen);
}

TEST_F(MessageBoxes, AFatalErrorShowsItsBoxBeforeTheProgramEnds) {
  // The threadsafe style starts the test program afresh for the child, which then makes its own
  // window and GL context instead of inheriting the parent's. Exit code 99 keeps a failed Create
  // from passing as the expected EXIT_FAILURE.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetMessageBoxesEnabled(true);
        PAINTINGWINDOW w(640, 480);
        if (!w.Create()) std::exit(99);
        w.watchedCaption = "FATAL!";
        w.whenShown = [] {
          // Written from a paint, this line has to follow the message in the expected stderr: the
          // text is out before the box is noticed, and the box is up before the exit.
          std::fputs("box on screen\n", stderr);
          TapReturn();
        };
        FatalError("LoadLevel: not enough mem.");
      },
      testing::ExitedWithCode(EXIT_FAILURE), "FATAL!: LoadLevel: not enough mem.\nbox on screen\n");
}

TEST(Beep, TheViewsBorderLightsUpForAMoment) {
  PAINTINGWINDOW w(320, 240);
  ASSERT_TRUE(w.Create());
  SetTickCount(1000);
  // Reads one pixel, one column in from the left edge and halfway up the 240 rows, where the lit
  // border covers the blue that EvPaint clears to.
  auto edge = [] {
    glFinish();
    unsigned char p[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(1, 120, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  RunPass();
  const std::vector<int> before = edge();
  Beep();
  RunPass();
  const std::vector<int> flashing = edge();
  // Moving the set clock from 1000 to 2000 lets the flash run out without any waiting.
  SetTickCount(1000 + 1000);
  RunPass();
  RunPass();
  const std::vector<int> after = edge();
  ReleaseTickCount();
  EXPECT_EQ(before, (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(flashing, (std::vector<int>{255, 200, 40}));
  EXPECT_EQ(after, before);
}
