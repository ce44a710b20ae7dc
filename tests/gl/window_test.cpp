// The frame window under the offscreen video driver: context, handlers, loop, dialogs.
#include "orv/window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "orv/dialog.h"
#include "orv/menu.h"
#include "test_support.h"
#include "window_events.h"

namespace {

struct RECORDINGWINDOW : FRAMEWINDOW {
  RECORDINGWINDOW()
      : FRAMEWINDOW(
            "Pr\xF3"
            "ba") {
    SetWindowPos(0, 0, 320, 240);
  }
  int creates = 0, paints = 0;
  std::vector<KEYSTROKE> downs, ups;
  std::vector<uint32_t> sysCommands;
  std::vector<int> commands;
  std::vector<std::pair<int, int>> lDowns, lUps, rDowns;
  bool translateCtrlT = false;
  GLint depthBits = 0, viewport[4] = {};
  std::string version;
  DIALOG* dialogAtCreate = nullptr;
  int dialogResultAtCreate = -1;

  int EvCreate() override {
    ++creates;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_VIEWPORT, viewport);
    version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (dialogAtCreate) dialogResultAtCreate = dialogAtCreate->Execute();
    return 0;
  }
  void EvPaint() override {
    ++paints;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
  }
  bool TranslateKey(const KEYSTROKE& k) override {
    if (translateCtrlT && k.virtualKey == 'T' && k.modifiers == KEYMOD_CTRL) {
      PostCommand(11859);
      return true;
    }
    return false;
  }
  void EvKeyDown(const KEYSTROKE& k) override { downs.push_back(k); }
  void EvKeyUp(const KEYSTROKE& k) override { ups.push_back(k); }
  void EvLButtonDown(int x, int y) override { lDowns.push_back({x, y}); }
  void EvLButtonUp(int x, int y) override { lUps.push_back({x, y}); }
  void EvRButtonDown(int x, int y) override { rDowns.push_back({x, y}); }
  void EvSysCommand(uint32_t c) override {
    sysCommands.push_back(c);
    FRAMEWINDOW::EvSysCommand(c);
  }
  void EvCommand(int id) override { commands.push_back(id); }
};

// Ends itself after the parent has painted a few times, so it proves the window keeps
// painting under a modal dialog.
struct COUNTINGDIALOG : DIALOG {
  COUNTINGDIALOG(RECORDINGWINDOW* w, int closeAfterPaints)
      : DIALOG(w, "Teszt"), window(w), limit(closeAfterPaints) {}
  RECORDINGWINDOW* window;
  int limit;
  int startPaints = 0;
  int frames = 0;
  std::vector<int> commands;
  void SetupWindow() override {
    startPaints = window->paints;
    if (limit > 0) PostCommand(500);
  }
  void DrawContents() override {
    ++frames;
    Label("Sz\xF6veg");
    EditField(101);
    PushButton(102, "OK");
  }
  void EvCommand(int id) override {
    commands.push_back(id);
    if (id == 500) {
      if (window->paints - startPaints >= limit)
        CloseWindow(IDOK);
      else
        PostCommand(500);
      return;
    }
    DIALOG::EvCommand(id);
  }
};

}  // namespace

TEST(FrameWindow, CreateGivesACurrentContextWithDepthAndTheClientViewport) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.creates, 1);
  EXPECT_GE(w.depthBits, 24);
  EXPECT_GE(std::atof(w.version.c_str()), 2.1);
  EXPECT_EQ(w.viewport[2], 320);
  EXPECT_EQ(w.viewport[3], 240);
  int cw, ch;
  w.ClientSize(cw, ch);
  EXPECT_EQ(cw, 320);
  EXPECT_EQ(ch, 240);
  const RECT r = w.GetClientRect();
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_FALSE(w.IsMinimised());
  w.Destroy();
  EXPECT_FALSE(w.IsOpen());
}

