// Test play writes the level for the game into a folder of the editor's own under the
// system's temporary folder; the editor takes that folder away when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEY_F5 = 71;

// The editor's folders under the temporary folder.
std::vector<fs::path> EditorFolders(const std::string& tmp) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(tmp, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().rfind("orvane-", 0) == 0) found.push_back(it->path());
  }
  return found;
}

TEST(TestPlay, TheLevelWrittenForTheGameGoesWithItsFolderWhenTheEditorEnds) {
  XSERVER x;
  ASSERT_TRUE(x.Ok()) << "no X server";
  TempDir dir;
  // A copy of the editor with its data and without the game beside it: the level is
  // written, the game cannot start, and nothing else is left running.
  fs::create_directories(dir.File("bin"));
  fs::create_directories(dir.File("tmp"));
  fs::copy_file(BinPath("orvbuilder"), dir.File("bin/orvbuilder"));
  fs::create_directory_symlink(DataPath(""), dir.File("bin/data"));
  PROGRAM editor(x, {"/usr/bin/env", "TMPDIR=" + dir.File("tmp"), dir.File("bin/orvbuilder")});
  const XWINDOW window = x.WaitForWindow("Orvane Builder");
  ASSERT_NE(window, 0u) << editor.Log();
  ASSERT_TRUE(x.Focus(window));
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(x.WindowGeometry(window, wx, wy, ww, wh));
  SCREENSHOT view;
  ASSERT_TRUE(WaitUntil([&] {
    view = x.Screenshot();
    return !view.Empty() && view.MeanBrightness(wx, wy, wx + ww, wy + wh) > 10.0;
  })) << "no first frame: " << SaveFailureScreenshot(x, "TestPlayFolder") << "\n" << editor.Log();

  x.Key(KEY_F5);
  ASSERT_TRUE(WaitUntil([&] { return editor.Log().find("A játék nem indult el") != std::string::npos; }))
      << editor.Log();
  const std::vector<fs::path> folders = EditorFolders(dir.File("tmp"));
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(folders[0] / "TestPlay.ORVLevel"));
  // Closed once it shows, and gone before the next key: a key meant for the editor that
  // reached the box would be the box's.
  ASSERT_TRUE(WaitUntil([&] { return !x.Screenshot().SameIn(view, wx, wy, wx + ww, wy + wh); }));
  x.Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return x.Screenshot().SameIn(view, wx, wy, wx + ww, wy + wh); }))
      << "the box stayed: " << SaveFailureScreenshot(x, "TestPlayFolder");

  x.Key("alt+F4");
  int status = -1;
  ASSERT_TRUE(editor.WaitForExit(status)) << editor.Log();
  EXPECT_EQ(status, 0) << editor.Log();
  EXPECT_TRUE(EditorFolders(dir.File("tmp")).empty());
}

}  // namespace
