/*
 * Reads LWOB model files into a mesh of vertices, triangles and surface colours, and measures its
 * extent. The mesh keeps three fixed-size tables of owned pointers in which a null slot is a free
 * one. Loading goes points, surface names, surface colours, polygons: a triangle is accepted once
 * its vertices exist, and a colour's slot is its name's place in the name list. FindChunk leaves
 * the file at the start of a chunk's data, and the small readers below it turn big-endian bytes
 * into numbers and stop at the chunk's end.
 */
#include "orv/trimesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "orv/allocate.h"
#include "orv/encoding.h"
#include "orv/services.h"

namespace {

constexpr const char* OUT_OF_MEMORY = "Not enough memory!";

// A mesh that cannot be made ends the program abnormally.
[[noreturn]] void EndForMemory(const char* text) {
  ShowMessage(text, "FATAL!", MB_ICONERROR);
  std::abort();
}

// Every table, buffer, vertex, triangle and colour of a mesh is allocated through these.
template <typename T>
T* AllocateTable(size_t count) {
  return NewArrayOrDie<T, EndForMemory>(count, OUT_OF_MEMORY);
}
template <typename T>
T* AllocateOne(const T& value) {
  return NewOrDie<T, EndForMemory>(OUT_OF_MEMORY, value);
}

uint32_t BigEndian32(const uint8_t* b) {
  // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 as a plain
  // int would run into the sign bit. The bytes 0, 0, 1, 2 give 258.
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}
uint16_t BigEndian16(const uint8_t* b) {
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

bool ReadBytes(FILE* file, void* out, size_t size) {
  return std::fread(out, 1, size, file) == size;
}

bool ReadU32(FILE* file, uint32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(file, b, 4)) return false;
  value = BigEndian32(b);
  return true;
}

bool ReadFloat(FILE* file, float& value) {
  uint32_t bits;
  if (!ReadU32(file, bits)) return false;
  // The bits are copied, not converted: the file stores the float's own bit pattern, and ReadU32
  // has already put its bytes in order.
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

// Bytes from the current position to the end of the file.
long BytesLeft(FILE* file) {
  // The position is put back afterwards, so callers can ask in the middle of a chunk. A failed
  // query gives 0, which FindChunk treats as nothing left.
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end > here ? end - here : 0;
}

// A chunk's data, read whole; the size is never more than the file holds.
struct ChunkBuffer {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  ChunkBuffer() = default;
  // The destructor frees bytes, so a copy would free the same block twice.
  ChunkBuffer(const ChunkBuffer&) = delete;
  ChunkBuffer& operator=(const ChunkBuffer&) = delete;
  ~ChunkBuffer() { delete[] bytes; }

  void Read(FILE* file, uint32_t chunkSize) {
    delete[] bytes;
    // An empty chunk still gets one byte, so bytes points at real storage after a read.
    bytes = AllocateTable<uint8_t>(chunkSize == 0 ? 1 : chunkSize);
    // The size is what was really read, so a short read shrinks the buffer's limit instead of
    // exposing unset bytes.
    size = static_cast<uint32_t>(std::fread(bytes, 1, chunkSize, file));
  }
};

// The NUL-terminated string at offset start of the buffer; a name that runs to the end
// of the buffer without its NUL ends there.
std::string_view StringAt(const ChunkBuffer& buffer, uint32_t start) {
  const char* text = reinterpret_cast<const char*>(buffer.bytes) + start;
  const void* nul = std::memchr(text, 0, buffer.size - start);
  const size_t length = nul ? static_cast<const char*>(nul) - text : buffer.size - start;
  return {text, length};
}

// The names are views into the SRFS buffer, which must outlive this list. Their order matters:
// entry 0 is the surface that polygons call 1.
struct SurfaceNames {
  std::string_view names[MAX_SURFACE_NAMES];
  int count = 0;
};

// A name starts at the chunk's first byte unless it is NUL, and at every non-NUL byte
// that follows a NUL.
void ListSurfaceNames(const ChunkBuffer& srfs, SurfaceNames& list) {
  for (uint32_t i = 0; i < srfs.size && list.count < MAX_SURFACE_NAMES; ++i) {
    // The bytes "A", NUL, NUL, "B", NUL give two names, at offsets 0 and 3; the doubled NUL adds
    // no empty name.
    const bool starts = srfs.bytes[i] != 0 && (i == 0 || srfs.bytes[i - 1] == 0);
    if (starts) list.names[list.count++] = StringAt(srfs, i);
  }
}

// Reads the 16-bit words of the POLS chunk, never more than the chunk holds.
class WordReader {
 public:
  WordReader(FILE* file, uint32_t words) : file_(file), left_(words) {}
  bool Next(int16_t& word) {
    uint8_t b[2];
    if (left_ == 0 || !ReadBytes(file_, b, 2)) return false;
    --left_;
    // The sign is kept because it carries meaning in a surface word: the bytes FF FD read as -3.
    word = static_cast<int16_t>(BigEndian16(b));
    return true;
  }
  bool Skip(int count) {
    int16_t unused;
    for (int i = 0; i < count; ++i)
      if (!Next(unused)) return false;
    return true;
  }

 private:
  FILE* file_;
  uint32_t left_;
};

// One polygon: its first MAX_POLYGON_VERTICES indices and its surface word.
struct Polygon {
  int16_t index[MAX_POLYGON_VERTICES];
  int count = 0;
  int16_t surfaceWord = 0;
};

// False means that the words ran out before the polygon was complete, and its contents must then
// not be used. A count of zero or less gives no vertices, but the surface word is still read.
bool ReadPolygon(WordReader& words, Polygon& polygon) {
  int16_t n;
  if (!words.Next(n)) return false;
  // The caller reuses one Polygon for the whole chunk, so the last count has to be cleared.
  polygon.count = 0;
  for (int i = 0; i < n; ++i) {
    int16_t index;
    if (!words.Next(index)) return false;
    // Indices beyond the limit are read and dropped; leaving them unread would make the next one
    // pass for the surface word.
    if (polygon.count < MAX_POLYGON_VERTICES) polygon.index[polygon.count++] = index;
  }
  return words.Next(polygon.surfaceWord);
}

// Detail polygons: a count, then polygons of the same form, none of them drawn.
bool SkipDetailPolygons(WordReader& words) {
  int16_t detailCount;
  if (!words.Next(detailCount)) return false;
  for (int d = 0; d < detailCount; ++d) {
    int16_t m;
    // Each detail polygon has m indices and one surface word, so m = 4 skips 5 words. A negative m
    // stands for no indices and leaves just the surface word.
    if (!words.Next(m) || !words.Skip(m < 0 ? 1 : m + 1)) return false;
  }
  return true;
}

struct FileCloser {
  FILE* file;
  ~FileCloser() { std::fclose(file); }
};

}  // namespace

// Returns the size of the chunk's data, cut to what the file holds, with the file positioned at
// its first byte. Zero means not found or empty alike. Without rewind the search goes on from the
// current position, so the caller must have read the previous chunk's data to its end.
uint32_t FindChunk(FILE* file, const char* id, bool rewind, bool beep) {
  // Chunks start after the 4-byte FORM tag, its 4-byte size and the 4-byte LWOB tag.
  if (rewind) std::fseek(file, 12, SEEK_SET);
  for (;;) {
    char chunkId[4];
    uint32_t size;
    if (!ReadBytes(file, chunkId, 4) || !ReadU32(file, size)) {
      if (beep) Beep();
      return 0;
    }
    const long left = BytesLeft(file);
    if (std::memcmp(chunkId, id, 4) == 0) return size < static_cast<unsigned long>(left) ? size : left;
    // A chunk that claims to reach the end or beyond is the last one; from the end the next header
    // read fails and ends the search.
    if (size >= static_cast<unsigned long>(left)) {
      std::fseek(file, 0, SEEK_END);
    } else {
      std::fseek(file, static_cast<long>(size), SEEK_CUR);
    }
  }
}

// Returns the data size of the sub-chunk and sets position to its data, or returns -1 and leaves
// position alone. A header is a 4-byte id and a 2-byte size, and one may start at the last byte
// before length, so the caller must keep at least 5 readable bytes beyond length.
int32_t FindSubChunk(const uint8_t* data, int32_t length, const char* id, int32_t& position) {
  int64_t at = 0;
  while (at < length) {
    const int64_t size = BigEndian16(data + at + 4);
    if (std::memcmp(data + at, id, 4) == 0) {
      position = static_cast<int32_t>(at + 6);
      return static_cast<int32_t>(size);
    }
    at += 6 + size;
  }
  return -1;
}

namespace {
bool g_modelFilesRead = true;
}  // namespace

// Affects meshes constructed afterwards: while off, a name given to the constructor is ignored and
// the mesh starts empty.
void SetModelFilesRead(bool enabled) {
  g_modelFilesRead = enabled;
}

TRIMESH::TRIMESH(const char* name, float scale)
    : meshVertices(AllocateTable<VECTOR3D*>(MAX_MESH_VERTICES)),
      meshTriangles(AllocateTable<TRIANGLE*>(MAX_MESH_TRIANGLES)),
      surfaceColours(AllocateTable<MESHCOLOUR*>(MAX_MESH_SURFACES)),
      fileName{},
      listAllocated(0),
      listDirty(1),
      meshList(0) {
  if (name && g_modelFilesRead) LoadLwob(name, scale);
}

TRIMESH::~TRIMESH() {
  // Free slots are null, and deleting null does nothing, so the whole table can be walked.
  for (int i = 0; i < MAX_MESH_VERTICES; ++i) delete meshVertices[i];
  for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) delete meshTriangles[i];
  for (int i = 0; i < MAX_MESH_SURFACES; ++i) delete surfaceColours[i];
  delete[] meshVertices;
  delete[] meshTriangles;
  delete[] surfaceColours;
}

