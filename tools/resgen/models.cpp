// The seven models of the game. Sizes are in file units; the game scales each model as
// it loads it (ship, energy and shield items 5x, laser, missile and laser item 10x, ship
// level item 30x), and a level's segments are about 200 units wide. Every model has its
// origin at the thing's centre, +z forward and +y up.
#include <cmath>
#include <cstdlib>
#include <string>

#include "lwob_writer.h"
#include "meshkit.h"
#include "resgen.h"

namespace {

constexpr VECTOR3D X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

// Mirrors a list of points across the x = 0 plane.
std::vector<VECTOR3D> MirrorX(std::vector<VECTOR3D> points) {
  for (VECTOR3D& p : points) p.x = -p.x;
  return points;
}

// The fighter: 30 units from gun to gun, so that the laser pair leaves from the muzzles
// at 15 units to either side and 15 ahead of the ship's centre; as tall as it is wide.
LwobObject SpaceShip() {
  ModelBuilder m;
  const int hull = m.AddMaterial({"Hull", 206, 210, 220});
  const int hullDark = m.AddMaterial({"HullDark", 120, 126, 140});
  const int accent = m.AddMaterial({"Accent", 215, 58, 40});
  const int canopy = m.AddMaterial({"Canopy", 70, 170, 230});
  const int frame = m.AddMaterial({"CanopyFrame", 60, 64, 74});
  const int engine = m.AddMaterial({"Engine", 92, 96, 108});
  const int exhaust = m.AddMaterial({"Exhaust", 255, 170, 60, true});
  const int gun = m.AddMaterial({"Gun", 70, 72, 82});
  const int muzzle = m.AddMaterial({"Muzzle", 255, 90, 60, true});

  // Fuselage: a pointed nose widening to the wing roots, narrowing to the tail.
  const float phase = static_cast<float>(M_PI) / 8;
  Loft(m,
       {Apex({0, -0.04f, 3.15f}), MakeRing({0, 0, 2.3f}, X, Y, 0.24f, 0.18f, 8, phase),
        MakeRing({0, 0.02f, 1.1f}, X, Y, 0.5f, 0.36f, 8, phase),
        MakeRing({0, 0.02f, -0.5f}, X, Y, 0.64f, 0.44f, 8, phase),
        MakeRing({0, 0, -2.0f}, X, Y, 0.56f, 0.4f, 8, phase),
        MakeRing({0, 0, -2.6f}, X, Y, 0.42f, 0.32f, 8, phase)},
       {accent, hull, hull, hull, hullDark}, hullDark, hullDark);

  // Canopy: a faceted bubble set into the fuselage's back, ahead of the wings.
  const std::vector<VECTOR3D> canopyBase = {{0, 0.2f, 2.05f},   {0.28f, 0.26f, 1.4f},  {0.34f, 0.32f, 0.5f},
                                            {0, 0.36f, -0.25f}, {-0.34f, 0.32f, 0.5f}, {-0.28f, 0.26f, 1.4f}};
  std::vector<VECTOR3D> canopyTop;
  for (const VECTOR3D& p : canopyBase) canopyTop.push_back({p.x * 0.5f, 0.66f, 0.72f + (p.z - 0.72f) * 0.6f});
  Prism(m, canopyBase, canopyTop, canopy, canopy);
  Box(m, {-0.04f, 0.3f, -0.2f}, {0.04f, 0.69f, 0.25f}, frame);  // the frame behind the pilot

  for (const float side : {1.0f, -1.0f}) {
    auto mirror = [side](std::vector<VECTOR3D> p) { return side > 0 ? p : MirrorX(std::move(p)); };
    // Swept wing in two panels: the outer one in the accent colour.
    Prism(m,
          mirror({{0.5f, 0.06f, 0.7f}, {2.0f, 0.02f, -0.75f}, {2.0f, 0.02f, -1.95f}, {0.5f, 0.06f, -2.3f}}),
          mirror({{0.5f, -0.14f, 0.7f}, {2.0f, -0.1f, -0.75f}, {2.0f, -0.1f, -1.95f}, {0.5f, -0.14f, -2.3f}}),
          hull, hullDark);
    Prism(m,
          mirror({{2.0f, 0.02f, -0.75f}, {2.8f, 0.0f, -1.35f}, {2.8f, 0.0f, -1.95f}, {2.0f, 0.02f, -1.95f}}),
          mirror(
              {{2.0f, -0.1f, -0.75f}, {2.8f, -0.08f, -1.35f}, {2.8f, -0.08f, -1.95f}, {2.0f, -0.1f, -1.95f}}),
          accent, hullDark);

    // Gun pod at the wing tip, its barrel reaching forward.
    const float gx = 2.86f * side;
    Loft(m,
         {MakeRing({gx, -0.04f, -2.15f}, X, Y, 0.11f, 0.11f, 6),
          MakeRing({gx, -0.04f, -1.9f}, X, Y, 0.18f, 0.18f, 6),
          MakeRing({gx, -0.04f, 0.35f}, X, Y, 0.18f, 0.18f, 6),
          MakeRing({gx, -0.04f, 0.6f}, X, Y, 0.09f, 0.09f, 6),
          MakeRing({gx, -0.04f, 1.8f}, X, Y, 0.09f, 0.09f, 6)},
         {gun, gun, gun, gun}, gun, muzzle);

    // Engine nacelle along the fuselage, glowing at its nozzle.
    const float ex = 0.78f * side;
    const float p8 = static_cast<float>(M_PI) / 8;
    Loft(m,
         {MakeRing({ex, -0.12f, -0.4f}, X, Y, 0.16f, 0.14f, 8, p8),
          MakeRing({ex, -0.12f, -0.9f}, X, Y, 0.33f, 0.3f, 8, p8),
          MakeRing({ex, -0.12f, -2.5f}, X, Y, 0.33f, 0.3f, 8, p8),
          MakeRing({ex, -0.12f, -2.85f}, X, Y, 0.27f, 0.24f, 8, p8)},
         {engine, hullDark, engine}, engine, exhaust);
  }

  // A ring wing round the gun barrels' roots, held by a dorsal and a ventral strut: the guns
  // fire 15 units from the centre, and a centre-aimed pair must find the ship in that reach
  // however it is rolled. The ring sits ahead of the centre, where it stays outside the view
  // of a camera riding in the ship.
  Torus(m, {0, -0.04f, 0.65f}, X, Y, 2.86f, 0.1f, 24, 6, hull, 0.3f);
  const float t = 0.05f;
  for (const float up : {1.0f, -1.0f}) {
    auto strut = [t, up](float side, float y, float z) { return VECTOR3D{side * t, up * y - 0.04f, z}; };
    Prism(m, {strut(1, 0.3f, 1.1f), strut(1, 1.9f, 0.85f), strut(1, 1.9f, 0.45f), strut(1, 0.3f, 0.2f)},
          {strut(-1, 0.3f, 1.1f), strut(-1, 1.9f, 0.85f), strut(-1, 1.9f, 0.45f), strut(-1, 0.3f, 0.2f)},
          hull, hullDark);
    Prism(m, {strut(1, 1.9f, 0.85f), strut(1, 2.8f, 0.8f), strut(1, 2.8f, 0.5f), strut(1, 1.9f, 0.45f)},
          {strut(-1, 1.9f, 0.85f), strut(-1, 2.8f, 0.8f), strut(-1, 2.8f, 0.5f), strut(-1, 1.9f, 0.45f)},
          accent, accent);
  }

  // Tail fin: root in the hull colour, tip in the accent colour.
  Prism(m, {{t, 0.3f, -0.9f}, {t, 0.8f, -2.0f}, {t, 0.8f, -2.6f}, {t, 0.3f, -2.55f}},
        {{-t, 0.3f, -0.9f}, {-t, 0.8f, -2.0f}, {-t, 0.8f, -2.6f}, {-t, 0.3f, -2.55f}}, hull, hullDark);
  Prism(m, {{t, 0.8f, -2.0f}, {t, 1.1f, -2.55f}, {t, 1.1f, -2.85f}, {t, 0.8f, -2.6f}},
        {{-t, 0.8f, -2.0f}, {-t, 1.1f, -2.55f}, {-t, 1.1f, -2.85f}, {-t, 0.8f, -2.6f}}, accent, accent);
  return m.Build();
}

// The laser bolt: a white spindle, so that the colour of its laser level shows true.
LwobObject LaserBolt() {
  ModelBuilder m;
  const int core = m.AddMaterial({"Core", 255, 255, 255, true});
  const int sheath = m.AddMaterial({"Sheath", 220, 220, 220, true});
  const int tip = m.AddMaterial({"Tip", 235, 235, 235});
  Loft(m,
       {Apex({0, 0, 0.8f}), MakeRing({0, 0, 0.45f}, X, Y, 0.09f, 0.09f, 6),
        MakeRing({0, 0, 0.15f}, X, Y, 0.13f, 0.13f, 6), MakeRing({0, 0, -0.15f}, X, Y, 0.13f, 0.13f, 6),
        MakeRing({0, 0, -0.45f}, X, Y, 0.09f, 0.09f, 6), Apex({0, 0, -0.7f})},
       {tip, sheath, core, sheath, tip}, tip, tip);
  return m.Build();
}

// The missile: red nose, white body with a yellow band, cross-shaped tail fins and
// canards, a glowing nozzle.
LwobObject Tempest() {
  ModelBuilder m;
  const int nose = m.AddMaterial({"Nose", 210, 45, 35});
  const int body = m.AddMaterial({"Body", 228, 228, 222});
  const int band = m.AddMaterial({"Band", 240, 196, 40});
  const int fin = m.AddMaterial({"Fin", 84, 90, 104});
  const int nozzle = m.AddMaterial({"Nozzle", 70, 70, 76});
  const int flame = m.AddMaterial({"Flame", 255, 150, 50, true});
  const float r = 0.14f;
  Loft(m,
       {Apex({0, 0, 0.95f}), MakeRing({0, 0, 0.62f}, X, Y, 0.12f, 0.12f, 8),
        MakeRing({0, 0, 0.45f}, X, Y, r, r, 8), MakeRing({0, 0, 0.33f}, X, Y, r, r, 8),
        MakeRing({0, 0, -0.62f}, X, Y, r, r, 8), MakeRing({0, 0, -0.72f}, X, Y, 0.11f, 0.11f, 8)},
       {nose, nose, band, body, nozzle}, nozzle, flame);
  const float t = 0.018f;
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(M_PI) / 4 + static_cast<float>(k) * static_cast<float>(M_PI) / 2;
    const VECTOR3D out{std::cos(a), std::sin(a), 0};
    const VECTOR3D thick = Cross(Z, out) * t;
    auto fin2d = [&](float along, float radial) { return out * radial + Z * along; };
    const std::vector<VECTOR3D> tail = {fin2d(-0.3f, 0.12f), fin2d(-0.55f, 0.38f), fin2d(-0.72f, 0.38f),
                                        fin2d(-0.7f, 0.12f)};
    const std::vector<VECTOR3D> canard = {fin2d(0.3f, 0.12f), fin2d(0.2f, 0.24f), fin2d(0.12f, 0.24f),
                                          fin2d(0.12f, 0.12f)};
    for (const auto* shape : {&tail, &canard}) {
      std::vector<VECTOR3D> a, b;
      for (const VECTOR3D& p : *shape) {
        a.push_back(p + thick);
        b.push_back(p - thick);
      }
      Prism(m, a, b, fin, fin);
    }
  }
  return m.Build();
}

