// orvfuzzseeds FOLDER: writes small, valid files of each kind that the fuzzers start from
// into FOLDER/level, FOLDER/bmp, FOLDER/lwob and FOLDER/wave. Small on purpose: the
// fuzzers mutate every byte, and short inputs run fast. Deterministic, like every resource.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp.h"
#include "lwob_writer.h"
#include "orv/bytestream.h"
#include "orv/datadir.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/netpacket.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/savegame.h"
#include "orv/simulation.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texture.h"
#include "orv/thingmodels.h"

namespace {

using BYTES = std::vector<uint8_t>;

// The close is part of the test because buffered bytes may reach the disk only then. Folders are
// not created here; main makes them first.
void Write(const std::string& path, const BYTES& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "orvfuzzseeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// --- Levels ---------------------------------------------------------------------------

// How the segment records of a level file are laid out: the current one, or an older one
// with a shorter side tail and no segment type.
struct RECORDFORMAT {
  int32_t tailSize = SIDE_TAIL_SIZE;
  bool segmentType = true;
};

// Works on copies, so the level keeps its own sizes. The size field counts the whole record: with
// {12, true} the tails and the type add 6 * 12 + 4 = 76 bytes to the heads, with {4, false} only
// 24.
void PutSegment(BYTEWRITER& out, const SEGMENT& segment, const RECORDFORMAT& format) {
  const int32_t sideSize = SIDE_HEAD_SIZE + format.tailSize;
  SEGMENT image = segment;
  image.size = SEGMENT_HEAD_SIZE + 6 * sideSize + (format.segmentType ? 4 : 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
  out.Bytes(bytes, SEGMENT_HEAD_SIZE);
  // A shorter format cuts each side off at the end of its tail. The bytes come straight from the
  // struct, so tailSize must not reach past what a SIDE holds.
  for (SIDE side : image.side) {
    side.size = sideSize;
    side.tailSize = format.tailSize;
    out.Bytes(&side, static_cast<size_t>(sideSize));
  }
  if (format.segmentType) out.Int32(image.segmentType);
}

// A thing record as the level writes one; also for the classes that are never saved.
void PutThing(BYTEWRITER& out, int32_t slot, THING& thing, const char* className, int32_t recordSize) {
  // Zero-filled and copied one byte short, so the name is always terminated and the rest of the
  // field is the same on every run.
  char field[THING_CLASS_NAME_SIZE] = {};
  std::strncpy(field, className, sizeof field - 1);
  out.Int32(slot);
  out.Bytes(field, sizeof field);
  // Not compared with what WriteBlock puts out: the caller must pass the size that belongs to the
  // class.
  out.Int32(recordSize);
  thing.WriteBlock(out);
}

template <typename T, int N>
void PutRecords(BYTEWRITER& out, const FIXEDTABLE<T, N>& table) {
  for (int i = 0; i < N; ++i) {
    if (!table[i]) continue;
    out.Int32(i);
    out.Bytes(table[i], sizeof(T));
  }
  // Slots count from 0, so -1 can end the table without being taken for one.
  out.Int32(-1);
}

// The level's tables in file order, with every thing of the level plus an explosion and a
// spark, which a level never writes but reads.
BYTES LevelFile(ORVLEVEL& level, const RECORDFORMAT& format, bool withThings) {
  BYTEWRITER out;
  // Nine bytes: the eight letters and the terminating zero.
  out.Bytes("ORVLEVEL", 9);
  char name[LEVEL_NAME_SIZE] = {};
  // Copies at most one byte less than the field holds, which leaves a closing zero even for a name
  // that fills it.
  std::memcpy(name, level.name, strnlen(level.name, sizeof name - 1));
  out.Bytes(name, sizeof name);
  for (int i = 0; i < MAX_VERTICES; ++i) {
    if (!level.vertices[i]) continue;
    out.Int32(i);
    out.Vector(*level.vertices[i]);
  }
  out.Int32(-1);
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    if (!level.segments[i]) continue;
    out.Int32(i);
    PutSegment(out, *level.segments[i], format);
  }
  out.Int32(-1);
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (!level.textures[i]) continue;
    out.Int32(i);
    out.Int32(static_cast<int32_t>(TEXTURE_NAME_SIZE));
    out.Bytes(level.textures[i]->fileName, TEXTURE_NAME_SIZE);
  }
  out.Int32(-1);
  if (withThings) {
    for (int i = 0; i < MAX_THINGS; ++i) {
      // Unlike the loops above, this one writes no slot number: Save gets the index and puts it
      // into the record itself.
      if (level.things[i]) level.things[i]->Save(out, i);
    }
    EXPLOSION explosion;
    // Slots 20 and 21 are fixed and not looked up in the table, so a level with things there would
    // name a slot twice.
    PutThing(out, 20, explosion, EXPLOSION::CLASS_NAME, EXPLOSION::RECORD_SIZE);
    SPARK spark;
    PutThing(out, 21, spark, SPARK::CLASS_NAME, SPARK::RECORD_SIZE);
  }
  // Written without things as well: the reader then meets an empty table, and the lights still
  // follow in their place.
  out.Int32(-1);
  PutRecords(out, level.staticLights);
  PutRecords(out, level.specPoints);
  return out.Data();
}

void FillLevel(ORVLEVEL& level) {
  std::strcpy(level.name, "Seed");
  // Needs a new ORVLEVEL to come with a segment in slot 0; the copy is changed and stored apart
  // from it.
  SEGMENT second = *level.segments[0];
  second.segmentType = SEGMENT_SUPPORT;
  second.side[1].wallType = WALL_DOOR;
  second.side[1].doorState = DOOR_OPENING;
  second.side[1].doorPosition = 0.5f;
  level.segments.Put(3, new SEGMENT(second));
  // One backslash, the separator texture names are stored with. No such bitmap is needed: while
  // uploads are off, a TEXTURE only keeps its name.
  level.Add("sub\\Rock.bmp");
  auto* ship = new SPACESHIP();
  ship->position = {10, 20, 30};
  level.Add(ship);
  level.Add(new LASERSHOT());
  level.Add(new TEMPEST());
  level.Add(new P_SHIELD({5, 5, 5}));
  level.Add(new P_ENERGY());
  level.Add(new P_TEMPEST());
  level.Add(new P_LASERBOOST());
  level.Add(new P_SHIPLEVEL());
  level.Add(STATICLIGHT{{1, 2, 3}, {0.5f, 0.25f, 1.0f}, DEFAULT_LIGHT_BRIGHTNESS});
  level.Add(SPECPOINT{{0, 0, 50}, SPECPOINT_START});
}

void WriteLevels(const std::string& folder) {
  ORVLEVEL empty;
  Write(folder + "/new.orv", LevelFile(empty, {}, false));
  ORVLEVEL level;
  FillLevel(level);
  Write(folder + "/things.orv", LevelFile(level, {}, true));
  // Side tails of 4 bytes and no segment type, so the SEGMENT_SUPPORT set in FillLevel does not
  // reach this file.
  Write(folder + "/older.orv", LevelFile(level, {4, false}, false));
  Write(folder + "/doors.orv", LevelFile(level, {12, true}, false));
}

// --- Textures -------------------------------------------------------------------------

Image Picture(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pure black where the texture is cut out, a ramp of colours elsewhere.
      image.at(x, y) = (x + y) % 5 == 0 ? Color{} : Rgb(40 * x, 30 * y, 200 - 20 * x);
    }
  }
  return image;
}

