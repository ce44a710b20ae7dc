#include "orv/lasershot.h"

#include <cmath>

#include "orv/allocate.h"
#include "orv/explosion.h"
#include "orv/leveltick.h"
#include "orv/orvlevel.h"
#include "orv/services.h"
#include "orv/soundsink.h"
#include "orv/spaceship.h"
#include "orv/thingmodels.h"
#include "orv/thingpainter.h"

namespace {

// Red through yellow, green and cyan to blue and violet as the laser grows.
constexpr VECTOR3D SHOT_COLOURS[SHOT_LEVEL_COUNT] = {
    {1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f},
};

bool OutsideWorld(const VECTOR3D& p) {
  return std::fabs(p.x) > WORLD_LIMIT || std::fabs(p.y) > WORLD_LIMIT || std::fabs(p.z) > WORLD_LIMIT;
}

}  // namespace

VECTOR3D ShotColour(int32_t shotLevel) {
  // A shot read from a level file may carry any level; it is drawn in the nearest
  // level's colour rather than ending the game over damaged user data.
  const int32_t level = shotLevel < 1 ? 1 : (shotLevel > SHOT_LEVEL_COUNT ? SHOT_LEVEL_COUNT : shotLevel);
  return SHOT_COLOURS[level - 1];
}

LASERSHOT::LASERSHOT(bool sound, float x, float y, float z) {
  ghost = 1;
  soundOn = sound ? 1 : 0;
  TakeModelBounds(*this, LaserModel);
  if (soundOn) StartSound(LaserShotSound, x, y, z, false);
  lastPosition = {x, y, z};
}

void LASERSHOT::StartSound(ADVBUFFER* soundSet, float x, float y, float z, bool looping) {
  SOUNDSINK* const sink = CurrentSoundSink();
  if (soundSet && sink) {
    soundSource = sink->NewVoice(soundSet, x, y, z);
    if (!soundSource) FatalError("LASERSHOT: not enough mem.");
    if (!soundSource->Valid()) {
      delete soundSource;
      soundSource = nullptr;
    }
  }
  // soundOn stays as asked: whether a device lends a voice must not show in the state.
  if (!soundSource) return;
  if (looping) soundSource->SetLooping(true);
  soundSource->Play();
}

LASERSHOT::~LASERSHOT() {
  // Only a shot that has its sound holds a source; one read from a file holds none.
  delete soundSource;
  soundSource = nullptr;
  if (!LeavesRemains()) return;
  EXPLOSION* explosion =
      NewOrDie<EXPLOSION>("LASERSHOT: not enough mem.", SHOT_EXPLOSION_GROWTH, SHOT_EXPLOSION_SIZE,
                          position.x, position.y, position.z, nullptr, nullptr);
  AddToCurrentLevel(explosion);
}

void LASERSHOT::Update() {
  if (OutsideWorld(position)) dead = 1;
  // The level's movement stopped the shot at a wall: it ends there without moving on.
  if (hitWall) {
    dead = 1;
    return;
  }
  position += forward * speed;
  // The hit test runs from where the shot was before this move; the owner is never hit.
  THING* const exclude[1] = {owner};
  THING* const hit =
      CurrentLevel ? CurrentLevel->FindTouchingThing(*this, lastPosition, exclude, 1) : nullptr;
  lastPosition = position;
  if (hit && hit != owner) {
    dead = 1;
    if (IsExactlySpaceship(hit)) {
      SPACESHIP& target = *static_cast<SPACESHIP*>(hit);
      target.TakeDamage(damage);
      if (CurrentLevel->watcher) CurrentLevel->watcher->ShipHit(target, owner, position - forward * speed);
    }
    return;
  }
  if (soundOn && soundSource) {
    const VECTOR3D velocity = position - prevPosition;
    soundSource->SetPosition(position.x, position.y, position.z);
    soundSource->SetVelocity(velocity.x, velocity.y, velocity.z);
  }
}

void LASERSHOT::Draw() {
  if (THINGPAINTER* const painter = ThingPainter()) painter->DrawShot(*this);
}

void LASERSHOT::Control(unsigned, float, VECTOR3D&, VECTOR3D&, VECTOR3D&, VECTOR3D&) {}

void LASERSHOT::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Int32(shotLevel);
  block.Reference();  // soundSource
  block.Flag(soundOn);
  block.Reference();  // owner
  block.Vector(lastPosition);
  block.Float(damage);
  block.Float(speed);
}

void LASERSHOT::AfterLoad() {
  // Whatever the file held in the reference fields pointed into another run.
  soundSource = nullptr;
  owner = nullptr;
}

void LASERSHOT::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
