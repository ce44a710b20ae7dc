// The level and its things with nothing else: no renderer, no sound device, no window.
// What they draw, play and upload leaves only through the painter, the sound sink and the
// texture uploader, and this program is linked with the core library alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/services.h"
#include "orv/soundeffect.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"
#include "orv/thingmodels.h"
#include "orv/thingpainter.h"
#include "orv/trimesh.h"

namespace {

// One call to the painter. The pointers are only compared, never followed; model stays null for
// all but items.
struct PAINTED {
  std::string kind;
  const THING* thing;
  const TRIMESH* model;
};

// Adds one record for each call, so the length of the list shows how often a thing was drawn and
// not just that it was.
class RECORDINGPAINTER : public THINGPAINTER {
 public:
  void DrawShip(SPACESHIP& ship) override { painted.push_back({"ship", &ship, nullptr}); }
  void DrawShipHud(SPACESHIP& ship) override { painted.push_back({"hud", &ship, nullptr}); }
  void DrawItem(PICKUP& item, TRIMESH* const& model) override { painted.push_back({"item", &item, model}); }
  void DrawShot(LASERSHOT& shot) override { painted.push_back({"shot", &shot, nullptr}); }
  void DrawMissile(TEMPEST& missile) override { painted.push_back({"missile", &missile, nullptr}); }
  void DrawExplosion(EXPLOSION& explosion) override { painted.push_back({"explosion", &explosion, nullptr}); }
  void DrawSpark(SPARK& spark) override { painted.push_back({"spark", &spark, nullptr}); }

  std::vector<PAINTED> painted;
};

// Painter, sink and uploader are set for the whole program, so each test starts without them and
// installs what it needs.
class Seams : public testing::Test {
 protected:
  // No model file lies beside this program: the models are empty meshes.
  Seams() { SetModelFilesRead(false); }
  // Runs after the test's own locals are gone, so no recorder of one test stays installed for the
  // next.
  ~Seams() override {
    SetThingPainter(nullptr);
    SetSoundSink(nullptr);
    SetTextureUploader(nullptr);
    SetModelFilesRead(true);
  }
};

// The models are loaded before the table is used, because its last column points at the global
// model pointers. Each thing is drawn twice, first with no painter and then with the recording
// one.
TEST_F(Seams, EveryKindOfThingIsDrawnByThePainterAndItemsInTheirOwnModels) {
  LoadThingModels();
  const struct {
    const char* className;
    const char* kind;
    TRIMESH* const* model;
  } cases[] = {
      {"SPACESHIP", "ship", nullptr},
      {"LASERSHOT", "shot", nullptr},
      {"TEMPEST", "missile", nullptr},
      {"EXPLOSION", "explosion", nullptr},
      {"SPARK", "spark", nullptr},
      {"P_SHIELD", "item", &ShieldModel},
      {"P_ENERGY", "item", &EnergyModel},
      {"P_TEMPEST", "item", &MissileModel},
      {"P_LASERBOOST", "item", &LaserBoostModel},
      {"P_SHIPLEVEL", "item", &ShipLevelModel},
  };
  RECORDINGPAINTER painter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<THING> thing(NewThingOfClass(c.className));
    ASSERT_NE(thing, nullptr);
    SetThingPainter(nullptr);
    thing->Draw();  // nobody to draw it: nothing happens
    SetThingPainter(&painter);
    painter.painted.clear();
    thing->Draw();
    // Ends the test on a wrong count, since the lines below read the first record.
    ASSERT_EQ(painter.painted.size(), 1u);
    EXPECT_EQ(painter.painted[0].kind, c.kind);
    EXPECT_EQ(painter.painted[0].thing, thing.get());
    // Compared by address: the meshes are all empty, so their contents could not tell one item's
    // model from another's.
    EXPECT_EQ(painter.painted[0].model, c.model ? *c.model : nullptr);
  }
  // The painter from the last pass is still set. The display is a call of its own: in the loop,
  // drawing the ship left just the one "ship" record.
  SPACESHIP ship;
  painter.painted.clear();
  ship.DrawHud();
  ASSERT_EQ(painter.painted.size(), 1u);
  EXPECT_EQ(painter.painted[0].kind, "hud");
}

// Voices record what was done to them; the sink keeps the record after they are deleted.
struct VOICELOG {
  ADVBUFFER* soundSet;
  VECTOR3D at;
  bool playing = false;
  bool looping = false;
  bool deleted = false;
};

class RECORDINGSINK : public SOUNDSINK {
 public:
  class VOICE : public SOUNDVOICE {
   public:
    VOICE(VOICELOG& log, bool valid) : log_(log), valid_(valid) {}
    ~VOICE() override { log_.deleted = true; }
    void Play() override { log_.playing = true; }
    void SetPosition(float x, float y, float z) override { log_.at = {x, y, z}; }
    void SetVelocity(float, float, float) override {}
    void SetLooping(bool looping) override { log_.looping = looping; }
    bool Valid() const override { return valid_; }
    bool Finished() const override { return finished; }
    // Set by a test to end the sound, since no device plays it to its end.
    bool finished = false;

