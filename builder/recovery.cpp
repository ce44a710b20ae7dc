/*
 * Keeps a copy of the level being edited in a state folder, so that work outlives an editor that
 * ended without saving. Each process has a level file and an info file named after its process id,
 * and holds a lock on the info file from its first write until Remove or the destructor.
 * FindLeftWork takes an info file it can lock as left behind, reads the level's path and name from
 * it, and Discard deletes such a pair. The autosave interval is read here too, from the editor's
 * settings.
 */
#include "builder/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "orv/encoding.h"
#include "orv/orvlevel.h"

namespace builder {

namespace {

// The constructor builds names from these parts and FindLeftWork recognises them by the same
// parts, so both must agree.
constexpr const char* FILE_PREFIX = "recovery-";
constexpr const char* LEVEL_SUFFIX = ".ORVLevel";
constexpr const char* INFO_SUFFIX = ".info";

// An XDG variable counts only when it is an absolute path.
std::string XdgFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + underHome;
}

bool MakeFolders(const std::string& folder, std::string& reason) {
  // Makes each leading part in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 steps over the
  // root slash, and a part that already exists is accepted.
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string StateFolder() {
  return XdgFolder("XDG_STATE_HOME", "/.local/state") + "/orvane";
}

// Gives the default unless a valid "autosave" line stands under [recovery]; the last valid one
// wins and a bad one changes nothing.
uint32_t AutosaveSeconds() {
  std::ifstream file(XdgFolder("XDG_CONFIG_HOME", "/.config") + "/orvane/orvbuilder.ini");
  std::string line, section;
  uint32_t seconds = AUTOSAVE_DEFAULT_SECONDS;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t eq = line.find('=');
    if (section != "recovery" || eq == std::string::npos || Trim(line.substr(0, eq)) != "autosave") continue;
    const std::string value = Trim(line.substr(eq + 1));
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value.c_str(), &end, 10);
    // strtoul would accept and wrap a minus sign, hence the test for it. The end check refuses
    // "30s", and the limit is one day, 86400 seconds.
    if (!value.empty() && value[0] != '-' && *end == '\0' && parsed <= 24ul * 3600ul)
      seconds = static_cast<uint32_t>(parsed);
  }
  return seconds;
}

RECOVERY::RECOVERY(std::string folder) : folder_(std::move(folder)) {
  const std::string stem = folder_ + "/" + FILE_PREFIX + std::to_string(getpid());
  levelFile_ = stem + LEVEL_SUFFIX;
  infoFile_ = stem + INFO_SUFFIX;
}

// Closing lets go of the lock but leaves the files, so work not removed before can be found by a
// later editor.
RECOVERY::~RECOVERY() {
  if (lockFd_ >= 0) close(lockFd_);
}

bool RECOVERY::Lock(std::string& reason) {
  if (lockFd_ >= 0) return true;
  if (!MakeFolders(folder_, reason)) return false;
  // Close-on-exec keeps a program started from the editor from inheriting the descriptor and
  // holding the lock on after the editor ends.
  lockFd_ = open(infoFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // The reason is made before close, which could change errno.
    reason = infoFile_ + ": " + std::strerror(errno);
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
    return false;
  }
  return true;
}

bool RECOVERY::Write(ORVLEVEL& level, std::string& reason) {
  if (!Lock(reason)) return false;
  // The info is written in place, under the lock, before the level it describes.
  std::string info = level.path;
  // A NUL cannot occur in a path, so it parts path from name; a level never saved has an info that
  // begins with it.
  info += '\0';
  // The name may fill its array without a terminator, so the length is bounded by the array.
  info += std::string(level.name, strnlen(level.name, sizeof level.name));
  // Replacing the file would leave the lock on the old one, so it is rewritten through the locked
  // descriptor. Truncating first keeps the tail of a longer old info from staying.
  if (ftruncate(lockFd_, 0) != 0 ||
      pwrite(lockFd_, info.data(), info.size(), 0) != static_cast<ssize_t>(info.size()) || fsync(lockFd_) != 0) {
    reason = infoFile_ + ": " + std::strerror(errno);
    return false;
  }
  // Saved as a test play is: the level keeps its own file for the next F2.
  std::string path = std::move(level.path);
  level.path.clear();
  const bool saved = level.SaveLevel(levelFile_.c_str());
  // The path goes back before the result is looked at, so a failed save does not lose it either.
  level.path = std::move(path);
  if (!saved) {
    reason = levelFile_;
    return false;
  }
  written_ = true;
  return true;
}