// Covers both depths LoadBmp decodes, 24 and 8 bits. It reads the rows back to back, and BMP rows
// are padded to four bytes; these widths give rows of 12, 24 and 8 bytes, which need no padding.
// Keep that in mind when adding a size.
void WriteTextures(const std::string& folder) {
  Write(folder + "/rgb4x4.bmp", EncodeBmp24(Picture(4, 4)));
  Write(folder + "/rgb8x4.bmp", EncodeBmp24(Picture(8, 4)));
  Write(folder + "/indexed8x8.bmp", EncodeBmp8(Quantize(Picture(8, 8))));
}

// --- Models ---------------------------------------------------------------------------

void WriteModels(const std::string& folder) {
  LwobObject object;
  object.points = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 2}, {0, 2, 1}};
  object.surfaces = {{"Hull", 200, 200, 210}, {"Glow", 255, 80, 0}};
  // Each entry lists point indices, then the surface index. The shapes differ on purpose in corner
  // count: four, three, five, and a mere line of two.
  object.polygons = {{{0, 1, 2, 3}, 0}, {{0, 1, 4}, 1}, {{1, 2, 4, 5, 3}, 0}, {{2, 3}, 1}};
  Write(folder + "/shapes.lwo", EncodeLwob(object));
}

// --- Sounds ---------------------------------------------------------------------------

