/*
 * Runs the file chooser's logic without a window against a temporary folder. A chooser is built
 * with a mode, an extension, a buffer size and a start folder; a test then types a name or moves
 * the selection, and Accept or Activate reports whether a path was accepted, refused, needs
 * confirming or led into another folder. The chooser keeps its folder, selection and name between
 * calls, so later steps in a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "orv/filedialog.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A folder with levels, other files, sub-folders and a hidden entry.
struct FileChooser : testing::Test {
  TempDir t;
  void SetUp() override {
    fs::create_directories(t.File("levels/deep"));
    fs::create_directories(t.File("Bitmaps"));
    fs::create_directories(t.File(".hidden"));
    // Three spellings of the extension should be listed; the text file, the .bak file and the
    // hidden file should not.
    for (const char* name :
         {"b.ORVLevel", "a.orvlevel", "C.ORVLEVEL", "notes.txt", "x.ORVLevel.bak", ".h.ORVLevel"}) {
      WriteFileBytes(t.File(name), {1});
    }
    WriteFileBytes(t.File("levels/inner.ORVLevel"), {1});
  }
  std::vector<std::string> Names(const FILECHOOSER& c) {
    std::vector<std::string> names;
    // Brackets mark folders, so one list of strings checks both order and kind.
    for (const CHOOSERENTRY& e : c.Entries()) names.push_back(e.folder ? "[" + e.name + "]" : e.name);
    return names;
  }
};

}  // namespace

TEST_F(FileChooser, ListsFoldersThenMatchingFilesSortedWithoutCase) {
  FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, t.path());
  EXPECT_EQ(c.Directory(), t.path());
  EXPECT_EQ(Names(c), (std::vector<std::string>{"[..]", "[Bitmaps]", "[levels]", "a.orvlevel", "b.ORVLevel",
                                                "C.ORVLEVEL"}));
  EXPECT_EQ(c.Selected(), -1);
  FILECHOOSER root(CHOOSE_OPEN, "ORVLevel", 512, "/");
  ASSERT_FALSE(root.Entries().empty());
  // The root has no parent, so it gets no entry for going up.
  EXPECT_NE(root.Entries()[0].name, "..");
}

TEST_F(FileChooser, AStartFolderThatIsGoneGivesWayToTheCurrentFolder) {
  const fs::path saved = fs::current_path();
  // The current folder is changed only while the chooser is built and is restored before the
  // check, so a failure cannot affect other tests.
  fs::current_path(t.File("levels"));
  FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, t.File("gone"));
  fs::current_path(saved);
  EXPECT_EQ(c.Directory(), t.File("levels"));
}

TEST_F(FileChooser, SelectionFillsTheNameAndMovesWithinTheList) {
  FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, t.path());
  // Nothing is selected at first (-1), so one step down lands on entry 0.
  c.MoveSelection(+1);
  EXPECT_EQ(c.Selected(), 0);
  EXPECT_EQ(c.name, "");  // a folder
  c.MoveSelection(+3);
  EXPECT_EQ(c.name, "a.orvlevel");
  // Movement stops at the ends of the list: six entries make 5 the last index.
  c.MoveSelection(+100);
  EXPECT_EQ(c.Selected(), 5);
  EXPECT_EQ(c.name, "C.ORVLEVEL");
  c.MoveSelection(-100);
  EXPECT_EQ(c.Selected(), 0);
}

TEST_F(FileChooser, OpenRulesDefaultExtensionAndAbsoluteResults) {
  struct CASE {
    const char* typed;
    CHOOSEROUTCOME outcome;
    const char* path;  // relative to the fixture
  };
  const CASE cases[] = {
      {"b", CHOOSER_ACCEPTED, "b.ORVLevel"},
      {"b.ORVLevel", CHOOSER_ACCEPTED, "b.ORVLevel"},
      {"notes.txt", CHOOSER_ACCEPTED, "notes.txt"},  // an extension typed is kept
      {"levels/inner", CHOOSER_ACCEPTED, "levels/inner.ORVLevel"},
      {"./levels/../a.orvlevel", CHOOSER_ACCEPTED, "a.orvlevel"},
      {"missing", CHOOSER_REFUSED, ""},
      {"notes", CHOOSER_REFUSED, ""},  // notes.ORVLevel does not exist
      {"nowhere/b", CHOOSER_REFUSED, ""},
  };
  for (const CASE& k : cases) {
    SCOPED_TRACE(k.typed);
    // A fresh chooser for each case, because Accept can change the folder.
    FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, t.path());
    c.name = k.typed;
    const CHOOSERRESULT r = c.Accept();
    EXPECT_EQ(r.outcome, k.outcome);
    if (k.outcome == CHOOSER_ACCEPTED) {
      // The result is absolute and tidied: ./levels/../a.orvlevel comes back as a.orvlevel in the
      // fixture's folder.
      EXPECT_EQ(r.path, t.File(k.path));
    } else {
      EXPECT_FALSE(r.message.empty());
    }
  }
  // An absolute name overrides the chooser's own folder, here the root.
  FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, "/");
  c.name = t.File("a.orvlevel");
  EXPECT_EQ(c.Accept().path, t.File("a.orvlevel"));
}

TEST_F(FileChooser, SaveRulesAskBeforeReplacingAndNeedAnExistingFolder) {
  FILECHOOSER c(CHOOSE_SAVE, "ORVLevel", 512, t.path());
  c.name = "new";
  CHOOSERRESULT r = c.Accept();
  EXPECT_EQ(r.outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(r.path, t.File("new.ORVLevel"));
  c.name.assign(1, 'b');  // GCC 12 -O3 takes a one-letter literal for an overlap (-Wrestrict)
  r = c.Accept();
  // The path is filled in here as well, so the caller can go on with it once the user agrees.
  EXPECT_EQ(r.outcome, CHOOSER_CONFIRMOVERWRITE);
  EXPECT_EQ(r.path, t.File("b.ORVLevel"));
  c.name = "nowhere/x";
  EXPECT_EQ(c.Accept().outcome, CHOOSER_REFUSED);
}

TEST_F(FileChooser, FoldersTypedOrActivatedAreEntered) {
  FILECHOOSER c(CHOOSE_OPEN, "ORVLevel", 512, t.path());
  c.name = "levels";
  EXPECT_EQ(c.Accept().outcome, CHOOSER_NAVIGATED);
  EXPECT_EQ(c.Directory(), t.File("levels"));
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(Names(c), (std::vector<std::string>{"[..]", "[deep]", "inner.ORVLevel"}));
  // Enter with an empty name and ".." selected goes up again.
  c.Select(0);
  EXPECT_EQ(c.Accept().outcome, CHOOSER_NAVIGATED);
  EXPECT_EQ(c.Directory(), t.path());
  // A double click on a file accepts it.
  const CHOOSERRESULT r = c.Activate(3);
  EXPECT_EQ(r.outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(r.path, t.File("a.orvlevel"));
  EXPECT_EQ(c.Accept().outcome, CHOOSER_ACCEPTED);  // the name stays filled in
  c.name.clear();
  // An index outside the list clears the selection. With no name either, Accept has nothing to act
  // on.
  c.Select(-5);
  EXPECT_EQ(c.Accept().outcome, CHOOSER_NOTHING);
  // This is a file, so the change is refused and the folder stays as it was.
  EXPECT_FALSE(c.ChangeDirectory("b.ORVLevel"));
  EXPECT_EQ(c.Directory(), t.path());
}

TEST_F(FileChooser, NamesThatWouldNotFitTheCallersBufferAreRefused) {
  const std::string expected = t.File("b.ORVLevel");
  // The size includes the terminating zero, so the full path needs its length plus one. The length
  // is that of the finished path with folder and extension, not of the single letter typed.
  FILECHOOSER fits(CHOOSE_OPEN, "ORVLevel", expected.size() + 1, t.path());
  fits.name.assign(1, 'b');
  EXPECT_EQ(fits.Accept().outcome, CHOOSER_ACCEPTED);
  FILECHOOSER tooSmall(CHOOSE_OPEN, "ORVLevel", expected.size(), t.path());
  tooSmall.name.assign(1, 'b');
  EXPECT_EQ(tooSmall.Accept().outcome, CHOOSER_REFUSED);
}

TEST(FileChooserFilter, MatchesTheExtensionWithoutCaseAndNeedsAName) {
  FILECHOOSER c(CHOOSE_OPEN, "bmp", 512, "/");
  EXPECT_TRUE(c.MatchesFilter("WallTex.bmp"));
  EXPECT_TRUE(c.MatchesFilter("InvSide.BMP"));
  // The extension alone is not a file name.
  EXPECT_FALSE(c.MatchesFilter(".bmp"));
  EXPECT_FALSE(c.MatchesFilter("x.bmp.gz"));
  EXPECT_FALSE(c.MatchesFilter("xbmp"));
}

TEST(FileChooserNoWindow, GivesTheEmptyStringWhateverTheBufferHeld) {
  char path[512] = "old text";
  // With no window the call fails like a cancelled dialog and must still overwrite the old text,
  // so a caller that ignores the result does not use a stale path.
  EXPECT_FALSE(OpenFileDialog(path, sizeof path, "ORVLevel", "ORV p\xE1ly\xE1k"));
  EXPECT_STREQ(path, "");
  std::strcpy(path, "old text");
  EXPECT_FALSE(SaveFileDialog(path, sizeof path, "ORVLevel", "Orvane p\xE1ly\xE1k"));
  EXPECT_STREQ(path, "");
}
