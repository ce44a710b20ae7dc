// The ways a desktop ends a program: the close box, signals, a window destroyed from
// outside; and the editor's unsaved level kept through them in the state folder and
// offered at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "orv/orvlevel.h"
#include "test_support.h"

namespace {

// X key codes (evdev code + 8).
constexpr int KEY_CTRL = 37;
constexpr int KEY_W = 25;
constexpr int KEY_G = 42;
constexpr int KEY_Z = 52;
constexpr int KEY_N = 57;
constexpr int KEY_F3 = 69;
constexpr int KEY_RETURN = 36;
constexpr int KEY_ESCAPE = 9;

const char* const SAVE_QUESTION = "A pálya változott. Mented?";
const char* const LEFT_WORK_QUESTION = "Mentetlen munka maradt: UNNAMED (";

std::string RecoveryFolder() {
  return ProgramStateHome() + "/orvane";
}

std::vector<std::string> RecoveryFiles(const char* suffix = ".ORVLevel") {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(RecoveryFolder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(suffix)) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool IsGreen(const uint8_t* p) {
  return p[1] > 150 && p[0] < 90 && p[2] < 90;
}

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    // Every test starts without work left by another.
    std::filesystem::remove_all(RecoveryFolder());
  }
  void TearDown() override {
    if (HasFailure() && editor) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::fprintf(stderr, "screen: %s\n%s\n", SaveFailureScreenshot(server, name).c_str(), editor->Log().c_str());
    }
  }

  // Starts the editor and waits for its first frame: the green axis at the view's centre.
  void StartEditor() {
    editor = std::make_unique<PROGRAM>(server, std::vector<std::string>{BinPath("orvbuilder")});
    window = server.WaitForWindow("Orvane Builder");
    ASSERT_NE(window, 0u) << editor->Log();
    ASSERT_TRUE(server.WindowGeometry(window, wx, wy, ww, wh));
    ASSERT_TRUE(WaitUntil([&] {
      const SCREENSHOT s = server.Screenshot();
      for (int y = wy + wh / 4; y < wy + wh / 2; ++y) {
        for (int dx = -1; dx <= 0; ++dx)
          if (IsGreen(s.At(wx + ww / 2 + dx, y))) return true;
      }
      return false;
    })) << editor->Log();
    ASSERT_TRUE(server.Focus(window));
  }

  // A click on the cube selects the side facing the camera with its first corner, and
  // with the grid off Ctrl+W moves that corner a unit: the level is modified.
  void Edit() {
    server.Click(wx + ww / 2, wy + wh / 2 + 10);
    server.Key(KEY_G);
    server.Chord({KEY_CTRL}, KEY_W);
    ASSERT_TRUE(WaitUntil([&] { return server.WindowName(window) == "*Orvane Builder"; })) << editor->Log();
  }

  bool WaitForLog(const std::string& part, size_t times = 1) {
    return WaitUntil([&] { return Count(editor->Log(), part) >= times; });
  }

  // Ends the editor with the signal and returns its status; the time it took goes to the
  // test's record.
  int EndBySignal(int signal) {
    const auto start = std::chrono::steady_clock::now();
    editor->Signal(signal);
    int status = -1;
    EXPECT_TRUE(editor->WaitForExit(status)) << "still running after the signal";
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("end_ms", static_cast<int>(ms));
    std::fprintf(stderr, "ended %lld ms after signal %d\n", static_cast<long long>(ms), signal);
    return status;
  }

  XSERVER server;
  std::unique_ptr<PROGRAM> editor;
  XWINDOW window = 0;
  int wx = 0, wy = 0, ww = 0, wh = 0;
};

}  // namespace