void PutLe(BYTES& out, uint32_t value, int bytes) {
  // Lowest byte first: 22050 is 0x5622, so four bytes give 22 56 00 00. Bits above the requested
  // bytes are dropped.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The size field leaves out the pad byte that makes an odd chunk even: three bytes of data store
// the size 3 but take 4 + 4 + 3 + 1 = 12 bytes. The id must have at least four characters.
BYTES Chunk(const char* id, const BYTES& data) {
  BYTES out(id, id + 4);
  PutLe(out, static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
  return out;
}

// Stereo at 44100 with 16 bits gives 176400 bytes a second and 4 bytes a frame.
BYTES FormatData(uint16_t channels, uint32_t rate, uint16_t bits, size_t length = 16) {
  BYTES out;
  PutLe(out, length > 16 ? 0xFFFE : 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * bits / 8, 4);
  PutLe(out, channels * bits / 8, 2);
  PutLe(out, bits, 2);
  // The fields above fill exactly 16 bytes; a greater length adds zeros, a smaller one would cut
  // fields off.
  out.resize(length, 0);
  return out;
}

// Chunks from Chunk are already even in length, so the body is too and the outer chunk gets no pad
// byte.
BYTES Wave(const std::vector<BYTES>& chunks) {
  BYTES body = {'W', 'A', 'V', 'E'};
  for (const BYTES& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

void WriteSounds(const std::string& folder) {
  BYTES samples;
  // Four ramps from 64 to 184 in steps of 8, all within a byte. The same 64 bytes serve as 64 mono
  // samples or 16 stereo frames.
  for (int i = 0; i < 64; ++i) samples.push_back(static_cast<uint8_t>(128 + (i % 16) * 8 - 64));
  Write(folder + "/mono8.wav", Wave({Chunk("fmt ", FormatData(1, 22050, 8)), Chunk("data", samples)}));
  Write(folder + "/stereo16.wav",
        Wave({Chunk("LIST", {'I', 'N', 'F', 'O'}), Chunk("fmt ", FormatData(2, 44100, 16, 40)),
              Chunk("fact", {1, 2, 3}), Chunk("data", samples)}));
}

// One datagram of each kind a session sends.
void WritePackets(const std::string& folder) {
  const auto bytes = [](const BYTEWRITER& out) { return BYTES(out.Data().begin(), out.Data().end()); };
  BYTEWRITER out;
  WriteWelcome(out, 1, 4, NET_DEFAULT_DELAY);
  Write(folder + "/welcome", bytes(out));
  // The writer is reused; without this the next file would begin with the previous packet.
  out.Clear();
  WriteStart(out, 12345);
  Write(folder + "/start", bytes(out));
  STEPINPUT inputs[NET_RESENT_INPUTS];
  for (int i = 0; i < NET_RESENT_INPUTS; ++i) {
    // A different motion bit for each step, so steps swapped or lost in reading show up. The shift
    // must stay within 16 bits.
    inputs[i].motions = static_cast<uint16_t>(1u << i);
    inputs[i].buttons = STEP_FIRE_PRIMARY | STEP_MOUSE_READ;
    inputs[i].mouseX = i - 4;
    inputs[i].keyCode = i == 3 ? SHIP_CODE_SUPPLY_MENU : 0;
  }
  out.Clear();
  WriteInputs(out, 2, 100, inputs, NET_RESENT_INPUTS);
  Write(folder + "/inputs", bytes(out));
  out.Clear();
  WriteHash(out, 3, 250, DIGEST{1, 2, 3});
  Write(folder + "/hash", bytes(out));
  out.Clear();
  WriteDrop(out, 2, 300);
  Write(folder + "/drop", bytes(out));
}

}  // namespace

// A save of the default level with a ship of each side, a shot of the player's in the air
// and an item, whole and as its bare state.
void WriteSaves(const std::string& folder) {
  SIMULATION sim;
  SPACESHIP* player = new SPACESHIP;
  player->playerControlled = 1;
  player->team = PLAYER_TEAM;
  SPACESHIP* enemy = new SPACESHIP;
  enemy->position = {50.0f, 0.0f, 0.0f};
  LASERSHOT* shot = new LASERSHOT;
  shot->owner = player;
  shot->position = {0.0f, 0.0f, -20.0f};
  for (THING* t : {static_cast<THING*>(player), static_cast<THING*>(enemy), static_cast<THING*>(shot),
                   static_cast<THING*>(new P_SHIELD({0.0f, 30.0f, 0.0f}))}) {
    // All four things go into the level before the state is taken, since the shot's owner and the
    // references set below must name things of the level.
    t->segmentIndex = 0;
    sim.level.Add(t);
  }
  sim.viewThing = sim.controlledThing = player;
  sim.playerShip = player;
  sim.hadPlayerShip = true;
  SAVEGAME save;
  save.levelPath = "/levels/Cube.ORVLevel";
  save.levelName = "Cube";
  // A constant instead of the clock, so that every run writes the same file.
  save.savedAt = 1767225600;
  save.hadEnemies = true;
  TakeSimulationState(sim, save);
  Write(folder + "/game.ORVSave", WriteSaveGame(save));
  // The save fuzzer also feeds its input directly as a state, and this file gives it a valid one
  // to start from.
  Write(folder + "/state.bin", save.state);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvfuzzseeds FOLDER\n");
    return 2;
  }
  // Things take their boxes from the models in the data folder, as in the programs.
  const std::string root = EnterDataDirectory(argc, argv);
  LoadThingModels();
  // Every folder used below must be listed here, as Write fails on a missing one. Folders that
  // already exist are no error.
  for (const char* kind : {"level", "bmp", "lwob", "wave", "save", "packet"})
    std::filesystem::create_directories(root + "/" + kind);
  WriteLevels(root + "/level");
  WriteTextures(root + "/bmp");
  WriteModels(root + "/lwob");
  WriteSounds(root + "/wave");
  WriteSaves(root + "/save");
  WritePackets(root + "/packet");
  return 0;
}
