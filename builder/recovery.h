// Work that outlives a session that ended without a save: the level as it was, kept in the
// user's state folder with the file it belongs to, and offered again at the next start.
//
// Each running editor keeps its own pair of files, recovery-PID.ORVLevel and
// recovery-PID.info (the level's path and its name, one a line), and holds a lock on the
// second for as long as it runs, so that another editor started meanwhile leaves them be.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class ORVLEVEL;

namespace builder {

// $XDG_STATE_HOME/orvane, or ~/.local/state/orvane when the variable is unset or relative.
std::string StateFolder();

// Seconds between the recovery writes while the level has unsaved changes: "autosave" in
// the [recovery] section of orvbuilder.ini in the settings folder; 0 turns them off. A
// missing or unreadable value keeps the default.
constexpr uint32_t AUTOSAVE_DEFAULT_SECONDS = 120;
uint32_t AutosaveSeconds();

class RECOVERY {
 public:
  explicit RECOVERY(std::string folder = StateFolder());
  ~RECOVERY();
  RECOVERY(const RECOVERY&) = delete;
  RECOVERY& operator=(const RECOVERY&) = delete;

  // Writes the level as it is beside the level's path and name, each file replaced whole.
  // The level's own path is left as it was. False (reason set) when it could not be kept.
  bool Write(ORVLEVEL& level, std::string& reason);
  // After a save or a clean end: nothing is left to recover.
  void Remove();
  bool Written() const { return written_; }

  // Work left by editors that are no longer running, oldest first.
  struct LEFTWORK {
    std::string levelFile;  // the kept level
    std::string infoFile;
    std::string path;       // the file the level belongs to; empty for one never saved
    std::string name;       // Windows-1250, for the question
    std::time_t written = 0;
  };
  std::vector<LEFTWORK> FindLeftWork() const;
  static void Discard(const LEFTWORK& work);

  const std::string& LevelFile() const { return levelFile_; }

 private:
  bool Lock(std::string& reason);

  std::string folder_;
  std::string levelFile_;
  std::string infoFile_;
  int lockFd_ = -1;
  bool written_ = false;
};

// "Mentetlen munka maradt: NAME (idő). Visszaállítod?" (Windows-1250).
std::string LeftWorkQuestion(const RECOVERY::LEFTWORK& work);

}  // namespace builder
