// Saving a level never costs the user the file that was there: a save that fails says so,
// with the file and the reason, and keeps the old file and the level in memory as they
// were; a save cut short by the end of the program leaves the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/systemreason.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int SKIPPED = 77;
constexpr uid_t NOBODY = 65534;

// Runs body in a child process and returns its wait status; the child's exit status is 0
// when none of its expectations failed. With unprivileged set, a child running as root
// first becomes an ordinary user, for whom file permissions hold (root passes them by).
// The child skips (exit status SKIPPED) when it cannot become that user or cannot reach
// the folder it is to work in.
int InChild(bool unprivileged, const std::string& folder, const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (unprivileged && geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(SKIPPED);
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) _exit(SKIPPED);
    body();
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

void SetFileSizeLimit(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// A level unlike the new one, so that a file holding it is told apart from an old one.
void FillLevel(ORVLEVEL& level) {
  std::strcpy(level.name, "New work");
  for (int i = 0; i < 200; ++i) level.Add(VECTOR3D(static_cast<float>(i), 1, 2));
  level.Add(STATICLIGHT{{1, 2, 3}, {1, 1, 1}, DEFAULT_LIGHT_BRIGHTNESS});
}

struct SAVEFIXTURE {
  TempDir dir;
  std::string reference = dir.File("reference.orv");
  Bytes levelBytes;  // the level in memory, as a good save writes it
  Bytes oldBytes;    // the file that is there before the save

  SAVEFIXTURE() {
    // An unprivileged child works in the folder too.
    chmod(dir.path().c_str(), 0777);
    ORVLEVEL level;
    FillLevel(level);
    EXPECT_TRUE(level.SaveLevel(reference.c_str()));
    levelBytes = ReadFileBytes(reference);
    ORVLEVEL old;
    std::strcpy(old.name, "Old work");
    EXPECT_TRUE(old.SaveLevel(dir.File("old.orv").c_str()));
    oldBytes = ReadFileBytes(dir.File("old.orv"));
  }

  // Files in the folder other than the reference: no temporary file may stay behind.
  std::vector<std::string> Leftovers(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (e.path() != reference && name != "old.orv" && name != "locked" && name != "level.orv") {
        names.push_back(name);
      }
    }
    return names;
  }
};

// One failed save as the user meets it: a "HIBA!" message naming the file and the reason,
// the old file unchanged, and the level still whole (a later save writes it unchanged).
void ExpectRefusedSave(const SAVEFIXTURE& f, const std::string& target, const std::string& reason,
                       const std::function<void()>& beforeSave = {},
                       const std::function<void()>& afterSave = {}) {
  ORVLEVEL level;
  FillLevel(level);
  const Bytes before = ReadFileBytes(target);
  MessageCapture messages;
  if (beforeSave) beforeSave();
  EXPECT_FALSE(level.SaveLevel(target.c_str()));
  if (afterSave) afterSave();
  ASSERT_EQ(messages.messages().size(), 1u);
  const CapturedMessage& m = messages.messages()[0];
  EXPECT_EQ(m.caption, "HIBA!");
  EXPECT_NE(m.text.find(target), std::string::npos) << m.text;
  EXPECT_NE(m.text.find(reason), std::string::npos) << m.text;
  EXPECT_EQ(ReadFileBytes(target), before);
  EXPECT_EQ(f.Leftovers(std::filesystem::path(target).parent_path().string()), std::vector<std::string>{});
  const std::string again = f.dir.File("again.orv");
  EXPECT_TRUE(level.SaveLevel(again.c_str()));
  EXPECT_EQ(ReadFileBytes(again), f.levelBytes);
  std::filesystem::remove(again);
}

TEST(LevelSave, ALockedFolderOrAReadOnlyFileIsNotWritten) {
  SAVEFIXTURE f;
  const std::string locked = f.dir.File("locked");
  std::filesystem::create_directory(locked);
  const std::string inLocked = locked + "/level.orv";
  WriteFileBytes(inLocked, f.oldBytes);
  // The file itself may be written: only the folder refuses the new one beside it.
  chmod(inLocked.c_str(), 0666);
  chmod(locked.c_str(), 0555);
  const std::string readOnly = f.dir.File("level.orv");
  WriteFileBytes(readOnly, f.oldBytes);
  chmod(readOnly.c_str(), 0444);

  const int status = InChild(true, f.dir.path(), [&] {
    for (const std::string& target : {inLocked, readOnly}) {
      SCOPED_TRACE(target);
      ExpectRefusedSave(f, target, Utf8ToCp1250(SystemReason(EACCES)));
    }
  });
  chmod(locked.c_str(), 0755);
  if (WIFEXITED(status) && WEXITSTATUS(status) == SKIPPED)
    GTEST_SKIP() << "no ordinary user who can work in " << f.dir.path();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_EQ(ReadFileBytes(inLocked), f.oldBytes);
  EXPECT_EQ(ReadFileBytes(readOnly), f.oldBytes);
}

// No space for the new file (the file size limit stands in for a full disk, and holds for
// root too): the old file stays, the half-written new one goes.
TEST(LevelSave, AFullDiskKeepsTheOldFileAndTheLevel) {
  SAVEFIXTURE f;
  const std::string target = f.dir.File("old.orv");
  const int status = InChild(false, f.dir.path(), [&] {
    signal(SIGXFSZ, SIG_IGN);
    ExpectRefusedSave(
        f, target, std::strerror(EFBIG), [] { SetFileSizeLimit(1000); },
        [] { SetFileSizeLimit(RLIM_INFINITY); });
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_EQ(ReadFileBytes(target), f.oldBytes);
}

// The program ends in the middle of writing (here the file size signal kills it): whatever
// was written, the old file is still there, whole, and loads as before.
TEST(LevelSave, ASaveCutShortByTheEndOfTheProgramLeavesTheOldFileWhole) {
  SAVEFIXTURE f;
  const std::string target = f.dir.File("old.orv");
  const int status = InChild(false, f.dir.path(), [&] {
    ORVLEVEL level;
    FillLevel(level);
    SetFileSizeLimit(1000);
    level.SaveLevel(target.c_str());
    _exit(0);  // not reached: the save is killed first
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadFileBytes(target), f.oldBytes);
  ORVLEVEL loaded;
  EXPECT_TRUE(loaded.LoadLevel(target.c_str()));
  EXPECT_STREQ(loaded.name, "Old work");
}

}  // namespace

// A save through a symbolic link writes the file it points to, and the link stays a link.
TEST(LevelSave, ThroughASymbolicLinkTheFileItPointsToIsWritten) {
  namespace fs = std::filesystem;
  SAVEFIXTURE f;
  fs::create_directory(f.dir.File("elsewhere"));
  const std::string elsewhere = f.dir.File("elsewhere/target.orv");
  struct CASE {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    std::string target;
    bool targetExists;
  } const cases[] = {
      {"relative, same folder", {{"link.orv", "old.orv"}}, f.dir.File("old.orv"), true},
      {"absolute, other folder", {{"link.orv", elsewhere}}, elsewhere, true},
      {"a chain of two", {{"link.orv", "hop.orv"}, {"hop.orv", "elsewhere/target.orv"}}, elsewhere, true},
      {"dangling", {{"link.orv", "elsewhere/new.orv"}}, f.dir.File("elsewhere/new.orv"), false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.targetExists) WriteFileBytes(c.target, f.oldBytes);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, f.dir.File(link));
    ORVLEVEL level;
    FillLevel(level);
    EXPECT_TRUE(level.SaveLevel(f.dir.File("link.orv").c_str()));
    EXPECT_EQ(level.path, f.dir.File("link.orv"));
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(f.dir.File(link))) << link;
    EXPECT_EQ(ReadFileBytes(c.target), f.levelBytes);
    for (const auto& [link, to] : c.links) fs::remove(f.dir.File(link));
    EXPECT_EQ(f.Leftovers(f.dir.path()), std::vector<std::string>{"elsewhere"});
    for (const auto& e : fs::directory_iterator(f.dir.File("elsewhere"))) fs::remove(e.path());
  }
  // Links that lead round in a loop name no file: nothing is written, and the message says why.
  fs::create_symlink("loop2.orv", f.dir.File("loop1.orv"));
  fs::create_symlink("loop1.orv", f.dir.File("loop2.orv"));
  ORVLEVEL level;
  MessageCapture messages;
  EXPECT_FALSE(level.SaveLevel(f.dir.File("loop1.orv").c_str()));
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_NE(messages.messages()[0].text.find(std::strerror(ELOOP)), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(f.dir.File("loop1.orv")));
}
