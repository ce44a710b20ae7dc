/*
 * Builds closed shapes out of flat faces and turns them into an LwobObject with the shading baked
 * into its surface colours. The shape functions add points to a ModelBuilder and pass Face their
 * indices with a reference point on the solid's side, so they need not care about winding. Face
 * settles the orientation and normal; Build later picks a brightness from that normal and creates
 * the surfaces. Materials and points are only ever appended, so their indices stay valid
 * throughout.
 */
#include "meshkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orv/trimesh.h"

namespace {

// The vector must have a length above zero, as nothing here guards the division.
VECTOR3D Normalised(VECTOR3D v) {
  return v / Length(v);
}

// Newell's normal: well defined for any simple polygon, planar or nearly so.
VECTOR3D PolygonNormal(const std::vector<VECTOR3D>& p) {
  VECTOR3D n{0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) {
    const VECTOR3D& a = p[i];
    const VECTOR3D& b = p[(i + 1) % p.size()];
    // The sum points to the side from which the corners run counter-clockwise, and its length is
    // twice the area: a unit square gives 2. Fewer than three corners give zero.
    n += {(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return n;
}

// Key light from above, ahead and a little to the side; a weak fill from below behind.
const VECTOR3D kKeyLight = Normalised({0.35f, 0.85f, 0.45f});
const VECTOR3D kFillLight = Normalised({-0.4f, -0.5f, -0.75f});
// Kept in ascending order, because Build takes the last entry as full brightness for glowing
// materials; kStepCount must match the number of entries.
constexpr float kSteps[] = {0.42f, 0.56f, 0.70f, 0.85f, 1.0f};
constexpr int kStepCount = 5;

int BrightnessStep(VECTOR3D normal) {
  // A face turned straight at the key light gets 0.36 + 0.64 = 1.0, the last step. One facing
  // straight up gets about 0.89, which is nearest to 0.85, so index 3. A face that neither light
  // reaches has 0.36 and falls to index 0.
  const float light = 0.36f + 0.64f * std::max(0.0f, Dot(normal, kKeyLight)) +
                      0.25f * std::max(0.0f, Dot(normal, kFillLight));
  int best = 0;
  for (int s = 1; s < kStepCount; ++s)
    if (std::fabs(kSteps[s] - light) < std::fabs(kSteps[best] - light)) best = s;
  return best;
}

[[noreturn]] void TooBig(const char* what) {
  std::fprintf(stderr, "orvresgen: model has too many %s\n", what);
  std::exit(1);
}

}  // namespace

int ModelBuilder::AddMaterial(const Material& material) {
  materials_.push_back(material);
  return static_cast<int>(materials_.size()) - 1;
}

// Equal positions are not merged; every call takes a new index and counts towards the limit
// checked in Build.
int ModelBuilder::Point(VECTOR3D p) {
  points_.push_back(p);
  return static_cast<int>(points_.size()) - 1;
}

void ModelBuilder::Face(std::vector<int> points, int material, VECTOR3D inside) {
  std::vector<VECTOR3D> corners;
  VECTOR3D centroid{0, 0, 0};
  for (const int p : points) {
    corners.push_back(points_[p]);
    centroid += points_[p];
  }
  centroid /= static_cast<float>(points.size());
  VECTOR3D n = PolygonNormal(corners);
  // This also keeps Normalised below from dividing by zero.
  if (Length(n) < 1e-9f) return;  // degenerate: nothing to see
  // A negative product means the normal points towards the inside point, so the corner order and
  // the normal are flipped together. The inside point must lie clearly off the face's plane, or
  // the sign decides nothing.
  if (Dot(n, centroid - inside) < 0) {
    std::reverse(points.begin(), points.end());
    n = -n;
  }
  faces_.push_back({std::move(points), material, Normalised(n)});
}

LwobObject ModelBuilder::Build() const {
  LwobObject object;
  object.points = points_;
  // Surfaces in the order of their first use, so the file is the same on every run.
  std::vector<int> surfaceOf(materials_.size() * kStepCount, -1);
  size_t triangles = 0;
  for (const BuiltFace& face : faces_) {
    const Material& m = materials_[face.material];
    const int step = m.glows ? kStepCount - 1 : BrightnessStep(face.normal);
    // One slot per pair of material and step: material 2 at step 3 uses 2 * 5 + 3 = 13. It is a
    // reference, so the number assigned below is remembered for later faces.
    int& surface = surfaceOf[face.material * kStepCount + step];
    if (surface < 0) {
      surface = static_cast<int>(object.surfaces.size());
      const float k = kSteps[step];
      // Red 206 at step index 3 becomes 206 * 0.85 = 175.1, stored as 175, in a surface whose name
      // ends in _4.
      auto shade = [k](uint8_t c) { return static_cast<uint8_t>(std::lround(c * k)); };
      object.surfaces.push_back(
          {m.name + "_" + std::to_string(step + 1), shade(m.red), shade(m.green), shade(m.blue)});
    }
    // Counter-clockwise seen from outside in our right-handed numbers is clockwise in
    // LightWave's left-handed axes, as LightWave itself writes a visible face.
    LwobPolygon polygon{face.points, surface};
    object.polygons.push_back(std::move(polygon));
    // A polygon of n corners splits into n - 2 triangles, so an eight-sided cap counts as 6. The
    // subtraction cannot wrap, since Face drops anything with fewer than three corners.
    triangles += face.points.size() - 2;
  }
  if (object.points.size() > MAX_MESH_VERTICES) TooBig("points");
  if (triangles > MAX_MESH_TRIANGLES) TooBig("triangles");
  if (object.surfaces.size() > MAX_SURFACE_NAMES) TooBig("surfaces");
  return object;
}

Ring MakeRing(VECTOR3D centre, VECTOR3D u, VECTOR3D v, float ru, float rv, int sides, float phase) {
  Ring ring{centre, {}};
  for (int i = 0; i < sides; ++i) {
    // The angle runs from u towards v and stops one step short of a full turn; the first point is
    // not repeated, so users of the ring wrap their index.
    const float a =
        phase + 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(sides);
    ring.points.push_back(centre + u * (ru * std::cos(a)) + v * (rv * std::sin(a)));
  }
  return ring;
}

Ring Apex(VECTOR3D p) {
  return {p, {p}};
}

// Needs at least two rings and a material for each gap between them. Neighbouring rings must have
// equal point counts unless one is an apex.
void Loft(ModelBuilder& model, const std::vector<Ring>& rings, const std::vector<int>& bandMaterials,
          int startCap, int endCap) {
  std::vector<std::vector<int>> ids;
  for (const Ring& r : rings) {
    std::vector<int> row;
    for (const VECTOR3D& p : r.points) row.push_back(model.Point(p));
    ids.push_back(row);
  }
  for (size_t b = 0; b + 1 < rings.size(); ++b) {
    const std::vector<int>& lo = ids[b];
    const std::vector<int>& hi = ids[b + 1];
    const VECTOR3D inside = (rings[b].centre + rings[b + 1].centre) * 0.5f;
    // Between an apex and a ring of eight this gives eight triangles; between two full rings, one
    // quad per side.
    const size_t n = std::max(lo.size(), hi.size());
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      std::vector<int> face;
      if (lo.size() > 1) face.insert(face.end(), {lo[i], lo[j]});
      if (lo.size() == 1) face.push_back(lo[0]);
      // The second ring's edge is added backwards so that the corners go round the quad instead of
      // crossing it.
      if (hi.size() > 1) face.insert(face.end(), {hi[j], hi[i]});
      if (hi.size() == 1) face.push_back(hi[0]);
      model.Face(face, bandMaterials[b], inside);
    }
  }
  // An apex has one point and gets no cap. The neighbouring ring's centre serves as the inside
  // point because the cap's own centre lies in its plane.
  if (rings.front().points.size() > 2) model.Face(ids.front(), startCap, rings[1].centre);
  if (rings.back().points.size() > 2) model.Face(ids.back(), endCap, rings[rings.size() - 2].centre);
}

void Prism(ModelBuilder& model, const std::vector<VECTOR3D>& a, const std::vector<VECTOR3D>& b,
           int capMaterial, int sideMaterial) {
  VECTOR3D inside{0, 0, 0};
  std::vector<int> ia, ib;
  for (const VECTOR3D& p : a) {
    ia.push_back(model.Point(p));
    inside += p;
  }
  for (const VECTOR3D& p : b) {
    ib.push_back(model.Point(p));
    inside += p;
  }
  // The mean of all corners lies within a convex solid, so one inside point serves every face.
  inside /= static_cast<float>(a.size() + b.size());
  model.Face(ia, capMaterial, inside);
  model.Face(ib, capMaterial, inside);
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t j = (i + 1) % a.size();
    model.Face({ia[i], ia[j], ib[j], ib[i]}, sideMaterial, inside);
  }
}

void Box(ModelBuilder& model, VECTOR3D lo, VECTOR3D hi, int material) {
  Prism(model, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}},
        {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, material, material);
}