TEST(FrameWindow, EachPassPumpsEventsThenPaintsOnce) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true, 0, true);
  QueueKey(SDL_SCANCODE_UP, SDLK_UP, true);
  QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
  RunPass();
  EXPECT_EQ(w.paints, 1);
  ASSERT_EQ(w.downs.size(), 3u);
  EXPECT_EQ(w.downs[0].flags % 255, 72u);
  EXPECT_EQ(w.downs[1].flags % 255, 72u + 64u);
  EXPECT_EQ(w.downs[2].flags % 255, 73u);
  ASSERT_EQ(w.ups.size(), 1u);
  EXPECT_EQ((w.ups[0].flags + 63) % 255, 72u);
  RunPass();
  EXPECT_EQ(w.paints, 2);
}

TEST(FrameWindow, AcceleratorsTakeTheirKeysAndAltKeysBelongToTheDesktop) {
  RECORDINGWINDOW w;
  w.translateCtrlT = true;
  ASSERT_TRUE(w.Create());
  QueueKey(SDL_SCANCODE_T, SDLK_t, true, KMOD_LCTRL);
  QueueKey(SDL_SCANCODE_T, SDLK_t, false, KMOD_LCTRL);
  QueueKey(SDL_SCANCODE_S, SDLK_s, true, KMOD_LALT);
  QueueKey(SDL_SCANCODE_S, SDLK_s, false, KMOD_LALT);
  RunPass();
  EXPECT_TRUE(w.downs.empty());
  EXPECT_TRUE(w.ups.empty());  // releases follow only the presses the window saw
  EXPECT_EQ(w.commands, std::vector<int>{11859});
  EXPECT_TRUE(w.sysCommands.empty());
}

// A pass that finds a chord and a click waiting (a busy machine) acts as a quick one would:
// the chord's command, such as a mode the click depends on, comes before the click.
TEST(FrameWindow, AnAcceleratorsCommandComesBeforeTheInputAfterItsKey) {
  struct ORDERWINDOW : RECORDINGWINDOW {
    size_t clicksBeforeCommand = 99;
    void EvCommand(int id) override {
      RECORDINGWINDOW::EvCommand(id);
      clicksBeforeCommand = lDowns.size();
    }
  } w;
  w.translateCtrlT = true;
  ASSERT_TRUE(w.Create());
  RunPass();
  QueueKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
  QueueKey(SDL_SCANCODE_T, SDLK_t, true, KMOD_LCTRL);
  QueueKey(SDL_SCANCODE_T, SDLK_t, false, KMOD_LCTRL);
  QueueKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
  QueueMouseButton(SDL_BUTTON_LEFT, true, 100, 150);
  QueueMouseButton(SDL_BUTTON_LEFT, false, 100, 150);
  RunPass();
  EXPECT_EQ(w.commands, std::vector<int>{11859});
  EXPECT_EQ(w.lDowns.size(), 1u);
  EXPECT_EQ(w.clicksBeforeCommand, 0u);
}

TEST(FrameWindow, AltF4AndTheCloseBoxAreTheCloseSystemCommand) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  QueueKey(SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
  RunPass();
  EXPECT_EQ(w.sysCommands, std::vector<uint32_t>{SC_CLOSE});
  EXPECT_FALSE(w.IsOpen());
  EXPECT_TRUE(w.downs.empty());

  RECORDINGWINDOW w2;
  ASSERT_TRUE(w2.Create());
  QueueWindowEvent(SDL_WINDOWEVENT_CLOSE);
  RunPass();
  EXPECT_EQ(w2.sysCommands, std::vector<uint32_t>{SC_CLOSE});
  EXPECT_FALSE(w2.IsOpen());
}

