/*
 * Records a game as a stream of step inputs with hashes of the simulation's state between them,
 * and plays it back to see whether the same states come out. DEMOWRITER writes a header, a
 * checkpoint for step 0, the steps with further checkpoints, and an end record; ReadDemo parses
 * that stream and keeps the part confirmed by a checkpoint. For playback FindDemoLevel finds the
 * level by name and content, StartDemo restores the recorded starting conditions, and DEMORUN
 * plays the steps and compares hashes. VerifyDemo runs the whole chain for one file.
 */
#include "orv/demo.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "orv/bytestream.h"
#include "orv/filelookup.h"
#include "orv/services.h"
#include "orv/simstate.h"

namespace fs = std::filesystem;

namespace {

// The two highest bits of a record's first byte give its kind. Both clear means a step, whose
// other six bits are left to ReadStepInput; a checkpoint or end record must have those six bits
// clear, and 0x40 is no known kind.
constexpr uint8_t RECORD_KIND_MASK = 0xC0;
constexpr uint8_t RECORD_CHECKPOINT = 0x80;
constexpr uint8_t RECORD_END = 0xC0;

void WriteHash(BYTEWRITER& out, uint32_t step, const DIGEST& hash) {
  out.Int32(static_cast<int32_t>(step));
  out.Bytes(hash.data(), hash.size());
}

bool ReadHash(BYTEREADER& in, DEMOCHECKPOINT& point) {
  int32_t step = 0;
  if (!in.Int32(step) || !in.Bytes(point.hash.data(), point.hash.size())) return false;
  point.step = static_cast<uint32_t>(step);
  return true;
}

// Fields are read in the order WriteHeader puts them, so a change to one needs the same change in
// the other. On failure reason is set and the header may be half filled.
bool ReadHeader(BYTEREADER& in, DEMOHEADER& header, std::string& reason) {
  const std::string truncated = "A felvétel sérült: a fejléce csonka.";
  char magic[sizeof DEMO_MAGIC] = {};
  if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, DEMO_MAGIC, sizeof magic) != 0) {
    reason = "A fájl nem felvétel.";
    return false;
  }
  uint8_t low = 0, high = 0;
  if (!in.Byte(low) || !in.Byte(high)) {
    reason = truncated;
    return false;
  }
  header.version = static_cast<uint16_t>(low | high << 8);
  if (header.version == 0 || header.version > DEMO_VERSION) {
    reason = "A felvétel a formátum egy ismeretlen (" + std::to_string(header.version) +
             ".) változatában készült; ez a program az 1. változatot olvassa.";
    return false;
  }
  uint8_t nameLength = 0;
  if (!in.Byte(nameLength)) {
    reason = truncated;
    return false;
  }
  // The length is compared with what is left before the name is read, which is why the result of
  // the read below needs no test.
  if (nameLength > in.Remaining()) {
    reason = "A felvétel sérült: a pálya nevének hossza túlmutat a fájl végén.";
    return false;
  }
  header.levelName.assign(nameLength, '\0');
  in.Bytes(header.levelName.data(), nameLength);
  // FindDemoLevel appends this name to folder paths, so it has to be a single file name: no slash,
  // no embedded zero, and neither of the two dot entries.
  if (header.levelName.empty() || header.levelName.find('/') != std::string::npos ||
      header.levelName.find('\0') != std::string::npos || header.levelName == "." || header.levelName == "..") {
    reason = "A felvétel sérült: a pálya neve érvénytelen.";
    return false;
  }
  uint8_t invert = 0;
  uint32_t random = 0;
  if (!in.Bytes(header.levelHash.data(), header.levelHash.size()) || !in.Byte(header.difficulty) ||
      !in.Float(header.settings.mouseTurnPerPixel) || !in.Byte(invert) || !in.Bytes(&random, sizeof random)) {
    reason = truncated;
    return false;
  }
  header.randomState = random;
  // The range test is written as a negated "inside", so that a NaN, which fails every comparison,
  // is refused too.
  if (header.difficulty > DEMO_HIGHEST_DIFFICULTY || invert > 1 ||
      !(header.settings.mouseTurnPerPixel >= 0.0f && header.settings.mouseTurnPerPixel <= 1.0f)) {
    reason = "A felvétel sérült: a beállításai érvénytelenek.";
    return false;
  }
  header.settings.invertPitch = invert != 0;
  return true;
}

