/*
 * Finds the level files of the data folder and of the player's own folder, reads each one's header
 * for its name, and keeps two records between runs: previews and best times. ListLevels builds the
 * entries; counts and picture are filled in later, by LoadCachedPreview while the level file is
 * unchanged, or by drawing, after which SaveCachedPreview keeps them. HoldsUnknownThing walks a
 * level's bytes without loading the level and stops at the first thing whose class cannot be made.
 * BESTTIMES reads its file once, answers from memory and rewrites the whole file at each
 * improvement.
 */
#include "game/levelcatalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "orv/bytestream.h"
#include "orv/orvlevel.h"
#include "orv/replacefile.h"
#include "orv/services.h"
#include "orv/thing.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Kept in lower case, because IsLevelFileName compares it with a lowered name.
constexpr const char* LEVEL_SUFFIX = ".orvlevel";
// "ORVLEVEL" and its NUL come before the name.
constexpr size_t LEVEL_MAGIC_BYTES = 9;
// Eight characters with no NUL, so sizeof gives exactly the bytes written and compared.
constexpr char PREVIEW_MAGIC[8] = {'O', 'R', 'V', 'P', 'R', 'E', 'V', '1'};
// 128 * 128 * 3 = 49152 bytes; SaveCachedPreview refuses a picture of another size.
constexpr size_t PREVIEW_BYTES = static_cast<size_t>(PREVIEW_SIZE) * PREVIEW_SIZE * 3;
// Indexed by the DIFFICULTY value, so the order must follow the enum. The names also stand in the
// best times file: renaming one makes its old lines unreadable, and a space inside one would break
// the splitting of keys in Offer.
constexpr const char* DIFFICULTY_NAMES[DIFFICULTY_COUNT] = {"easy", "normal", "hard"};

// An XDG variable counts only when it is an absolute path.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/" + fallback;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name must be longer than the suffix and must not begin with a dot: "Base.ORVLEVEL" passes,
// ".orvlevel" and ".a.orvlevel" do not.
bool IsLevelFileName(const std::string& name) {
  const std::string lower = Lower(name);
  const size_t n = std::strlen(LEVEL_SUFFIX);
  return lower.size() > n && lower.compare(lower.size() - n, n, LEVEL_SUFFIX) == 0 && name[0] != '.';
}

// The size and modification time that a cached preview was made for.
bool FileStamp(const std::string& path, int64_t& size, int64_t& time) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  size = static_cast<int64_t>(info.st_size);
  // Seconds and nanoseconds are joined in one count, so two saves within the same second still
  // differ where the file system keeps finer times.
  time = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

// The cache file's name is made from the level's path, FNV-1a: one file per level file.
std::string CacheFileName(const std::string& levelPath) {
  uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : levelPath) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[32];
  // Sixteen hex digits, ".preview" and the NUL take 25 of the 32 bytes.
  std::snprintf(name, sizeof name, "%016llx.preview", static_cast<unsigned long long>(h));
  return name;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// The stored name of a level, from its header alone.
std::string StoredName(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[LEVEL_MAGIC_BYTES + LEVEL_NAME_SIZE] = {};
  // A file shorter than the header gives an empty name, for which ListLevels puts the file name.
  if (!file.read(header, sizeof header)) return "";
  const char* name = header + LEVEL_MAGIC_BYTES;
  // The stored name may fill its field with no NUL after it, so the length is bounded by the
  // field.
  return std::string(name, strnlen(name, LEVEL_NAME_SIZE));
}

bool MakeFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false for a folder that was already there, so the answer comes from
  // looking at the folder itself.
  return fs::is_directory(folder, ec);
}

constexpr int32_t END_OF_LIST = -1;

// Over one list of index-tagged entries; false when the file ends or goes wrong inside it.
template <typename SKIP>
bool SkipList(BYTEREADER& in, SKIP skipEntry) {
  for (;;) {
    int32_t index = 0;
    if (!in.Int32(index)) return false;
    if (index == END_OF_LIST) return true;
    if (index < 0 || !skipEntry()) return false;
  }
}

}  // namespace

