// Triangle meshes read from LightWave LWOB object files, drawn in flat surface colours
// lit by an ambient colour of the caller's choice, with their bounding box and radii.
#pragma once

#include <cstdint>
#include <cstdio>

#include "orv/vector3d.h"

constexpr int MAX_MESH_VERTICES = 1000;
constexpr int MAX_MESH_TRIANGLES = 3000;
constexpr int MAX_MESH_SURFACES = 200;
// Surface names listed from an SRFS chunk, and vertex indices kept of one polygon.
constexpr int MAX_SURFACE_NAMES = 100;
constexpr int MAX_POLYGON_VERTICES = 300;
// Mesh display lists take names 1 .. MESH_LIST_LIMIT - 1.
constexpr int MESH_LIST_LIMIT = 1000;

struct TRIANGLE {
  int32_t vertexIndex[3] = {-1, -1, -1};
  float normal[3] = {0.0f, 0.0f, 0.0f};
  int32_t surface = 0;
};
static_assert(sizeof(TRIANGLE) == 28, "three indices, a normal and a surface number");

// A surface's flat colour, each component 0..1.
struct MESHCOLOUR {
  float red, green, blue;
};
static_assert(sizeof(MESHCOLOUR) == 12);

// Tools that only read and write level files have no model files beside them: with model
// files off, a named TRIMESH records nothing and stays empty (on by default).
void SetModelFilesRead(bool enabled);

class TRIMESH {
 public:
  // Loads the file at once when a name is given; a null name gives an empty mesh.
  TRIMESH(const char* fileName, float scale);
  ~TRIMESH();
  TRIMESH(const TRIMESH&) = delete;
  TRIMESH& operator=(const TRIMESH&) = delete;

  void LoadLwob(const char* fileName, float scale);
  // Takes the first free slot; a full table drops the vertex.
  void AddVertex(float x, float y, float z);
  // Stores a copy with its normal computed from the three vertices; a triangle naming a
  // missing vertex, or one that finds the table full, is dropped.
  void AddTriangle(const TRIANGLE& triangle);

  // The renderer's part of the mesh (its display list and the draw), which needs a current
  // context; nothing else of the mesh does.
  // Draws the mesh at position, turned so that its z, y and x axes point along the given
  // directions, each surface colour multiplied by the ambient colour. The view is the
  // camera's: eye, viewing direction and up vector, as the frame sets them.
  void DrawMesh(const VECTOR3D& eye, const VECTOR3D& viewForward, const VECTOR3D& viewUp, VECTOR3D position,
                VECTOR3D zAxis, VECTOR3D yAxis, VECTOR3D xAxis, float ambientRed, float ambientGreen,
                float ambientBlue);

  void GetBounds(float& minX, float& maxX, float& minY, float& maxY, float& minZ, float& maxZ,
                 float& outerRadius, float& innerRadius) const;

  VECTOR3D** meshVertices;
  TRIANGLE** meshTriangles;
  MESHCOLOUR** surfaceColours;
  char fileName[512];
  uint8_t listAllocated;
  // Set by a caller to have the next DrawMesh record the list again.
  uint8_t listDirty;
  int32_t meshList;

 private:
  void RecordList();
  void CheckGLError(const char* during);

  bool glErrorReported_ = false;
  uint32_t listContext_ = 0;  // the GL context meshList is a name in
};

// The largest sphere about the origin inside the bounds, and the smallest one holding them.
float InnerRadius(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
float OuterRadius(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

// Searches the open LWOB file for a chunk (from the first chunk when rewind is set) and
// returns its size with the file at its data; 0 when the file ends first, with an error
// beep if asked. Never reports a size beyond the end of the file.
uint32_t FindChunk(FILE* file, const char* id, bool rewind, bool beep);

// Walks sub-chunks (identifier, 16-bit big-endian size, data) from the start of data and
// returns the size of the first one named id, with the offset of its data in position;
// -1 when the walk reaches length. A header may begin anywhere before length, so the
// caller keeps at least 8 readable bytes after it.
int32_t FindSubChunk(const uint8_t* data, int32_t length, const char* id, int32_t& position);
