// One little-endian writer and one bounded reader for everything the level file holds:
// no record is ever read by casting raw file bytes into memory that was not made for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orv/vector3d.h"

class BYTEWRITER {
 public:
  void Int32(int32_t value);
  void Float(float value);
  void Byte(uint8_t value);
  void Vector(const VECTOR3D& value);
  void Bytes(const void* data, size_t count);
  void Zeros(size_t count);

  // Empties the writer and keeps its memory, for a writer used over and over.
  void Clear() { bytes.clear(); }
  size_t Size() const { return bytes.size(); }
  const std::vector<uint8_t>& Data() const { return bytes; }

 private:
  std::vector<uint8_t> bytes;
};

// Reads never go past the end of the data. A read that finds fewer bytes than it asks for
// copies what there is, sets the end flag and returns false, like a stream's end-of-file;
// the number readers keep their previous value then.
class BYTEREADER {
 public:
  BYTEREADER(const uint8_t* data, size_t size) : data(data), size(size) {}

  bool Bytes(void* out, size_t count);
  bool Skip(size_t count);
  bool Int32(int32_t& value);
  bool Float(float& value);
  bool Byte(uint8_t& value);
  bool Vector(VECTOR3D& value);
  // The int32 at the current position, not consumed; false when fewer than 4 bytes remain.
  bool PeekInt32(int32_t& value) const;
  bool PeekInt32At(size_t offset, int32_t& value) const;

  bool Eof() const { return eof; }
  size_t Position() const { return position; }
  size_t Remaining() const { return size - position; }

 private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
  bool eof = false;
};