void WriteHeader(BYTEWRITER& out, const DEMOHEADER& header) {
  out.Bytes(DEMO_MAGIC, sizeof DEMO_MAGIC);
  out.Byte(static_cast<uint8_t>(DEMO_VERSION & 0xFF));
  out.Byte(static_cast<uint8_t>(DEMO_VERSION >> 8));
  out.Byte(static_cast<uint8_t>(header.levelName.size()));
  out.Bytes(header.levelName.data(), header.levelName.size());
  out.Bytes(header.levelHash.data(), header.levelHash.size());
  out.Byte(header.difficulty);
  out.Float(header.settings.mouseTurnPerPixel);
  out.Byte(header.settings.invertPitch ? 1 : 0);
  out.Bytes(&header.randomState, sizeof header.randomState);
}

std::string StepText(size_t step) {
  return std::to_string(step) + ".";
}

}  // namespace

// Returns true for a complete recording and also for one cut short after a checkpoint;
// demo.complete tells them apart. Values out of range, unknown records and wrong step counts are
// errors, whereas running out of bytes inside a record only ends the loop.
bool ReadDemo(const uint8_t* data, size_t size, DEMO& demo, std::string& reason) {
  demo = DEMO{};
  BYTEREADER in(data, size);
  if (!ReadHeader(in, demo.header, reason)) return false;
  // Lives outside the loop because the writer encodes a step with the previous input at hand; the
  // reader needs the last decoded step in the same way.
  STEPINPUT step;
  // What the last checkpoint covers: a recording cut short keeps that much.
  size_t coveredSteps = 0, coveredCheckpoints = 0;
  while (in.Remaining() > 0) {
    uint8_t tag = 0;
    in.Byte(tag);
    const uint8_t kind = tag & RECORD_KIND_MASK;
    if (kind == 0) {
      const STEPREAD read = ReadStepInput(in, tag, step);
      if (read == STEP_READ_TRUNCATED) break;
      if (read == STEP_READ_OUT_OF_RANGE) {
        reason = "A felvétel sérült: a(z) " + StepText(demo.steps.size() + 1) + " lépés egy értéke érvénytelen.";
        return false;
      }
      demo.steps.push_back(step);
      continue;
    }
    if (kind != RECORD_CHECKPOINT && kind != RECORD_END) {
      reason = "A felvétel sérült: ismeretlen rekord a(z) " + StepText(demo.steps.size() + 1) + " lépésnél.";
      return false;
    }
    if (tag & ~RECORD_KIND_MASK) {
      reason = "A felvétel sérült: ismeretlen rekord a(z) " + StepText(demo.steps.size() + 1) + " lépésnél.";
      return false;
    }
    DEMOCHECKPOINT point;
    if (!ReadHash(in, point)) break;
    // A checkpoint holds the number of steps before it, so a step lost or added in the stream
    // shows here.
    if (point.step != demo.steps.size()) {
      reason = "A felvétel sérült: az ellenőrzőpont " + std::to_string(point.step) + " lépést számol, de " +
               std::to_string(demo.steps.size()) + " lépés van előtte.";
      return false;
    }
    demo.checkpoints.push_back(point);
    coveredSteps = demo.steps.size();
    coveredCheckpoints = demo.checkpoints.size();
    if (kind == RECORD_END) {
      if (in.Remaining() > 0) {
        reason = "A felvétel sérült: a vége után is van adat.";
        return false;
      }
      demo.complete = true;
      return true;
    }
  }
  // Steps after the last checkpoint have no hash to confirm them and are dropped. If checkpoints
  // stand at 0 and 100 and the file breaks off in step 131, 100 steps and both checkpoints remain.
  demo.steps.resize(coveredSteps);
  demo.checkpoints.resize(coveredCheckpoints);
  if (demo.checkpoints.empty()) {
    reason = "A felvétel csonka: egyetlen ellenőrzőpontja sincs.";
    return false;
  }
  return true;
}

