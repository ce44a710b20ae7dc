// The laser projectile; TEMPEST missiles are shots too.
#pragma once

#include "orv/thing.h"

class ADVBUFFER;
class SOUNDVOICE;
class SPACESHIP;

// A shot or missile beyond this distance from the origin along any axis has left the world.
constexpr float WORLD_LIMIT = 10000.0f;
// Every ended shot or missile leaves an explosion this big, growing this fast.
constexpr float SHOT_EXPLOSION_SIZE = 25.0f;
constexpr float SHOT_EXPLOSION_GROWTH = 1.0f;
constexpr int32_t SHOT_LEVEL_COUNT = 10;

class LASERSHOT : public THING {
 public:
  static constexpr const char* CLASS_NAME = "LASERSHOT";
  static constexpr int32_t RECORD_SIZE = 180;

  // With sound, the shot's sound starts at (x, y, z); the firing weapon sets the pose,
  // level, owner, damage and speed.
  explicit LASERSHOT(bool sound = false, float x = 0.0f, float y = 0.0f, float z = 0.0f);
  ~LASERSHOT() override;

  void Draw() override;
  void Update() override;
  // A shot flies straight whatever it is told.
  void Control(unsigned action, float amount, VECTOR3D& position, VECTOR3D& forward, VECTOR3D& up,
               VECTOR3D& right) override;
  void AfterLoad() override;
  void Save(BYTEWRITER& file, int32_t index) override;

  int32_t shotLevel = 1;
  SOUNDVOICE* soundSource = nullptr;
  uint8_t soundOn = 0;
  SPACESHIP* owner = nullptr;  // not owned; only compared, never followed; null once the ship has left the level
  VECTOR3D lastPosition;
  float damage = 0.0f;
  float speed = 0.0f;

 protected:
  void Fields(THINGBLOCK& block) override;
  // Plays the sound set at (x, y, z) on a new source; when no source can be had the shot
  // stays silent (soundOn cleared).
  void StartSound(ADVBUFFER* soundSet, float x, float y, float z, bool looping);
};

// The ambient colour a shot of the level (1..10) is drawn in.
VECTOR3D ShotColour(int32_t shotLevel);