TEST(FrameWindow, MouseButtonsArriveInClientCoordinatesBelowTheMenuBar) {
  RECORDINGWINDOW w;
  MENU menu;
  menu.AppendPopup("&F\xE1jl").AppendItem("Megnyit\xE1s\tF3", 11843);
  w.SetMenu(&menu);
  ASSERT_TRUE(w.Create());
  int cw, ch;
  w.ClientSize(cw, ch);
  const int top = 240 - ch;
  EXPECT_GT(top, 10);
  EXPECT_LT(top, 40);
  RunPass();  // a first frame, so ImGui knows where the pointer is not
  QueueMouseButton(SDL_BUTTON_LEFT, true, 100, 150);
  QueueMouseButton(SDL_BUTTON_LEFT, false, 101, 151);
  QueueMouseButton(SDL_BUTTON_RIGHT, true, 5, 200);
  RunPass();
  ASSERT_EQ(w.lDowns.size(), 1u);
  EXPECT_EQ(w.lDowns[0], std::make_pair(100, 150 - top));
  ASSERT_EQ(w.lUps.size(), 1u);
  EXPECT_EQ(w.lUps[0], std::make_pair(101, 151 - top));
  ASSERT_EQ(w.rDowns.size(), 1u);
  EXPECT_EQ(w.rDowns[0], std::make_pair(5, 200 - top));
}

TEST(FrameWindow, FocusEventsDecideWhetherTheWindowIsActive) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  QueueWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  RunPass();
  EXPECT_TRUE(w.IsActive());
  QueueWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  RunPass();
  EXPECT_FALSE(w.IsActive());
}

TEST(FrameWindow, CaptionIsKeptInTheEngineEncoding) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  w.SetCaption("/tmp/p\xE1ly\xE1.ORVLevel - Orvane Builder");
  EXPECT_EQ(w.Caption(), "/tmp/p\xE1ly\xE1.ORVLevel - Orvane Builder");
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()),
               "/tmp/p\xC3\xA1ly\xC3\xA1.ORVLevel - Orvane Builder");
}

TEST(PaintLoop, SleepsUntilTheScheduledWakeWhenNothingHappens) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  RunPass();
  TIMER t;
  t.Start(30);
  ScheduleWake(t);
  const auto start = std::chrono::steady_clock::now();
  WaitForNextPass();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 29);
  EXPECT_TRUE(t.Expired() || TickCount() == t.startTick + t.interval);
}

TEST(PaintLoop, TheEarliestRequestWins) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  ScheduleWakeAt(TickCount() + 1000);
  ScheduleWakeAt(TickCount() + 5);
  const auto start = std::chrono::steady_clock::now();
  WaitForNextPass();
  // The longest sleep of all is 100 ms; far less shows the 5 ms request counted.
  EXPECT_LT(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
      90);
}

TEST(PaintLoop, RunMessageLoopEndsWhenTheMainWindowCloses) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  QueueWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(w.IsOpen());
}

TEST(ModalDialog, TheWindowKeepsPaintingWhileItsHandlersRest) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  COUNTINGDIALOG d(&w, 3);
  // A key pressed before the dialog and released during it still reaches the window.
  QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  RunPass();
  QueueKey(SDL_SCANCODE_KP_4, SDLK_KP_4, true);
  QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_GE(w.paints - d.startPaints, 3);
  EXPECT_GT(d.frames, 0);
  ASSERT_EQ(w.downs.size(), 1u);
  EXPECT_EQ(w.downs[0].flags, 72u);
  ASSERT_EQ(w.ups.size(), 1u);
  EXPECT_EQ(w.ups[0].flags & 0xFF, 72u);
}

TEST(ModalDialog, EnterAndEscapeBecomeCommandsAndTheCloseRequestCancels) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  {
    COUNTINGDIALOG d(&w, 0);
    QueueKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
    EXPECT_EQ(d.Execute(), IDCANCEL);
    EXPECT_EQ(d.commands, std::vector<int>{IDCANCEL});
  }
  {
    COUNTINGDIALOG d(&w, 0);
    QueueKey(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true);
    EXPECT_EQ(d.Execute(), IDOK);
  }
  {
    COUNTINGDIALOG d(&w, 0);
    QueueWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(d.Execute(), IDCANCEL);
    EXPECT_TRUE(w.IsOpen());  // the close request went to the dialog
  }
  EXPECT_TRUE(w.downs.empty());
  EXPECT_TRUE(w.sysCommands.empty());
}