bool HoldsUnknownThing(const std::vector<uint8_t>& bytes) {
  BYTEREADER in(bytes.data(), bytes.size());
  if (!in.Skip(LEVEL_MAGIC_BYTES + LEVEL_NAME_SIZE)) return false;
  if (!SkipList(in, [&] { return in.Skip(sizeof(VECTOR3D)); })) return false;
  // Every segment entry has the sizes of the first, as the reader takes them.
  int32_t segmentBytes = -1;
  const bool segments = SkipList(in, [&] {
    // The first entry gives the size z of a segment, y of a side and t of a side's tail, peeked at
    // without moving the reader. They must agree: with t = 8, y has to be SIDE_HEAD_SIZE + 8, and
    // z has to be SEGMENT_HEAD_SIZE + 6 * y or 4 more. Later entries are skipped by the same z,
    // their own sizes unread.
    if (segmentBytes < 0) {
      int32_t z = 0, y = 0, t = 0;
      if (!in.PeekInt32At(0, z) || !in.PeekInt32At(SEGMENT_HEAD_SIZE, y) ||
          !in.PeekInt32At(SEGMENT_HEAD_SIZE + SIDE_HEAD_SIZE, t))
        return false;
      if (t < 4 || t > SIDE_TAIL_SIZE || t % 4 != 0 || y != SIDE_HEAD_SIZE + t) return false;
      const int32_t sidesEnd = SEGMENT_HEAD_SIZE + 6 * y;
      if (z != sidesEnd && z != sidesEnd + 4) return false;
      segmentBytes = z;
    }
    return in.Skip(static_cast<size_t>(segmentBytes));
  });
  if (!segments) return false;
  const bool textures = SkipList(in, [&] {
    int32_t length = 0;
    return in.Int32(length) && length >= 0 && in.Skip(static_cast<size_t>(length));
  });
  if (!textures) return false;
  bool unknown = false;
  // Things are made to learn whether their class is known; their constructors may draw
  // random numbers that belong to the running level.
  const uint32_t randomState = RandomState();
  SkipList(in, [&] {
    char className[THING_CLASS_NAME_SIZE + 1] = {};
    int32_t size = 0;
    if (!in.Bytes(className, THING_CLASS_NAME_SIZE)) return false;
    // A class name that fills its field without a NUL is not looked up and counts as unknown.
    THING* const known = std::memchr(className, '\0', THING_CLASS_NAME_SIZE) ? NewThingOfClass(className) : nullptr;
    if (!known) {
      unknown = true;
      return false;
    }
    delete known;
    // The stored size counts its own four bytes: 20 leaves 16 to skip. A size below 4 ends the
    // walk with unknown still false.
    return in.Int32(size) && size >= 4 && in.Skip(static_cast<size_t>(size - 4));
  });
  SeedRandom(randomState);
  return unknown;
}

bool FileHoldsUnknownThing(const std::string& path) {
  std::vector<uint8_t> bytes;
  return ReadAll(path, bytes) && HoldsUnknownThing(bytes);
}

std::string StateFolder() {
  return XdgFolder("XDG_STATE_HOME", ".local/state") + "/orvane";
}

std::string UserLevelFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") + "/orvane/levels";
}

std::string PreviewCacheFolder() {
  return StateFolder() + "/previews";
}

std::string BestTimesPath() {
  return StateFolder() + "/besttimes.txt";
}

// The list is looked for in the level's own folder and read again at each call; a folder without
// one has no test levels. Names must match in case too, unlike the suffix.
bool IsTestLevel(const std::string& levelPath) {
  const fs::path path(levelPath);
  std::ifstream list(path.parent_path() / TEST_LEVEL_LIST);
  std::string line;
  while (std::getline(list, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line == path.filename().string()) return true;
  }
  return false;
}

std::vector<std::string> LevelFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  // Errors go to ec instead of being thrown, so a missing folder ends the loop before its first
  // step. increment sets ec anew, so a failed is_regular_file leaves out just that entry.
  for (fs::directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsLevelFileName(name) || !it->is_regular_file(ec)) continue;
    const std::string path = it->path().lexically_normal().string();
    if (!IsTestLevel(path)) files.push_back(path);
  }
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    // Two paths that differ in case alone are equal when lowered; comparing them as they stand
    // gives them a fixed order.
    return la != lb ? la < lb : a < b;
  });
  return files;
}