   private:
    VOICELOG& log_;
    bool valid_;
  };

  SOUNDVOICE* NewVoice(ADVBUFFER* soundSet, float x, float y, float z) override {
    logs.push_back(std::make_unique<VOICELOG>(VOICELOG{soundSet, {x, y, z}}));
    return new VOICE(*logs.back(), voicesValid);
  }
  void PlaceListener(const LISTENER& l) override { listeners.push_back(l); }
  void LetFinish(SOUNDVOICE* voice) override { finishing.emplace_back(voice); }

  bool voicesValid = true;
  std::vector<std::unique_ptr<SOUNDVOICE>> finishing;
  // Held by pointer because each voice keeps a reference to its log, which must not move when the
  // vector grows.
  std::vector<std::unique_ptr<VOICELOG>> logs;
  std::vector<LISTENER> listeners;
};

// Stand-ins for the programs' sound sets: the core never looks inside one.
struct SOUNDSETS {
  // Four bytes give four different addresses that are not null, enough to tell the sets apart.
  char bytes[4] = {};
  SOUNDSETS() {
    LaserShotSound = reinterpret_cast<ADVBUFFER*>(&bytes[0]);
    ExplosionSound = reinterpret_cast<ADVBUFFER*>(&bytes[1]);
    MissileSound = reinterpret_cast<ADVBUFFER*>(&bytes[2]);
    PowerupSound = reinterpret_cast<ADVBUFFER*>(&bytes[3]);
  }
  // The globals must not go on pointing into this object once it is gone. Tests declare it first,
  // so it outlives the things they make on the stack.
  ~SOUNDSETS() { LaserShotSound = ExplosionSound = MissileSound = PowerupSound = nullptr; }
};

TEST_F(Seams, ThingsPlayTheirSoundsThroughTheSinkAndAreSilentWithout) {
  SOUNDSETS sets;
  {
    LASERSHOT shot(true, 1, 2, 3);
    EXPECT_EQ(shot.soundSource, nullptr);
    EXPECT_EQ(shot.soundOn, 1) << "a shot's state does not tell whether it could be heard";
  }
  RECORDINGSINK sink;
  SetSoundSink(&sink);
  {
    LASERSHOT shot(true, 1, 2, 3);
    TEMPEST missile(true, 4, 5, 6);
    EXPLOSION explosion(1.0f, 25.0f, 7, 8, 9);
    ASSERT_EQ(sink.logs.size(), 3u);
    EXPECT_EQ(shot.soundOn, 1);
    const struct {
      ADVBUFFER* soundSet;
      VECTOR3D at;
      bool looping;
    } expected[] = {{LaserShotSound, {1, 2, 3}, false},
                    {MissileSound, {4, 5, 6}, true},
                    {ExplosionSound, {7, 8, 9}, false}};
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sink.logs[i]->soundSet, expected[i].soundSet);
      EXPECT_EQ(sink.logs[i]->at, expected[i].at);
      EXPECT_TRUE(sink.logs[i]->playing);
      EXPECT_EQ(sink.logs[i]->looping, expected[i].looping);
    }
  }
  EXPECT_FALSE(sink.logs[1]->looping) << "a missile's loop ends with it";
  for (const auto& log : sink.logs) EXPECT_TRUE(log->deleted);

  // A voice that can never be heard is given back at once.
  sink.voicesValid = false;
  LASERSHOT unheard(true, 0, 0, 0);
  EXPECT_EQ(unheard.soundSource, nullptr);
  EXPECT_EQ(unheard.soundOn, 1);
  EXPECT_TRUE(sink.logs.back()->deleted);
}

