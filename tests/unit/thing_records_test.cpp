// Thing records as the file documents them, byte by byte: blocks written here by hand at
// the documented offsets, each field a value of its own, are read into the right fields,
// and written back as the same bytes. A reader and writer that agreed on a wrong order
// would pass every test that only reads what the writer wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orv/bytestream.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A block of a class's size with each field's value put at its offset: a float at offset o
// holds o + 0.25, an int32 1000 + o, a flag byte o % 200 + 7. What no field claims (the
// references) stays zero.
struct BLOCK {
  explicit BLOCK(size_t size) : b(size, 0) {}
  BLOCK& F(size_t o) {
    const float v = static_cast<float>(o) + 0.25f;
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) b.at(o + i) = static_cast<uint8_t>(bits >> (8 * i));
    return *this;
  }
  BLOCK& I(size_t o) {
    const int32_t v = 1000 + static_cast<int32_t>(o);
    for (int i = 0; i < 4; ++i) b.at(o + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return *this;
  }
  BLOCK& Flag(size_t o) {
    b.at(o) = static_cast<uint8_t>(o % 200 + 7);
    return *this;
  }
  BLOCK& V(size_t o) { return F(o).F(o + 4).F(o + 8); }
  Bytes b;
};

float FAt(size_t o) {
  return static_cast<float>(o) + 0.25f;
}
int32_t IAt(size_t o) {
  return 1000 + static_cast<int32_t>(o);
}
uint8_t FlagAt(size_t o) {
  return static_cast<uint8_t>(o % 200 + 7);
}
VECTOR3D VAt(size_t o) {
  return {FAt(o), FAt(o + 4), FAt(o + 8)};
}

// The fields every thing stores first.
BLOCK ThingBlock(size_t size) {
  BLOCK k(size);
  for (size_t o = 0; o < 96; o += 12) k.V(o);
  k.I(96).I(100).F(104).F(108).Flag(112).Flag(113).Flag(114);
  for (size_t o = 115; o <= 139; o += 4) k.F(o);
  return k;
}

void ExpectThingFields(const THING& t) {
  EXPECT_EQ(t.position, VAt(0));
  EXPECT_EQ(t.prevPosition, VAt(12));
  EXPECT_EQ(t.up, VAt(24));
  EXPECT_EQ(t.right, VAt(36));
  EXPECT_EQ(t.forward, VAt(48));
  EXPECT_EQ(t.prevUp, VAt(60));
  EXPECT_EQ(t.prevRight, VAt(72));
  EXPECT_EQ(t.prevForward, VAt(84));
  EXPECT_EQ(t.segmentIndex, IAt(96));
  EXPECT_EQ(t.litSegment, IAt(100));
  EXPECT_EQ(t.radius, FAt(104));
  EXPECT_EQ(t.innerRadius, FAt(108));
  EXPECT_EQ(t.hitWall, FlagAt(112));
  EXPECT_EQ(t.ghost, FlagAt(113));
  EXPECT_EQ(t.dead, FlagAt(114));
  EXPECT_EQ(t.boxMinX, FAt(115));
  EXPECT_EQ(t.boxMaxX, FAt(119));
  EXPECT_EQ(t.boxMinY, FAt(123));
  EXPECT_EQ(t.boxMaxY, FAt(127));
  EXPECT_EQ(t.boxMinZ, FAt(131));
  EXPECT_EQ(t.boxMaxZ, FAt(135));
  EXPECT_EQ(t.pushDistance, FAt(139));
}

// A level file of the default cube holding one thing entry, class name and block as given.
Bytes LevelWithThing(const char* className, const Bytes& block) {
  ORVLEVEL level;
  TempDir dir;
  EXPECT_TRUE(level.SaveLevel(dir.File("cube.orv").c_str()));
  Bytes file = ReadFileBytes(dir.File("cube.orv"));
  file.resize(file.size() - 12);  // up to the end of the textures
  BYTEWRITER entry;
  entry.Int32(5);
  char name[THING_CLASS_NAME_SIZE] = {};
  std::strncpy(name, className, sizeof name - 1);
  entry.Bytes(name, sizeof name);
  entry.Int32(static_cast<int32_t>(block.size() + THING_IDENTITY_SIZE));
  entry.Bytes(block.data(), block.size());
  for (int i = 0; i < 3; ++i) entry.Int32(-1);
  file.insert(file.end(), entry.Data().begin(), entry.Data().end());
  return file;
}

// Loads the block through the level reader and hands the thing to check; then the same
// block read into a fresh object must be written back byte for byte.
template <typename T>
void CheckRecord(const char* className, const BLOCK& block, void (*check)(const T&)) {
  SCOPED_TRACE(className);
  TempDir dir;
  const Bytes file = LevelWithThing(className, block.b);
  WriteFileBytes(dir.File("thing.orv"), std::vector<unsigned char>(file.begin(), file.end()));
  ORVLEVEL level(dir.File("thing.orv").c_str());
  const T* loaded = dynamic_cast<const T*>(level.things[5]);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(typeid(*loaded), typeid(T));
  ExpectThingFields(*loaded);
  check(*loaded);

  T fresh;
  fresh.ReadBlock(block.b.data(), block.b.size());
  BYTEWRITER out;
  fresh.WriteBlock(out);
  EXPECT_EQ(out.Data(), block.b);
}

