// The level's tables, the new level, the Add operations and the lookups.
#include "orv/orvlevel.h"

#include <cstring>

#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/levelindex.h"
#include "orv/services.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/visibility.h"

// May be null, which PICKUP::Update tests for. A level being destroyed resets it only when it
// points at that level, so deleting another level leaves the current one in place.
ORVLEVEL* CurrentLevel = nullptr;

namespace {

constexpr const char* CREATE_FAILED = "Hiba történt a pálya létrehozásakor"_cp1250;

// Puts a copy of the value into the first free slot.
template <typename T, int N>
int AddCopy(FIXEDTABLE<T, N>& table, const T& value, const char* failureText) {
  // A full table is answered with -1 before anything is allocated, so there is nothing to release
  // on that path.
  const int slot = table.FirstFree();
  if (slot < 0) return -1;
  T* element = NewOrDie<T>(failureText, value);
  table.Put(slot, element);
  return slot;
}

}  // namespace

ORVLEVEL::ORVLEVEL(const char* levelPath) {
  // The tables bring their own storage, which has to be there before BuildDefaultCube puts
  // anything into them.
  if (!vertices.Allocated() || !segments.Allocated() || !textures.Allocated() || !things.Allocated() ||
      !staticLights.Allocated() || !specPoints.Allocated()) {
    FatalError(CREATE_FAILED);
  }
  std::strcpy(name, "UNNAMED");
  invisibleSideTexture = NewOrDie<TEXTURE>(CREATE_FAILED, "InvSide.bmp");
  // The step's indexes are made once here, so that the step itself never allocates.
  segmentGrid = NewOrDie<SEGMENTGRID>(CREATE_FAILED);
  thingGrid = NewOrDie<THINGGRID>(CREATE_FAILED);
  doorList = NewOrDie<DOORLIST>(CREATE_FAILED);
  visibility = NewOrDie<VISIBLESEGMENTS>(CREATE_FAILED);
  BuildDefaultCube();
  // The cube is already in place here, so a null or empty path still leaves a level with one
  // textured segment.
  if (levelPath && levelPath[0] != '\0') LoadLevel(levelPath);
}

ORVLEVEL::~ORVLEVEL() {
  // The contents go before the indexes. Add and SegmentIndex test thingGrid and segmentGrid for
  // null, and delete does not null them, so a thing's destructor calling back into the level would
  // otherwise reach a freed index.
  DestroyContents();
  delete segmentGrid;
  delete thingGrid;
  delete doorList;
  delete visibility;
  if (CurrentLevel == this) CurrentLevel = nullptr;
}

void ORVLEVEL::DestroyContents() {
  // Raised for as long as the tables are being emptied, and so visible to whatever the destructors
  // call.
  clearing = true;
  // Things first: their destructors may still look at the level's segments.
  things.Clear();
  vertices.Clear();
  segments.Clear();
  textures.Clear();
  staticLights.Clear();
  specPoints.Clear();
  delete invisibleSideTexture;
  // Nulled so that a second call, such as the destructor's after an earlier clearing, does not
  // delete the texture twice.
  invisibleSideTexture = nullptr;
  path.clear();
  clearing = false;
}

// Uses fixed slots instead of Add, so that texture 0 and corner numbers k in the segment match the
// tables by construction. It counts on those slots being free, as they are in the constructor.
void ORVLEVEL::BuildDefaultCube() {
  TEXTURE* wall = NewOrDie<TEXTURE>(CREATE_FAILED, "WallTex.bmp");
  textures.Put(0, wall);
  for (int k = 0; k < CORNER_COUNT; ++k) {
    VECTOR3D* corner = NewOrDie<VECTOR3D>(CREATE_FAILED, DefaultCubeCorner(k));
    vertices.Put(k, corner);
  }
  SEGMENT* cube = NewOrDie<SEGMENT>(CREATE_FAILED);
  for (int k = 0; k < CORNER_COUNT; ++k) cube->vertex[k] = k;
  for (SIDE& side : cube->side) {
    side.texture = 0;
    side.wallType = WALL_NORMAL;
    // Successive corners differ in one coordinate only, so the four go once round the texture and
    // each side shows it whole.
    side.texCoord[0] = {1.0f, 1.0f};
    side.texCoord[1] = {0.0f, 1.0f};
    side.texCoord[2] = {0.0f, 0.0f};
    side.texCoord[3] = {1.0f, 0.0f};
  }
  segments.Put(0, cube);
}

int ORVLEVEL::Add(const SEGMENT& segment) {
  return AddCopy(segments, segment, "Add(SEGMENT*): not enough mem.");
}

int ORVLEVEL::Add(const VECTOR3D& vertex) {
  return AddCopy(vertices, vertex, "ORVLEVEL::Add(VECTOR3D): not enough mem.");
}

