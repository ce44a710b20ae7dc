// The editor's recovery files: where they go, which ones count as left behind, and the
// question that offers them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "builder/recovery.h"
#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "test_support.h"

namespace {

// Sets a variable, or unsets it for a null value, and puts the former state back when the scope
// ends, so one test's environment does not reach the next. The name must outlive the object, which
// keeps only the pointer.
class ENVVAR {
 public:
  ENVVAR(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      // Copied, since setenv may change or free the string getenv pointed to.
      old_ = old;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ENVVAR() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Tells a variable that was unset from one set to an empty string.
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(Recovery, TheStateFolderFollowsAnAbsoluteXdgVariableOnly) {
  const ENVVAR home("HOME", "/home/u");
  const struct {
    const char* value;
    const char* folder;
  } cases[] = {
      {"/var/state", "/var/state/orvane"},
      {nullptr, "/home/u/.local/state/orvane"},
      {"", "/home/u/.local/state/orvane"},
      {"relative/state", "/home/u/.local/state/orvane"},
  };
  for (const auto& c : cases) {
    const ENVVAR state("XDG_STATE_HOME", c.value);
    EXPECT_EQ(builder::StateFolder(), c.folder) << (c.value ? c.value : "(unset)");
  }
}

// 0 is a value of its own here, not a sign of a missing setting; a negative number, a word or the
// right key under another section gives the default.
TEST(Recovery, TheAutosaveSettingIsReadWithItsDefaultForWhatIsNotAValue) {
  TempDir config;
  const ENVVAR xdg("XDG_CONFIG_HOME", config.path().c_str());
  std::filesystem::create_directories(config.File("orvane"));
  const struct {
    const char* text;
    uint32_t seconds;
  } cases[] = {
      {"", builder::AUTOSAVE_DEFAULT_SECONDS},
      {"[recovery]\nautosave = 0\n", 0},
      {"[recovery]\n autosave=45 \n", 45},
      {"[recovery]\nautosave = -5\n", builder::AUTOSAVE_DEFAULT_SECONDS},
      {"[recovery]\nautosave = soon\n", builder::AUTOSAVE_DEFAULT_SECONDS},
      {"[other]\nautosave = 7\n", builder::AUTOSAVE_DEFAULT_SECONDS},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    WriteFileBytes(config.File("orvane/orvbuilder.ini"), std::vector<unsigned char>(text.begin(), text.end()));
    EXPECT_EQ(builder::AutosaveSeconds(), c.seconds) << c.text;
  }
}

// An editor that still runs holds its files; once it has gone (killed, so nothing of its
// own removed them) they are left work, named by the file the level belongs to.
TEST(Recovery, OnlyTheWorkOfEditorsThatNoLongerRunIsLeftWork) {
  TempDir state;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t editor = fork();
  // The child plays the running editor. Its RECOVERY must still be alive in pause, so that the
  // files stay held until the kill, which runs no destructor.
  if (editor == 0) {
    builder::RECOVERY recovery(state.path());
    ORVLEVEL level("");
    level.path = "/home/u/Szintek/Első.ORVLevel";
    std::string reason;
    const char done = recovery.Write(level, reason) && level.path == "/home/u/Szintek/Első.ORVLevel" ? 'y' : 'n';
    (void)!write(ready[1], &done, 1);
    pause();
    _exit(0);
  }
  // With its own write end closed, the parent reads end of file instead of waiting forever if the
  // child dies before it reports.
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  ASSERT_EQ(done, 'y') << "the write failed or changed the level's path";

  const builder::RECOVERY other(state.path());
  EXPECT_TRUE(other.FindLeftWork().empty()) << "a running editor's work was offered";
  kill(editor, SIGKILL);
  // Reaping the child makes sure it is gone before the folder is searched again.
  waitpid(editor, nullptr, 0);
  // An editor that died before its first write leaves only its info: no work, and it goes.
  WriteFileBytes(state.File("recovery-999999.info"), {'x'});

  const auto left = other.FindLeftWork();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].path, "/home/u/Szintek/Első.ORVLevel");
  // The path keeps its UTF-8 form, while the name is in Windows-1250, hence the conversion.
  EXPECT_EQ(left[0].name, Utf8ToCp1250("Első.ORVLevel"));
  EXPECT_FALSE(std::filesystem::exists(state.File("recovery-999999.info")));
  ORVLEVEL kept("");
  EXPECT_TRUE(kept.LoadLevel(left[0].levelFile.c_str()));

  const std::string question = Cp1250ToUtf8(builder::LeftWorkQuestion(left[0]));
  EXPECT_TRUE(question.starts_with("Mentetlen munka maradt: Első.ORVLevel (")) << question;
  EXPECT_TRUE(question.ends_with("). Visszaállítod?")) << question;

  builder::RECOVERY::Discard(left[0]);
  EXPECT_TRUE(other.FindLeftWork().empty());
  // Discard has to remove everything kept for that entry, the info file as well as the level.
  EXPECT_TRUE(std::filesystem::is_empty(state.path()));
}