// Takes the first free slot; when the table is full the point is dropped without notice.
void TRIMESH::AddVertex(float x, float y, float z) {
  for (int i = 0; i < MAX_MESH_VERTICES; ++i) {
    if (meshVertices[i]) continue;
    meshVertices[i] = AllocateOne(VECTOR3D{x, y, z});
    return;
  }
}

void TRIMESH::AddTriangle(const TRIANGLE& triangle) {
  // A triangle naming a vertex that is out of range or not yet added is dropped, since its normal
  // is worked out from those points right here. Vertices must therefore be added first.
  for (const int32_t index : triangle.vertexIndex)
    if (index < 0 || index >= MAX_MESH_VERTICES || !meshVertices[index]) return;
  for (int i = 0; i < MAX_MESH_TRIANGLES; ++i) {
    if (meshTriangles[i]) continue;
    const VECTOR3D n =
        PlaneNormal(*meshVertices[triangle.vertexIndex[0]], *meshVertices[triangle.vertexIndex[1]],
                    *meshVertices[triangle.vertexIndex[2]]);
    TRIANGLE stored = triangle;
    stored.normal[0] = n.x;
    stored.normal[1] = n.y;
    stored.normal[2] = n.z;
    meshTriangles[i] = AllocateOne(stored);
    return;
  }
}

