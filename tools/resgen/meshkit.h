// Building blocks for the game's models. The game draws models in flat surface colours
// without light sources, so the builder bakes the shading in: every face takes its
// material's colour at one of a few brightness steps, chosen from its normal and a fixed
// key and fill light, and each step becomes a surface of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lwob_writer.h"
#include "orv/vector3d.h"

struct Material {
  std::string name;
  uint8_t red, green, blue;
  bool glows = false;  // drawn at full brightness from every side
};

class ModelBuilder {
 public:
  int AddMaterial(const Material& material);
  int Point(VECTOR3D p);
  // A convex, planar face. Its winding is fixed so that it faces away from inside.
  void Face(std::vector<int> points, int material, VECTOR3D inside);
  // The object in LightWave form: faces clockwise from outside in LightWave's left-handed
  // axes (their normals by the right-hand rule point out), one surface per material and
  // brightness step that is used.
  LwobObject Build() const;

 private:
  struct BuiltFace {
    std::vector<int> points;  // counter-clockwise seen from outside
    int material;
    VECTOR3D normal;
  };
  std::vector<Material> materials_;
  std::vector<VECTOR3D> points_;
  std::vector<BuiltFace> faces_;
};

// A closed ring of points around centre in the plane of u and v (unit vectors), with
// radii ru along u and rv along v, starting at angle phase.
struct Ring {
  VECTOR3D centre;
  std::vector<VECTOR3D> points;  // one point: an apex
};
Ring MakeRing(VECTOR3D centre, VECTOR3D u, VECTOR3D v, float ru, float rv, int sides, float phase = 0.0f);
Ring Apex(VECTOR3D p);

// A skin through the rings in order, band i between ring i and ring i + 1 in
// bandMaterials[i]; first and last ring are closed by a flat cap (or meet in their apex).
void Loft(ModelBuilder& model, const std::vector<Ring>& rings, const std::vector<int>& bandMaterials,
          int startCap, int endCap);

// The convex solid between two polygons with the same number of corners, corresponding
// in order: caps in capMaterial, the sides in sideMaterial.
void Prism(ModelBuilder& model, const std::vector<VECTOR3D>& a, const std::vector<VECTOR3D>& b,
           int capMaterial, int sideMaterial);
// An axis-aligned box.
void Box(ModelBuilder& model, VECTOR3D lo, VECTOR3D hi, int material);
// A closed outline joined to a point on either side of it (a cut gem, a faceted star).
void Bipyramid(ModelBuilder& model, const std::vector<VECTOR3D>& outline, VECTOR3D front, VECTOR3D back,
               int frontMaterial, int backMaterial);
// A ring-shaped tube around centre in the plane of u and v; its cross-section reaches tube
// out from the ring and tubeAlong (tube when 0) along the ring's axis, u x v.
void Torus(ModelBuilder& model, VECTOR3D centre, VECTOR3D u, VECTOR3D v, float radius, float tube,
           int segments, int tubeSides, int material, float tubeAlong = 0.0f);
