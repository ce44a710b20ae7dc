/*
 * Packs a game into a checksummed block of bytes and back, and names and lists the files that hold
 * such blocks. TakeSimulationState fills the state and WriteSaveGame wraps it, with the level's
 * description, behind a header. LoadSaveGame reads a file and passes it to ReadSaveGame, which
 * checks header, digest and fields; the state stays plain bytes until RestoreSimulationState gives
 * it to the simulation. Writer and reader must visit the fields in the same order, since the body
 * carries no field tags. Reading failures return false with a Hungarian reason, which ListSaves
 * keeps with the entry.
 */
#include "orv/savegame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "orv/bytestream.h"
#include "orv/orvlevel.h"
#include "orv/demo.h"
#include "orv/simstate.h"
#include "orv/simulation.h"

namespace fs = std::filesystem;

// The file: magic, version (uint16), the body's length (uint32) and SHA-256, then the body.
// The digest makes a file damaged anywhere a damaged file, not a strange game.
namespace {

// Magic, version, length and digest as WriteSaveGame puts them out. ReadSaveGame finds the body by
// this offset, so a change to the header must be made in all three places.
constexpr size_t SAVE_HEAD_SIZE = sizeof SAVE_MAGIC + 2 + 4 + 32;

void String(BYTEWRITER& out, const std::string& text) {
  out.Int32(static_cast<int32_t>(text.size()));
  out.Bytes(text.data(), text.size());
}

// The length is checked against both the limit and the bytes left before the text grows: a length
// of 500 with 20 bytes remaining is refused without allocating.
bool String(BYTEREADER& in, std::string& text, size_t most) {
  int32_t length = 0;
  if (!in.Int32(length) || length < 0 || static_cast<size_t>(length) > most ||
      static_cast<size_t>(length) > in.Remaining()) {
    return false;
  }
  text.assign(static_cast<size_t>(length), '\0');
  return in.Bytes(text.data(), text.size());
}

void Segments(BYTEWRITER& out, const std::vector<int32_t>& segments) {
  out.Int32(static_cast<int32_t>(segments.size()));
  for (const int32_t s : segments) out.Int32(s);
}

// Each entry is held to the range of the segment table, so the list can later serve as indexes
// into it.
bool Segments(BYTEREADER& in, std::vector<int32_t>& segments) {
  int32_t count = 0;
  if (!in.Int32(count) || count < 0 || count > MAX_SEGMENTS) return false;
  segments.resize(static_cast<size_t>(count));
  for (int32_t& s : segments) {
    if (!in.Int32(s) || s < 0 || s >= MAX_SEGMENTS) return false;
  }
  return true;
}

// The result is false in every case, so a reader can set the reason and fail in one return
// statement.
bool Damaged(std::string& reason, const std::string& why) {
  reason = "A mentés sérült: " + why + ".";
  return false;
}

}  // namespace

// State and links share one writer, links last, so save.state is a single block in that order and
// replaces what was there.
void TakeSimulationState(SIMULATION& simulation, SAVEGAME& save) {
  BYTEWRITER out;
  WriteSimulationState(simulation, out);
  WriteSimulationLinks(simulation, out);
  save.state = out.Data();
}

std::vector<uint8_t> WriteSaveGame(const SAVEGAME& save) {
  BYTEWRITER body;
  String(body, save.levelPath);
  body.Bytes(save.levelHash.data(), save.levelHash.size());
  String(body, save.levelName);
  // The time goes out as two 32-bit halves, low half first: 5000000000 becomes 705032704 and 1.
  // Going through unsigned keeps the bits of a negative time intact.
  const uint64_t at = static_cast<uint64_t>(save.savedAt);
  body.Int32(static_cast<int32_t>(at & 0xFFFFFFFFu));
  body.Int32(static_cast<int32_t>(at >> 32));
  Segments(body, save.seenThisRun);
  Segments(body, save.seenInSession);
  body.Int32(save.difficulty);
  body.Byte(save.hadEnemies ? 1 : 0);
  body.Int32(static_cast<int32_t>(save.state.size()));
  body.Bytes(save.state.data(), save.state.size());

  // The body is finished first because the header in front of it needs its length and digest.
  BYTEWRITER out;
  out.Bytes(SAVE_MAGIC, sizeof SAVE_MAGIC);
  // Low byte first, as ReadSaveGame joins them: 258 would be written as 2, 1.
  out.Byte(static_cast<uint8_t>(SAVE_VERSION & 0xFF));
  out.Byte(static_cast<uint8_t>(SAVE_VERSION >> 8));
  out.Int32(static_cast<int32_t>(body.Size()));
  const DIGEST digest = Sha256(body.Data().data(), body.Size());
  out.Bytes(digest.data(), digest.size());
  out.Bytes(body.Data().data(), body.Size());
  return out.Data();
}

