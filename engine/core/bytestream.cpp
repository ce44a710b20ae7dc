/*
 * Writes and reads binary data as little-endian 32-bit values, raw bytes and vectors of three
 * floats. The writer appends to a growing byte array; the reader moves a position through a block
 * of known size. A read that runs short returns false and sets eof, while reading exactly to the
 * end does not.
 */
#include "orv/bytestream.h"

#include <cstring>

void BYTEWRITER::Int32(int32_t value) {
  // The shifts fix the byte order whatever the machine: 0x01020304 goes out as 04 03 02 01.
  const uint32_t u = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 24)};
  bytes.insert(bytes.end(), b, b + 4);
}

void BYTEWRITER::Float(float value) {
  uint32_t u;
  std::memcpy(&u, &value, 4);
  Int32(static_cast<int32_t>(u));
}

void BYTEWRITER::Byte(uint8_t value) {
  bytes.push_back(value);
}

void BYTEWRITER::Vector(const VECTOR3D& value) {
  Float(value.x);
  Float(value.y);
  Float(value.z);
}

void BYTEWRITER::Bytes(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + count);
}

void BYTEWRITER::Zeros(size_t count) {
  bytes.insert(bytes.end(), count, 0);
}

bool BYTEREADER::Bytes(void* out, size_t count) {
  // A short read still copies what is left, so out may be partly filled when this returns false.
  const size_t available = Remaining() < count ? Remaining() : count;
  if (available > 0) std::memcpy(out, data + position, available);
  position += available;
  if (available < count) {
    eof = true;
    return false;
  }
  return true;
}

bool BYTEREADER::Skip(size_t count) {
  if (Remaining() < count) {
    position = size;
    eof = true;
    return false;
  }
  position += count;
  return true;
}

bool BYTEREADER::PeekInt32At(size_t offset, int32_t& value) const {
  // The offset is tested first because the unsigned subtraction would wrap round if it were larger
  // than what remains.
  if (offset > Remaining() || Remaining() - offset < 4) return false;
  const uint8_t* p = data + position + offset;
  value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  return true;
}

bool BYTEREADER::PeekInt32(int32_t& value) const {
  return PeekInt32At(0, value);
}

bool BYTEREADER::Int32(int32_t& value) {
  if (!PeekInt32(value)) {
    // One to three leftover bytes are given up, so a later read cannot start in the middle of a
    // value.
    position = size;
    eof = true;
    return false;
  }
  position += 4;
  return true;
}

bool BYTEREADER::Float(float& value) {
  int32_t raw;
  if (!Int32(raw)) return false;
  std::memcpy(&value, &raw, 4);
  return true;
}

bool BYTEREADER::Byte(uint8_t& value) {
  if (Remaining() < 1) {
    eof = true;
    return false;
  }
  value = data[position++];
  return true;
}

bool BYTEREADER::Vector(VECTOR3D& value) {
  // Reads into a copy, so a vector cut short leaves the caller's value unchanged, though the
  // position has moved.
  VECTOR3D v = value;
  const bool whole = Float(v.x) && Float(v.y) && Float(v.z);
  if (whole) value = v;
  return whole;
}
