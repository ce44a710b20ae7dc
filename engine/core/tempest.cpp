#include "orv/tempest.h"

#include "orv/buffer.h"
#include "orv/objectal.h"
#include "orv/orvlevel.h"
#include "orv/thingmodels.h"
#include "orv/trimesh.h"

TEMPEST::TEMPEST(bool sound, float x, float y, float z) : LASERSHOT(false, x, y, z) {
  ghost = 1;
  TakeModelBounds(*this, MissileModel);
  soundOn = sound ? 1 : 0;
  if (soundOn) StartSound(MissileSound, x, y, z, true);
}

TEMPEST::~TEMPEST() {
  // The loop must not outlive the missile; the shot's destructor then frees the source and
  // leaves the explosion.
  if (soundSource) soundSource->SetLooping(false);
}

void TEMPEST::Draw() {
  const SEGMENT* const segment = (CurrentLevel && segmentIndex >= 0 && segmentIndex < MAX_SEGMENTS)
                                     ? CurrentLevel->segments[segmentIndex]
                                     : nullptr;
  const VECTOR3D colour = segment ? CurrentLevel->AverageCornerColour(segment) : VECTOR3D{1.0f, 1.0f, 1.0f};
  if (segmentIndex != litSegment) {
    litSegment = segmentIndex;
    if (MissileModel) MissileModel->listDirty = 1;
  }
  DrawThingModel(MissileModel, position, forward, up, right, colour);
}

void TEMPEST::Save(BYTEWRITER& file, int32_t index) {
  SaveRecord(file, index, CLASS_NAME, RECORD_SIZE);
}
