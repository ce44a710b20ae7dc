// An invisible thing that starts one sound at a place. It leaves the level at its first
// update, the sound playing on to its end; a looping one stays.
#pragma once

#include "orv/thing.h"

class ADVBUFFER;
class SOUNDVOICE;

class SOUNDEFFECT : public THING {
 public:
  static constexpr int32_t RECORD_SIZE = 151;

  explicit SOUNDEFFECT(ADVBUFFER* soundSet = nullptr, float x = 0.0f, float y = 0.0f, float z = 0.0f,
                       bool looping = false);
  ~SOUNDEFFECT() override;

  void Update() override;

  SOUNDVOICE* soundSource = nullptr;  // owned, handed to the sound sink at the end
  bool looping = false;

 protected:
  void Fields(THINGBLOCK& block) override;
};
