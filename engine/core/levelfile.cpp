// The level file: a header and six index-tagged lists. Records of segments and sides carry
// their sizes, so files with older, shorter records still load; a file may end after any
// complete list. Damaged files are refused at the first impossible value, keeping what was
// read before it, and nothing is ever written outside a table, a buffer or an object.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orv/allocate.h"
#include "orv/bytestream.h"
#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/filelookup.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/replacefile.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/systemreason.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"

namespace {

constexpr char MAGIC[9] = "ORVLEVEL";
constexpr int32_t END_OF_LIST = -1;
constexpr int32_t TEXTURE_NAME_FIELD = static_cast<int32_t>(TEXTURE_NAME_SIZE);
// The reader's name buffer: longer names cannot be read.
constexpr int32_t MAX_TEXTURE_NAME_LENGTH = 1000;

constexpr const char* LOAD_OUT_OF_MEMORY = "LoadLevel: not enough mem.";

template <typename T>
THING* Make() {
  return NewOrDie<T>(LOAD_OUT_OF_MEMORY);
}

// The classes a level file may hold, in the order the reader tries them.
struct THINGCLASS {
  const char* name;
  int32_t recordSize;
  THING* (*make)();
};
const THINGCLASS THING_CLASSES[] = {
    {SPACESHIP::CLASS_NAME, SPACESHIP::RECORD_SIZE, Make<SPACESHIP>},
    {LASERSHOT::CLASS_NAME, LASERSHOT::RECORD_SIZE, Make<LASERSHOT>},
    {EXPLOSION::CLASS_NAME, EXPLOSION::RECORD_SIZE, Make<EXPLOSION>},
    {TEMPEST::CLASS_NAME, TEMPEST::RECORD_SIZE, Make<TEMPEST>},
    {SPARK::CLASS_NAME, SPARK::RECORD_SIZE, Make<SPARK>},
    {P_SHIELD::CLASS_NAME, P_SHIELD::RECORD_SIZE, Make<P_SHIELD>},
    {P_ENERGY::CLASS_NAME, P_ENERGY::RECORD_SIZE, Make<P_ENERGY>},
    {P_TEMPEST::CLASS_NAME, P_TEMPEST::RECORD_SIZE, Make<P_TEMPEST>},
    {P_LASERBOOST::CLASS_NAME, P_LASERBOOST::RECORD_SIZE, Make<P_LASERBOOST>},
    {P_SHIPLEVEL::CLASS_NAME, P_SHIPLEVEL::RECORD_SIZE, Make<P_SHIPLEVEL>},
};

const THINGCLASS* FindThingClass(const char* nameField) {
  if (std::memchr(nameField, '\0', THING_CLASS_NAME_SIZE) == nullptr) return nullptr;
  for (const THINGCLASS& c : THING_CLASSES) {
    if (std::strcmp(nameField, c.name) == 0) return &c;
  }
  return nullptr;
}

// Messages of this module are Hungarian like every user text; paths come from the desktop
// in UTF-8.
void ShowError(const std::string& utf8Text) {
  ShowMessage(Utf8ToCp1250(utf8Text).c_str(), "HIBA!", MB_ICONERROR);
}

// A folder opens for reading here, and only its first read fails, with a reason that says
// nothing to someone who picked it by mistake.
bool IsFolder(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& reason) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    reason = SystemReason(errno);
    return false;
  }
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  if (failed) reason = SystemReason(errno);
  std::fclose(file);
  return !failed;
}

// Reads bytes straight into a plain record that the file stores as its raw image.
template <typename T>
bool ReadInto(BYTEREADER& in, T& record, size_t offset, size_t count) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (offset > sizeof(T) || count > sizeof(T) - offset) return false;
  return in.Bytes(reinterpret_cast<unsigned char*>(&record) + offset, count);
}

// The reading of one file into a level whose tables are empty.
class LEVELREADER {
 public:
  LEVELREADER(ORVLEVEL& level, const std::vector<uint8_t>& bytes, const std::string& path)
      : level(level), in(bytes.data(), bytes.size()), path(path) {}

  // False when the file was damaged or ended inside a list.
  bool Read() {
    if (!ReadHeader()) return false;
    if (!ReadVertices()) return false;
    if (in.Eof()) return true;
    if (!ReadSegments()) return false;
    if (in.Eof()) return true;
    if (!ReadTextures()) return false;
    if (in.Eof()) return true;
    if (!ReadThings()) return false;
    if (in.Eof()) return true;
    if (!ReadList(level.staticLights, "fényforrás")) return false;
    if (in.Eof()) return true;
    return ReadList(level.specPoints, "különleges pont");
  }

