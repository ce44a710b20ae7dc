// The level in memory: six fixed tables of owned elements addressed by slot index, the
// segment and side records that the level file stores as raw images, and the corner and
// side numbering that drawing, collision, the editor and the file all share.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "orv/difficulty.h"
#include "orv/fixedtable.h"
#include "orv/vector3d.h"

struct TEXTURE;
struct LISTENER;
class THING;
class SPACESHIP;
class SEGMENTGRID;
class THINGGRID;
class DOORLIST;
class VISIBLESEGMENTS;
struct SELECTION;

static_assert(std::endian::native == std::endian::little,
              "level records are stored as little-endian raw images");

constexpr int MAX_VERTICES = 40000;
constexpr int MAX_SEGMENTS = 5000;
constexpr int MAX_TEXTURES = 200;
constexpr int MAX_THINGS = 1000;
constexpr int MAX_STATICLIGHTS = 128;
constexpr int MAX_SPECPOINTS = 256;

constexpr int LEVEL_NAME_SIZE = 30;

// Half the width of the cube a new level starts with.
constexpr float DEFAULT_CUBE_HALF = 100.0f;

enum WALLTYPE : int32_t {
  WALL_PASSABLE = 0,
  WALL_NORMAL = 1,
  WALL_DOOR = 2,
  WALL_SHOOTTHROUGH = 3,
  WALL_SEETHROUGH = 4,
};
constexpr int WALL_TYPE_COUNT = 5;

enum SEGMENTTYPE : int32_t {
  SEGMENT_NORMAL = 0,
  SEGMENT_RECHARGER = 1,
  SEGMENT_REPAIRER = 2,
  SEGMENT_SUPPORT = 3,
};
constexpr int SEGMENT_TYPE_COUNT = 4;

enum DOORSTATE : int32_t {
  DOOR_CLOSED = 0,
  DOOR_OPENING = 1,
  DOOR_OPEN = 2,
  DOOR_CLOSING = 3,
};
constexpr int DOOR_STATE_COUNT = 4;

// The only kind of special point: where the player's ship starts.
constexpr int32_t SPECPOINT_START = 0;

// A segment is a hexahedron: six sides of four corners each, and eight corner slots.
constexpr int SIDE_COUNT = 6;
constexpr int CORNER_COUNT = 8;
constexpr int SIDE_CORNER_COUNT = 4;

constexpr int32_t SIDE_RECORD_SIZE = 112;
constexpr int32_t SIDE_TAIL_SIZE = 20;
constexpr int32_t SEGMENT_RECORD_SIZE = 736;
// Bytes of a side in front of its tail block, and of a segment in front of its sides.
constexpr int32_t SIDE_HEAD_SIZE = 92;
constexpr int32_t SEGMENT_HEAD_SIZE = 60;