TEST(ModalDialog, ADialogDuringCreationDrawsOverAFrameOfItsOwn) {
  RECORDINGWINDOW w;
  COUNTINGDIALOG d(&w, 0);
  w.dialogAtCreate = &d;
  int sw, sh;
  ASSERT_TRUE(ScreenSize(sw, sh));  // starts the video side, so the event can be queued
  EXPECT_GT(sw, 0);
  QueueKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);  // no window had the focus yet
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.dialogResultAtCreate, IDCANCEL);
  EXPECT_GT(d.frames, 0);
  EXPECT_EQ(w.paints, 0);  // EvPaint waits until creation is done
}

TEST(ModalDialog, ControlsKeepTheirStateByIdInTheEngineEncoding) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  COUNTINGDIALOG d(&w, 0);
  d.CheckRadioButton(101, 105, 103);
  EXPECT_TRUE(d.IsDlgButtonChecked(103));
  EXPECT_FALSE(d.IsDlgButtonChecked(101));
  d.CheckRadioButton(101, 105, 99);  // outside the group: all unchecked
  for (int id = 101; id <= 105; ++id) EXPECT_FALSE(d.IsDlgButtonChecked(id));
  d.SetDlgItemText(110, "255.0 \xF5\xFB");
  EXPECT_EQ(d.GetDlgItemText(110), "255.0 \xF5\xFB");
  EXPECT_EQ(d.GetDlgItemText(111), "");
  EXPECT_EQ(d.ListGetSelIndex(103), -1);
  EXPECT_EQ(d.ListAddString(103, "WallTex.bmp"), 0);
  EXPECT_EQ(d.ListAddString(103, "InvSide.bmp"), 1);
  d.ListSetSelIndex(103, 1);
  EXPECT_EQ(d.ListGetSelIndex(103), 1);
  d.ListSetSelIndex(103, 7);
  EXPECT_EQ(d.ListGetSelIndex(103), -1);
  d.ListClear(103);
  EXPECT_EQ(d.ListCount(103), 0);
}

TEST(ModalDialog, InformationBoxesAreReportedAndKeepTheDialogOpen) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  MessageCapture capture;
  struct CHECKING : COUNTINGDIALOG {
    using COUNTINGDIALOG::COUNTINGDIALOG;
    void EvCommand(int id) override {
      if (id == IDOK) {
        MessageBox("A nagy\xEDt\xE1s szorz\xF3ja nem lehet nulla!", "[i]");
        ++checks;
        if (checks == 2) CloseWindow(IDOK);
        return;
      }
      COUNTINGDIALOG::EvCommand(id);
    }
    int checks = 0;
  } d(&w, 0);
  d.PostCommand(IDOK);  // not running yet: dropped
  QueueKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  QueueKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  // The second Enter would close the box on screen; with the capture no box is shown,
  // so it reaches the dialog again.
  QueueKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.checks, 2);
  ASSERT_EQ(capture.messages().size(), 2u);
  EXPECT_EQ(capture.messages()[0].caption, "[i]");
  EXPECT_EQ(capture.messages()[0].icon, MB_ICONINFORMATION);
}

TEST(FrameWindow, CursorWarpsAreReportedInClientAndScreenCoordinates) {
  RECORDINGWINDOW w;
  w.SetWindowPos(1, 0, 320, 240);
  ASSERT_TRUE(w.Create());
  w.SetCursorPos(160, 120);
  RunPass();  // the desktop reports the move with the next events
  int x, y;
  w.GetCursorPos(x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 120);
  GetScreenCursorPos(x, y);
  int sx = 160, sy = 120;
  w.ClientToScreen(sx, sy);
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
  SetScreenCursorPos(sx + 10, sy);
  RunPass();
  w.GetCursorPos(x, y);
  EXPECT_EQ(x, 170);
  EXPECT_EQ(y, 120);
}