bool LoadDemo(const std::string& path, DEMO& demo, std::string& reason) {
  FILE* const file = std::fopen(path.c_str(), "rb");
  if (!file) {
    reason = path + " nem nyitható meg.";
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Tested before the bytes are added, so the vector never holds more than DEMO_FILE_MAX,
    // however long the file is.
    if (bytes.size() + got > DEMO_FILE_MAX) {
      std::fclose(file);
      reason = path + " túl nagy ahhoz, hogy felvétel legyen.";
      return false;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // The error flag has to be taken before fclose, after which the stream may no longer be used.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    reason = path + " nem olvasható.";
    return false;
  }
  return ReadDemo(bytes.data(), bytes.size(), demo, reason);
}

// Closes the file without an end record, so a recording that was never passed to Close reads back
// as incomplete.
DEMOWRITER::~DEMOWRITER() {
  if (file) std::fclose(file);
}

void DEMOWRITER::Put(const BYTEWRITER& bytes) {
  if (file && bytes.Size() > 0) std::fwrite(bytes.Data().data(), 1, bytes.Size(), file);
}

// Starts a new recording; one still open is closed first, without its end record. The startHash
// must describe the state before the first step, since DEMORUN compares it before playing
// anything. After a failure file is null, and Step, Checkpoint and Close do nothing.
bool DEMOWRITER::Open(const std::string& target, const DEMOHEADER& header, const DIGEST& startHash,
                      std::string& reason) {
  if (file) std::fclose(file);
  file = std::fopen(target.c_str(), "wb");
  if (!file) {
    reason = target + " nem írható.";
    return false;
  }
  path = target;
  previous = STEPINPUT{};
  steps = 0;
  BYTEWRITER out;
  WriteHeader(out, header);
  out.Byte(RECORD_CHECKPOINT);
  WriteHash(out, 0, startHash);
  Put(out);
  // Once this has reached the disk the file already holds a checkpoint, the least that ReadDemo
  // accepts.
  std::fflush(file);
  return true;
}

// Returns true when a checkpoint is due, after every DEMO_CHECKPOINT_STEPS steps. The caller
// should then call Checkpoint before the next Step, with the hash of the state after this step,
// because playback compares at that same point.
bool DEMOWRITER::Step(const STEPINPUT& input) {
  if (!file) return false;
  record.Clear();
  WriteStepInput(record, input, previous);
  Put(record);
  previous = input;
  ++steps;
  return steps % DEMO_CHECKPOINT_STEPS == 0;
}

void DEMOWRITER::Checkpoint(const DIGEST& hash) {
  if (!file) return;
  record.Clear();
  record.Byte(RECORD_CHECKPOINT);
  WriteHash(record, steps, hash);
  Put(record);
  // The second played so far reaches the disk whatever becomes of the game.
  std::fflush(file);
}

// The end record carries the final step count and hash, so it also serves as the last checkpoint.
// Clearing file keeps the destructor from closing it a second time.
void DEMOWRITER::Close(const DIGEST& hash) {
  if (!file) return;
  BYTEWRITER out;
  out.Byte(RECORD_END);
  WriteHash(out, steps, hash);
  Put(out);
  std::fclose(file);
  file = nullptr;
}

// The digest means something only when readable is true; a file that fails halfway still yields a
// digest, but of the part that was read.
DIGEST FileHash(const std::string& path, bool& readable) {
  readable = false;
  FILE* const file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  SHA256 hash;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) hash.Add(buffer, got);
  readable = std::ferror(file) == 0;
  std::fclose(file);
  return hash.Finish();
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as the XDG rules ask, and the folder under HOME is used instead.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/orvane";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] == '/' ? home : "") + "/.local/share/orvane";
}

std::string UserLevelFolder() {
  return UserDataFolder() + "/levels";
}

std::string UserDemoFolder() {
  return UserDataFolder() + "/demos";
}