 private:
  bool ReadHeader() {
    char magic[sizeof MAGIC] = {};
    in.Bytes(magic, sizeof magic);
    if (std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) {
      ShowError("Nem Orvane pálya ez.");
    }
    const bool whole = in.Bytes(level.name, sizeof level.name);
    // Everything that prints the name relies on its terminator.
    level.name[sizeof level.name - 1] = '\0';
    if (!whole) Truncated("fejléc");
    return whole;
  }

  // The index of the next entry: END_OF_LIST, a valid slot, or a failure already reported.
  // A file that names a slot twice keeps the later entry.
  enum class ENTRY { END, SLOT, FAILED };
  ENTRY NextEntry(int tableSize, const char* what, int& slot) {
    if (!in.Int32(slot)) {
      // A file may end right after a list; inside one it is cut short.
      if (!atListStart) return Truncated(what);
      slot = END_OF_LIST;
      return ENTRY::END;
    }
    atListStart = false;
    if (slot == END_OF_LIST) {
      atListStart = true;
      return ENTRY::END;
    }
    if (slot < 0 || slot >= tableSize) {
      return Damaged(std::string("a(z) ") + what + " sorszáma (" + std::to_string(slot) +
                     ") kívül esik a táblán (0.." + std::to_string(tableSize - 1) + ")");
    }
    return ENTRY::SLOT;
  }

  ENTRY Truncated(const char* what) {
    return Damaged(std::string("a fájl a(z) ") + what + " rész közepén véget ér");
  }

  ENTRY Damaged(const std::string& reason) {
    ShowError(path + ": sérült pályafájl: " + reason + ".");
    return ENTRY::FAILED;
  }

  bool ReadVertices() {
    const char* what = "csúcspont";
    for (;;) {
      int slot = 0;
      const ENTRY entry = NextEntry(MAX_VERTICES, what, slot);
      if (entry != ENTRY::SLOT) return entry == ENTRY::END;
      VECTOR3D* vertex = NewOrDie<VECTOR3D>(LOAD_OUT_OF_MEMORY);
      level.vertices.Put(slot, vertex);
      if (!ReadInto(in, *vertex, 0, sizeof(VECTOR3D))) return Truncated(what), false;
    }
  }

  // The three record sizes of the first segment entry, used for every entry.
  bool ReadRecordSizes() {
    int32_t z = 0, y = 0, t = 0;
    if (!in.PeekInt32At(0, z) || !in.PeekInt32At(SEGMENT_HEAD_SIZE, y) ||
        !in.PeekInt32At(SEGMENT_HEAD_SIZE + SIDE_HEAD_SIZE, t)) {
      return Truncated("szegmens"), false;
    }
    // A tail starts with its own size field and ends with the side; a side is its head and
    // tail; a segment is its head, six sides and perhaps the segment type. Each size is
    // computed from the one before only once that one is known to fit, so that no sum of
    // what the file holds can overflow.
    const bool tailFits = t >= 4 && t <= SIDE_TAIL_SIZE && t % 4 == 0;
    const bool sideFits = tailFits && y == SIDE_HEAD_SIZE + t;
    const int32_t sidesEnd = sideFits ? SEGMENT_HEAD_SIZE + 6 * y : 0;
    const bool segmentFits = sideFits && (z == sidesEnd || z == sidesEnd + 4);
    if (!tailFits || !sideFits || !segmentFits) {
      Damaged("lehetetlen rekordméretek az első szegmensben (szegmens " + std::to_string(z) + ", oldal " +
              std::to_string(y) + ", oldalvég " + std::to_string(t) + " bájt)");
      return false;
    }
    segmentSize = z;
    sideSize = y;
    tailSize = t;
    return true;
  }