void TRIMESH::LoadLwob(const char* name, float scale) {
  FILE* const file = std::fopen(name, "rb");
  if (!file) {
    char text[600];
    std::snprintf(text, sizeof text, "%s nem található!"_cp1250, name);
    ShowMessage(text, "FATAL!", MB_ICONNONE);
    // A model the program cannot do without is missing: that is a failed start.
    EndProgram(1);
  }
  const FileCloser closer{file};

  char tag[4];
  if (!ReadBytes(file, tag, 4) || std::memcmp(tag, "FORM", 4) != 0) {
    ShowMessage("FORM chunk not found!", name, MB_ICONERROR);
    return;
  }
  uint32_t formSize;
  if (!ReadU32(file, formSize) || !ReadBytes(file, tag, 4) || std::memcmp(tag, "LWOB", 4) != 0) {
    ShowMessage("LWOB chunk not found!", name, MB_ICONERROR);
    return;
  }

  // Points: their number in the chunk is their vertex number, as the table starts empty.
  const uint32_t pointBytes = FindChunk(file, "PNTS", true, true);
  if (pointBytes == 0) return;
  // A point is three 4-byte floats; trailing bytes that do not make up 12 are ignored.
  for (uint32_t i = 0; i < pointBytes / 12; ++i) {
    float x, y, z;
    if (!ReadFloat(file, x) || !ReadFloat(file, y) || !ReadFloat(file, z)) break;
    AddVertex(x * scale, y * scale, z * scale);
  }

  const uint32_t nameBytes = FindChunk(file, "SRFS", true, true);
  if (nameBytes == 0) return;
  ChunkBuffer srfs;
  srfs.Read(file, nameBytes);
  SurfaceNames surfaces;
  ListSurfaceNames(srfs, surfaces);

  ChunkBuffer surf;
  for (uint32_t size = FindChunk(file, "SURF", true, true); size != 0;
       size = FindChunk(file, "SURF", false, false)) {
    surf.Read(file, size);
    const std::string_view surfName = StringAt(surf, 0);
    uint32_t subStart = static_cast<uint32_t>(surfName.size());
    while (subStart < surf.size && surf.bytes[subStart] == 0) ++subStart;
    // The last 8 bytes stay out of the walk, so a header read anywhere inside it and the
    // colour bytes after it lie within the buffer.
    const int64_t area = int64_t{surf.size} - 8 - subStart;
    int32_t at;
    if (area <= 0 || FindSubChunk(surf.bytes + subStart, static_cast<int32_t>(area), "COLR", at) < 0)
      continue;
    // The offset at is already past the 6-byte header. At worst the header starts at area - 1,
    // which puts colr[2] at area + 7 from subStart, the buffer's last byte.
    const uint8_t* colr = surf.bytes + subStart + at;
    for (int n = 0; n < surfaces.count; ++n) {
      if (surfaces.names[n] != surfName) continue;
      const MESHCOLOUR colour{colr[0] / 255.0f, colr[1] / 255.0f, colr[2] / 255.0f};
      // A later SURF chunk of the same name overwrites the colour in place, keeping the slot's
      // allocation. If SRFS lists a name twice, the first slot gets the colour.
      if (surfaceColours[n]) {
        *surfaceColours[n] = colour;
      } else {
        surfaceColours[n] = AllocateOne(colour);
      }
      break;
    }
  }

  const uint32_t polygonBytes = FindChunk(file, "POLS", true, true);
  if (polygonBytes == 0) {
    ShowMessage("POLS chunk not found!", name, MB_ICONERROR);
    return;
  }
  WordReader words(file, polygonBytes / 2);
  Polygon polygon;
  while (ReadPolygon(words, polygon)) {
    // A negative surface word announces detail polygons, which must be consumed before the next
    // polygon can be read. If they are cut short, this polygon is left out too.
    if (polygon.surfaceWord < 0 && !SkipDetailPolygons(words)) break;
    TRIANGLE triangle;
    // Surface words count from 1 and slots from 0: both 3 and -3 give slot 2.
    triangle.surface = std::abs(int{polygon.surfaceWord}) - 1;
    // LightWave order is kept: each fan triangle winds as its polygon does.
    for (int k = 2; k < polygon.count; ++k) {
      // A polygon 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2, 3; one with fewer than three
      // vertices gives none.
      triangle.vertexIndex[0] = polygon.index[0];
      triangle.vertexIndex[1] = polygon.index[k - 1];
      triangle.vertexIndex[2] = polygon.index[k];
      AddTriangle(triangle);
    }
  }

  // Reached after the polygons have been read, so fileName stays empty when loading stopped
  // earlier. A name too long for it is cut, still with its NUL.
  std::snprintf(fileName, sizeof fileName, "%s", name);
}

