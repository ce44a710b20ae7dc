// The level's tables, the new level, the Add operations and the lookups.
#include "orv/orvlevel.h"

#include <cstring>
#include <new>

#include "orv/encoding.h"
#include "orv/levelindex.h"
#include "orv/services.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/visibility.h"

ORVLEVEL* CurrentLevel = nullptr;

const char* const WALL_TYPE_LABELS[WALL_TYPE_COUNT] = {
    "\xC1tj\xE1rhat\xF3",  // Átjárható
    "Norm\xE1l fal",       // Normál fal
    "Ajt\xF3",             // Ajtó
    "\xC1tl\xF5het\xF5",   // Átlőhető
    "\xC1tn\xE9zhet\xF5",  // Átnézhető
};
const char* const SEGMENT_TYPE_LABELS[SEGMENT_TYPE_COUNT] = {
    "Norm\xE1l",            // Normál
    "\xDAjrat\xF6lt\xF5",   // Újratöltő
    "Haj\xF3jav\xEDt\xF3",  // Hajójavító
    "T\xE1mogat\xE1si",     // Támogatási
};

namespace {

// "Hiba történt a pálya létrehozásakor"
constexpr const char* CREATE_FAILED = "Hiba t\xF6rt\xE9nt a p\xE1lya l\xE9trehoz\xE1sakor";

// A table of owning pointers, every slot null; the program ends when memory is short.
template <typename T>
T** NewTable(int count, const char* failureText) {
  T** table = new (std::nothrow) T*[count];
  if (!table) FatalError(failureText);
  for (int i = 0; i < count; ++i) table[i] = nullptr;
  return table;
}

template <typename T>
void DeleteTable(T**& table, int count) {
  if (!table) return;
  for (int i = 0; i < count; ++i) {
    delete table[i];
    table[i] = nullptr;
  }
  delete[] table;
  table = nullptr;
}

template <typename T>
int FirstFreeSlot(T* const* table, int count) {
  for (int i = 0; i < count; ++i) {
    if (!table[i]) return i;
  }
  return -1;
}

// Puts a copy of the value into the first free slot.
template <typename T>
int AddCopy(T** table, int count, const T& value, const char* failureText) {
  const int slot = FirstFreeSlot(table, count);
  if (slot < 0) return -1;
  T* element = new (std::nothrow) T(value);
  if (!element) FatalError(failureText);
  table[slot] = element;
  return slot;
}

}  // namespace

ORVLEVEL::ORVLEVEL(const char* levelPath) {
  AllocateTables(CREATE_FAILED);
  std::strcpy(name, "UNNAMED");
  blinkTimer = new (std::nothrow) TIMER();
  if (!blinkTimer) FatalError(CREATE_FAILED);
  invisibleSideTexture = new (std::nothrow) TEXTURE("InvSide.bmp");
  if (!invisibleSideTexture) FatalError(CREATE_FAILED);
  // The step's indexes are made once here, so that the step itself never allocates.
  segmentGrid = new (std::nothrow) SEGMENTGRID();
  thingGrid = new (std::nothrow) THINGGRID();
  visibility = new (std::nothrow) VISIBLESEGMENTS();
  if (!segmentGrid || !thingGrid || !visibility) FatalError(CREATE_FAILED);
  BuildDefaultCube();
  if (levelPath && levelPath[0] != '\0') LoadLevel(levelPath);
}

ORVLEVEL::~ORVLEVEL() {
  DestroyContents();
  delete blinkTimer;
  delete segmentGrid;
  delete thingGrid;
  delete visibility;
  if (CurrentLevel == this) CurrentLevel = nullptr;
}

void ORVLEVEL::AllocateTables(const char* failureText) {
  vertices = NewTable<VECTOR3D>(MAX_VERTICES, failureText);
  segments = NewTable<SEGMENT>(MAX_SEGMENTS, failureText);
  textures = NewTable<TEXTURE>(MAX_TEXTURES, failureText);
  things = NewTable<THING>(MAX_THINGS, failureText);
  staticLights = NewTable<STATICLIGHT>(MAX_STATICLIGHTS, failureText);
  specPoints = NewTable<SPECPOINT>(MAX_SPECPOINTS, failureText);
}

void ORVLEVEL::DestroyContents() {
  clearing = true;
  // Things first: their destructors may still look at the level's segments.
  DeleteTable(things, MAX_THINGS);
  DeleteTable(vertices, MAX_VERTICES);
  DeleteTable(segments, MAX_SEGMENTS);
  DeleteTable(textures, MAX_TEXTURES);
  DeleteTable(staticLights, MAX_STATICLIGHTS);
  DeleteTable(specPoints, MAX_SPECPOINTS);
  delete invisibleSideTexture;
  invisibleSideTexture = nullptr;
  delete[] path;
  path = nullptr;
  clearing = false;
}

void ORVLEVEL::BuildDefaultCube() {
  textures[0] = new (std::nothrow) TEXTURE("WallTex.bmp");
  if (!textures[0]) FatalError(CREATE_FAILED);
  for (int k = 0; k < 8; ++k) {
    vertices[k] = new (std::nothrow) VECTOR3D(DefaultCubeCorner(k));
    if (!vertices[k]) FatalError(CREATE_FAILED);
  }
  SEGMENT* cube = new (std::nothrow) SEGMENT();
  if (!cube) FatalError(CREATE_FAILED);
  for (int k = 0; k < 8; ++k) cube->vertex[k] = k;
  for (SIDE& side : cube->side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
    side.texCoord[0] = {1.0f, 1.0f};
    side.texCoord[1] = {0.0f, 1.0f};
    side.texCoord[2] = {0.0f, 0.0f};
    side.texCoord[3] = {1.0f, 0.0f};
  }
  segments[0] = cube;
}

