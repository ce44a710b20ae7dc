/*
 * Turns an LwobObject into the bytes of an IFF file in memory, then writes them out in one go. IFF
 * puts each length before its data, so every chunk body is gathered in a ByteWriter of its own and
 * copied into the enclosing one once its size is known.
 */
#include "lwob_writer.h"

#include <cstdio>
#include <cstring>

namespace {

class ByteWriter {
 public:
  std::vector<uint8_t> bytes;

  void Id(const char* id) { bytes.insert(bytes.end(), id, id + 4); }
  void U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
  }
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  // A NUL-terminated name padded with NULs to an even length, as IFF strings are.
  void Name(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
    if (bytes.size() % 2) bytes.push_back(0);
  }
  // Adds no pad byte of its own. Bodies must have an even length, as they do here: 12 bytes a
  // point, padded names, 16-bit polygon words.
  void Chunk(const char* id, const ByteWriter& data) {
    Id(id);
    U32(static_cast<uint32_t>(data.bytes.size()));
    bytes.insert(bytes.end(), data.bytes.begin(), data.bytes.end());
  }
};

}  // namespace

std::vector<uint8_t> EncodeLwob(const LwobObject& object) {
  ByteWriter pnts, srfs, pols;
  for (const VECTOR3D& p : object.points) {
    pnts.Float(p.x);
    pnts.Float(p.y);
    pnts.Float(p.z);
  }
  for (const LwobSurface& s : object.surfaces) srfs.Name(s.name);
  for (const LwobPolygon& polygon : object.polygons) {
    pols.U16(static_cast<uint16_t>(polygon.points.size()));
    for (const int p : polygon.points) pols.U16(static_cast<uint16_t>(p));
    // The file counts surfaces from 1, so surface 0 is stored as 1.
    pols.U16(static_cast<uint16_t>(polygon.surface + 1));
  }

  ByteWriter chunks;
  chunks.Chunk("PNTS", pnts);
  chunks.Chunk("SRFS", srfs);
  chunks.Chunk("POLS", pols);
  for (const LwobSurface& s : object.surfaces) {
    ByteWriter surf;
    surf.Name(s.name);
    surf.Id("COLR");
    // Lengths inside a SURF chunk take 16 bits, not 32; the 4 covers the three colour bytes and
    // the zero after them.
    surf.U16(4);
    surf.bytes.insert(surf.bytes.end(), {s.red, s.green, s.blue, 0});
    chunks.Chunk("SURF", surf);
  }

  ByteWriter file;
  file.Id("FORM");
  // The FORM length includes the four bytes of LWOB but not the eight of FORM and the length
  // itself.
  file.U32(static_cast<uint32_t>(4 + chunks.bytes.size()));
  file.Id("LWOB");
  file.bytes.insert(file.bytes.end(), chunks.bytes.begin(), chunks.bytes.end());
  return file.bytes;
}

bool WriteLwob(const std::string& path, const LwobObject& object) {
  const std::vector<uint8_t> bytes = EncodeLwob(object);
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write; a
  // failed final flush also counts as failure.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "orvresgen: cannot write %s\n", path.c_str());
  return ok;
}
