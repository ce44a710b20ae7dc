// A camera-facing square that grows and fades, with its sound.
#pragma once

#include "orv/thing.h"

class ADVBUFFER;
class SOUNDVOICE;
struct TEXTURE;

class EXPLOSION : public THING {
 public:
  static constexpr const char* CLASS_NAME = "EXPLOSION";
  static constexpr int32_t RECORD_SIZE = 179;

  // A null texture means ExplosionTexture.
  explicit EXPLOSION(float growth = 1.0f, float maxSize = 25.0f, float x = 0.0f, float y = 0.0f,
                     float z = 0.0f, TEXTURE* texture = nullptr, ADVBUFFER* soundSet = nullptr);

  ~EXPLOSION() override;

  // Grows by growth each step and dies at its maximum size.
  void Update() override;
  // The texture on a square facing the camera, fading as it grows.
  void Draw() override;
  // Drawn around its centre, not its position, at a size that changes every step.
  bool DrawnSphere(VECTOR3D&, float&) const override { return false; }
  void AfterLoad() override;

  TEXTURE* billboardTexture = nullptr;
  float maxSize = 0.0f;
  float growth = 0.0f;
  float halfSize = 0.0f;
  VECTOR3D centre;
  SOUNDVOICE* soundSource = nullptr;

 protected:
  void Fields(THINGBLOCK& block) override;
};