// The box of F3's question is open when SIGTERM comes: it closes, the level goes to the
// state folder as it is, and the editor ends with status 0. The next editor offers it:
// Igen brings it back modified and takes it over; after a SIGHUP the one after that
// offers it again, and Nem throws it away.
TEST_F(Session, ASignalUnderAnOpenBoxKeepsTheLevelAndTheNextStartOffersIt) {
  StartEditor();
  Edit();
  server.Key(KEY_F3);
  ASSERT_TRUE(WaitForLog(SAVE_QUESTION)) << "no question";
  EXPECT_EQ(EndBySignal(SIGTERM), 0);
  const std::vector<std::string> kept = RecoveryFiles();
  ASSERT_EQ(kept.size(), 1u) << editor->Log();
  // The level as it was: the default cube with one corner moved a unit along z.
  ORVLEVEL cube(""), level("");
  ASSERT_TRUE(level.LoadLevel(kept[0].c_str()));
  int moved = 0;
  for (int v = 0; v < 8; ++v) {
    ASSERT_TRUE(level.vertices[v] && cube.vertices[v]);
    const VECTOR3D d = *level.vertices[v] - *cube.vertices[v];
    if (d.x == 0.0f && d.y == 0.0f && d.z == 1.0f) ++moved;
    EXPECT_TRUE(d.x == 0.0f && d.y == 0.0f && (d.z == 0.0f || d.z == 1.0f)) << "vertex " << v;
  }
  EXPECT_EQ(moved, 1);

  StartEditor();
  ASSERT_TRUE(WaitForLog(LEFT_WORK_QUESTION)) << "not offered";
  server.Key(KEY_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return server.WindowName(window) == "*Orvane Builder"; }));
  // Taken over: the new editor's own file replaces the old one.
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> now = RecoveryFiles();
    return now.size() == 1 && now[0] != kept[0];
  }));
  EXPECT_EQ(EndBySignal(SIGHUP), 0);

  StartEditor();
  ASSERT_TRUE(WaitForLog(LEFT_WORK_QUESTION)) << "not offered again";
  server.Key(KEY_N);
  EXPECT_TRUE(WaitUntil([&] { return RecoveryFiles().empty() && RecoveryFiles(".info").empty(); }));
  EXPECT_EQ(server.WindowName(window), "Orvane Builder");
  // Nothing is modified: the close box ends the editor without a question, and nothing is kept.
  server.AskToClose(window);
  int status = -1;
  ASSERT_TRUE(editor->WaitForExit(status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Count(editor->Log(), SAVE_QUESTION), 0u);
  EXPECT_TRUE(RecoveryFiles().empty());
  EXPECT_TRUE(RecoveryFiles(".info").empty());
}

// The close box while a box is open: the box goes as with Mégse, then the close asks about
// the changes; Mégse there keeps the editor, Nem ends it with nothing kept.
TEST_F(Session, TheCloseBoxUnderAnOpenBoxClosesItThenAsksAboutTheChanges) {
  StartEditor();
  Edit();
  server.Key(KEY_F3);
  ASSERT_TRUE(WaitForLog(SAVE_QUESTION)) << "no question";
  server.AskToClose(window);
  ASSERT_TRUE(WaitForLog(SAVE_QUESTION, 2)) << "the close asked nothing";
  server.Key(KEY_ESCAPE);
  // Still there and still modified: a third question comes only with the next close.
  server.AskToClose(window);
  ASSERT_TRUE(WaitForLog(SAVE_QUESTION, 3)) << "the editor went without asking";
  EXPECT_EQ(server.WindowName(window), "*Orvane Builder");
  server.Key(KEY_N);
  int status = -1;
  ASSERT_TRUE(editor->WaitForExit(status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(RecoveryFiles().empty());
}

// A window destroyed from outside, or the connection to the display broken, leaves the
// editor nothing to ask on: the level is kept and the editor ends with status 0.
TEST_F(Session, LosingTheWindowOrTheDisplayKeepsTheLevel) {
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "window destroyed" : "connection broken");
    std::filesystem::remove_all(RecoveryFolder());
    StartEditor();
    Edit();
    if (destroy) {
      server.DestroyWindow(window);
    } else {
      server.KillClient(window);
    }
    int status = -1;
    ASSERT_TRUE(editor->WaitForExit(status));
    EXPECT_EQ(status, 0) << editor->Log();
    EXPECT_EQ(RecoveryFiles().size(), 1u) << editor->Log();
  }
}

