#include "orv/explosion.h"

#include <GL/gl.h>

#include <new>

#include "orv/buffer.h"
#include "orv/objectal.h"
#include "orv/render.h"
#include "orv/texture.h"

EXPLOSION::EXPLOSION(float growth_, float maxSize_, float x, float y, float z, TEXTURE* texture,
                     ADVBUFFER* soundSet)
    : billboardTexture(texture ? texture : ExplosionTexture),
      maxSize(maxSize_),
      growth(growth_),
      centre{x, y, z} {
  ghost = 1;
  ADVBUFFER* const sound = soundSet ? soundSet : ExplosionSound;
  // Without a sound set the explosion is silent, as it is without a sound device.
  if (!sound) return;
  soundSource = new (std::nothrow) SOURCE(sound, centre.x, centre.y, centre.z, 0.0f, 0.0f, 0.0f);
  if (soundSource) soundSource->Play();
}

EXPLOSION::~EXPLOSION() {
  delete soundSource;
}

void EXPLOSION::Update() {
  halfSize += growth;
  if (halfSize >= maxSize) dead = 1;
}

void EXPLOSION::Draw() {
  // Drawn only within a renderer's frame, whose camera it faces.
  if (!Renderer) return;
  const VECTOR3D& right = Renderer->right;
  const VECTOR3D& up = Renderer->up;
  const float s = halfSize;
  const float fade = s / maxSize;
  if (billboardTexture) billboardTexture->Bind();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f - fade);
  glDepthMask(GL_FALSE);
  glAlphaFunc(GL_GEQUAL, 0.5f - fade / 2.0f);
  const VECTOR3D corners[4] = {centre + right * s - up * s, centre + right * s + up * s,
                               centre - right * s + up * s, centre - right * s - up * s};
  static constexpr GLfloat TEXCOORDS[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2fv(TEXCOORDS[i]);
    glVertex3f(corners[i].x, corners[i].y, corners[i].z);
  }
  glEnd();
  glPopAttrib();
}

void EXPLOSION::Fields(THINGBLOCK& block) {
  THING::Fields(block);
  block.Reference();  // billboardTexture
  block.Float(maxSize);
  block.Float(growth);
  block.Float(halfSize);
  block.Vector(centre);
  block.Reference();  // soundSource
}

void EXPLOSION::AfterLoad() {
  // An explosion read from a file stays silent; the source its construction started is
  // given back rather than left playing with nobody to free it.
  delete soundSource;
  soundSource = nullptr;
  billboardTexture = ExplosionTexture;
}
