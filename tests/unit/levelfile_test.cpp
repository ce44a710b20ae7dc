/*
 * Checks how levels are read and written, against bytes laid out by hand and against the program's
 * own saved files. A file is a 39-byte header and six lists: vertices, segments, textures, things,
 * lights and points. Each entry starts with its slot number, and -1 in that place ends the list.
 * FILEBYTES builds such bytes without the writer; a test loads them and looks at the tables, or
 * saves a level and compares bytes at offsets that follow from the record sizes. MessageCapture
 * gathers the message boxes, so refusals are judged by their text as well as by what was kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/soundeffect.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/systemreason.h"
#include "orv/tempest.h"
#include "orv/texture.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds level files by hand, independently of the writer under test.
struct FILEBYTES {
  Bytes b;
  int32_t doorCorner = 0;  // written into every side's tail, when the tail holds it
  FILEBYTES& I32(int32_t v) {
    // Low byte first, through an unsigned value so that the shift of a negative number is well
    // defined: 736 (0x2E0) becomes E0 02 00 00 and -1 four FF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  FILEBYTES& F32(float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    return I32(v);
  }
  // Pads with zeros up to the field and cuts what is longer. A text that fills the field gets no
  // NUL, which the tests of unterminated names use.
  FILEBYTES& Str(const std::string& s, size_t field) {
    for (size_t i = 0; i < field; ++i) b.push_back(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    return *this;
  }
  // 9 bytes hold the eight letters and a NUL, and 30 the name, which puts the first list at offset
  // 39.
  FILEBYTES& Header(const std::string& magic = "ORVLEVEL", const std::string& name = "UNNAMED") {
    return Str(magic, 9).Str(name, 30);
  }
  FILEBYTES& Vertex(int index, float x, float y, float z) { return I32(index).F32(x).F32(y).F32(z); }
  // Eight vertices of 16 bytes and the terminator take 132 bytes, so the segment list starts at 39
  // + 132 = 171.
  FILEBYTES& CubeVertices() {
    for (int k = 0; k < 8; ++k) {
      const VECTOR3D c = DefaultCubeCorner(k);
      Vertex(k, c.x, c.y, c.z);
    }
    return I32(-1);
  }
  // A side with tailBytes of its tail (4 = only tailSize, 20 = all door fields).
  FILEBYTES& Side(int texture, int wallType, int tailBytes, int sideSize, const float (&st)[8]) {
    // The head is 92 bytes: three integers, 8 texture coordinates and 12 colour values. With the
    // usual tail of 20 that gives the side size of 112.
    I32(sideSize).I32(texture).I32(wallType);
    for (float f : st) F32(f);
    for (int i = 0; i < 12; ++i) F32(1.0f);
    // In order: the tail's own size, door state, door position, a reserved word and the door
    // corner. The integer 0 serves for the position, since it has the bits of 0.0f.
    const int32_t tail[5] = {tailBytes, DOOR_CLOSED, 0, 1, doorCorner};
    // No tail bytes means not even the size is written; past 20 the tail is filled with zeros.
    for (int i = 0; i < tailBytes / 4; ++i) I32(i < 5 ? tail[i] : 0);
    return *this;
  }
  // segSize counts itself but not the slot number before it: 60 bytes of size, neighbours and
  // corners, six sides of 112 and 4 of type make 736. Without the type it is 732. The sizes are
  // written as given, so a caller can make them disagree with the bytes.
  FILEBYTES& Segment(int index, int segSize = 736, int sideSize = 112, int tailBytes = 20,
                     bool withType = true, int type = 0) {
    static constexpr float st[8] = {1, 1, 0, 1, 0, 0, 1, 0};
    I32(index).I32(segSize);
    for (int i = 0; i < 6; ++i) I32(-1);
    for (int k = 0; k < 8; ++k) I32(k);
    for (int s = 0; s < 6; ++s) Side(0, 1, tailBytes, sideSize, st);
    if (withType) I32(type);
    return *this;
  }
  FILEBYTES& Texture(int index, const std::string& name, int length = 512) {
    return I32(index).I32(length).Str(name, static_cast<size_t>(length));
  }
};

// 39 of header, 132 of vertices, 740 + 4 of segments, 520 + 4 of textures and three empty lists of
// 4 make 1451 bytes.
Bytes WorkedExample() {
  FILEBYTES f;
  f.Header().CubeVertices().Segment(0).I32(-1).Texture(0, "WallTex.bmp").I32(-1);
  f.I32(-1).I32(-1).I32(-1);  // things, lights, points
  return f.b;
}

// Where two files first differ (the shorter length if one is a prefix); -1 when equal.
long FirstDifference(const Bytes& a, const Bytes& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// EXPECT is used because ASSERT cannot return from a function with a value. Saving also makes this
// file the level's stored path.
Bytes Saved(ORVLEVEL& level, const TempDir& dir, const std::string& name = "level.orv") {
  EXPECT_TRUE(level.SaveLevel(dir.File(name).c_str()));
  return ReadFileBytes(dir.File(name));
}

int32_t I32At(const Bytes& b, size_t offset) {
  int32_t v;
  // memcpy, as the records are packed and many offsets are not multiples of 4. The offset must
  // leave four bytes to read, and the host must store low bytes first like the file.
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}
float F32At(const Bytes& b, size_t offset) {
  float v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

TEST(LevelFile, NewLevelSavesAsTheWorkedExample) {
  TempDir dir;
  ORVLEVEL level;
  std::strcpy(level.name, "UNNAMED");
  const Bytes bytes = Saved(level, dir);
  ASSERT_EQ(bytes.size(), 1451u);
  EXPECT_EQ(FirstDifference(bytes, WorkedExample()), -1);
  EXPECT_EQ(level.path, dir.File("level.orv"));
}

// A level with every kind of content, holes in every table and things of every class.
void FillRichLevel(ORVLEVEL& level) {
  // 0xF3 is an accented o in code page 1250. The literal is split because b and a are hex digits
  // and would be taken into the escape; the message below is split before its d for the same
  // reason.
  std::strcpy(level.name,
              "Pr\xF3"
              "ba");
  level.Add(VECTOR3D(7, 8, 9));
  // Leaves empty slots before 40; with the cube's eight and the one just added the level has ten
  // vertices.
  level.vertices.Put(40, new VECTOR3D(1, 2, 3));
  SEGMENT far = *level.segments[0];
  far.segmentType = SEGMENT_RECHARGER;
  far.side[3].doorState = DOOR_CLOSING;
  far.side[3].doorPosition = 0.25f;
  far.side[3].cornerColour[2] = {0.1f, 0.2f, 0.3f};
  level.segments.Put(7, new SEGMENT(far));
  level.textures.Put(5, new TEXTURE("sub\\Rock.bmp"));

  auto* ship = new SPACESHIP();
  ship->position = {10, 20, 30};
  ship->goal = ship->position;  // what loading makes of it
  ship->energy = 42.5f;
  ship->team = 3;
  std::strcpy(ship->messages[9],
              "Max 20 Tempest rak\xE9t\xE1"
              "d lehet.");
  level.things.Put(2, ship);
  auto* shot = new LASERSHOT();
  shot->shotLevel = 4;
  shot->speed = 20;
  shot->lastPosition = {1, 1, 1};
  level.things.Put(3, shot);
  auto* missile = new TEMPEST();
  missile->damage = TEMPEST_DAMAGE;
  level.things.Put(4, missile);
  level.things.Put(5, new P_SHIELD({5, 5, 5}));
  level.things.Put(6, new P_ENERGY());
  level.things.Put(7, new P_TEMPEST());
  level.things.Put(8, new P_LASERBOOST());
  level.things.Put(9, new P_SHIPLEVEL());
  level.staticLights.Put(3, new STATICLIGHT{{1, 2, 3}, {0.5f, 0.25f, 1}, DEFAULT_LIGHT_BRIGHTNESS});
  level.specPoints.Put(9, new SPECPOINT{{0, 0, 50}, SPECPOINT_START});
}

TEST(LevelFile, SaveLoadSaveKeepsEveryByteAndSlot) {
  TempDir dir;
  ORVLEVEL level;
  FillRichLevel(level);
  const Bytes first = Saved(level, dir, "a.orv");

  MessageCapture messages;
  ORVLEVEL loaded(dir.File("a.orv").c_str());
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_STREQ(loaded.name,
               "Pr\xF3"
               "ba");
  EXPECT_NE(loaded.vertices[40], nullptr);
  EXPECT_EQ(loaded.vertices[39], nullptr);
  ASSERT_NE(loaded.segments[7], nullptr);
  EXPECT_EQ(loaded.segments[1], nullptr);
  EXPECT_EQ(std::memcmp(loaded.segments[7], level.segments[7], sizeof(SEGMENT)), 0);
  ASSERT_NE(loaded.textures[5], nullptr);
  EXPECT_STREQ(loaded.textures[5]->fileName, "sub\\Rock.bmp");
  auto* ship = dynamic_cast<SPACESHIP*>(loaded.things[2]);
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(IsExactlySpaceship(ship));
  EXPECT_EQ(ship->energy, 42.5f);
  EXPECT_EQ(ship->team, 3);
  EXPECT_EQ(ship->goal, VECTOR3D(10, 20, 30));  // rebuilt after loading
  EXPECT_STREQ(ship->messages[9],
               "Max 20 Tempest rak\xE9t\xE1"
               "d lehet.");
  EXPECT_NE(dynamic_cast<TEMPEST*>(loaded.things[4]), nullptr);
  EXPECT_EQ(dynamic_cast<TEMPEST*>(loaded.things[3]), nullptr);
  EXPECT_EQ(dynamic_cast<LASERSHOT*>(loaded.things[3])->speed, 20.0f);
  EXPECT_NE(dynamic_cast<P_SHIELD*>(loaded.things[5]), nullptr);
  EXPECT_NE(dynamic_cast<P_SHIPLEVEL*>(loaded.things[9]), nullptr);
  EXPECT_EQ(loaded.staticLights[3]->brightness, DEFAULT_LIGHT_BRIGHTNESS);
  EXPECT_EQ(loaded.specPoints[9]->position, VECTOR3D(0, 0, 50));

  // Loading draws the missile launcher at random, which may differ from the saved one.
  static_cast<SPACESHIP*>(loaded.things[2])->missileSide =
      static_cast<SPACESHIP*>(level.things[2])->missileSide;
  EXPECT_EQ(FirstDifference(Saved(loaded, dir, "b.orv"), first), -1);
}

TEST(LevelFile, ThingsThatAreNeverStoredLeaveNoEntry) {
  TempDir dir;
  ORVLEVEL level;
  level.things.Put(0, new EXPLOSION(10, 300));
  level.things.Put(1, new SPARK());
  level.things.Put(2, new SOUNDEFFECT());
  level.things.Put(3, new PICKUP());
  // Four slots are taken, yet the thing list must be a bare terminator. The name is not set
  // either, so a new level must save as UNNAMED.
  EXPECT_EQ(FirstDifference(Saved(level, dir), WorkedExample()), -1);
}

TEST(LevelFile, ThingRecordsHaveTheClassLayouts) {
  TempDir dir;
  ORVLEVEL level;
  auto* ship = new SPACESHIP();
  ship->position = {1, 2, 3};
  ship->hitWall = 1;
  ship->dead = 1;
  ship->pushDistance = 2.5f;
  ship->energy = 11;
  ship->missileSide = 1;
  ship->dying = 1;
  ship->dyingCountdown = 77;
  ship->goal = {4, 5, 6};
  std::strcpy(ship->messages[0], "first");
  ship->messageTimer = 13;
  level.things.Put(0, ship);
  auto* shot = new LASERSHOT(false, 7, 8, 9);
  shot->soundOn = 1;
  shot->speed = 33;
  level.things.Put(1, shot);
  const Bytes b = Saved(level, dir);

  const size_t shipEntry = 1439;  // after the worked example's texture terminator
  ASSERT_EQ(I32At(b, shipEntry), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[shipEntry + 4]), "SPACESHIP");
  EXPECT_EQ(I32At(b, shipEntry + 44), 1233);
  // Slot number, 40 bytes of class name and the record size come before the block. The stored size
  // is 4 more than the block: 1233 for 1229 bytes.
  const size_t ship0 = shipEntry + 48;  // block start
  EXPECT_EQ(F32At(b, ship0 + 0), 1.0f);
  EXPECT_EQ(F32At(b, ship0 + 28), 1.0f);  // up.y
  EXPECT_EQ(I32At(b, ship0 + 96), -1);    // segmentIndex
  EXPECT_EQ(b[ship0 + 112], 1);           // hitWall
  EXPECT_EQ(b[ship0 + 113], 0);           // ghost
  EXPECT_EQ(b[ship0 + 114], 1);           // dead
  EXPECT_EQ(F32At(b, ship0 + 139), 2.5f);
  // The part shared with other things ends at 143; the ship's own fields start here. One-byte
  // flags in front of it leave the floats off 4-byte bounds.
  EXPECT_EQ(F32At(b, ship0 + 143), 11.0f);
  EXPECT_EQ(b[ship0 + 175], 1);
  EXPECT_EQ(b[ship0 + 176], 1);
  EXPECT_EQ(I32At(b, ship0 + 177), 77);
  EXPECT_EQ(F32At(b, ship0 + 205), 5.0f);  // goal.y
  EXPECT_EQ(F32At(b, ship0 + 221), 5000.0f);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[ship0 + 225]), "first");
  // The messages fill 1000 bytes, from 225 to 1225, and the timer after them ends the block at
  // 1229.
  EXPECT_EQ(I32At(b, ship0 + 1225), 13);

  const size_t shotEntry = ship0 + 1229;
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[shotEntry + 4]), "LASERSHOT");
  EXPECT_EQ(I32At(b, shotEntry + 44), 180);
  const size_t shot0 = shotEntry + 48;
  EXPECT_EQ(b[shot0 + 113], 1);  // ghost
  EXPECT_EQ(b[shot0 + 151], 1);  // soundOn
  EXPECT_EQ(F32At(b, shot0 + 156), 7.0f);
  EXPECT_EQ(F32At(b, shot0 + 172), 33.0f);
  EXPECT_EQ(I32At(b, shot0 + 176), -1);  // end of things
  EXPECT_EQ(b.size(), shot0 + 176 + 12);
}

// The reader trusts a record no larger than its class: each class's block must be exactly
// its record size minus the identity.
TEST(LevelFile, EveryClassBlockMatchesItsRecordSize) {
  EXPECT_EQ(THING().BlockSize(), static_cast<size_t>(THING_BLOCK_SIZE));
  struct CLASS {
    THING* thing;
    int32_t recordSize;
  };
  const CLASS classes[] = {
      {new SPACESHIP(), 1233}, {new LASERSHOT(), 180},   {new TEMPEST(), 180},      {new EXPLOSION(), 179},
      {new SPARK(), 155},      {new SOUNDEFFECT(), 151}, {new PICKUP(), 151},       {new P_SHIELD(), 151},
      {new P_ENERGY(), 151},   {new P_TEMPEST(), 151},   {new P_LASERBOOST(), 151}, {new P_SHIPLEVEL(), 151},
  };
  for (const CLASS& c : classes) {
    EXPECT_EQ(c.thing->BlockSize(), static_cast<size_t>(c.recordSize - THING_IDENTITY_SIZE))
        << typeid(*c.thing).name();
    delete c.thing;
  }
}

TEST(LevelFile, ExplosionAndSparkRecordsAreRead) {
  TempDir dir;
  FILEBYTES f;
  f.Header().CubeVertices().Segment(0).I32(-1).I32(-1);
  // 179 is the 4 bytes counted on top of the block, 143 common bytes and eight fields of 4.
  f.I32(4).Str("EXPLOSION", 40).I32(179);
  for (int i = 0; i < 143; ++i) f.b.push_back(0);
  // The first and last words are arbitrary; neither may end up in soundSource or billboardTexture,
  // which are checked below.
  f.I32(0x12345678).F32(300).F32(10).F32(20).F32(1).F32(2).F32(3).I32(0x7777);
  f.I32(6).Str("SPARK", 40).I32(155);
  for (int i = 0; i < 143; ++i) f.b.push_back(0);
  f.F32(20).F32(2);
  f.I32(-1).I32(-1).I32(-1);
  WriteFileBytes(dir.File("x.orv"), f.b);
  ORVLEVEL level(dir.File("x.orv").c_str());
  auto* e = dynamic_cast<EXPLOSION*>(level.things[4]);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->maxSize, 300.0f);
  EXPECT_EQ(e->halfSize, 20.0f);
  EXPECT_EQ(e->centre, VECTOR3D(1, 2, 3));
  EXPECT_EQ(e->soundSource, nullptr);
  EXPECT_EQ(e->billboardTexture, ExplosionTexture);
  auto* s = dynamic_cast<SPARK*>(level.things[6]);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->life, 20.0f);
  EXPECT_EQ(s->decay, 2.0f);
}

TEST(LevelFile, OlderShorterRecordsKeepTheirDefaults) {
  TempDir dir;
  {
    // Segments without a segment type.
    FILEBYTES f;
    f.doorCorner = 2;
    // The record size is the only sign that the type is absent. A reader that took it anyway would
    // swallow the next slot number and lose segment 3.
    f.Header().CubeVertices().Segment(0, 732, 112, 20, false).Segment(3, 732, 112, 20, false).I32(-1);
    WriteFileBytes(dir.File("old.orv"), f.b);
    MessageCapture messages;
    ORVLEVEL level(dir.File("old.orv").c_str());
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_NE(level.segments[3], nullptr);
    EXPECT_EQ(level.segments[3]->segmentType, 0);
    EXPECT_EQ(level.segments[3]->side[5].doorCorner, 2);
    const Bytes resaved = Saved(level, dir);
    // 175 is the first segment's size field: 39 + 132 + 4. Saving writes the full record even when
    // a short one was read.
    EXPECT_EQ(I32At(resaved, 175), 736);
  }
  {
    // Sides whose tail holds only its size: the door fields stay as a new side has them.
    FILEBYTES f;
    f.doorCorner = 2;
    // Each side is 92 + 4 = 96 bytes, so the segment is 60 + 576 + 4 = 640, and the type must be
    // found right after the short sides.
    f.Header().CubeVertices().Segment(0, 60 + 6 * 96 + 4, 96, 4, true, 2).I32(-1).Texture(0, "WallTex.bmp");
    f.I32(-1);
    WriteFileBytes(dir.File("tail.orv"), f.b);
    ORVLEVEL level(dir.File("tail.orv").c_str());
    const SEGMENT& s = *level.segments[0];
    EXPECT_EQ(s.segmentType, 2);
    for (const SIDE& side : s.side) {
      EXPECT_EQ(side.tailSize, 4);
      EXPECT_EQ(side.doorState, DOOR_CLOSED);
      EXPECT_EQ(side.doorReserved, 1);
      EXPECT_EQ(side.doorCorner, 0);
      EXPECT_EQ(side.texCoord[1].s, 0.0f);
    }
    const Bytes resaved = Saved(level, dir);
    EXPECT_EQ(I32At(resaved, 175), 736);
    EXPECT_EQ(I32At(resaved, 175 + 60), 112);
    EXPECT_EQ(I32At(resaved, 175 + 60 + 92), 20);
    // The first side begins 60 bytes into the segment, its tail 92 bytes further on; 12 bytes into
    // the tail lies the reserved word, which has its default of 1 and not 0.
    EXPECT_EQ(I32At(resaved, 175 + 60 + 104), 1);
  }
  {
    // A ship block that stops after its energy.
    FILEBYTES f;
    f.Header().CubeVertices().I32(-1).I32(-1);
    // The block holds the 143 common bytes and the energy, 147 in all. Shield and credits are not
    // in it and keep the constructor's 100 and 5000, while forward is in it and becomes zero.
    f.I32(0).Str("SPACESHIP", 40).I32(4 + 147);
    for (int i = 0; i < 143; ++i) f.b.push_back(0);
    f.F32(55).I32(-1).I32(-1).I32(-1);
    WriteFileBytes(dir.File("ship.orv"), f.b);
    ORVLEVEL level(dir.File("ship.orv").c_str());
    auto* ship = dynamic_cast<SPACESHIP*>(level.things[0]);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->energy, 55.0f);
    EXPECT_EQ(ship->shield, 100.0f);
    EXPECT_EQ(ship->credits, 5000.0f);
    EXPECT_EQ(ship->forward, VECTOR3D(0, 0, 0));  // stored as zero in this block
  }
}

TEST(LevelFile, WrongMagicIsReportedOnceAndTheLevelStillLoads) {
  TempDir dir;
  Bytes bytes = WorkedExample();
  std::memcpy(bytes.data(), "ORVLEVEX", 8);
  WriteFileBytes(dir.File("m.orv"), bytes);
  MessageCapture messages;
  ORVLEVEL level;
  EXPECT_TRUE(level.LoadLevel(dir.File("m.orv").c_str()));
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
  EXPECT_EQ(messages.messages()[0].text, "Nem Orvane p\xE1lya ez.");
  EXPECT_EQ(level.segments.Count(), 1);
  EXPECT_EQ(level.textures.Count(), 1);
}

// A file may end after any list terminator; the later lists stay empty, silently.
TEST(LevelFile, FileEndingAfterAnyListLoadsTheListsBeforeIt) {
  TempDir dir;
  ORVLEVEL rich;
  FillRichLevel(rich);
  const Bytes full = Saved(rich, dir, "full.orv");
  // Offsets just after each terminator, found by reading the lists' known sizes.
  const size_t afterVertices = 39 + 10 * 16 + 4;
  const size_t afterSegments = afterVertices + 2 * 740 + 4;
  const size_t afterTextures = afterSegments + 2 * 520 + 4;
  // One ship, two records of shot size (the missile is one) and five pickups, each with 48 bytes
  // in front of its block of 1229, 176 or 147.
  const size_t afterThings = afterTextures + (48 + 1229) + 2 * (48 + 176) + 5 * (48 + 147) + 4;
  // A light takes 32 bytes: slot, position, colour and brightness. A point takes 20: slot,
  // position and type.
  const size_t afterLights = afterThings + 32 + 4;
  ASSERT_EQ(afterLights + 20 + 4, full.size());
  struct CUT {
    size_t at;
    int segments, textures, things, lights;
  };
  for (const CUT& cut :
       {CUT{39, 0, 0, 0, 0}, CUT{afterVertices, 0, 0, 0, 0}, CUT{afterSegments, 2, 0, 0, 0},
        CUT{afterTextures, 2, 2, 0, 0}, CUT{afterThings, 2, 2, 8, 0}, CUT{afterLights, 2, 2, 8, 1}}) {
    SCOPED_TRACE(cut.at);
    WriteFileBytes(dir.File("cut.orv"), Bytes(full.begin(), full.begin() + cut.at));
    MessageCapture messages;
    ORVLEVEL level;
    EXPECT_TRUE(level.LoadLevel(dir.File("cut.orv").c_str()));
    EXPECT_TRUE(messages.messages().empty());
    // A cut right after the header leaves no vertex: even the cube of a new level is gone.
    EXPECT_EQ(level.vertices.Count(), cut.at == 39 ? 0 : 10);
    EXPECT_EQ(level.segments.Count(), cut.segments);
    EXPECT_EQ(level.textures.Count(), cut.textures);
    EXPECT_EQ(level.things.Count(), cut.things);
    EXPECT_EQ(level.staticLights.Count(), cut.lights);
    EXPECT_EQ(level.specPoints.Count(), 0);
    EXPECT_NE(level.invisibleSideTexture, nullptr);
  }
  // Inside a list the file is cut short: what was read stays, and the loader says so.
  for (size_t at : {afterVertices - 3, afterVertices - 20, afterSegments - 100, afterTextures - 1,
                    afterThings - 30, afterLights - 10, full.size() - 1}) {
    // 20 bytes before the end of the vertices falls exactly between two records, after nine of ten
    // vertices (39 + 9 * 16 = 183). A list that stops there without its -1 is still cut short, and
    // this is where the 9 below comes from.
    SCOPED_TRACE(at);
    WriteFileBytes(dir.File("cut.orv"), Bytes(full.begin(), full.begin() + at));
    MessageCapture messages;
    ORVLEVEL level;
    EXPECT_FALSE(level.LoadLevel(dir.File("cut.orv").c_str()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
    EXPECT_NE(messages.messages()[0].text.find("cut.orv"), std::string::npos);
    EXPECT_GE(level.vertices.Count(), 9);
  }
}

// Damaged files: refused at the impossible value with a message saying what is wrong; the
// entries before it are kept and nothing is written outside a table or buffer.
TEST(LevelFile, DamagedFilesAreRefusedAtTheFault) {
  struct CASE {
    const char* what;
    FILEBYTES file;
    const char* inMessage;
    int segmentsKept;
  };
  const auto base = [] {
    FILEBYTES f;
    f.Header().CubeVertices();
    return f;
  };
  const auto withSegment = [&] {
    FILEBYTES f = base();
    f.Segment(0).I32(-1);
    return f;
  };
  std::vector<CASE> cases;
  cases.push_back({"vertex slot too large", base().Vertex(40000, 0, 0, 0), "40000", 0});
  {
    FILEBYTES f;
    f.Header().Vertex(-2, 0, 0, 0);
    cases.push_back({"negative vertex slot", f, "-2", 0});
  }
  cases.push_back({"segment slot too large", base().Segment(0).Segment(5000), "5000", 1});
  cases.push_back({"texture slot too large", withSegment().Texture(200, "a.bmp"), "200", 1});
  cases.push_back({"texture name longer than 1000", withSegment().Texture(0, "a.bmp", 1001), "1001", 1});
  cases.push_back({"negative texture name length", withSegment().I32(0).I32(-4).Str("a.bmp", 8), "-4", 1});
  cases.push_back(
      {"texture name without NUL", withSegment().Texture(0, std::string(16, 'x'), 16), "null\xE1val", 1});
  // 1000 is an allowed length in the file, but the texture itself keeps at most 511 characters and
  // a NUL.
  cases.push_back({"texture name too long for a texture",
                   withSegment().Texture(0, std::string(600, 'x'), 1000), "511", 1});
  {
    FILEBYTES f = withSegment().Texture(0, "a.bmp").I32(-1);
    // One byte more than the class's 151. The 148 bytes are all there, so it is the size that gets
    // refused, not the end of the file.
    f.I32(0).Str("P_SHIELD", 40).I32(152).Str("", 148);
    cases.push_back({"thing record larger than its class", f, "152", 1});
  }
  {
    FILEBYTES f = withSegment().Texture(0, "a.bmp").I32(-1);
    f.I32(0).Str("SPACESHIP", 40).I32(3);
    cases.push_back({"thing record smaller than its identity", f, "(3)", 1});
  }
  // The first -1 closes the textures, so 1000 is read as the slot of a thing; the next two cases
  // close one list more each.
  cases.push_back({"thing slot too large", withSegment().I32(-1).I32(1000), "1000", 1});
  cases.push_back({"light slot too large", withSegment().I32(-1).I32(-1).I32(128), "128", 1});
  cases.push_back({"point slot too large", withSegment().I32(-1).I32(-1).I32(-1).I32(256), "256", 1});
  // 92 + 24 = 116 and the segment size fit together, so nothing but the tail's length is wrong.
  cases.push_back({"tail larger than a side holds", base().Segment(0, 60 + 6 * 116 + 4, 116, 24), "24", 0});
  cases.push_back({"tail without its size field", base().Segment(0, 60 + 6 * 92 + 4, 92, 0), "oldalv", 0});
  cases.push_back({"side size not head plus tail", base().Segment(0, 736, 100, 20), "oldal 100", 0});
  cases.push_back({"segment size not head plus sides", base().Segment(0, 800, 112, 20), "szegmens 800", 0});
  // Sizes whose sums overflow 32 bits.
  cases.push_back(
      {"side size far out of range", base().Segment(0, 736, -939524030, 20), "oldal -939524030", 0});
  {
    FILEBYTES f = base();
    f.I32(0).I32(736).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1);
    for (int k = 0; k < 8; ++k) f.I32(k);
    // 88 zeros fill the rest of the 92-byte side head, which puts the huge number in the tail's
    // size field. Adding 92 to it would overflow 32 bits, so it has to be judged before any such
    // sum.
    f.I32(112).Str("", 88).I32(2147483647);
    cases.push_back({"tail size far out of range", f, "2147483647", 0});
  }

  TempDir dir;
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.File("bad.orv"), c.file.b);
    MessageCapture messages;
    ORVLEVEL level;
    EXPECT_FALSE(level.LoadLevel(dir.File("bad.orv").c_str()));
    ASSERT_EQ(messages.messages().size(), 1u);
    const CapturedMessage& m = messages.messages()[0];
    EXPECT_EQ(m.caption, "HIBA!");
    EXPECT_NE(m.text.find("bad.orv"), std::string::npos) << m.text;
    EXPECT_NE(m.text.find(c.inMessage), std::string::npos) << m.text;
    EXPECT_EQ(level.segments.Count(), c.segmentsKept);
    EXPECT_EQ(level.things.Count(), 0);
    EXPECT_NE(level.invisibleSideTexture, nullptr);
  }
}

TEST(LevelFile, UnknownThingClassEndsTheProgram) {
  TempDir dir;
  // PICKUP and THING are classes of the program, but not ones a file may name; SPACESHIPX shows
  // that the whole name is compared, not its beginning.
  for (const char* name : {"PICKUP", "THING", "SPACESHIPX"}) {
    FILEBYTES f;
    f.Header().CubeVertices().I32(-1).I32(-1).I32(0).Str(name, 40).I32(151).Str("", 147).I32(-1);
    WriteFileBytes(dir.File("u.orv"), f.b);
    const std::string path = dir.File("u.orv");
    // The load runs in a child process, so its exit does not end the tests. The text is a pattern
    // matched against the child's error output.
    EXPECT_EXIT(ORVLEVEL level(path.c_str()), testing::ExitedWithCode(1),
                std::string(name) + ": Undefined Thing:");
  }
  // A class name that fills its field without a terminator is shown without reading past it.
  FILEBYTES f;
  // The record size follows the name directly. A reader running on would print its first byte,
  // 0x97, before the colon, and the pattern would not match.
  f.Header().CubeVertices().I32(-1).I32(-1).I32(0).Str(std::string(40, 'Q'), 40).I32(151);
  WriteFileBytes(dir.File("u.orv"), f.b);
  const std::string path = dir.File("u.orv");
  EXPECT_EXIT(ORVLEVEL level(path.c_str()), testing::ExitedWithCode(1), std::string(40, 'Q') + ": Undefined");
}

// The box says why in the user's language; a folder is not "missing", it is a folder.
TEST(LevelFile, UnreadableFileLeavesTheLevelUnchanged) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("levels.ORVLevel"));
  WriteFileBytes(dir.File("plain"), {1});
  const struct {
    std::string path, text;
  } cases[] = {
      {dir.File("missing.orv"), "A pályafájl nem olvasható: " + dir.File("missing.orv") +
                                    " (nincs ilyen fájl vagy mappa)"},
      {dir.File("plain/level.orv"),
       "A pályafájl nem olvasható: " + dir.File("plain/level.orv") + " (az útvonal egy tagja nem mappa)"},
      {dir.File("levels.ORVLevel"), dir.File("levels.ORVLevel") + " egy mappa, nem pályafájl."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ORVLEVEL level;
    // The ninth vertex marks the level as this one: a level emptied or made new by the failed load
    // would not have nine.
    level.Add(VECTOR3D(1, 1, 1));
    MessageCapture messages;
    EXPECT_FALSE(level.LoadLevel(c.path.c_str()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
    EXPECT_EQ(messages.messages()[0].text, Utf8ToCp1250(c.text));
    EXPECT_EQ(level.vertices.Count(), 9);
    EXPECT_EQ(level.path, "");
  }
}

TEST(LevelFile, CommonSystemReasonsAreHungarianAndTheRestKeepTheSystemsWords) {
  EXPECT_EQ(SystemReason(EACCES), "nincs hozzáférési jog");
  EXPECT_EQ(SystemReason(EISDIR), "ez egy mappa");
  EXPECT_EQ(SystemReason(EROFS), "csak olvasható fájlrendszer");
  EXPECT_EQ(SystemReason(ENOSPC), "nincs több hely a lemezen");
  EXPECT_EQ(SystemReason(EIO), "bemeneti/kimeneti hiba");
  EXPECT_EQ(SystemReason(EFBIG), std::strerror(EFBIG));
}

TEST(LevelFile, LoadingKeepsTheDisplayListStateAndStoresThePath) {
  TempDir dir;
  ORVLEVEL source;
  FillRichLevel(source);
  Saved(source, dir);
  ORVLEVEL level;
  level.listCompiled = true;
  level.displayList = 12;
  // Loading from the level's own stored path must not use the freed copy.
  level.SaveLevel(dir.File("level.orv").c_str());
  ORVLEVEL other(dir.File("level.orv").c_str());
  // The argument points into level.path, which loading itself sets, so the path must be kept
  // before the old one is given up.
  EXPECT_TRUE(level.LoadLevel(level.path.c_str()));
  EXPECT_TRUE(level.listCompiled);
  EXPECT_EQ(level.displayList, 12);
  EXPECT_EQ(level.path, dir.File("level.orv"));
}

TEST(LevelFile, SavingFailsWithoutTouchingWhatIsThere) {
  TempDir dir;
  ORVLEVEL level;
  EXPECT_FALSE(level.SaveLevel());  // no path yet: nothing written
  std::filesystem::create_directory(dir.File("taken"));
  WriteFileBytes(dir.File("taken/keep"), {1, 2, 3});
  MessageCapture messages;
  for (const std::string& target : {dir.File("taken"), dir.File("nodir/level.orv")}) {
    SCOPED_TRACE(target);
    messages.clear();
    EXPECT_FALSE(level.SaveLevel(target.c_str()));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "HIBA!");
    EXPECT_NE(messages.messages()[0].text.find(target), std::string::npos);
  }
  EXPECT_EQ(ReadFileBytes(dir.File("taken/keep")), (Bytes{1, 2, 3}));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
  EXPECT_EQ(entries, 1);  // no temporary file left beside the target

  // A good save replaces an older file whole.
  WriteFileBytes(dir.File("old.orv"), Bytes(5000, 0xAB));
  // The old 5000 bytes are more than the new 1451, so any of them left at the end would show.
  EXPECT_TRUE(level.SaveLevel(dir.File("old.orv").c_str()));
  EXPECT_EQ(FirstDifference(ReadFileBytes(dir.File("old.orv")), WorkedExample()), -1);
  // The save just before stored its path, so the call that failed at the top now works.
  EXPECT_TRUE(level.SaveLevel());
}

}  // namespace