void CheckShot(const LASERSHOT& s) {
  EXPECT_EQ(s.shotLevel, IAt(143));
  EXPECT_EQ(s.soundOn, FlagAt(151));
  EXPECT_EQ(s.lastPosition, VAt(156));
  EXPECT_EQ(s.damage, FAt(168));
  EXPECT_EQ(s.speed, FAt(172));
}

BLOCK ShotBlock() {
  BLOCK k = ThingBlock(176);
  k.I(143).Flag(151).V(156).F(168).F(172);
  return k;
}

void CheckPickup(const PICKUP& p) {
  EXPECT_EQ(p.solidSteps, IAt(143));
}

TEST(ThingRecords, EveryClassAFileCarriesReadsAndWritesEachFieldAtItsOffset) {
  {
    BLOCK ship = ThingBlock(1229);
    ship.F(143).F(147);
    for (size_t o = 151; o <= 171; o += 4) ship.I(o);
    ship.Flag(175).Flag(176);
    for (size_t o = 177; o <= 197; o += 4) ship.I(o);
    ship.V(201).I(213).I(217).F(221);
    for (int line = 0; line < 10; ++line) {
      const std::string text = "line " + std::to_string(line);
      std::memcpy(&ship.b[225 + 100 * line], text.c_str(), text.size() + 1);
    }
    ship.I(1225);
    CheckRecord<SPACESHIP>("SPACESHIP", ship, [](const SPACESHIP& s) {
      EXPECT_EQ(s.energy, FAt(143));
      EXPECT_EQ(s.shield, FAt(147));
      EXPECT_EQ(s.laserLevel, IAt(151));
      EXPECT_EQ(s.secondaryKind, IAt(155));
      EXPECT_EQ(s.primaryCooldown, IAt(159));
      EXPECT_EQ(s.secondaryCooldown, IAt(163));
      EXPECT_EQ(s.playerControlled, IAt(167));
      EXPECT_EQ(s.team, IAt(171));
      EXPECT_EQ(s.dying, FlagAt(176));
      EXPECT_EQ(s.dyingCountdown, IAt(177));
      EXPECT_EQ(s.dodgeTimer, IAt(181));
      EXPECT_EQ(s.dodgeMode, IAt(185));
      EXPECT_EQ(s.target, IAt(189));
      EXPECT_EQ(s.skill, IAt(193));
      EXPECT_EQ(s.missiles, IAt(197));
      // A loaded ship starts out for where it stands, from a launcher of its own choice.
      EXPECT_EQ(s.goal, s.position);
      EXPECT_EQ(s.shipLevel, IAt(213));
      EXPECT_EQ(s.menuState, IAt(217));
      EXPECT_EQ(s.credits, FAt(221));
      for (int line = 0; line < 10; ++line) EXPECT_EQ(std::string(s.messages[line]), "line " + std::to_string(line));
      EXPECT_EQ(s.messageTimer, IAt(1225));
    });
    // The two fields a load draws anew, as the block itself holds them.
    SPACESHIP read;
    read.ReadBlock(ship.b.data(), ship.b.size());
    EXPECT_EQ(read.missileSide, FlagAt(175));
    EXPECT_EQ(read.goal, VAt(201));
  }
  CheckRecord<LASERSHOT>("LASERSHOT", ShotBlock(), CheckShot);
  CheckRecord<TEMPEST>("TEMPEST", ShotBlock(), [](const TEMPEST& t) { CheckShot(t); });
  {
    BLOCK explosion = ThingBlock(175);
    explosion.F(147).F(151).F(155).V(159);
    CheckRecord<EXPLOSION>("EXPLOSION", explosion, [](const EXPLOSION& e) {
      EXPECT_EQ(e.maxSize, FAt(147));
      EXPECT_EQ(e.growth, FAt(151));
      EXPECT_EQ(e.halfSize, FAt(155));
      EXPECT_EQ(e.centre, VAt(159));
      EXPECT_EQ(e.billboardTexture, ExplosionTexture);
    });
  }
  {
    BLOCK spark = ThingBlock(151);
    spark.F(143).F(147);
    CheckRecord<SPARK>("SPARK", spark, [](const SPARK& s) {
      EXPECT_EQ(s.life, FAt(143));
      EXPECT_EQ(s.decay, FAt(147));
    });
  }
  BLOCK pickup = ThingBlock(147);
  pickup.I(143);
  CheckRecord<P_SHIELD>("P_SHIELD", pickup, [](const P_SHIELD& p) { CheckPickup(p); });
  CheckRecord<P_ENERGY>("P_ENERGY", pickup, [](const P_ENERGY& p) { CheckPickup(p); });
  CheckRecord<P_TEMPEST>("P_TEMPEST", pickup, [](const P_TEMPEST& p) { CheckPickup(p); });
  CheckRecord<P_LASERBOOST>("P_LASERBOOST", pickup, [](const P_LASERBOOST& p) { CheckPickup(p); });
  CheckRecord<P_SHIPLEVEL>("P_SHIPLEVEL", pickup, [](const P_SHIPLEVEL& p) { CheckPickup(p); });
}

}  // namespace