// Starts from a blank save, but a failure further on leaves it partly filled, so the caller must
// discard it on false.
bool ReadSaveGame(const uint8_t* data, size_t size, SAVEGAME& save, std::string& reason) {
  save = SAVEGAME{};
  BYTEREADER in(data, size);
  char magic[sizeof SAVE_MAGIC] = {};
  if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, SAVE_MAGIC, sizeof magic) != 0) {
    reason = "Ez a fájl nem mentett játék.";
    return false;
  }
  uint8_t low = 0, high = 0;
  int32_t length = 0;
  DIGEST digest{};
  if (!in.Byte(low) || !in.Byte(high) || !in.Int32(length) || !in.Bytes(digest.data(), digest.size())) {
    return Damaged(reason, "a fejléce csonka");
  }
  const unsigned version = low | (high << 8);
  // Asked before the length and digest are judged, so that a save of a later format is reported as
  // such and not as damaged.
  if (version > SAVE_VERSION) {
    reason = "A mentés a játék egy újabb változatával készült (" + std::to_string(version) +
             ". formátum); ez a változat csak az " + std::to_string(SAVE_VERSION) + ". formátumot tudja betölteni.";
    return false;
  }
  if (version == 0) return Damaged(reason, "a formátumszáma érvénytelen");
  // The body must fill the rest exactly. A length of 100 with 90 bytes left means a truncated
  // file, with 110 left trailing data. A negative length turns huge in the cast and so also counts
  // as truncated.
  if (length < 0 || static_cast<size_t>(length) != in.Remaining()) {
    return Damaged(reason, static_cast<size_t>(length) > in.Remaining() ? "csonka" : "a végén idegen adat áll");
  }
  const uint8_t* const body = data + SAVE_HEAD_SIZE;
  if (Sha256(body, static_cast<size_t>(length)) != digest) return Damaged(reason, "az ellenőrzőösszege nem egyezik");

  // A matching digest shows only that the bytes are those that were summed, not that the values
  // make sense, so each field is still checked below.
  BYTEREADER b(body, static_cast<size_t>(length));
  int32_t atLow = 0, atHigh = 0, stateSize = 0;
  uint8_t enemies = 0;
  if (!String(b, save.levelPath, SAVE_PATH_MAX) || !b.Bytes(save.levelHash.data(), save.levelHash.size()) ||
      !String(b, save.levelName, SAVE_PATH_MAX) || !b.Int32(atLow) || !b.Int32(atHigh)) {
    return Damaged(reason, "a leírása csonka");
  }
  if (!Segments(b, save.seenThisRun) || !Segments(b, save.seenInSession)) {
    return Damaged(reason, "a látott szakaszok listája hibás");
  }
  if (!b.Int32(save.difficulty) || !b.Byte(enemies) || !b.Int32(stateSize)) {
    return Damaged(reason, "a leírása csonka");
  }
  // Each half passes through uint32_t first. A low half with its top bit set is a negative
  // int32_t, and widening it directly would fill the high half with ones.
  save.savedAt = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(atHigh)) << 32) |
                                      static_cast<uint32_t>(atLow));
  save.hadEnemies = enemies != 0;
  // A zero byte inside the path would cut it short wherever it is used as a C string.
  if (save.levelPath.empty() || save.levelPath.find('\0') != std::string::npos) {
    return Damaged(reason, "a pálya útvonala érvénytelen");
  }
  // WriteSaveGame writes the enemies byte only as 0 or 1, so a larger value is refused although
  // hadEnemies could hold it as true.
  if (save.difficulty < 0 || save.difficulty > DEMO_HIGHEST_DIFFICULTY || enemies > 1) {
    return Damaged(reason, "a beállításai érvénytelenek");
  }
  // The state is the last field, so its size has to match what is left, neither more nor less.
  if (stateSize < 0 || static_cast<size_t>(stateSize) != b.Remaining()) return Damaged(reason, "az állapota csonka");
  save.state.assign(body + b.Position(), body + length);
  return true;
}

