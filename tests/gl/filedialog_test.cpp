// The file choosers driven through their window as a user would: typed text and keys.
#include "orv/filedialog.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "orv/window.h"
#include "test_support.h"
#include "window_events.h"

namespace fs = std::filesystem;

namespace {

// Feeds its script of input to itself from its paint handler, which keeps running under
// the modal chooser: each step goes out at the paint of the given number.
struct SCRIPTEDWINDOW : FRAMEWINDOW {
  SCRIPTEDWINDOW() : FRAMEWINDOW("Orvane") { SetWindowPos(0, 0, 640, 480); }
  std::vector<std::pair<int, std::function<void()>>> script;
  int paints = 0;
  void EvPaint() override {
    ++paints;
    for (auto& [at, step] : script) {
      if (at == paints) step();
    }
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
  }
  void Type(int at, const char* text) {
    script.push_back({at, [text] { QueueText(text); }});
  }
  void Key(int at, SDL_Scancode scancode, SDL_Keycode sym) {
    script.push_back({at, [=] { QueueKeyTap(scancode, sym); }});
  }
  void Enter(int at) { Key(at, SDL_SCANCODE_RETURN, SDLK_RETURN); }
  void Escape(int at) { Key(at, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }
};

struct FileDialogs : testing::Test {
  TempDir t;
  fs::path saved = fs::current_path();
  SCRIPTEDWINDOW w;
  MessageCapture capture;
  char path[512] = "left over";
  void SetUp() override {
    WriteFileBytes(t.File("b.ORVLevel"), {1});
    fs::create_directories(t.File("sub"));
    WriteFileBytes(t.File("sub/c.ORVLevel"), {1});
    fs::current_path(t.path());
    ASSERT_TRUE(w.Create());
  }
  void TearDown() override { fs::current_path(saved); }
};

}  // namespace

TEST_F(FileDialogs, OpenAcceptsATypedNameWithTheDefaultExtension) {
  w.Type(4, "b");
  w.Enter(6);
  EXPECT_TRUE(OpenFileDialog(path, sizeof path, "ORVLevel", "ORV p\xE1ly\xE1k"));
  EXPECT_EQ(std::string(path), t.File("b.ORVLevel"));
}

TEST_F(FileDialogs, OpenRefusesAMissingFileAndStaysOpenUntilCancelled) {
  w.Type(4, "nincs");
  w.Enter(6);
  w.Escape(10);
  EXPECT_FALSE(OpenFileDialog(path, sizeof path, "ORVLevel", "ORV p\xE1ly\xE1k"));
  EXPECT_STREQ(path, "");
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_NE(capture.messages()[0].text.find("nincs.ORVLevel"), std::string::npos);
}

TEST_F(FileDialogs, ArrowsAndEnterWalkIntoAFolderAndPickAFile) {
  // Entries: "..", "[sub]", "b.ORVLevel". Down twice selects sub; Enter enters it; then
  // "..", "c.ORVLevel": down twice selects the file; Enter accepts.
  w.Key(3, SDL_SCANCODE_DOWN, SDLK_DOWN);
  w.Key(4, SDL_SCANCODE_DOWN, SDLK_DOWN);
  w.Enter(5);
  w.Key(8, SDL_SCANCODE_DOWN, SDLK_DOWN);
  w.Key(9, SDL_SCANCODE_DOWN, SDLK_DOWN);
  w.Enter(10);
  w.Escape(30);  // only if the walk went wrong
  EXPECT_TRUE(OpenFileDialog(path, sizeof path, "ORVLevel", "Orvane p\xE1ly\xE1k"));
  EXPECT_EQ(std::string(path), t.File("sub/c.ORVLevel"));
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAndEnterAgrees) {
  w.Type(4, "b");
  w.Enter(6);
  w.Enter(10);  // "Igen" in the question
  EXPECT_TRUE(SaveFileDialog(path, sizeof path, "ORVLevel", "Orvane p\xE1ly\xE1k"));
  EXPECT_EQ(std::string(path), t.File("b.ORVLevel"));
}

TEST_F(FileDialogs, SaveQuestionDeclinedKeepsTheChooserOpen) {
  w.Type(4, "b");
  w.Enter(6);
  w.Escape(10);  // "Nem"
  w.Escape(14);  // the chooser itself
  EXPECT_FALSE(SaveFileDialog(path, sizeof path, "ORVLevel", "Orvane p\xE1ly\xE1k"));
  EXPECT_STREQ(path, "");
}

TEST_F(FileDialogs, SaveOfANewNameNeedsNoQuestion) {
  w.Type(4, "uj");
  w.Enter(6);
  EXPECT_TRUE(SaveFileDialog(path, sizeof path, "ORVLevel", "Orvane p\xE1ly\xE1k"));
  EXPECT_EQ(std::string(path), t.File("uj.ORVLevel"));
  EXPECT_FALSE(fs::exists(path));  // choosing writes nothing
}