void ORVLEVEL::SetPath(const char* newPath, const char* failureText) {
  const size_t length = std::strlen(newPath);
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) FatalError(failureText);
  std::memcpy(copy, newPath, length + 1);
  delete[] path;
  path = copy;
}

int ORVLEVEL::Add(const SEGMENT& segment) {
  return AddCopy(segments, MAX_SEGMENTS, segment, "Add(SEGMENT*): not enough mem.");
}

int ORVLEVEL::Add(const VECTOR3D& vertex) {
  return AddCopy(vertices, MAX_VERTICES, vertex, "ORVLEVEL::Add(VECTOR3D): not enough mem.");
}

int ORVLEVEL::Add(const char* textureFile) {
  if (!textureFile || std::strlen(textureFile) >= TEXTURE_NAME_SIZE) {
    // The file stores the name in a fixed field: a longer one could not be saved.
    ShowMessage("A text\xFAra f\xE1jlneve t\xFAl hossz\xFA (legfeljebb 511 karakter).", "HIBA!",
                MB_ICONERROR);
    return -1;
  }
  const int slot = FirstFreeSlot(textures, MAX_TEXTURES);
  if (slot < 0) return -1;
  TEXTURE* texture = new (std::nothrow) TEXTURE(textureFile);
  if (!texture) FatalError("ORVLEVEL::Add(const char*): not enough mem.");
  textures[slot] = texture;
  return slot;
}

int ORVLEVEL::Add(const STATICLIGHT& light) {
  return AddCopy(staticLights, MAX_STATICLIGHTS, light, "ORVLEVEL::Add(STATICLIGHT): not enough mem.");
}

int ORVLEVEL::Add(const SPECPOINT& point) {
  return AddCopy(specPoints, MAX_SPECPOINTS, point, "ORVLEVEL::Add(SPECPOINT): not enough mem.");
}

int ORVLEVEL::Add(THING* thing) {
  if (!thing) return -1;
  const int slot = FirstFreeSlot(things, MAX_THINGS);
  if (slot < 0) return -1;
  thing->prevPosition = thing->position;
  thing->prevUp = thing->up;
  thing->prevRight = thing->right;
  thing->prevForward = thing->forward;
  things[slot] = thing;
  if (thingGrid && thingGrid->live) thingGrid->NoteAdded(slot);
  return slot;
}

SEGMENT* ORVLEVEL::SelectedSegment() const {
  if (selectedSegment < 0 || selectedSegment >= MAX_SEGMENTS) return nullptr;
  return segments[selectedSegment];
}

SIDE* ORVLEVEL::SelectedSide() const {
  SEGMENT* segment = SelectedSegment();
  if (!segment || selectedSide < 0 || selectedSide > 5) return nullptr;
  return &segment->side[selectedSide];
}

VECTOR3D* ORVLEVEL::SelectedCornerVertex() const {
  const SEGMENT* segment = SelectedSegment();
  if (!segment || selectedSide < 0 || selectedSide > 5 || selectedCorner < 0 || selectedCorner > 3) {
    return nullptr;
  }
  const int vertex = segment->vertex[sideCorners[selectedSide][selectedCorner]];
  if (vertex < 0 || vertex >= MAX_VERTICES) return nullptr;
  return vertices[vertex];
}

int ORVLEVEL::SegmentIndex(const SEGMENT* segment) const {
  if (!segment) return -1;
  if (segmentGrid && segmentGrid->trust > 0) return segmentGrid->IndexOf(segment);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (segments[i] == segment) return i;
  }
  return -1;
}

int ORVLEVEL::SideTowards(int a, int b) const {
  if (a < 0 || a >= MAX_SEGMENTS || b < 0 || b >= MAX_SEGMENTS) return -1;
  if (!segments[a] || !segments[b]) return -1;
  for (int i = 0; i < 6; ++i) {
    if (segments[a]->neighbour[i] == b) return i;
  }
  return -1;
}

int ORVLEVEL::SideTowardsSegment(int a, const SEGMENT* s) const {
  if (a < 0 || a >= MAX_SEGMENTS || !segments[a] || !s) return -1;
  for (int i = 0; i < 6; ++i) {
    const int n = segments[a]->neighbour[i];
    if (n < 0 || n >= MAX_SEGMENTS) continue;
    if (segments[n] == s) return i;
  }
  return -1;
}

const VECTOR3D* ORVLEVEL::SideCornerPoints(int segment, int side) {
  if (segment < 0 || segment >= MAX_SEGMENTS || side < 0 || side > 5 || !segments[segment]) return nullptr;
  const SEGMENT& s = *segments[segment];
  for (int i = 0; i < 4; ++i) {
    const int v = s.vertex[sideCorners[side][i]];
    if (v < 0 || v >= MAX_VERTICES || !vertices[v]) return nullptr;
    cornerScratch[i] = *vertices[v];
  }
  return cornerScratch;
}

VECTOR3D ORVLEVEL::AverageCornerColour(const SEGMENT* segment) const {
  VECTOR3D sum;
  int corners = 0;
  if (segment) {
    for (const SIDE& side : segment->side) {
      if (side.texture == -1) continue;
      for (const VECTOR3D& colour : side.cornerColour) sum += colour;
      corners += 4;
    }
  }
  // Without a textured side nothing lights the segment's things differently from an
  // unlit level.
  if (corners == 0) return {1.0f, 1.0f, 1.0f};
  return sum / static_cast<float>(corners);
}

bool ORVLEVEL::FindStartPoint(VECTOR3D& position) const {
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (specPoints[i] && specPoints[i]->kind == SPECPOINT_START) {
      position = specPoints[i]->position;
      return true;
    }
  }
  return false;
}