TEST(ImGuiLayer, TheFontHoldsTheHungarianLettersAndIsATrueTypeSans) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  RunPass();  // a frame builds the font atlas
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  EXPECT_NE(std::string(ImGui::GetIO().Fonts->ConfigData[0].Name).find("DejaVuSans"), std::string::npos);
  for (const ImWchar c : {ImWchar(0x151), ImWchar(0x171), ImWchar(0xE1), ImWchar(0x150), ImWchar(0x170)}) {
    EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << c;
  }
}

TEST(ImGuiLayer, DrawingTheInterfaceLeavesTheRenderersStateAsItWas) {
  struct STATEWINDOW : RECORDINGWINDOW {
    void EvPaint() override {
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0.5f);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      glEnable(GL_TEXTURE_2D);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glViewport(0, 0, 200, 100);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glTranslatef(1, 2, 3);
      glMatrixMode(GL_MODELVIEW);
      SwapBuffers();
      ++paints;
      GLint viewportAfter[4];
      glGetIntegerv(GL_VIEWPORT, viewportAfter);
      GLint src, dst;
      glGetIntegerv(GL_BLEND_SRC, &src);
      glGetIntegerv(GL_BLEND_DST, &dst);
      GLfloat projection[16];
      glGetFloatv(GL_PROJECTION_MATRIX, projection);
      GLint mode;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      ok = glIsEnabled(GL_ALPHA_TEST) && glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_CULL_FACE) &&
           glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_BLEND) && !glIsEnabled(GL_SCISSOR_TEST) &&
           src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA && viewportAfter[2] == 200 &&
           viewportAfter[3] == 100 && projection[12] == 1 && projection[14] == 3 && mode == GL_MODELVIEW &&
           glGetError() == GL_NO_ERROR;
    }
    bool ok = false;
  } w;
  MENU menu;
  menu.AppendPopup("&F\xE1jl").AppendItem("Ment\xE9s\tF2", 11844);
  w.SetMenu(&menu);
  ASSERT_TRUE(w.Create());
  COUNTINGDIALOG d(&w, 2);  // the dialog is drawn in those frames as well
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_TRUE(w.ok);
}

TEST(ModalDialogDeathTest, ADialogCannotStartInsideTheInterfacesFrame) {
  struct OPENINGDIALOG : COUNTINGDIALOG {
    using COUNTINGDIALOG::COUNTINGDIALOG;
    void DrawContents() override {
      COUNTINGDIALOG inner(window, 0);
      inner.Execute();
    }
  };
  EXPECT_EXIT(
      {
        RECORDINGWINDOW w;
        w.Create();
        OPENINGDIALOG d(&w, 0);
        d.Execute();
      },
      testing::ExitedWithCode(1), "InUiFrame");
}

TEST(FrameWindow, ChoosingAMenuItemWithTheMousePostsItsCommand) {
  RECORDINGWINDOW w;
  MENU menu;
  MENU& file = menu.AppendPopup("&F\xE1jl");
  file.AppendItem("\xDAj", 11842, false);
  file.AppendItem("Megnyit\xE1s\tF3", 11843);
  w.SetMenu(&menu);
  ASSERT_TRUE(w.Create());
  const int top = 240 - w.GetClientRect().bottom;
  auto clickAt = [&](int x, int windowY) {
    w.SetCursorPos(x, windowY - top);
    RunPass();
    RunPass();
    QueueMouseButton(SDL_BUTTON_LEFT, true, x, windowY);
    RunPass();
    QueueMouseButton(SDL_BUTTON_LEFT, false, x, windowY);
    RunPass();
    RunPass();
  };
  clickAt(15, top / 2);                  // opens "Fájl"
  clickAt(30, top + top / 2 + 4);        // the disabled "Új": nothing
  clickAt(30, top + top + top / 2 + 4);  // "Megnyitás"
  RunPass();
  EXPECT_EQ(w.commands, std::vector<int>{11843});
  EXPECT_TRUE(w.lDowns.empty());  // clicks on the menu are not clicks in the client area
}