// Shield item: a heater shield with a domed blue face, a silver bevel, a gold edge and a
// white cross through it, the same from both sides.
LwobObject ShieldItem() {
  ModelBuilder m;
  const int face = m.AddMaterial({"ShieldFace", 40, 110, 230});
  const int bevel = m.AddMaterial({"ShieldBevel", 200, 208, 222});
  const int edge = m.AddMaterial({"ShieldEdge", 236, 186, 60});
  const int cross = m.AddMaterial({"ShieldCross", 250, 250, 250});
  const std::vector<VECTOR3D> outline = {{-1.3f, 1.6f, 0},    {1.3f, 1.6f, 0},    {1.3f, 0.4f, 0},
                                         {1.12f, -0.5f, 0},   {0.75f, -1.22f, 0}, {0, -1.9f, 0},
                                         {-0.75f, -1.22f, 0}, {-1.12f, -0.5f, 0}, {-1.3f, 0.4f, 0}};
  const VECTOR3D middle{0, 0.05f, 0};
  auto ring = [&](float scale, float z) {
    Ring r{middle + Z * z, {}};
    for (const VECTOR3D& p : outline) r.points.push_back(middle + (p - middle) * scale + Z * z);
    return r;
  };
  Loft(m,
       {Apex(middle - Z * 0.34f), ring(0.8f, -0.26f), ring(1.0f, -0.15f), ring(1.0f, 0.15f),
        ring(0.8f, 0.26f), Apex(middle + Z * 0.34f)},
       {face, bevel, edge, bevel, face}, face, face);
  Box(m, {-0.2f, -1.15f, -0.42f}, {0.2f, 1.25f, 0.42f}, cross);
  Box(m, {-0.85f, 0.25f, -0.42f}, {0.85f, 0.65f, 0.42f}, cross);
  return m.Build();
}

