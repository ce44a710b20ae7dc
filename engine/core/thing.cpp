/*
 * Gives things their stored form and default behaviour. One Fields list serves both directions: a
 * THINGBLOCK with a writer puts each value out, and one without reads it in, so the order of the
 * calls is the layout of the block. SaveRecord writes a header and then the block, while ReadBlock
 * lays stored bytes over the current ones and reads the result back.
 */
#include "orv/thing.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "orv/check.h"
#include "orv/moveframe.h"
#include "orv/orvlevel.h"

void THINGBLOCK::Int32(int32_t& value) {
  if (writer) {
    writer->Int32(value);
  } else {
    reader->Int32(value);
  }
}

void THINGBLOCK::Float(float& value) {
  if (writer) {
    writer->Float(value);
  } else {
    reader->Float(value);
  }
}

void THINGBLOCK::Flag(uint8_t& value) {
  if (writer) {
    writer->Byte(value);
  } else {
    reader->Byte(value);
  }
}

void THINGBLOCK::Vector(VECTOR3D& value) {
  if (writer) {
    writer->Vector(value);
  } else {
    reader->Vector(value);
  }
}

void THINGBLOCK::Bytes(void* data, size_t count) {
  if (writer) {
    writer->Bytes(data, count);
  } else {
    reader->Bytes(data, count);
  }
}

// Keeps four bytes of room in the layout: zeros when writing, skipped when reading.
void THINGBLOCK::Reference() {
  if (writer) {
    writer->Zeros(4);
  } else {
    reader->Skip(4);
  }
}

THING::THING() = default;
THING::~THING() = default;

void THING::Draw() {}

// The sphere covers the whole step: its centre is midway between the old and new positions, and
// half the path is added to the radius or the farthest box corner, whichever is larger. With a
// farthest corner of (3, 4, 0), a radius below 5 and a move of 10, that gives 5 + 5 = 10. The
// result is false when a value is not finite.
bool THING::DrawnSphere(VECTOR3D& centre, float& sphereRadius) const {
  float reach = std::fmax(radius, 0.0f);
  for (const float x : {boxMinX, boxMaxX})
    for (const float y : {boxMinY, boxMaxY})
      for (const float z : {boxMinZ, boxMaxZ}) reach = std::fmax(reach, std::sqrt(x * x + y * y + z * z));
  const VECTOR3D path = position - prevPosition;
  centre = (position + prevPosition) * 0.5f;
  sphereRadius = reach + std::sqrt(Dot(path, path)) * 0.5f;
  return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) &&
         std::isfinite(sphereRadius);
}
void THING::Update() {}

void THING::Control(unsigned action, float amount, VECTOR3D&, VECTOR3D&, VECTOR3D&, VECTOR3D&) {
  MoveFrame(action, amount, position, forward, up, right);
}

void THING::DrawHud() {}
void THING::AfterLoad() {}
void THING::Save(BYTEWRITER&, int32_t) {}

void THING::Fields(THINGBLOCK& block) {
  block.Vector(position);
  block.Vector(prevPosition);
  block.Vector(up);
  block.Vector(right);
  block.Vector(forward);
  block.Vector(prevUp);
  block.Vector(prevRight);
  block.Vector(prevForward);
  block.Int32(segmentIndex);
  block.Int32(litSegment);
  block.Float(radius);
  block.Float(innerRadius);
  block.Flag(hitWall);
  block.Flag(ghost);
  block.Flag(dead);
  block.Float(boxMinX);
  block.Float(boxMaxX);
  block.Float(boxMinY);
  block.Float(boxMaxY);
  block.Float(boxMinZ);
  block.Float(boxMaxZ);
  block.Float(pushDistance);
}

void THING::WriteBlock(BYTEWRITER& out) {
  THINGBLOCK block(out);
  Fields(block);
}

size_t THING::BlockSize() {
  BYTEWRITER out;
  WriteBlock(out);
  return out.Size();
}

void THING::ReadBlock(const uint8_t* data, size_t count) {
  // The stored bytes replace the start of the current block byte for byte; a shorter
  // block leaves the rest as it was, even in the middle of a field.
  BYTEWRITER current;
  WriteBlock(current);
  std::vector<uint8_t> merged = current.Data();
  ORV_ASSERT(count <= merged.size());
  if (count > 0) std::memcpy(merged.data(), data, count);
  BYTEREADER in(merged.data(), merged.size());
  THINGBLOCK block(in);
  Fields(block);
}

void THING::SaveRecord(BYTEWRITER& file, int32_t index, const char* className, int32_t recordSize) {
  char nameField[THING_CLASS_NAME_SIZE] = {};
  std::strncpy(nameField, className, THING_CLASS_NAME_SIZE - 1);
  file.Int32(index);
  file.Bytes(nameField, sizeof nameField);
  file.Int32(recordSize);
  const size_t start = file.Size();
  WriteBlock(file);
  // recordSize counts THING_IDENTITY_SIZE bytes besides the block, so a value added to Fields must
  // raise the class's record size as well.
  ORV_ASSERT(file.Size() - start == static_cast<size_t>(recordSize - THING_IDENTITY_SIZE));
}

// Takes ownership of the thing: with no level, a level being cleared or a refusal by Add it is
// deleted here, so after -1 the caller must not use the pointer.
int AddToCurrentLevel(THING* thing) {
  if (!thing) return -1;
  const int slot = (CurrentLevel && !CurrentLevel->IsClearing()) ? CurrentLevel->Add(thing) : -1;
  if (slot < 0) delete thing;
  return slot;
}
