// The base of every object that lives in a level: pose, previous pose, segment, box and
// radii, three flags, and the operations through which the level and the kernel drive it.
#pragma once

#include <cstdint>

#include "orv/bytestream.h"
#include "orv/vector3d.h"

class ORVLEVEL;
struct SEGMENT;

// Visits the persisted fields of a thing in file order, either writing them out or
// reading them in; each class lists its fields once, for both directions.
class THINGBLOCK {
 public:
  explicit THINGBLOCK(BYTEWRITER& out) : writer(&out) {}
  explicit THINGBLOCK(BYTEREADER& in) : reader(&in) {}

  void Int32(int32_t& value);
  void Float(float& value);
  void Flag(uint8_t& value);
  void Vector(VECTOR3D& value);
  void Bytes(void* data, size_t count);
  // A reference to another object: four bytes in the file whose content means nothing;
  // written as zero, skipped when read (AfterLoad rebuilds the reference).
  void Reference();

 private:
  BYTEWRITER* writer = nullptr;
  BYTEREADER* reader = nullptr;
};

constexpr int THING_CLASS_NAME_SIZE = 40;
// The file's record size counts the object's class identity, which is not stored.
constexpr int32_t THING_IDENTITY_SIZE = 4;
constexpr int32_t THING_BLOCK_SIZE = 143;

class THING {
 public:
  THING();
  virtual ~THING();
  THING(const THING&) = delete;
  THING& operator=(const THING&) = delete;

  virtual void Draw();
  // A sphere holding all that Draw can draw before the next step, so that drawing may leave
  // out things that cannot be seen. The base bounds the box (or the radius, if larger)
  // anywhere between the previous and the current position. False when no sphere can be
  // vouched for, or when Draw does more than draw: such things are always drawn.
  virtual bool DrawnSphere(VECTOR3D& centre, float& sphereRadius) const;
  virtual void Update();
  // MoveFrame with the action and amount on the thing's own frame; the vector arguments
  // are part of the call's shape only.
  virtual void Control(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
                       VECTOR3D& right);
  virtual void DrawHud();
  virtual void AfterLoad();
  // Writes the thing's record; the base writes nothing, so the thing is not stored.
  virtual void Save(BYTEWRITER& file, int32_t index);
  // Sweeps the box corner (x, y, z of the thing's own frame) from where it was at the
  // previous step to where it is now through the level, starting the search at the segment;
  // when the corner touched a solid side the thing moves by the corner's correction.
  virtual bool SweepCorner(ORVLEVEL& level, float x, float y, float z, SEGMENT* segment);

  // The persisted block (record size minus the identity): writes it, or reads a stored
  // block of at most BlockSize() bytes over the current values, so that fields beyond a
  // shorter, older block keep what the constructor gave them.
  void WriteBlock(BYTEWRITER& out);
  void ReadBlock(const uint8_t* data, size_t count);
  size_t BlockSize();

  VECTOR3D position;
  VECTOR3D prevPosition;
  VECTOR3D up{0.0f, 1.0f, 0.0f};
  VECTOR3D right{1.0f, 0.0f, 0.0f};
  VECTOR3D forward{0.0f, 0.0f, 1.0f};
  VECTOR3D prevUp;
  VECTOR3D prevRight;
  VECTOR3D prevForward;
  int32_t segmentIndex = -1;
  int32_t litSegment = -1;
  float radius = 0.0f;
  float innerRadius = 0.0f;
  uint8_t hitWall = 0;
  uint8_t ghost = 0;
  uint8_t dead = 0;
  float boxMinX = 0.0f;
  float boxMaxX = 0.0f;
  float boxMinY = 0.0f;
  float boxMaxY = 0.0f;
  float boxMinZ = 0.0f;
  float boxMaxZ = 0.0f;
  float pushDistance = 0.0f;

 protected:
  // Each class first calls its base's version, then lists its own fields.
  virtual void Fields(THINGBLOCK& block);
  // One record: index, class name in its 40-byte field, record size, block.
  void SaveRecord(BYTEWRITER& file, int32_t index, const char* className, int32_t recordSize);
};

// Adds a thing that another thing (or the level) has just made to CurrentLevel. When there
// is no current level, the level is destroying its contents, or its table is full, the
// thing is deleted at once so that nobody can reach it; returns the slot or -1.
int AddToCurrentLevel(THING* thing);

// A new thing of a class the level file can hold, in its constructed state; null for any
// other name.
THING* NewThingOfClass(const char* className);
