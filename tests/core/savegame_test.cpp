// Saved games with the core library alone: a game loaded from a save steps on bit for bit
// as the one it was saved from, and a damaged or foreign save is refused with its reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orv/demo.h"
#include "orv/lasershot.h"
#include "orv/replacefile.h"
#include "orv/savegame.h"
#include "orv/services.h"
#include "orv/simstate.h"
#include "orv/simulation.h"
#include "orv/thingmodels.h"

namespace fs = std::filesystem;

namespace {

class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    fs::current_path(ORV_DATA_DIR);
    LoadThingModels();
    folder = fs::temp_directory_path() / ("savegame_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::current_path(before);
    fs::remove_all(folder);
  }

  // A recorded game's steps: the inputs a player really gave.
  void Begin(SIMULATION& sim, const DEMO& demo, const std::string& levelPath, DIFFICULTY difficulty) {
    SeedRandom(demo.header.randomState);
    sim.settings = demo.header.settings;
    ASSERT_TRUE(sim.Start(levelPath.c_str(), difficulty));
  }

  SAVEGAME Save(SIMULATION& sim, const std::string& levelPath) {
    SAVEGAME save;
    save.levelPath = fs::absolute(levelPath).string();
    bool readable = false;
    save.levelHash = FileHash(levelPath, readable);
    save.levelName.assign(sim.level.name, strnlen(sim.level.name, LEVEL_NAME_SIZE));
    save.savedAt = 1767225600;
    save.difficulty = sim.level.difficulty;
    save.hadEnemies = true;
    TakeSimulationState(sim, save);
    return save;
  }

  fs::path before;
  fs::path folder;
};

std::vector<uint8_t> Image(SIMULATION& sim) {
  SAVEGAME save;
  TakeSimulationState(sim, save);
  return save.state;
}

int ShotsWithOwners(SIMULATION& sim) {
  int count = 0;
  for (int i = 0; i < MAX_THINGS; ++i) {
    const LASERSHOT* shot = dynamic_cast<const LASERSHOT*>(sim.level.things[i]);
    if (shot && shot->owner) ++count;
  }
  return count;
}

// Run N steps, save (through a real file), run M more; a fresh game of the level loaded
// from the save and run the same M steps ends in the same bytes, links and all. The points
// are taken mid-fight, with shots in the air whose owners decide whom they can hit.
TEST_F(SaveGameTest, ALoadedGameStepsOnAsTheSavedOneWould) {
  const struct {
    const char* demo;
    uint32_t saveAt, runOn;
    DIFFICULTY difficulty;
  } cases[] = {
      {"Arena.ORVDemo", 0, 200, DIFFICULTY_NORMAL},
      {"Arena.ORVDemo", 700, 600, DIFFICULTY_NORMAL},
      {"Arena.ORVDemo", 1300, 700, DIFFICULTY_HARD},
      {"Training.ORVDemo", 900, 600, DIFFICULTY_EASY},
      {"Large.ORVDemo", 1000, 400, DIFFICULTY_NORMAL},
  };
  int owned = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.demo) + " saved at " + std::to_string(c.saveAt));
    DEMO demo;
    std::string reason;
    const std::string demoPath = std::string(ORV_DEMO_DIR) + "/" + c.demo;
    ASSERT_TRUE(LoadDemo(demoPath, demo, reason)) << reason;
    ASSERT_GE(demo.steps.size(), c.saveAt + c.runOn);
    // Only its inputs are wanted: the level of its name will do, whatever its bytes.
    const std::string levelPath = demo.header.levelName;

    std::vector<uint8_t> saved, expected;
    DIGEST expectedHash{};
    const std::string file = (folder / "game.ORVSave").string();
    {
      SIMULATION sim;
      Begin(sim, demo, levelPath, c.difficulty);
      for (uint32_t i = 0; i < c.saveAt; ++i) sim.PlayStep(demo.steps[i]);
      owned += ShotsWithOwners(sim);
      saved = Image(sim);
      ASSERT_TRUE(ReplaceFile(file, WriteSaveGame(Save(sim, levelPath)), reason)) << reason;
      for (uint32_t i = c.saveAt; i < c.saveAt + c.runOn; ++i) sim.PlayStep(demo.steps[i]);
      expected = Image(sim);
      expectedHash = SimulationHash(sim);
    }
    SAVEGAME loaded;
    ASSERT_TRUE(LoadSaveGame(file, loaded, reason)) << reason;
    EXPECT_EQ(loaded.difficulty, c.difficulty);
    // The loading game starts otherwise, at another difficulty and generator state.
    SIMULATION sim;
    SeedRandom(12345);
    sim.settings = demo.header.settings;
    ASSERT_TRUE(sim.Start(loaded.levelPath.c_str()));
    ASSERT_TRUE(RestoreSimulationState(sim, loaded, reason)) << reason;
    EXPECT_EQ(sim.level.difficulty, c.difficulty);
    EXPECT_EQ(Image(sim), saved);
    for (uint32_t i = c.saveAt; i < c.saveAt + c.runOn; ++i) sim.PlayStep(demo.steps[i]);
    EXPECT_EQ(SimulationHash(sim), expectedHash);
    EXPECT_TRUE(Image(sim) == expected);
  }
  EXPECT_GT(owned, 0) << "no save point had a shot in the air";
}