void RECOVERY::Remove() {
  // The level goes first: if the editor stops in between, the lone info is cleared away by the
  // next FindLeftWork. The info is unlinked while still locked, so nobody takes it for left work
  // meanwhile.
  unlink(levelFile_.c_str());
  if (lockFd_ >= 0) {
    unlink(infoFile_.c_str());
    close(lockFd_);
    lockFd_ = -1;
  }
  written_ = false;
}

std::vector<RECOVERY::LEFTWORK> RECOVERY::FindLeftWork() const {
  std::vector<LEFTWORK> found;
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const size_t prefix = std::strlen(FILE_PREFIX), suffix = std::strlen(INFO_SUFFIX);
    // Something must stand between prefix and suffix: "recovery-.info" is passed over,
    // "recovery-42.info" is taken.
    if (name.size() <= prefix + suffix || name.compare(0, prefix, FILE_PREFIX) != 0 ||
        name.compare(name.size() - suffix, suffix, INFO_SUFFIX) != 0)
      continue;
    LEFTWORK work;
    work.infoFile = folder_ + "/" + name;
    if (work.infoFile == infoFile_) continue;
    work.levelFile = work.infoFile.substr(0, work.infoFile.size() - suffix) + LEVEL_SUFFIX;
    // A lock that cannot be had belongs to an editor that still runs.
    const int fd = open(work.infoFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // A shared lock is refused while the owner holds its exclusive one, and LOCK_NB answers at
    // once instead of waiting. Closing fd gives this lock back.
    const bool running = flock(fd, LOCK_SH | LOCK_NB) != 0;
    std::string info;
    char buffer[4096];
    ssize_t got;
    while (!running && (got = read(fd, buffer, sizeof buffer)) > 0) info.append(buffer, static_cast<size_t>(got));
    close(fd);
    if (running) continue;
    struct stat level;
    if (stat(work.levelFile.c_str(), &level) != 0) {
      // An editor that ended before its first write leaves only the info behind.
      unlink(work.infoFile.c_str());
      continue;
    }
    // Without a NUL the whole text counts as the path and the name is empty.
    const size_t nul = info.find('\0');
    work.path = info.substr(0, nul);
    work.name = nul == std::string::npos ? std::string() : info.substr(nul + 1);
    if (!work.path.empty()) {
      const size_t slash = work.path.find_last_of('/');
      // A level with a file is shown by its file name instead of its level name, converted because
      // the question is Windows-1250.
      work.name = Utf8ToCp1250(slash == std::string::npos ? work.path : work.path.substr(slash + 1));
    }
    work.written = level.st_mtime;
    found.push_back(std::move(work));
  }
  closedir(dir);
  // Oldest first, by the time the level file was last written.
  std::sort(found.begin(), found.end(),
            [](const LEFTWORK& a, const LEFTWORK& b) { return a.written < b.written; });
  return found;
}

void RECOVERY::Discard(const LEFTWORK& work) {
  unlink(work.levelFile.c_str());
  unlink(work.infoFile.c_str());
}

std::string LeftWorkQuestion(const RECOVERY::LEFTWORK& work) {
  // The formatted time takes 16 characters; if the conversion fails, the brackets stay empty.
  char when[32] = "";
  std::tm local{};
  if (localtime_r(&work.written, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  return "Mentetlen munka maradt: "_cp1250 + work.name + " (" + when + "). Visszaállítod?"_cp1250;
}

}  // namespace builder