// A click in the view and a key, queued in the pass that closes a dialog or a menu, or in
// the pass after it, reach the window: an interface that has just closed holds no input.
TEST(FrameWindow, InputRightAfterADialogOrAMenuClosesReachesTheWindow) {
  // Clicks its own button with the mouse, as a user would, once the button is on screen.
  struct BUTTONDIALOG : DIALOG {
    BUTTONDIALOG(FRAMEWINDOW* w, int top, bool queueOnClose)
        : DIALOG(w, "Text\xFAra"), top(top), queueOnClose(queueOnClose) {}
    int top;
    bool queueOnClose;
    int frames = 0;
    void DrawContents() override {
      PushButton(IDOK, "Alkalmaz");
      const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
      const int x = static_cast<int>((min.x + max.x) / 2), y = static_cast<int>((min.y + max.y) / 2);
      ++frames;
      if (frames == 2) Parent()->SetCursorPos(x, y - top);
      if (frames == 4) QueueMouseButton(SDL_BUTTON_LEFT, true, x, y);
      if (frames == 5) QueueMouseButton(SDL_BUTTON_LEFT, false, x, y);
    }
    void EvCommand(int id) override {
      if (id == IDOK && queueOnClose) {
        QueueMouseButton(SDL_BUTTON_LEFT, true, 200, 200);
        QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
      }
      DIALOG::EvCommand(id);
    }
  };
  struct OPENINGWINDOW : RECORDINGWINDOW {
    DIALOG* dialog = nullptr;
    int result = -1;
    void EvCommand(int id) override {
      RECORDINGWINDOW::EvCommand(id);
      if (id == 11843 && dialog) result = dialog->Execute();
    }
  };
  OPENINGWINDOW w;
  MENU menu;
  menu.AppendPopup("&F\xE1jl").AppendItem("Megnyit\xE1s\tF3", 11843);
  w.SetMenu(&menu);
  ASSERT_TRUE(w.Create());
  const int top = 240 - w.GetClientRect().bottom;
  auto click = [&](int x, int y) {
    w.SetCursorPos(x, y - top);
    RunPasses(2);
    QueueMouseButton(SDL_BUTTON_LEFT, true, x, y);
    RunPass();
    QueueMouseButton(SDL_BUTTON_LEFT, false, x, y);
  };
  auto queueInput = [] {
    QueueMouseButton(SDL_BUTTON_LEFT, true, 200, 200);
    QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  };
  auto expectArrived = [&](const char* after) {
    ASSERT_EQ(w.lDowns.size(), 1u) << after;
    EXPECT_EQ(w.lDowns[0], std::make_pair(200, 200 - top)) << after;
    ASSERT_EQ(w.downs.size(), 1u) << after;
    EXPECT_EQ(w.downs[0].flags & 0xFF, 72u) << after;
    QueueMouseButton(SDL_BUTTON_LEFT, false, 200, 200);
    QueueKey(SDL_SCANCODE_KP_8, SDLK_KP_8, false);
    RunPass();
    w.lDowns.clear();
    w.downs.clear();
    w.commands.clear();
  };
  for (const bool samePass : {true, false}) {
    SCOPED_TRACE(samePass ? "queued in the closing pass" : "queued in the pass after it");
    // The menu item, chosen with the mouse, closes the menu in the frame that takes the click.
    w.dialog = nullptr;
    click(15, top / 2);
    RunPasses(2);
    click(30, top + top / 2 + 4);
    RunPass();
    if (!samePass) RunPass();
    queueInput();
    RunPass();
    EXPECT_EQ(w.commands, std::vector<int>{11843});
    expectArrived("a menu");

    // The dialog runs inside the pass that takes the window's command, as the editor's do.
    BUTTONDIALOG d(&w, top, samePass);
    w.dialog = &d;
    w.PostCommand(11843);
    RunPass();
    ASSERT_EQ(w.result, IDOK);
    if (!samePass) queueInput();
    RunPass();
    expectArrived("a dialog");
  }
}