bool LoadSaveGame(const std::string& path, SAVEGAME& save, std::string& reason) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (error) {
    reason = path + " nem nyitható meg.";
    return false;
  }
  // Checked before the buffer is made, so the size of a wrong file never decides how much memory
  // is taken.
  if (size > SAVE_FILE_MAX) {
    reason = path + " túl nagy ahhoz, hogy mentés legyen.";
    return false;
  }
  FILE* const file = std::fopen(path.c_str(), "rb");
  if (!file) {
    reason = path + " nem nyitható meg.";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  // The count also catches a file that became shorter after its size was asked.
  const bool failed = std::ferror(file) != 0 || got != bytes.size();
  std::fclose(file);
  if (failed) {
    reason = path + " nem olvasható.";
    return false;
  }
  return ReadSaveGame(bytes.data(), bytes.size(), save, reason);
}

bool RestoreSimulationState(SIMULATION& simulation, const SAVEGAME& save, std::string& reason) {
  BYTEREADER in(save.state.data(), save.state.size());
  std::string why;
  if (!ReadSimulationState(simulation, in, why)) return Damaged(reason, why);
  return true;
}

std::string UserSaveFolder() {
  return UserDataFolder() + "/saves";
}

// The time of day is UTC. A savedAt of 90061, one day, one hour, one minute and one second after
// the epoch, gives the stamp 19700102-010101.
std::string NewSavePath(const std::string& folder, const std::string& levelPath, int64_t savedAt) {
  const std::string stem = fs::path(levelPath).stem().string();
  using namespace std::chrono;
  const sys_seconds at{seconds{savedAt}};
  // Floor, not truncation, keeps the time of day from going negative before 1970: -1 gives
  // 19691231-235959.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{at - day};
  char stamp[64] = {};
  std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  const std::string base = folder + "/" + (stem.empty() ? "game" : stem) + "-" + stamp;
  // Two saves in one second keep apart.
  std::string path = base + "." + SAVE_EXTENSION;
  std::error_code error;
  // Tries the bare name, then "-2", "-3" and so on. If exists fails it returns false, which ends
  // the loop with the name last tried. Nothing is created here, so the name is free only as of
  // this check.
  for (int n = 2; fs::exists(path, error); ++n) path = base + "-" + std::to_string(n) + "." + SAVE_EXTENSION;
  return path;
}

std::vector<SAVEENTRY> ListSaves(const std::string& folder) {
  std::vector<SAVEENTRY> saves;
  std::error_code error;
  // The error_code forms do not throw for a missing or unreadable folder: the list is then empty,
  // or holds what was found before the error.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != std::string(".") + SAVE_EXTENSION) continue;
    SAVEENTRY entry;
    entry.path = it->path().string();
    std::string reason;
    // A save that cannot be read is still listed, with its problem. The save is blanked because
    // ReadSaveGame may have filled part of it.
    if (!LoadSaveGame(entry.path, entry.save, reason)) {
      entry.save = SAVEGAME{};
      entry.problem = reason;
    }
    saves.push_back(std::move(entry));
  }
  // Newest first; between saves of one second the later name ("-2", "-3" ...) goes first.
  std::sort(saves.begin(), saves.end(), [](const SAVEENTRY& a, const SAVEENTRY& b) {
    // Readable saves come before broken ones, and broken ones go by path alone, since their
    // blanked savedAt says nothing.
    if (a.problem.empty() != b.problem.empty()) return a.problem.empty();
    if (!a.problem.empty()) return a.path < b.path;
    if (a.save.savedAt != b.save.savedAt) return a.save.savedAt > b.save.savedAt;
    // Length is compared before text so that "-10" goes ahead of "-9", which plain string order
    // would reverse.
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.path > b.path;
  });
  return saves;
}