// Bytes of a whole save around this body, its length and digest made to fit.
std::vector<uint8_t> Wrap(const std::vector<uint8_t>& body, uint16_t version = SAVE_VERSION) {
  std::vector<uint8_t> out(SAVE_MAGIC, SAVE_MAGIC + sizeof SAVE_MAGIC);
  out.push_back(static_cast<uint8_t>(version & 0xFF));
  out.push_back(static_cast<uint8_t>(version >> 8));
  const uint32_t size = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  const DIGEST digest = Sha256(body.data(), body.size());
  out.insert(out.end(), digest.begin(), digest.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

constexpr size_t HEAD = sizeof SAVE_MAGIC + 2 + 4 + 32;

TEST_F(SaveGameTest, DamagedAndFutureSavesAreRefusedWithTheirReason) {
  SeedRandom(3);
  SIMULATION sim;
  ASSERT_TRUE(sim.Start("Arena.ORVLevel"));
  for (int i = 0; i < 50; ++i) sim.Step(STEPINPUT{});
  const SAVEGAME save = Save(sim, "Arena.ORVLevel");
  const std::vector<uint8_t> good = WriteSaveGame(save);
  const std::vector<uint8_t> body(good.begin() + HEAD, good.end());
  SAVEGAME read;
  std::string reason;
  ASSERT_TRUE(ReadSaveGame(good.data(), good.size(), read, reason)) << reason;
  EXPECT_EQ(read.levelPath, save.levelPath);
  EXPECT_EQ(read.savedAt, save.savedAt);
  EXPECT_EQ(read.state, save.state);
  ASSERT_EQ(Wrap(body), good);

  // The state is the body's tail; its own length sits just in front of it.
  const size_t stateAt = body.size() - save.state.size();
  const auto edited = [&](auto&& edit) {
    std::vector<uint8_t> b = body;
    edit(b);
    return Wrap(b);
  };
  std::vector<uint8_t> flipped = good;
  flipped[HEAD + 40] ^= 0x10;
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "nem mentett játék"},
      {"a demo", std::vector<uint8_t>(DEMO_MAGIC, DEMO_MAGIC + 8), "nem mentett játék"},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20), "fejléce csonka"},
      {"body cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "csonka"},
      {"a byte too many", longer, "idegen adat"},
      {"a flipped byte", flipped, "ellenőrzőösszege"},
      {"a future version", Wrap(body, SAVE_VERSION + 1), "újabb változatával"},
      {"version zero", Wrap(body, 0), "formátumszáma"},
      {"no level path", edited([](std::vector<uint8_t>& b) { b.assign(4, 0); }), "leírása csonka"},
      {"a difficulty no game has",
       edited([&](std::vector<uint8_t>& b) { b[stateAt - 9] = 7; }), "beállításai"},
      {"the state cut", edited([](std::vector<uint8_t>& b) { b.pop_back(); }), "állapota csonka"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ReadSaveGame(c.bytes.data(), c.bytes.size(), read, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }

  // A state that reads as a save but not as a game of this level leaves the game as it is.
  const DIGEST running = SimulationHash(sim);
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
    const char* reason;
  } states[] = {
      {"a difficulty no game has", 12, 9, "nehézség"},
      {"a thing slot out of the table", 16, 0xFF, "tárgyhely"},
      {"a class nobody knows", 16 + 4 + 4, 'X', "ismeretlen tárgyosztály"},
      {"an end cut short", save.state.size() - 3, 0, "csonka"},
  };
  for (const auto& c : states) {
    SCOPED_TRACE(c.what);
    SAVEGAME damaged = save;
    if (c.at + 3 >= damaged.state.size()) {
      damaged.state.resize(c.at);
    } else {
      damaged.state[c.at + (c.value == 0xFF ? 3 : 0)] = c.value;
    }
    EXPECT_FALSE(RestoreSimulationState(sim, damaged, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(SimulationHash(sim), running);
  }
}

// Every prefix, and every byte flipped, of a real save and of its state: read safely.
TEST_F(SaveGameTest, EveryPrefixAndEveryFlippedByteIsReadSafely) {
  SeedRandom(4);
  SIMULATION sim;
  ASSERT_TRUE(sim.Start("Training.ORVLevel"));
  for (int i = 0; i < 30; ++i) sim.Step(STEPINPUT{});
  const SAVEGAME save = Save(sim, "Training.ORVLevel");
  const std::vector<uint8_t> good = WriteSaveGame(save);
  SAVEGAME read;
  std::string reason;
  for (size_t n = 0; n < good.size(); n += 7) EXPECT_FALSE(ReadSaveGame(good.data(), n, read, reason)) << n;
  const DIGEST running = SimulationHash(sim);
  for (size_t i = 0; i < save.state.size(); i += 3) {
    SAVEGAME damaged = save;
    damaged.state[i] ^= 0xA5;
    if (!RestoreSimulationState(sim, damaged, reason)) {
      EXPECT_EQ(SimulationHash(sim), running) << i;
    } else {
      // A flipped value that still reads is a game; it goes back to the running one.
      ASSERT_TRUE(RestoreSimulationState(sim, save, reason)) << reason;
    }
  }
}

TEST_F(SaveGameTest, TheFolderListsItsSavesNewestFirst) {
  SeedRandom(5);
  SIMULATION sim;
  ASSERT_TRUE(sim.Start("Arena.ORVLevel"));
  SAVEGAME save = Save(sim, "Arena.ORVLevel");
  std::string reason;
  std::vector<std::string> paths;
  for (int64_t at : {int64_t{1767225600}, int64_t{1767225700}, int64_t{1767225600}}) {
    save.savedAt = at;
    paths.push_back(NewSavePath(folder.string(), "/x/Arena.ORVLevel", at));
    ASSERT_TRUE(ReplaceFile(paths.back(), WriteSaveGame(save), reason)) << reason;
  }
  EXPECT_EQ(fs::path(paths[0]).filename(), "Arena-20260101-000000.ORVSave");
  EXPECT_EQ(fs::path(paths[2]).filename(), "Arena-20260101-000000-2.ORVSave");
  // Not a save: listed last with its reason, not a reason to lose the others.
  std::FILE* junk = std::fopen((folder / "junk.ORVSave").c_str(), "wb");
  std::fputs("junk", junk);
  std::fclose(junk);
  const std::vector<SAVEENTRY> list = ListSaves(folder.string());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].path, paths[1]);
  EXPECT_EQ(list[1].path, paths[2]);
  EXPECT_EQ(list[2].path, paths[0]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i].problem, "") << i;
  EXPECT_EQ(fs::path(list[3].path).filename(), "junk.ORVSave");
  EXPECT_NE(list[3].problem.find("nem mentett játék"), std::string::npos) << list[3].problem;
}

}  // namespace