// Energy item: an upright power cell in a green casing with metal ends, a glowing band
// round its middle and a brass terminal on top.
LwobObject EnergyItem() {
  ModelBuilder m;
  const int metal = m.AddMaterial({"CellMetal", 196, 200, 210});
  const int casing = m.AddMaterial({"CellCasing", 40, 160, 74});
  const int glow = m.AddMaterial({"CellGlow", 190, 255, 90, true});
  const int brass = m.AddMaterial({"CellTerminal", 232, 180, 64});
  const float r = 0.82f;
  auto ring = [&](float y, float radius) { return MakeRing({0, y, 0}, Z, X, radius, radius, 10); };
  Loft(m,
       {ring(-1.62f, 0.66f), ring(-1.5f, r), ring(-1.2f, r), ring(-0.3f, r), ring(-0.25f, r * 1.04f),
        ring(0.15f, r * 1.04f), ring(0.2f, r), ring(1.1f, r), ring(1.4f, r), ring(1.5f, 0.66f)},
       {metal, metal, casing, casing, glow, casing, casing, metal, metal}, metal, metal);
  Loft(m, {ring(1.45f, 0.28f), ring(1.78f, 0.28f), ring(1.84f, 0.2f)}, {brass, brass}, brass, brass);
  // Two glowing charge marks up the casing, front and back.
  for (const float side : {1.0f, -1.0f}) {
    const float z = r * side * 1.0f;
    Box(m, {-0.12f, 0.35f, z - 0.05f}, {0.12f, 0.95f, z + 0.05f}, glow);
    Box(m, {-0.12f, -1.05f, z - 0.05f}, {0.12f, -0.45f, z + 0.05f}, glow);
  }
  return m.Build();
}