std::vector<LEVELENTRY> ListLevels(const std::string& dataFolder, const std::string& userFolder) {
  std::vector<LEVELENTRY> entries;
  for (const bool user : {false, true}) {
    for (const std::string& path : LevelFilesIn(user ? userFolder : dataFolder)) {
      LEVELENTRY entry;
      entry.path = path;
      entry.userLevel = user;
      entry.name = StoredName(path);
      if (entry.name.empty()) entry.name = fs::path(path).stem().string();
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// magic, file size, file time, segments, enemies, then the picture.
bool LoadCachedPreview(const std::string& cacheFolder, LEVELENTRY& entry) {
  int64_t size = 0, time = 0;
  std::vector<uint8_t> bytes;
  if (!FileStamp(entry.path, size, time) || !ReadAll(cacheFolder + "/" + CacheFileName(entry.path), bytes))
    return false;
  BYTEREADER in(bytes.data(), bytes.size());
  char magic[sizeof PREVIEW_MAGIC];
  int32_t stamp[4], segments = 0, enemies = 0;
  if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, PREVIEW_MAGIC, sizeof magic) != 0) return false;
  for (int32_t& s : stamp) {
    if (!in.Int32(s)) return false;
  }
  // The low half passes through uint32_t so that its top bit is not spread over the high half: a
  // low half stored as -1 must give 0xFFFFFFFF, not 64 set bits.
  const int64_t storedSize = static_cast<int64_t>(static_cast<uint32_t>(stamp[0])) |
                             static_cast<int64_t>(stamp[1]) << 32;
  const int64_t storedTime = static_cast<int64_t>(static_cast<uint32_t>(stamp[2])) |
                             static_cast<int64_t>(stamp[3]) << 32;
  if (storedSize != size || storedTime != time) return false;
  if (!in.Int32(segments) || !in.Int32(enemies)) return false;
  std::vector<uint8_t> picture(PREVIEW_BYTES);
  if (!in.Bytes(picture.data(), picture.size())) return false;
  // The entry is touched only after everything has been read, so a failed load leaves it as it
  // was.
  entry.segments = segments;
  entry.enemies = enemies;
  entry.picture = std::move(picture);
  return true;
}

bool SaveCachedPreview(const std::string& cacheFolder, const LEVELENTRY& entry) {
  int64_t size = 0, time = 0;
  if (entry.picture.size() != PREVIEW_BYTES || !FileStamp(entry.path, size, time) || !MakeFolder(cacheFolder))
    return false;
  BYTEWRITER out;
  out.Bytes(PREVIEW_MAGIC, sizeof PREVIEW_MAGIC);
  for (const int64_t v : {size, time}) {
    // Low half first, as LoadCachedPreview reads it: 4294967301 is written as 5, then 1.
    out.Int32(static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)));
    out.Int32(static_cast<int32_t>(v >> 32));
  }
  out.Int32(entry.segments);
  out.Int32(entry.enemies);
  out.Bytes(entry.picture.data(), entry.picture.size());
  std::string reason;
  return ReplaceFile(cacheFolder + "/" + CacheFileName(entry.path), out.Data(), reason);
}

const char* DifficultyName(DIFFICULTY difficulty) {
  // A value out of range is named as normal, so the table is not read past its end.
  return DIFFICULTY_NAMES[IsDifficulty(difficulty) ? difficulty : DIFFICULTY_NORMAL];
}

bool DifficultyFromName(const std::string& name, DIFFICULTY& out) {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    if (name == DIFFICULTY_NAMES[d]) {
      out = static_cast<DIFFICULTY>(d);
      return true;
    }
  }
  return false;
}

// Lines "difficulty steps path"; a line that does not read so is passed by.
BESTTIMES::BESTTIMES(std::string p) : path(std::move(p)) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string difficulty, level;
    long long value = -1;
    DIFFICULTY d;
    if (!(fields >> difficulty >> value) || !DifficultyFromName(difficulty, d) || value < 0) continue;
    fields >> std::ws;
    std::getline(fields, level);
    // The rest of the line is the path, so it may hold spaces: "easy 1200 /a/my level.orvlevel"
    // gives the key "easy /a/my level.orvlevel" with 1200. Of two lines with the same key the
    // later one stays.
    if (!level.empty()) steps[difficulty + " " + level] = value;
  }
}

int64_t BESTTIMES::Best(const std::string& levelPath, DIFFICULTY difficulty) const {
  const auto found = steps.find(std::string(DifficultyName(difficulty)) + " " + levelPath);
  return found == steps.end() ? -1 : found->second;
}

// Equal steps do not count as better. True tells that the record in memory changed; it says
// nothing of how the write went.
bool BESTTIMES::Offer(const std::string& levelPath, DIFFICULTY difficulty, int64_t value) {
  const int64_t best = Best(levelPath, difficulty);
  if (best >= 0 && best <= value) return false;
  steps[std::string(DifficultyName(difficulty)) + " " + levelPath] = value;
  std::string text;
  for (const auto& [key, v] : steps) {
    // The first space ends the difficulty; later ones belong to the path.
    const size_t space = key.find(' ');
    text += key.substr(0, space) + " " + std::to_string(v) + " " + key.substr(space + 1) + "\n";
  }
  std::string reason;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolder(path.substr(0, slash));
  ReplaceFile(path, std::vector<uint8_t>(text.begin(), text.end()), reason);
  return true;
}

}  // namespace game