void Bipyramid(ModelBuilder& model, const std::vector<VECTOR3D>& outline, VECTOR3D front, VECTOR3D back,
               int frontMaterial, int backMaterial) {
  std::vector<int> ids;
  VECTOR3D centre{0, 0, 0};
  for (const VECTOR3D& p : outline) {
    ids.push_back(model.Point(p));
    centre += p;
  }
  centre /= static_cast<float>(outline.size());
  const int f = model.Point(front);
  const int k = model.Point(back);
  for (size_t i = 0; i < ids.size(); ++i) {
    const size_t j = (i + 1) % ids.size();
    // Each facet faces away from the line through both tips, which a star's notches need.
    const VECTOR3D edgeMid = (outline[i] + outline[j]) * 0.5f;
    const VECTOR3D axis = Normalised(front - back);
    const VECTOR3D onAxis = centre + axis * Dot(edgeMid - centre, axis);
    // The inside point starts on the axis level with the edge and moves away from the facet's own
    // tip by half that tip's distance from the centre. With tips at z = 0.085 and -0.085 around
    // the origin, front facets are judged from z = -0.0425.
    model.Face({ids[i], ids[j], f}, frontMaterial, onAxis - (front - centre) * 0.5f);
    model.Face({ids[i], ids[j], k}, backMaterial, onAxis - (back - centre) * 0.5f);
  }
}

