// An invisible thing that plays one sound at a place and ends when the sound has finished.
#pragma once

#include "orv/thing.h"

class ADVBUFFER;
class SOUNDVOICE;

class SOUNDEFFECT : public THING {
 public:
  static constexpr int32_t RECORD_SIZE = 151;

  // Without a sound set the effect has nothing to play and ends at its first update.
  explicit SOUNDEFFECT(ADVBUFFER* soundSet = nullptr, float x = 0.0f, float y = 0.0f, float z = 0.0f,
                       bool looping = false);
  ~SOUNDEFFECT() override;

  void Update() override;

  SOUNDVOICE* soundSource = nullptr;  // owned

 protected:
  void Fields(THINGBLOCK& block) override;
};