  bool ReadSegments() {
    const char* what = "szegmens";
    bool first = true;
    for (;;) {
      int slot = 0;
      const ENTRY entry = NextEntry(MAX_SEGMENTS, what, slot);
      if (entry != ENTRY::SLOT) return entry == ENTRY::END;
      if (first && !ReadRecordSizes()) return false;
      first = false;
      SEGMENT* segment = NewOrDie<SEGMENT>(LOAD_OUT_OF_MEMORY);
      level.segments.Put(slot, segment);
      bool whole = ReadInto(in, *segment, 0, SEGMENT_HEAD_SIZE);
      for (SIDE& side : segment->side) {
        whole =
            whole && ReadInto(in, side, 0, SIDE_HEAD_SIZE) && ReadInto(in, side, SIDE_HEAD_SIZE, tailSize);
      }
      if (whole && SEGMENT_HEAD_SIZE + 6 * sideSize < segmentSize) {
        whole = ReadInto(in, *segment, offsetof(SEGMENT, segmentType), sizeof(int32_t));
      }
      if (!whole) return Truncated(what), false;
    }
  }

  bool ReadTextures() {
    const char* what = "textúra";
    for (;;) {
      int slot = 0;
      const ENTRY entry = NextEntry(MAX_TEXTURES, what, slot);
      if (entry != ENTRY::SLOT) return entry == ENTRY::END;
      int32_t length = 0;
      if (!in.Int32(length)) return Truncated(what), false;
      if (length < 0 || length > MAX_TEXTURE_NAME_LENGTH) {
        return Damaged("a(z) " + std::to_string(slot) + ". textúra nevének hossza (" +
                       std::to_string(length) + ") nem 0 és 1000 közötti"),
               false;
      }
      char nameBuffer[MAX_TEXTURE_NAME_LENGTH] = {};
      if (!in.Bytes(nameBuffer, length)) return Truncated(what), false;
      const void* end = std::memchr(nameBuffer, '\0', length);
      if (!end) {
        return Damaged("a(z) " + std::to_string(slot) + ". textúra neve nem zárul nullával"), false;
      }
      if (static_cast<const char*>(end) - nameBuffer >= TEXTURE_NAME_FIELD) {
        return Damaged("a(z) " + std::to_string(slot) + ". textúra neve hosszabb 511 karakternél"), false;
      }
      TEXTURE* texture = NewOrDie<TEXTURE>(LOAD_OUT_OF_MEMORY, nameBuffer, level.Folder());
      level.textures.Put(slot, texture);
    }
  }

  bool ReadThings() {
    const char* what = "tárgy";
    for (;;) {
      int slot = 0;
      const ENTRY entry = NextEntry(MAX_THINGS, what, slot);
      if (entry != ENTRY::SLOT) return entry == ENTRY::END;
      char className[THING_CLASS_NAME_SIZE] = {};
      if (!in.Bytes(className, sizeof className)) return Truncated(what), false;
      const THINGCLASS* thingClass = FindThingClass(className);
      if (!thingClass) {
        const std::string caption(className, strnlen(className, sizeof className));
        ShowMessage("Undefined Thing:", caption.c_str(), MB_ICONERROR);
        EndProgram(EXIT_FAILURE);
      }
      int32_t recordSize = 0;
      if (!in.Int32(recordSize)) return Truncated(what), false;
      if (recordSize < THING_IDENTITY_SIZE || recordSize > thingClass->recordSize) {
        return Damaged("a(z) " + std::to_string(slot) + ". tárgy (" + thingClass->name + ") rekordmérete (" +
                       std::to_string(recordSize) + ") nagyobb az osztályénál (" +
                       std::to_string(thingClass->recordSize) + ") vagy kisebb 4-nél"),
               false;
      }
      THING* thing = thingClass->make();
      level.things.Put(slot, thing);
      const size_t blockSize = static_cast<size_t>(recordSize - THING_IDENTITY_SIZE);
      const size_t available = in.Remaining() < blockSize ? in.Remaining() : blockSize;
      std::vector<uint8_t> block(available);
      in.Bytes(block.data(), available);
      thing->ReadBlock(block.data(), available);
      thing->AfterLoad();
      if (available < blockSize) return Truncated(what), false;
    }
  }

  template <typename T, int N>
  bool ReadList(FIXEDTABLE<T, N>& table, const char* what) {
    for (;;) {
      int slot = 0;
      const ENTRY entry = NextEntry(N, what, slot);
      if (entry != ENTRY::SLOT) return entry == ENTRY::END;
      T* element = NewOrDie<T>(LOAD_OUT_OF_MEMORY);
      table.Put(slot, element);
      if (!ReadInto(in, *element, 0, sizeof(T))) return Truncated(what), false;
    }
  }

  ORVLEVEL& level;
  BYTEREADER in;
  const std::string& path;
  bool atListStart = true;
  int32_t segmentSize = SEGMENT_RECORD_SIZE;
  int32_t sideSize = SIDE_RECORD_SIZE;
  int32_t tailSize = SIDE_TAIL_SIZE;
};

