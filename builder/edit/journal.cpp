#include "orv/edit/journal.h"

#include <cstring>
#include <new>
#include <utility>

#include "orv/allocate.h"
#include "orv/bytestream.h"
#include "orv/check.h"
#include "orv/platform.h"
#include "orv/texture.h"
#include "orv/thing.h"

namespace {

constexpr int SLOTS[EDITJOURNAL::TABLE_COUNT] = {
    MAX_VERTICES, MAX_SEGMENTS, MAX_TEXTURES, MAX_THINGS, MAX_STATICLIGHTS, MAX_SPECPOINTS, 1,
};

constexpr const char* OUT_OF_MEMORY = "EDITJOURNAL: not enough mem.";

template <typename T>
void EncodePlain(const T* element, std::vector<uint8_t>& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.clear();
  if (!element) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(element);
  out.assign(bytes, bytes + sizeof(T));
}

template <typename T, int N>
void DecodePlain(FIXEDTABLE<T, N>& table, int slot, const std::vector<uint8_t>& record) {
  if (record.empty()) {
    table.Remove(slot);
    return;
  }
  ORV_ASSERT(record.size() == sizeof(T));
  T* element = table[slot];
  if (!element) {
    element = NewOrDie<T>(OUT_OF_MEMORY);
    table.Put(slot, element);
  }
  std::memcpy(static_cast<void*>(element), record.data(), sizeof(T));
}

// A thing is kept as the record the level file holds of it: what is not saved is not part
// of the level.
void EncodeThing(THING* thing, std::vector<uint8_t>& out) {
  out.clear();
  if (!thing) return;
  BYTEWRITER writer;
  thing->Save(writer, 0);
  out = writer.Data();
}

void DecodeThing(THINGTABLE& table, int slot, const std::vector<uint8_t>& record) {
  table.Remove(slot);
  if (record.empty()) return;
  // index, class name, record size, block
  constexpr size_t head = 4 + THING_CLASS_NAME_SIZE + 4;
  ORV_ASSERT(record.size() >= head);
  char className[THING_CLASS_NAME_SIZE];
  std::memcpy(className, record.data() + 4, sizeof className);
  className[THING_CLASS_NAME_SIZE - 1] = '\0';
  THING* thing = NewThingOfClass(className);
  ORV_ASSERT(thing != nullptr);
  // As loading does, then the record again: what AfterLoad draws anew (a ship's missile
  // side) must come back as it was, or undo would not give the level back.
  thing->ReadBlock(record.data() + head, record.size() - head);
  thing->AfterLoad();
  thing->ReadBlock(record.data() + head, record.size() - head);
  table.Put(slot, thing);
}

// The name, its terminator, then the folder the name is for: a texture comes back able to
// find its file, whichever folder the level has gone to since.
void EncodeTexture(const TEXTURE* texture, std::vector<uint8_t>& out) {
  out.clear();
  if (!texture) return;
  const size_t n = strnlen(texture->fileName, TEXTURE_NAME_SIZE);
  // The terminator keeps a texture with an empty name apart from a free slot.
  out.assign(texture->fileName, texture->fileName + n);
  out.push_back('\0');
  out.insert(out.end(), texture->folder.begin(), texture->folder.end());
}

void DecodeTexture(TEXTURETABLE& table, int slot, const std::vector<uint8_t>& record) {
  const TEXTURE* kept = table[slot];
  const char* name = reinterpret_cast<const char*>(record.data());
  const size_t nameLength = record.empty() ? 0 : strnlen(name, record.size());
  const std::string folder = record.empty() ? std::string() : std::string(name + nameLength + 1, name + record.size());
  if (!record.empty() && kept && std::strcmp(kept->fileName, name) == 0 && kept->folder == folder) return;
  table.Remove(slot);
  if (record.empty()) return;
  TEXTURE* texture = NewOrDie<TEXTURE>(OUT_OF_MEMORY, name, folder);
  table.Put(slot, texture);
}

void Encode(const ORVLEVEL& level, EDITJOURNAL::TABLE table, int slot, std::vector<uint8_t>& out) {
  switch (table) {
    case EDITJOURNAL::VERTICES:
      return EncodePlain(level.vertices[slot], out);
    case EDITJOURNAL::SEGMENTS:
      return EncodePlain(level.segments[slot], out);
    case EDITJOURNAL::TEXTURES:
      return EncodeTexture(level.textures[slot], out);
    case EDITJOURNAL::THINGS:
      return EncodeThing(level.things[slot], out);
    case EDITJOURNAL::LIGHTS:
      return EncodePlain(level.staticLights[slot], out);
    case EDITJOURNAL::SPECPOINTS:
      return EncodePlain(level.specPoints[slot], out);
    case EDITJOURNAL::NAME:
      out.assign(level.name, level.name + LEVEL_NAME_SIZE);
      return;
    case EDITJOURNAL::TABLE_COUNT:
      break;
  }
}

void Decode(ORVLEVEL& level, EDITJOURNAL::TABLE table, int slot, const std::vector<uint8_t>& record) {
  switch (table) {
    case EDITJOURNAL::VERTICES:
      return DecodePlain(level.vertices, slot, record);
    case EDITJOURNAL::SEGMENTS:
      return DecodePlain(level.segments, slot, record);
    case EDITJOURNAL::TEXTURES:
      return DecodeTexture(level.textures, slot, record);
    case EDITJOURNAL::THINGS:
      return DecodeThing(level.things, slot, record);
    case EDITJOURNAL::LIGHTS:
      return DecodePlain(level.staticLights, slot, record);
    case EDITJOURNAL::SPECPOINTS:
      return DecodePlain(level.specPoints, slot, record);
    case EDITJOURNAL::NAME:
      ORV_ASSERT(record.size() == LEVEL_NAME_SIZE);
      std::memcpy(level.name, record.data(), LEVEL_NAME_SIZE);
      return;
    case EDITJOURNAL::TABLE_COUNT:
      break;
  }
}

}  // namespace

