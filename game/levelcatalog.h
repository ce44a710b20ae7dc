// The levels a player can pick from the level menu, their previews as kept between runs,
// and the best times. Nothing here draws: the pictures come from levelpreview.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orv/difficulty.h"

namespace game {

// $XDG_STATE_HOME/orvane (~/.local/state/orvane): what the game keeps for itself.
std::string StateFolder();
// $XDG_DATA_HOME/orvane/levels (~/.local/share/orvane/levels): the player's own levels.
std::string UserLevelFolder();

// The data folder names its test levels, one file name a line, in this file: they stay
// playable by name but the menu and the next-level rule pass them by.
constexpr const char* TEST_LEVEL_LIST = "TestLevels.txt";
bool IsTestLevel(const std::string& levelPath);

// The level files of a folder sorted by name regardless of case, test levels left out;
// absolute paths. A folder that is not there has none.
std::vector<std::string> LevelFilesIn(const std::string& folder);

// Previews are square pictures of this side, RGB rows from the bottom up (as GL reads them).
constexpr int PREVIEW_SIZE = 128;

struct LEVELENTRY {
  std::string path;  // absolute
  std::string name;  // Windows-1250: the level's stored name, else its file name
  int32_t segments = 0;
  int32_t enemies = 0;
  bool userLevel = false;
  // The file names a kind of thing the game does not know: it cannot be played.
  bool unplayable = false;
  std::vector<uint8_t> picture;  // empty until drawn
};

// Whether a level file's bytes hold a thing of a class the level reader does not know,
// which would end the program when loaded. A file damaged otherwise is not looked into
// further: the reader reports what it finds there and carries on.
bool HoldsUnknownThing(const std::vector<uint8_t>& bytes);
// The same for a file; one that cannot be read holds none.
bool FileHoldsUnknownThing(const std::string& path);

// The cached facts and picture of a level, valid while the file keeps its size and time.
bool LoadCachedPreview(const std::string& cacheFolder, LEVELENTRY& entry);
bool SaveCachedPreview(const std::string& cacheFolder, const LEVELENTRY& entry);
std::string PreviewCacheFolder();

// Every level of the data folder (the working directory), then the player's own.
std::vector<LEVELENTRY> ListLevels(const std::string& dataFolder, const std::string& userFolder);

const char* DifficultyName(DIFFICULTY difficulty);  // as the settings file spells it
bool DifficultyFromName(const std::string& name, DIFFICULTY& out);

// The fewest steps each level was won in, per difficulty, kept in the state folder.
class BESTTIMES {
 public:
  explicit BESTTIMES(std::string path);
  // -1 when the level has not been won at that difficulty.
  int64_t Best(const std::string& levelPath, DIFFICULTY difficulty) const;
  // Keeps the steps when they beat the best (true); the file is written at once.
  bool Offer(const std::string& levelPath, DIFFICULTY difficulty, int64_t steps);

 private:
  std::string path;
  std::map<std::string, int64_t> steps;  // "difficulty path"
};
std::string BestTimesPath();

}  // namespace game