// "/a/b" gives "/a", "/b" gives "/" because the root keeps its slash, and "b" gives an empty
// string.
std::string ORVLEVEL::Folder() const {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

int ORVLEVEL::Add(const char* textureFile) {
  // strlen leaves out the terminator, so the longest name accepted has TEXTURE_NAME_SIZE - 1
  // characters.
  if (!textureFile || std::strlen(textureFile) >= TEXTURE_NAME_SIZE) {
    // The file stores the name in a fixed field: a longer one could not be saved.
    ShowMessage("A textúra fájlneve túl hosszú (legfeljebb 511 karakter)."_cp1250, "HIBA!", MB_ICONERROR);
    return -1;
  }
  const int slot = textures.FirstFree();
  if (slot < 0) return -1;
  TEXTURE* texture = NewOrDie<TEXTURE>("ORVLEVEL::Add(const char*): not enough mem.", textureFile, Folder());
  textures.Put(slot, texture);
  return slot;
}

int ORVLEVEL::Add(const STATICLIGHT& light) {
  return AddCopy(staticLights, light, "ORVLEVEL::Add(STATICLIGHT): not enough mem.");
}

int ORVLEVEL::Add(const SPECPOINT& point) {
  return AddCopy(specPoints, point, "ORVLEVEL::Add(SPECPOINT): not enough mem.");
}

// Stores the caller's object itself, not a copy. On -1, for null or a full table, nothing is
// stored and the thing is unchanged, so it stays the caller's to deal with.
int ORVLEVEL::Add(THING* thing) {
  if (!thing) return -1;
  const int slot = things.FirstFree();
  if (slot < 0) return -1;
  // MoveThroughLevel sweeps from the previous position and axes to the present ones. Making them
  // equal here keeps the first sweep from starting at some unrelated place and hitting walls in
  // between.
  thing->prevPosition = thing->position;
  thing->prevUp = thing->up;
  thing->prevRight = thing->right;
  thing->prevForward = thing->forward;
  things.Put(slot, thing);
  // Told after Put, so that the slot is already filled when the grid hears of it.
  if (thingGrid && thingGrid->live) thingGrid->NoteAdded(slot);
  return slot;
}

int ORVLEVEL::SegmentIndex(const SEGMENT* segment) const {
  if (!segment) return -1;
  // The grid's lookup replaces the scan only while its trust is above zero; otherwise the table
  // itself is compared, pointer by pointer.
  if (segmentGrid && segmentGrid->trust > 0) return segmentGrid->IndexOf(segment);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (segments[i] == segment) return i;
  }
  return -1;
}

// Looks only at a's links, so b need not link back. If several sides lead to b, the lowest one is
// returned.
int ORVLEVEL::SideTowards(int a, int b) const {
  if (a < 0 || a >= MAX_SEGMENTS || b < 0 || b >= MAX_SEGMENTS) return -1;
  if (!segments[a] || !segments[b]) return -1;
  for (int i = 0; i < SIDE_COUNT; ++i) {
    if (segments[a]->neighbour[i] == b) return i;
  }
  return -1;
}

int ORVLEVEL::SideTowardsSegment(int a, const SEGMENT* s) const {
  if (a < 0 || a >= MAX_SEGMENTS || !segments[a] || !s) return -1;
  for (int i = 0; i < SIDE_COUNT; ++i) {
    const int n = segments[a]->neighbour[i];
    // A side without a neighbour holds a negative index, which must not reach the table.
    if (n < 0 || n >= MAX_SEGMENTS) continue;
    if (segments[n] == s) return i;
  }
  return -1;
}

// Use out only after true: when an empty vertex slot is met, the corners before it have already
// been copied.
bool ORVLEVEL::SideCornerPoints(int segment, int side, VECTOR3D out[SIDE_CORNER_COUNT]) const {
  const SEGMENT* s = segments[segment];
  if (!s || side < 0 || side >= SIDE_COUNT) return false;
  for (int i = 0; i < SIDE_CORNER_COUNT; ++i) {
    const VECTOR3D* corner = vertices[s->vertex[sideCorners[side][i]]];
    if (!corner) return false;
    out[i] = *corner;
  }
  return true;
}

VECTOR3D ORVLEVEL::AverageCornerColour(const SEGMENT* segment) const {
  VECTOR3D sum;
  int corners = 0;
  if (segment) {
    for (const SIDE& side : segment->side) {
      // Sides with texture -1 count neither in the sum nor in the divisor: two textured sides give
      // eight colours divided by 8.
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

// The lowest slot wins when there are several start points; without one, position keeps the
// caller's value.
bool ORVLEVEL::FindStartPoint(VECTOR3D& position) const {
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    if (specPoints[i] && specPoints[i]->kind == SPECPOINT_START) {
      position = specPoints[i]->position;
      return true;
    }
  }
  return false;
}