// The name that finds the texture's file from the folder the level goes to. A name given
// for that very folder, or one whose file is nowhere, stays as it is.
void TextureNameField(const TEXTURE& texture, const std::string& folder, char (&field)[TEXTURE_NAME_SIZE]) {
  std::memcpy(field, texture.fileName, TEXTURE_NAME_SIZE);
  if (texture.folder == folder) return;
  const std::string found = FindTextureFile(texture.fileName, texture.folder);
  if (found.empty()) return;
  const std::string name = StoredTextureName(found, folder);
  if (name.size() >= TEXTURE_NAME_SIZE) return;
  std::memset(field, 0, TEXTURE_NAME_SIZE);
  std::memcpy(field, name.data(), name.size());
}

void WriteLevel(ORVLEVEL& level, BYTEWRITER& out) {
  const std::string folder = level.Folder();
  out.Bytes(MAGIC, sizeof MAGIC);
  char nameField[LEVEL_NAME_SIZE] = {};
  std::memcpy(nameField, level.name, strnlen(level.name, LEVEL_NAME_SIZE - 1));
  out.Bytes(nameField, sizeof nameField);

  for (int i = 0; i < MAX_VERTICES; ++i) {
    if (!level.vertices[i]) continue;
    out.Int32(i);
    out.Vector(*level.vertices[i]);
  }
  out.Int32(END_OF_LIST);

  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    segment->size = SEGMENT_RECORD_SIZE;
    for (SIDE& side : segment->side) {
      side.size = SIDE_RECORD_SIZE;
      side.tailSize = SIDE_TAIL_SIZE;
    }
    out.Int32(i);
    out.Bytes(segment, sizeof(SEGMENT));
  }
  out.Int32(END_OF_LIST);

  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (!level.textures[i]) continue;
    out.Int32(i);
    out.Int32(TEXTURE_NAME_FIELD);
    char field[TEXTURE_NAME_SIZE];
    TextureNameField(*level.textures[i], folder, field);
    out.Bytes(field, TEXTURE_NAME_SIZE);
  }
  out.Int32(END_OF_LIST);

  for (int i = 0; i < MAX_THINGS; ++i) {
    if (level.things[i]) level.things[i]->Save(out, i);
  }
  out.Int32(END_OF_LIST);

  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    if (!level.staticLights[i]) continue;
    out.Int32(i);
    out.Bytes(level.staticLights[i], sizeof(STATICLIGHT));
  }
  out.Int32(END_OF_LIST);

  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (!level.specPoints[i]) continue;
    out.Int32(i);
    out.Bytes(level.specPoints[i], sizeof(SPECPOINT));
  }
  out.Int32(END_OF_LIST);
}

}  // namespace

THING* NewThingOfClass(const char* className) {
  for (const THINGCLASS& c : THING_CLASSES) {
    if (std::strcmp(className, c.name) == 0) return c.make();
  }
  return nullptr;
}

bool ORVLEVEL::LoadLevel(const char* levelPath) {
  // The argument may be this level's own path, which is about to be freed.
  const std::string file(levelPath ? levelPath : "");
  std::vector<uint8_t> bytes;
  std::string reason;
  if (IsFolder(file.c_str())) {
    ShowError(file + " egy mappa, nem pályafájl.");
    return false;
  }
  if (!ReadWholeFile(file.c_str(), bytes, reason)) {
    ShowError("A pályafájl nem olvasható: " + file + " (" + reason + ")");
    return false;
  }
  DestroyContents();
  path = file;
  LEVELREADER reader(*this, bytes, file);
  const bool whole = reader.Read();
  invisibleSideTexture = NewOrDie<TEXTURE>(LOAD_OUT_OF_MEMORY, "InvSide.bmp");
  return whole;
}

bool ORVLEVEL::SaveLevel(const char* levelPath) {
  path = levelPath ? levelPath : "";
  BYTEWRITER out;
  WriteLevel(*this, out);
  std::string reason;
  if (!ReplaceFile(path, out.Data(), reason)) {
    ShowError("A pálya mentése nem sikerült: " + path + " (" + reason + ")");
    return false;
  }
  return true;
}

bool ORVLEVEL::SaveLevel() {
  if (path.empty()) return false;
  const std::string copy(path);
  return SaveLevel(copy.c_str());
}