void Torus(ModelBuilder& model, VECTOR3D centre, VECTOR3D u, VECTOR3D v, float radius, float tube,
           int segments, int tubeSides, int material, float tubeAlong) {
  // u and v must not be parallel, or the cross product has no length to normalise.
  const VECTOR3D axis = Normalised(Cross(u, v));
  if (tubeAlong <= 0.0f) tubeAlong = tube;
  std::vector<std::vector<int>> ids(segments);
  std::vector<VECTOR3D> tubeCentres;
  for (int s = 0; s < segments; ++s) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(s) / static_cast<float>(segments);
    const VECTOR3D out = u * std::cos(a) + v * std::sin(a);
    tubeCentres.push_back(centre + out * radius);
    for (const VECTOR3D& p : MakeRing(tubeCentres.back(), out, axis, tube, tubeAlong, tubeSides).points)
      ids[s].push_back(model.Point(p));
  }
  for (int s = 0; s < segments; ++s) {
    // Wrapping joins the last segment to the first, closing the tube.
    const int t = (s + 1) % segments;
    // The reference lies within the tube, not at the centre of the torus; measured from there,
    // faces around the hole would be turned into the tube.
    const VECTOR3D inside = (tubeCentres[s] + tubeCentres[t]) * 0.5f;
    for (int i = 0; i < tubeSides; ++i) {
      const int j = (i + 1) % tubeSides;
      model.Face({ids[s][i], ids[s][j], ids[t][j], ids[t][i]}, material, inside);
    }
  }
}