struct SIDE {
  int32_t size = SIDE_RECORD_SIZE;
  int32_t texture = -1;
  int32_t wallType = WALL_PASSABLE;
  TEXCOORD texCoord[SIDE_CORNER_COUNT] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  VECTOR3D cornerColour[SIDE_CORNER_COUNT] = {
      {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
  // The tail block: its size counts from tailSize itself, so older files with fewer door
  // fields still load.
  int32_t tailSize = SIDE_TAIL_SIZE;
  int32_t doorState = DOOR_CLOSED;
  float doorPosition = 0.0f;
  int32_t doorReserved = 1;
  int32_t doorCorner = 0;
};
static_assert(sizeof(SIDE) == SIDE_RECORD_SIZE);
static_assert(offsetof(SIDE, texture) == 4);
static_assert(offsetof(SIDE, wallType) == 8);
static_assert(offsetof(SIDE, texCoord) == 12);
static_assert(offsetof(SIDE, cornerColour) == 44);
static_assert(offsetof(SIDE, tailSize) == SIDE_HEAD_SIZE);
static_assert(offsetof(SIDE, doorState) == 96);
static_assert(offsetof(SIDE, doorPosition) == 100);
static_assert(offsetof(SIDE, doorReserved) == 104);
static_assert(offsetof(SIDE, doorCorner) == 108);

struct SEGMENT {
  int32_t size = SEGMENT_RECORD_SIZE;
  int32_t neighbour[SIDE_COUNT] = {-1, -1, -1, -1, -1, -1};
  // Every creator of a segment sets the corners; zero keeps a fresh record deterministic.
  int32_t vertex[CORNER_COUNT] = {};
  SIDE side[SIDE_COUNT];
  int32_t segmentType = SEGMENT_NORMAL;
};
static_assert(sizeof(SEGMENT) == SEGMENT_RECORD_SIZE);
static_assert(offsetof(SEGMENT, neighbour) == 4);
static_assert(offsetof(SEGMENT, vertex) == 28);
static_assert(offsetof(SEGMENT, side) == SEGMENT_HEAD_SIZE);
static_assert(offsetof(SEGMENT, segmentType) == 732);

struct STATICLIGHT {
  VECTOR3D position;
  VECTOR3D colour;
  float brightness = 0.0f;
};
static_assert(sizeof(STATICLIGHT) == 28);
static_assert(offsetof(STATICLIGHT, colour) == 12);
static_assert(offsetof(STATICLIGHT, brightness) == 24);

// The editor's default brightness of a new light.
constexpr float DEFAULT_LIGHT_BRIGHTNESS = 10000.0f;

struct SPECPOINT {
  VECTOR3D position;
  int32_t kind = SPECPOINT_START;
};
static_assert(sizeof(SPECPOINT) == 16);
static_assert(offsetof(SPECPOINT, kind) == 12);

// Side k of a segment is made of the corner slots sideCorners[k][0..3], wound so that
// (c0 - c1) x (c0 - c2) points into the segment.
inline constexpr int sideCorners[SIDE_COUNT][SIDE_CORNER_COUNT] = {
    {1, 0, 4, 5},  // +y of the default cube
    {1, 5, 7, 3},  // +x
    {7, 6, 2, 3},  // -y
    {4, 0, 2, 6},  // -x
    {0, 1, 3, 2},  // +z
    {5, 4, 6, 7},  // -z
};
inline constexpr int oppositeSide[SIDE_COUNT] = {2, 3, 0, 1, 5, 4};

// Corner slot k of the default cube: bit 0 chooses +x, bit 1 -y, bit 2 -z.
constexpr VECTOR3D DefaultCubeCorner(int k) {
  return {(k & 1) ? DEFAULT_CUBE_HALF : -DEFAULT_CUBE_HALF, (k & 2) ? -DEFAULT_CUBE_HALF : DEFAULT_CUBE_HALF,
          (k & 4) ? -DEFAULT_CUBE_HALF : DEFAULT_CUBE_HALF};
}

// Holders of references to things (the game kernel's camera and controlled ship) learn
// here that the level destroys a thing, before its slot or its memory can be reused.
class THINGWATCHER {
 public:
  virtual void ThingRemoved(const THING* thing) = 0;
  // A shot (or missile) of shooter, null when it had none, has hit target, coming from.
  virtual void ShipHit(const SPACESHIP& /*target*/, const SPACESHIP* /*shooter*/, const VECTOR3D& /*from*/) {}

 protected:
  ~THINGWATCHER() = default;
};

using VERTEXTABLE = FIXEDTABLE<VECTOR3D, MAX_VERTICES>;
using SEGMENTTABLE = FIXEDTABLE<SEGMENT, MAX_SEGMENTS>;
using TEXTURETABLE = FIXEDTABLE<TEXTURE, MAX_TEXTURES>;
using THINGTABLE = FIXEDTABLE<THING, MAX_THINGS>;
using STATICLIGHTTABLE = FIXEDTABLE<STATICLIGHT, MAX_STATICLIGHTS>;
using SPECPOINTTABLE = FIXEDTABLE<SPECPOINT, MAX_SPECPOINTS>;

class ORVLEVEL {
 public:
  // A new level (the default cube); a non-empty path is then loaded over it.
  explicit ORVLEVEL(const char* path = "");
  ~ORVLEVEL();
  ORVLEVEL(const ORVLEVEL&) = delete;
  ORVLEVEL& operator=(const ORVLEVEL&) = delete;

  // Each Add takes the lowest free slot and returns its index, or -1 when the table is
  // full (nothing changes then).
  int Add(const SEGMENT& segment);
  int Add(const VECTOR3D& vertex);
  // A texture made from the file; -1 also for a name longer than a TEXTURE can hold. A
  // relative name is one for this level's folder (StoredTextureName).
  int Add(const char* textureFile);
  int Add(const STATICLIGHT& light);
  int Add(const SPECPOINT& point);
  // Takes ownership on success and starts the thing without movement; on -1 (null or a
  // full table) the caller keeps it.
  int Add(THING* thing);

  int SegmentIndex(const SEGMENT* segment) const;
  int SideTowards(int a, int b) const;
  int SideTowardsSegment(int a, const SEGMENT* s) const;
  // Corners 0..3 of the side into out; false, with out unusable, for an empty segment slot
  // or a corner naming no vertex.
  bool SideCornerPoints(int segment, int side, VECTOR3D out[SIDE_CORNER_COUNT]) const;
  // Mean colour of the corners of the textured sides; white when no side is textured.
  VECTOR3D AverageCornerColour(const SEGMENT* segment) const;
  bool FindStartPoint(VECTOR3D& position) const;

  // The level file. LoadLevel keeps the level unchanged when the file cannot be opened
  // and keeps the entries read so far when the file is damaged; both report through a
  // "HIBA!" message and return false.
  bool LoadLevel(const char* path);
  // Texture names are written as StoredTextureName gives them for the folder saved to, so
  // that the file finds its textures wherever it goes with them.
  bool SaveLevel(const char* path);
  bool SaveLevel();

  // One frame of the level (needs a current context, projection and camera set). The
  // game passes (false, false, the ship the camera follows); the editor (true, true, null)
  // and its selection, whose corner is marked and whose side is drawn dimmed while
  // dimSelected.
  void DrawLevel(bool drawUntextured, bool drawMarkers, THING* viewer, const SELECTION* selection = nullptr,
                 bool dimSelected = false);
  // Every later frame draws every side afresh, so that edits show at once.
  void DisableDisplayList();

  // One simulation step is these three, in this order: hits between things and the
  // movement of every thing through the segments; the listener placed (when the program
  // hears the level from a camera), every thing's update with the dead destroyed at once,
  // and the rechargers' sparks; the doors.
  void StepCollide();
  void StepUpdate(const LISTENER* listener = nullptr);
  void StepDoors();
  // StepCollide with every pair of the table tried and every point located by scanning:
  // the same result, kept to check and measure the indexed step against.
  void StepCollideScan();
  // Whether a and b hit each other while moving from their starts to where they are now.
  bool ThingsCollide(const THING& a, const THING& b, const VECTOR3D& startA, const VECTOR3D& startB) const;
  void CollidePair(int i, int j);
  // The first thing in slot order, not a ghost, not t and not among the first count of
  // exclude (which may be null), that t hits on its way from startT; null if none.
  THING* FindTouchingThing(const THING& t, const VECTOR3D& startT, THING* const* exclude, int count) const;
  // Starts a closed or closing door (and the side facing it) opening.
  void OpenDoor(SEGMENT* segment, int side);
  // True only while StepUpdate destroys a thing that died: the one time a destructor may
  // leave things behind in the level.
  bool IsRemovingDead() const { return removingDead; }

  // True while the level destroys its own contents: destructors of things must not add
  // new things to it then.
  bool IsClearing() const { return clearing; }

  // What the step keeps made from the level's shape (the segment grid, the list of doors)
  // is made again only when this changes. It follows every change of the vertex and segment
  // tables' slots by itself; whoever changes in place a vertex, a segment's corners or
  // neighbours, or a side's wall type calls NoteShapeEdit.
  uint64_t ShapeVersion() const {
    return uint64_t{vertices.Changes()} + segments.Changes() + shapeEdits;
  }
  void NoteShapeEdit() { ++shapeEdits; }

  VERTEXTABLE vertices;
  SEGMENTTABLE segments;
  TEXTURETABLE textures;
  THINGTABLE things;
  STATICLIGHTTABLE staticLights;
  SPECPOINTTABLE specPoints;
  char name[LEVEL_NAME_SIZE] = {};
  TEXTURE* invisibleSideTexture = nullptr;
  // The file the level was last loaded from or saved to; empty for none.
  std::string path;
  // The folder of path; empty without one.
  std::string Folder() const;
  int32_t sparkCountdown = 0;
  bool listCompiled = false;
  int32_t displayList = 0;
  uint32_t listContext = 0;  // the GL context displayList is a name in
  // Beside displayList, which calls them all: one list per segment slot below
  // segmentListCount, from the name segmentLists on (0: none), so that a frame calls only
  // the lists of the segments the camera can see.
  uint32_t segmentLists = 0;
  int32_t segmentListCount = 0;
  // False draws every segment and thing whatever the camera sees, to compare against.
  bool visibilityCulling = true;
  // What the last frame's camera could see; owned by the level.
  VISIBLESEGMENTS* visibility = nullptr;
  // The indexes of the step (orv/levelindex.h), owned by the level; they change no answer.
  SEGMENTGRID* segmentGrid = nullptr;
  THINGGRID* thingGrid = nullptr;
  DOORLIST* doorList = nullptr;
  // True makes the three steps use the plain scans throughout, to compare against.
  bool plainScans = false;
  // Told of every dead thing StepUpdate destroys; not owned, may be null.
  THINGWATCHER* watcher = nullptr;
  // How hard the ships no player flies fight: the game sets it, the file does not hold it,
  // and loading a file keeps it.
  DIFFICULTY difficulty = DIFFICULTY_NORMAL;

 private:
  void DestroyContents();
  // The shots the ship fired lose their owner before the ship's memory is freed.
  void ForgetShooter(const SPACESHIP* ship);
  void BuildDefaultCube();
  void BuildDisplayLists(bool drawUntextured);
  void CollidePairs(bool indexed);
  void MoveAndLocate();

  bool clearing = false;
  bool removingDead = false;
  uint32_t shapeEdits = 0;
};

// The running level: things add the things they create to it.
extern ORVLEVEL* CurrentLevel;