// With the setting at one second the level is kept while the editor runs, and the file
// goes once the level is back as it was saved, or when the editor ends cleanly.
TEST_F(Session, AutosaveKeepsTheModifiedLevelAndDropsItWhenNothingIsUnsavedOrTheEditorEnds) {
  const std::string settings = ProgramConfigHome() + "/orvane";
  std::filesystem::create_directories(settings);
  const std::string text = "[recovery]\nautosave = 1\n";
  WriteFileBytes(settings + "/orvbuilder.ini", std::vector<unsigned char>(text.begin(), text.end()));
  StartEditor();
  Edit();
  EXPECT_TRUE(WaitUntil([] { return RecoveryFiles().size() == 1; })) << "nothing kept";
  server.Chord({KEY_CTRL}, KEY_Z);
  EXPECT_TRUE(WaitUntil([&] { return server.WindowName(window) == "Orvane Builder"; }));
  EXPECT_TRUE(WaitUntil([] { return RecoveryFiles().empty(); })) << "kept after the undo";
  // Kept again after the next edit, and gone with a clean end that threw the changes away.
  Edit();
  EXPECT_TRUE(WaitUntil([] { return RecoveryFiles().size() == 1; })) << "nothing kept";
  server.AskToClose(window);
  ASSERT_TRUE(WaitForLog(SAVE_QUESTION)) << "no question";
  server.Key(KEY_N);
  int status = -1;
  ASSERT_TRUE(editor->WaitForExit(status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(RecoveryFiles().empty());
  EXPECT_TRUE(RecoveryFiles(".info").empty());
  std::filesystem::remove(settings + "/orvbuilder.ini");
}

// The game ends on every one of the session's signals with status 0, in play.
TEST_F(Session, TheGameEndsOnEachSignalWithStatusZero) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    PROGRAM game(server, {BinPath("orv"), DataPath("Demo.ORVLevel")});
    const XWINDOW w = server.WaitForWindow("Orvane");
    ASSERT_NE(w, 0u) << game.Log();
    // In play once the view shows something.
    ASSERT_TRUE(WaitUntil([&] { return server.Screenshot().MeanBrightness(0, 0, 1024, 768) > 1.0; }));
    game.Signal(signal);
    int status = -1;
    ASSERT_TRUE(game.WaitForExit(status));
    EXPECT_EQ(status, 0) << game.Log();
    ASSERT_TRUE(WaitUntil([&] { return server.FindWindow("Orvane") == 0; }));
  }
}

// A hangup ignored from the start (nohup) stays ignored: the game still answers Esc with
// its menu after it.
TEST_F(Session, AHangupIgnoredFromTheStartEndsNothing) {
  PROGRAM game(server, {"nohup", BinPath("orv"), DataPath("Demo.ORVLevel")});
  const XWINDOW w = server.WaitForWindow("Orvane");
  ASSERT_NE(w, 0u) << game.Log();
  ASSERT_TRUE(server.Focus(w));
  ASSERT_TRUE(WaitUntil([&] { return server.Screenshot().MeanBrightness(0, 0, 1024, 768) > 1.0; }));
  game.Signal(SIGHUP);
  const SCREENSHOT before = server.Screenshot();
  server.Key(KEY_ESCAPE);
  // The menu covers the middle of the view; a game that went would leave it black.
  EXPECT_TRUE(WaitUntil([&] {
    const SCREENSHOT now = server.Screenshot();
    return Sameness(before, now, 362, 284, 662, 484) < 0.9 && now.MeanBrightness(362, 284, 662, 484) > 1.0;
  })) << "no menu after the hangup";
  ASSERT_TRUE(game.Running()) << game.Log();
  game.Signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(game.WaitForExit(status));
  EXPECT_EQ(status, 0) << game.Log();
}
