// Saved games: the level file a game runs on (its path and hash), the simulation's state
// image and links, the difficulty and what the game's kernel adds, in one file that is
// checked whole before any of it is believed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orv/sha256.h"

class SIMULATION;

constexpr char SAVE_MAGIC[8] = {'O', 'R', 'V', 'S', 'A', 'V', 'E', 0};
constexpr uint16_t SAVE_VERSION = 1;
// A full thing table's image is well under a megabyte.
constexpr size_t SAVE_FILE_MAX = 64u << 20;
constexpr size_t SAVE_PATH_MAX = 4096;
constexpr const char* SAVE_EXTENSION = "ORVSave";

struct SAVEGAME {
  std::string levelPath;  // absolute, as the file system spells it
  DIGEST levelHash{};     // of the level file's bytes
  std::string levelName;  // the level's own name (Windows-1250), for the list of saves
  int64_t savedAt = 0;    // seconds since 1970, UTC
  // The segments the player's ship has seen in the run saved, and what the map showed of
  // the level then, by segment index.
  std::vector<int32_t> seenThisRun;
  std::vector<int32_t> seenInSession;
  int32_t difficulty = 1;  // the state's own, for the list of saves
  // A level with enemies at its start is won by destroying them all.
  bool hadEnemies = false;
  std::vector<uint8_t> state;  // the simulation's image followed by its links
};

// The simulation's image and links into save.state.
void TakeSimulationState(SIMULATION& simulation, SAVEGAME& save);
std::vector<uint8_t> WriteSaveGame(const SAVEGAME& save);
// False with a Hungarian reason (UTF-8) for anything that is not a whole save of this
// version. The state itself is read only by RestoreSimulationState.
bool ReadSaveGame(const uint8_t* data, size_t size, SAVEGAME& save, std::string& reason);
bool LoadSaveGame(const std::string& path, SAVEGAME& save, std::string& reason);
// Puts the saved state, difficulty and all, into a simulation started on the saved level;
// on false (reason in Hungarian, UTF-8) the simulation is unchanged.
bool RestoreSimulationState(SIMULATION& simulation, const SAVEGAME& save, std::string& reason);

// $XDG_DATA_HOME/orvane/saves (an XDG variable counts only when absolute), else
// ~/.local/share/orvane/saves.
std::string UserSaveFolder();
// A new file name in the folder for a save of the level at the time: "<level>-<date>-<time>".
std::string NewSavePath(const std::string& folder, const std::string& levelPath, int64_t savedAt);

// The saves of the folder, each with its path: those that read whole newest first, then
// the files of the name that do not, by name, each with its reason (Hungarian, UTF-8).
struct SAVEENTRY {
  std::string path;
  SAVEGAME save;
  std::string problem;  // empty for a save that reads whole
};
std::vector<SAVEENTRY> ListSaves(const std::string& folder);