// Editing keys that come and go within one pass (a quick tap, or a machine's keystrokes)
// still reach a dialog's field, in their order with the text around them, and Enter acts
// on the field as all of that left it.
TEST(ModalDialog, KeysAndTextWithinOnePassReachTheFieldInOrderBeforeEnter) {
  RECORDINGWINDOW w;
  ASSERT_TRUE(w.Create());
  struct EDITING : COUNTINGDIALOG {
    using COUNTINGDIALOG::COUNTINGDIALOG;
    void DrawContents() override {
      COUNTINGDIALOG::DrawContents();
      if (frames != 3) return;
      QueueText("xyz");
      QueueKeyTap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
      QueueKeyTap(SDL_SCANCODE_HOME, SDLK_HOME);
      QueueKeyTap(SDL_SCANCODE_DELETE, SDLK_DELETE);
      QueueText("q");
      QueueKeyTap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
  } d(&w, 0);
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.GetDlgItemText(101), "qy");
}

// Typing that comes as a dialog opens (before its first frame, in it, when its first field
// only asks for the keyboard, and in the next, when the field takes it) reaches the field;
// the text of the key that opened it was the window's and does not.
TEST(ModalDialog, TextTypedAsTheDialogOpensReachesItsFirstField) {
  struct TYPING : COUNTINGDIALOG {
    using COUNTINGDIALOG::COUNTINGDIALOG;
    void SetupWindow() override { QueueText("ab"); }
    void DrawContents() override {
      COUNTINGDIALOG::DrawContents();
      if (frames == 1) QueueText("cd");
      if (frames == 2) QueueText("ef");
      if (frames == 4) QueueKeyTap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
  };
  // A key's command opens the dialog, as the editor's keys do: after the pass's events.
  struct KEYOPENINGWINDOW : RECORDINGWINDOW {
    TYPING* dialog = nullptr;
    int result = -1;
    void EvKeyDown(const KEYSTROKE& k) override {
      RECORDINGWINDOW::EvKeyDown(k);
      PostCommand(11843);
    }
    void EvCommand(int id) override {
      RECORDINGWINDOW::EvCommand(id);
      if (TYPING* d = std::exchange(dialog, nullptr)) result = d->Execute();
    }
  } w;
  ASSERT_TRUE(w.Create());
  TYPING d(&w, 0);
  w.dialog = &d;
  QueueKey(SDL_SCANCODE_T, SDLK_t, true);
  QueueText("t");
  RunPass();
  EXPECT_EQ(w.result, IDOK);
  EXPECT_EQ(d.GetDlgItemText(101), "abcdef");
}

// An accelerator's own letter (the desktop sends its text after the key) is not typing:
// the field of the dialog that the command opens stays as the dialog set it.
TEST(ModalDialog, TheTextOfAnAcceleratorDoesNotReachTheDialogItOpens) {
  struct OPENER : RECORDINGWINDOW {
    std::string typed = "(no dialog)";
    // With Alt, as the editor's chords are: the field would ignore letters with Ctrl held.
    bool TranslateKey(const KEYSTROKE& k) override {
      if (k.virtualKey != 'T' || k.modifiers != KEYMOD_ALT) return false;
      PostCommand(11859);
      return true;
    }
    void EvCommand(int id) override {
      RECORDINGWINDOW::EvCommand(id);
      struct CLOSING : COUNTINGDIALOG {
        using COUNTINGDIALOG::COUNTINGDIALOG;
        void DrawContents() override {
          COUNTINGDIALOG::DrawContents();
          if (frames == 4) QueueKeyTap(SDL_SCANCODE_RETURN, SDLK_RETURN);
        }
      } d(this, 0);
      EXPECT_EQ(d.Execute(), IDOK);
      typed = d.GetDlgItemText(101);
    }
  } w;
  ASSERT_TRUE(w.Create());
  QueueKey(SDL_SCANCODE_T, SDLK_t, true, KMOD_LALT);
  QueueText("t");
  QueueKey(SDL_SCANCODE_T, SDLK_t, false, KMOD_LALT);
  RunPasses(2);
  EXPECT_EQ(w.commands, std::vector<int>{11859});
  EXPECT_EQ(w.typed, "");
}