// With a device or without, an effect leaves the level at its first update, so that the
// slots later things take do not depend on how long a sound plays; its voice plays on.
TEST_F(Seams, ASoundEffectLeavesAtOnceAndItsVoicePlaysOn) {
  SOUNDSETS sets;
  ORVLEVEL level;
  level.Add(new SOUNDEFFECT(PowerupSound, 1, 2, 3));
  EXPECT_EQ(level.things[0]->position, (VECTOR3D{1, 2, 3}));
  level.StepUpdate();
  EXPECT_EQ(level.things[0], nullptr);

  RECORDINGSINK sink;
  SetSoundSink(&sink);
  SOUNDEFFECT* effect = new SOUNDEFFECT(PowerupSound, 1, 2, 3);
  ASSERT_EQ(level.Add(effect), 0);
  EXPECT_EQ(effect->position, (VECTOR3D{1, 2, 3}));
  level.StepUpdate();
  EXPECT_EQ(level.things[0], nullptr);
  ASSERT_EQ(sink.logs.size(), 1u);
  EXPECT_TRUE(sink.logs[0]->playing);
  EXPECT_FALSE(sink.logs[0]->deleted) << "the sound was cut off with its thing";
  ASSERT_EQ(sink.finishing.size(), 1u);
  sink.finishing.clear();
  EXPECT_TRUE(sink.logs[0]->deleted);

  // A looping sound never ends: its effect stays, and its voice goes with it.
  SOUNDEFFECT* loop = new SOUNDEFFECT(PowerupSound, 0, 0, 0, true);
  ASSERT_EQ(level.Add(loop), 0);
  level.StepUpdate();
  EXPECT_EQ(level.things[0], loop);
  loop->dead = 1;
  level.StepUpdate();
  EXPECT_TRUE(sink.logs[1]->deleted);
}

// The camera is an optional argument of the step, and the sink keeps a copy of each listener, so
// both the count and the values can be checked.
TEST_F(Seams, TheStepPlacesTheListenerAtTheCameraItIsGiven) {
  ORVLEVEL level;
  RECORDINGSINK sink;
  SetSoundSink(&sink);
  level.StepUpdate();
  EXPECT_TRUE(sink.listeners.empty()) << "a step without a camera leaves the listener alone";
  const LISTENER camera{{1, 2, 3}, {0, 0, -1}, {0, 1, 0}};
  level.StepUpdate(&camera);
  ASSERT_EQ(sink.listeners.size(), 1u);
  EXPECT_EQ(sink.listeners[0].eye, camera.eye);
  EXPECT_EQ(sink.listeners[0].forward, camera.forward);
  EXPECT_EQ(sink.listeners[0].up, camera.up);
}

// Keeps copies of the names, as the textures may be gone by the time they are compared.
class RECORDINGUPLOADER : public TEXTUREUPLOADER {
 public:
  void Upload(TEXTURE& texture) override { uploaded.push_back(texture.fileName); }
  void Release(TEXTURE& texture) override { released.push_back(texture.fileName); }
  std::vector<std::string> uploaded, released;
};

TEST_F(Seams, TexturesReachTheUploaderOnlyWhileThereIsOne) {
  // Declared outside the block, so that it is still there when the level releases its textures at
  // the block's end.
  RECORDINGUPLOADER uploader;
  {
    ORVLEVEL level;
    ASSERT_GE(level.Add("Rock.bmp"), 0);
    SetTextureUploader(&uploader);
    ASSERT_GE(level.Add("Lava.bmp"), 0);
    // Rock.bmp was added before the uploader was set, and setting one does not upload it
    // afterwards.
    EXPECT_EQ(uploader.uploaded, std::vector<std::string>{"Lava.bmp"});
  }
  // The level gives back every texture it holds, those made before the uploader came too.
  for (const char* name : {"Rock.bmp", "Lava.bmp", "InvSide.bmp"}) {
    SCOPED_TRACE(name);
    // Exactly one release each. InvSide.bmp is never added by this test, yet the level gives it
    // back as well.
    EXPECT_EQ(std::count(uploader.released.begin(), uploader.released.end(), name), 1);
  }
  // A name too long for the record is refused before it reaches the uploader.
  uploader.uploaded.clear();
  const std::string longName(TEXTURE_NAME_SIZE, 'a');
  TEXTURE refused(longName.c_str());
  EXPECT_EQ(refused.fileName[0], '\0');
  EXPECT_TRUE(uploader.uploaded.empty());
}

TEST_F(Seams, QuestionsAndBeepsGoToTheirPartsWhenThereAreAny) {
  EXPECT_EQ(AskQuestion("Save?", "Question"), IDCANCEL) << "no box: the answer that changes nothing";
  SetMessageBoxRunner(
      [](const char*, const char*, MESSAGEICON, bool question) { return question ? IDNO : IDOK; });
  // The runner answers No, unlike the Cancel given without one, so this answer can only have come
  // from it.
  EXPECT_EQ(AskQuestion("Save?", "Question"), IDNO);
  SetMessageBoxRunner(nullptr);

  // Static because the lambdas below capture nothing and could not reach an ordinary local. It
  // outlives the test, so it is cleared first in case the test is repeated.
  static std::string parts;
  parts.clear();
  Beep();  // the bell alone
  SetBeepSound([] { parts += "sound "; });
  SetBeepFlash([] { parts += "flash"; });
  Beep();
  // Put back by hand, as the fixture does not reset the beep's parts.
  SetBeepSound(nullptr);
  SetBeepFlash(nullptr);
  // Checks the order as well: the sound comes before the flash, and each ran once.
  EXPECT_EQ(parts, "sound flash");
}

}  // namespace