EDITJOURNAL::EDITJOURNAL(int depth, size_t byteBudget)
    : depth(depth > 0 ? depth : 1), byteBudget(byteBudget) {}

size_t EDITJOURNAL::BytesOf(const STEP& step) {
  size_t total = 0;
  for (const CHANGE& c : step.changes) total += c.record.size();
  return total;
}

void EDITJOURNAL::DropOldest() {
  stepBytes -= BytesOf(steps.front());
  steps.pop_front();
  --position;
  if (savedPosition == 0)
    savedReachable = false;
  else
    --savedPosition;
}

void EDITJOURNAL::Reset(const ORVLEVEL& level, const SELECTION& selection) {
  steps.clear();
  stepBytes = 0;
  position = 0;
  savedPosition = 0;
  savedReachable = true;
  for (int t = 0; t < TABLE_COUNT; ++t) {
    shadow[t].assign(SLOTS[t], {});
    for (int i = 0; i < SLOTS[t]; ++i) Encode(level, static_cast<TABLE>(t), i, shadow[t][i]);
  }
  shadowSelection = selection;
}

bool EDITJOURNAL::Commit(ORVLEVEL& level, const SELECTION& selection) {
  if (shadow[0].empty()) Reset(level, selection);
  STEP step;
  for (int t = 0; t < TABLE_COUNT; ++t) {
    for (int i = 0; i < SLOTS[t]; ++i) {
      Encode(level, static_cast<TABLE>(t), i, scratch);
      std::vector<uint8_t>& known = shadow[t][i];
      if (scratch == known) continue;
      step.changes.push_back({static_cast<TABLE>(t), i, std::move(known)});
      known = scratch;
    }
  }
  step.before = shadowSelection;
  step.after = shadowSelection = selection;
  if (step.changes.empty()) return false;
  // Edits change vertices, corners and wall types in place: what is made from the level's
  // shape is to be made again.
  level.NoteShapeEdit();

  // A new edit after undos ends the other future; the saved state may have been in it.
  if (savedPosition > position) savedReachable = false;
  for (size_t i = position; i < steps.size(); ++i) stepBytes -= BytesOf(steps[i]);
  steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(position), steps.end());
  stepBytes += BytesOf(step);
  steps.push_back(std::move(step));
  ++position;
  // The newest step always stays, however large: it is the one the designer reaches for.
  while (steps.size() > static_cast<size_t>(depth) || (stepBytes > byteBudget && steps.size() > 1))
    DropOldest();
  return true;
}

// The shadow equals the level here, so swapping the step's records with the shadow's and
// writing them into the level turns the step into its own reverse.
void EDITJOURNAL::Exchange(ORVLEVEL& level, STEP& step) {
  for (CHANGE& c : step.changes) {
    stepBytes -= c.record.size();
    std::swap(c.record, shadow[c.table][c.slot]);
    stepBytes += c.record.size();
    Decode(level, c.table, c.slot, shadow[c.table][c.slot]);
  }
  level.NoteShapeEdit();
}

bool EDITJOURNAL::Undo(ORVLEVEL& level, SELECTION& selection) {
  Commit(level, selection);
  if (!CanUndo()) return false;
  STEP& step = steps[--position];
  Exchange(level, step);
  selection = step.before;
  shadowSelection = step.before;
  return true;
}

bool EDITJOURNAL::Redo(ORVLEVEL& level, SELECTION& selection) {
  // An edit made since the last undo has ended the redo future already.
  Commit(level, selection);
  if (!CanRedo()) return false;
  STEP& step = steps[position++];
  Exchange(level, step);
  selection = step.after;
  shadowSelection = step.after;
  return true;
}

void EDITJOURNAL::MarkSaved() {
  savedPosition = position;
  savedReachable = true;
}