// Laser boost item: a long red crystal held by four prongs inside a gold ring.
LwobObject LaserBoostItem() {
  ModelBuilder m;
  const int crystal = m.AddMaterial({"Crystal", 240, 44, 56});
  const int crystalCore = m.AddMaterial({"CrystalCore", 255, 120, 110, true});
  const int gold = m.AddMaterial({"RingGold", 240, 190, 60});
  const float p = static_cast<float>(M_PI) / 8;
  Loft(m,
       {Apex({0, 0.9f, 0}), MakeRing({0, 0.22f, 0}, Z, X, 0.36f, 0.36f, 8, p),
        MakeRing({0, 0.04f, 0}, Z, X, 0.38f, 0.38f, 8, p), MakeRing({0, -0.04f, 0}, Z, X, 0.38f, 0.38f, 8, p),
        MakeRing({0, -0.22f, 0}, Z, X, 0.36f, 0.36f, 8, p), Apex({0, -0.9f, 0})},
       {crystal, crystal, crystalCore, crystal, crystal}, crystal, crystal);
  Torus(m, {0, 0, 0}, Z, X, 0.64f, 0.07f, 16, 4, gold);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * static_cast<float>(M_PI) / 2;
    const VECTOR3D out = Z * std::cos(a) + X * std::sin(a);
    const VECTOR3D side = Cross(Y, out) * 0.04f;
    const VECTOR3D in = out * 0.34f, far = out * 0.62f, up = Y * 0.05f;
    Prism(m, {in - side - up, far - side - up, far - side + up, in - side + up},
          {in + side - up, far + side - up, far + side + up, in + side + up}, gold, gold);
  }
  return m.Build();
}

// Ship level item: a faceted gold star on a blue disc with a silver rim.
LwobObject ShipLevelItem() {
  ModelBuilder m;
  const int gold = m.AddMaterial({"StarGold", 250, 200, 60});
  const int disc = m.AddMaterial({"Disc", 44, 84, 200});
  const int rim = m.AddMaterial({"DiscRim", 200, 206, 220});
  std::vector<VECTOR3D> star;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(M_PI) / 2 + static_cast<float>(i) * static_cast<float>(M_PI) / 5;
    const float r = i % 2 ? 0.13f : 0.31f;
    star.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  Bipyramid(m, star, {0, 0, 0.085f}, {0, 0, -0.085f}, gold, gold);
  Loft(m,
       {MakeRing({0, 0, -0.035f}, X, Y, 0.2f, 0.2f, 16), MakeRing({0, 0, -0.02f}, X, Y, 0.22f, 0.22f, 16),
        MakeRing({0, 0, 0.02f}, X, Y, 0.22f, 0.22f, 16), MakeRing({0, 0, 0.035f}, X, Y, 0.2f, 0.2f, 16)},
       {rim, rim, rim}, disc, disc);
  return m.Build();
}

void WriteModels(const std::string& dir) {
  const struct {
    const char* file;
    LwobObject (*build)();
  } models[] = {
      {"SpaceShip.lwo", SpaceShip},      {"LaserBase.lwo", LaserBolt}, {"Tempest.lwo", Tempest},
      {"pShield.lwo", ShieldItem},       {"pEnergy.lwo", EnergyItem},  {"pLaserBoost.lwo", LaserBoostItem},
      {"pShipLevel.lwo", ShipLevelItem},
  };
  for (const auto& model : models)
    if (!WriteLwob(dir + "/" + model.file, model.build())) std::exit(1);
}

}  // namespace

ORV_RESOURCE_WRITER(m30_models, WriteModels);