// The distance from the origin to the nearest of the box's six face planes: for x -2..3, y -1..4,
// z -5..6 it is 1.
float InnerRadius(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
  float r = 1e30f;
  for (const float bound : {minX, maxX, minY, maxY, minZ, maxZ}) r = std::fmin(r, std::fabs(bound));
  return r;
}

// The distance from the origin to the farthest of the box's eight corners: for x -2..3, y -1..4, z
// -5..6 that is (3, 4, 6), about 7.81.
float OuterRadius(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
  float r = -1e30f;
  for (const float x : {minX, maxX})
    for (const float y : {minY, maxY})
      for (const float z : {minZ, maxZ}) r = std::fmax(r, std::sqrt(x * x + y * y + z * z));
  return r;
}

void TRIMESH::GetBounds(float& minX, float& maxX, float& minY, float& maxY, float& minZ, float& maxZ,
                        float& outerRadius, float& innerRadius) const {
  // The limits start inside out so that the first vertex replaces both. A mesh without vertices
  // returns them as they are, with each minimum above its maximum.
  VECTOR3D lo{1e10f, 1e10f, 1e10f};
  VECTOR3D hi{-1e10f, -1e10f, -1e10f};
  for (int i = 0; i < MAX_MESH_VERTICES; ++i) {
    const VECTOR3D* v = meshVertices[i];
    if (!v) continue;
    lo = {std::fmin(lo.x, v->x), std::fmin(lo.y, v->y), std::fmin(lo.z, v->z)};
    hi = {std::fmax(hi.x, v->x), std::fmax(hi.y, v->y), std::fmax(hi.z, v->z)};
  }
  minX = lo.x;
  maxX = hi.x;
  minY = lo.y;
  maxY = hi.y;
  minZ = lo.z;
  maxZ = hi.z;
  innerRadius = InnerRadius(minX, maxX, minY, maxY, minZ, maxZ);
  outerRadius = OuterRadius(minX, maxX, minY, maxY, minZ, maxZ);
}