// Looks beside the recording first, then in the current folder, then among the user's levels.
// levelPath is set only when the level is found.
DEMOLEVEL FindDemoLevel(const std::string& demoPath, const DEMOHEADER& header, std::string& levelPath) {
  std::error_code error;
  const fs::path demoFolder = fs::absolute(fs::path(demoPath), error).parent_path();
  const std::string folders[] = {demoFolder.string(), fs::current_path(error).string(), UserLevelFolder()};
  bool sawName = false;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string found = FindFileIgnoringCase(folder + "/" + header.levelName);
    if (found.empty()) continue;
    bool readable = false;
    const DIGEST hash = FileHash(found, readable);
    if (!readable) continue;
    // A file with the right name but other content does not end the search, as a later folder may
    // hold the right one. It only changes the final answer from missing to other; an unreadable
    // file counts as missing.
    sawName = true;
    if (hash == header.levelHash) {
      levelPath = found;
      return DEMO_LEVEL_FOUND;
    }
  }
  return sawName ? DEMO_LEVEL_OTHER : DEMO_LEVEL_MISSING;
}

void StartDemo(SIMULATION& simulation, const DEMO& demo, const std::string& levelPath) {
  // The random state and the settings are put in place before Start, so that anything Start draws
  // or reads already comes from the recording.
  SeedRandom(demo.header.randomState);
  simulation.settings = demo.header.settings;
  simulation.Start(levelPath.c_str(), static_cast<DIFFICULTY>(demo.header.difficulty));
}

// Compares the checkpoint for step 0 at once, so a level that starts in a different state is
// caught before any step is played.
DEMORUN::DEMORUN(const DEMO& d, SIMULATION& s) : demo(d), simulation(s) {
  Check();
}

// Here next is the number of steps played so far. Checkpoints behind it are passed over, and a
// step without a checkpoint counts as good; a differing hash stores the step for the report and
// returns false.
bool DEMORUN::Check() {
  while (checkpoint < demo.checkpoints.size() && demo.checkpoints[checkpoint].step < next) ++checkpoint;
  if (checkpoint < demo.checkpoints.size() && demo.checkpoints[checkpoint].step == next) {
    if (SimulationHash(simulation) != demo.checkpoints[checkpoint].hash) {
      desynced = true;
      desyncStep = static_cast<uint32_t>(next);
      return false;
    }
    ++checkpoint;
  }
  return true;
}

// False means either that the run is over or that the hashes differ, so a caller has to ask
// Desynced after its loop.
bool DEMORUN::Next() {
  if (Done()) return false;
  last = demo.steps[next];
  simulation.PlayStep(last);
  ++next;
  return Check();
}

// Returns 0 when the hashes agree, 1 when they part, and 2 when the recording or its level could
// not be used. An incomplete recording is still checked, as far as its last checkpoint.
int VerifyDemo(const std::string& demoPath) {
  DEMO demo;
  std::string reason;
  if (!LoadDemo(demoPath, demo, reason)) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 2;
  }
  std::string levelPath;
  switch (FindDemoLevel(demoPath, demo.header, levelPath)) {
    case DEMO_LEVEL_MISSING:
      std::fprintf(stderr, "A felvétel pályája (%s) nem található.\n", demo.header.levelName.c_str());
      return 2;
    case DEMO_LEVEL_OTHER:
      std::fprintf(stderr, "A felvétel egy másik pályához készült.\n");
      return 2;
    case DEMO_LEVEL_FOUND:
      break;
  }
  if (!demo.complete) {
    std::fprintf(stderr, "A felvétel vége hiányzik: a(z) %zu. lépésig ellenőrizhető.\n", demo.steps.size());
  }
  SIMULATION simulation;
  StartDemo(simulation, demo, levelPath);
  DEMORUN run(demo, simulation);
  while (run.Next()) {
  }
  if (run.Desynced()) {
    std::printf("desync at step %u\n", run.DesyncStep());
    return 1;
  }
  // Taking the last checkpoint needs no test, since ReadDemo succeeds only with at least one.
  std::printf("ok %u %s\n", run.StepsRun(), DigestHex(demo.checkpoints.back().hash).c_str());
  return 0;
}
