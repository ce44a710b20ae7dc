// Demos: a game recorded as the level it was played on, the settings that shape a step,
// the generator's state at the start, every step's input, and the simulation's hash
// every second, so that playing it back can tell where it parts from the recording.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orv/bytestream.h"
#include "orv/difficulty.h"
#include "orv/sha256.h"
#include "orv/simulation.h"
#include "orv/stepinput.h"

constexpr char DEMO_MAGIC[8] = {'O', 'R', 'V', 'D', 'E', 'M', 'O', 0};
constexpr uint16_t DEMO_VERSION = 1;
constexpr uint32_t DEMO_CHECKPOINT_STEPS = 25;
constexpr uint8_t DEMO_DIFFICULTY_NORMAL = DIFFICULTY_NORMAL;
constexpr uint8_t DEMO_HIGHEST_DIFFICULTY = DIFFICULTY_HARD;
constexpr size_t DEMO_LEVEL_NAME_MAX = 255;
// A demo of a day's play is a few megabytes; anything far larger is not one.
constexpr size_t DEMO_FILE_MAX = 256u << 20;
constexpr const char* DEMO_EXTENSION = "ORVDemo";

struct DEMOHEADER {
  uint16_t version = DEMO_VERSION;
  std::string levelName;  // the level file's name, without its folder
  DIGEST levelHash{};     // of the level file's bytes
  uint8_t difficulty = DEMO_DIFFICULTY_NORMAL;
  STEPSETTINGS settings;
  uint32_t randomState = 0;  // the generator before the level is loaded
};

// The hash of the simulation after `step` steps (0: as it started).
struct DEMOCHECKPOINT {
  uint32_t step = 0;
  DIGEST hash{};
};

struct DEMO {
  DEMOHEADER header;
  std::vector<STEPINPUT> steps;
  std::vector<DEMOCHECKPOINT> checkpoints;
  // False for a recording cut short (the game ended without closing it): it holds the
  // steps up to its last checkpoint.
  bool complete = false;
};

// False with the reason (UTF-8) for anything that is not a whole demo of this version, or
// a recording cut short before its first second.
bool ReadDemo(const uint8_t* data, size_t size, DEMO& demo, std::string& reason);
bool LoadDemo(const std::string& path, DEMO& demo, std::string& reason);

// Writes as the game goes: each second's checkpoint reaches the file at once, so a game
// that ends without closing the demo leaves it whole up to its last second.
class DEMOWRITER {
 public:
  DEMOWRITER() = default;
  ~DEMOWRITER();
  DEMOWRITER(const DEMOWRITER&) = delete;
  DEMOWRITER& operator=(const DEMOWRITER&) = delete;

  // The header and the checkpoint of the state the game starts from.
  bool Open(const std::string& path, const DEMOHEADER& header, const DIGEST& startHash, std::string& reason);
  bool IsOpen() const { return file != nullptr; }
  // One step taken; true when a checkpoint is due after it.
  bool Step(const STEPINPUT& input);
  void Checkpoint(const DIGEST& hash);
  // The end record with the last state's hash; the file is then closed.
  void Close(const DIGEST& hash);
  uint32_t Steps() const { return steps; }
  const std::string& Path() const { return path; }

 private:
  void Put(const BYTEWRITER& bytes);

  FILE* file = nullptr;
  std::string path;
  BYTEWRITER record;  // one record at a time, its memory kept from step to step
  STEPINPUT previous;
  uint32_t steps = 0;
};

// The level of a demo: beside the demo, then in the data folder (the working directory),
// then in the user's level folder; only a file of the demo's hash will do.
enum DEMOLEVEL {
  DEMO_LEVEL_FOUND,
  DEMO_LEVEL_MISSING,
  DEMO_LEVEL_OTHER,  // files of its name exist, none of them the level it was recorded on
};
DEMOLEVEL FindDemoLevel(const std::string& demoPath, const DEMOHEADER& header, std::string& levelPath);
// The user's folders: $XDG_DATA_HOME/orvane/levels and .../demos (~/.local/share/... without it).
std::string UserDataFolder();
std::string UserLevelFolder();
std::string UserDemoFolder();
DIGEST FileHash(const std::string& path, bool& readable);

// A demo played without a window: each step from the recording, each checkpoint compared.
class DEMORUN {
 public:
  // On a simulation started on the demo's level with the demo's generator state and
  // settings (StartDemo); both stay the caller's. The start's checkpoint is compared here.
  DEMORUN(const DEMO& demo, SIMULATION& simulation);
  // The next step with its checkpoint, if one falls after it; false once it is done or
  // it has parted from the recording (Desynced()).
  bool Next();
  bool Done() const { return next >= demo.steps.size() || desynced; }
  bool Desynced() const { return desynced; }
  // The step whose state differed (the checkpoint's step), valid when Desynced().
  uint32_t DesyncStep() const { return desyncStep; }
  uint32_t StepsRun() const { return static_cast<uint32_t>(next); }
  SIMULATION& Simulation() { return simulation; }
  const STEPINPUT& LastInput() const { return last; }

 private:
  bool Check();

  const DEMO& demo;
  SIMULATION& simulation;
  size_t next = 0;
  size_t checkpoint = 0;
  bool desynced = false;
  uint32_t desyncStep = 0;
  STEPINPUT last;
};

// Seeds the generator, takes the demo's settings and starts the simulation on the level.
void StartDemo(SIMULATION& simulation, const DEMO& demo, const std::string& levelPath);

// --verifydemo: prints "ok STEPS HASH" (0), "desync at step N" (1) or the reason (2).
int VerifyDemo(const std::string& demoPath);
