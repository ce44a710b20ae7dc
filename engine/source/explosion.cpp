/*
 * Shows an explosion as a textured quad that faces the camera, grows with each update and fades as
 * it nears maxSize, with a sound at its centre. Update marks it dead at full size. It owns its
 * sound source, but not its texture. Fields passes over both pointers without handing on their
 * values, and AfterLoad sets them.
 */
#include "orv/explosion.h"

#include <GL/gl.h>

#include "orv/buffer.h"
#include "orv/objectal.h"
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
  soundSource = new SOURCE(sound, centre.x, centre.y, centre.z, 0.0f, 0.0f, 0.0f);
  soundSource->Play();
}

EXPLOSION::~EXPLOSION() {
  // Deleting the source renews its pool slot, which cuts off a sound still playing.
  delete soundSource;
}

void EXPLOSION::Update() {
  halfSize += growth;
  // With growth 2, maxSize 5 and a halfSize of 0 before the first update, the sizes are 2, 4 and
  // 6, so the third update ends it.
  if (halfSize >= maxSize) dead = 1;
}

void EXPLOSION::Draw() {
  // The camera's right and up are the first two rows of the view rotation, whichever
  // renderer set it.
  GLfloat view[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, view);
  // OpenGL stores the matrix by columns, so the elements of a row lie four apart.
  const VECTOR3D right{view[0], view[4], view[8]};
  const VECTOR3D up{view[1], view[5], view[9]};
  const float s = halfSize;
  const float fade = s / maxSize;
  if (billboardTexture) billboardTexture->Bind();
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f - fade);
  // Without depth writes the translucent quad does not hide things drawn later behind it; the pop
  // restores the mask.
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
  // A loaded explosion is silent and takes the default texture, even if it was made with another.
  soundSource = nullptr;
  billboardTexture = ExplosionTexture;
}
