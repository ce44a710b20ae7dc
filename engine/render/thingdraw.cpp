#include "orv/thingdraw.h"

#include <GL/gl.h>

#include "orv/bolt.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/render.h"
#include "orv/services.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texture.h"
#include "orv/thingmodels.h"
#include "orv/thingpainter.h"
#include "orv/trimesh.h"

namespace {

// The model from the camera of Renderer; without a renderer nothing is drawn.
void DrawThingModel(TRIMESH* const& model, const VECTOR3D& position, const VECTOR3D& zAxis,
                    const VECTOR3D& yAxis, const VECTOR3D& xAxis, const VECTOR3D& ambient) {
  if (!Renderer) return;
  // The pointer comes in by reference, so a model variable that LoadThingModels fills is seen by
  // the next line; a copy would still be null.
  if (!model) LoadThingModels();
  model->DrawMesh(Renderer->eye, Renderer->forward, Renderer->up, position, zAxis, yAxis, xAxis, ambient.x,
                  ambient.y, ambient.z);
}

// A model is lit by the light of the segment it is in; white outside the level.
VECTOR3D SegmentLight(const THING& thing) {
  // The range check comes before the lookup, so a thing with segment index -1 gets white instead
  // of reading outside the array.
  if (CurrentLevel && thing.segmentIndex >= 0 && thing.segmentIndex < MAX_SEGMENTS) {
    const SEGMENT* const segment = CurrentLevel->segments[thing.segmentIndex];
    if (segment) return CurrentLevel->AverageCornerColour(segment);
  }
  return {1.0f, 1.0f, 1.0f};
}

class GLTHINGPAINTER : public THINGPAINTER {
 public:
  void DrawShip(SPACESHIP& ship) override {
    // Drawn only within a renderer's frame, from its camera.
    if (!Renderer) return;
    VECTOR3D light{1.0f, 1.0f, 1.0f};
    if (CurrentLevel && ship.segmentIndex >= 0 && ship.segmentIndex < MAX_SEGMENTS) {
      light = CurrentLevel->AverageCornerColour(CurrentLevel->segments[ship.segmentIndex]);
    }
    TRIMESH& model = LoadShipModel();
    // The segment's light is the ambient colour set round the list's call, not part of the
    // list: a ship that flew into another segment needs no list recorded again (recording
    // one is hundreds of allocations in Mesa, and with a dozen ships in sight it came to
    // several a frame).
    ship.litSegment = ship.segmentIndex;
    model.DrawMesh(Renderer->eye, Renderer->forward, Renderer->up, ship.position, ship.forward, ship.up,
                   ship.right, light.x, light.y, light.z);
    BindTexture(0);
  }

  void DrawShipHud(SPACESHIP& ship) override { ::DrawShipHud(ship); }

  void DrawItem(PICKUP& item, TRIMESH* const& model) override {
    // Items pass right as the z axis and forward as the x axis, the reverse of shots and missiles,
    // and are lit white wherever they are.
    DrawThingModel(model, item.position, item.right, item.up, item.forward, {1.0f, 1.0f, 1.0f});
  }

  void DrawShot(LASERSHOT& shot) override {
    DrawThingModel(LaserModel, shot.position, shot.forward, shot.up, shot.right, ShotColour(shot.shotLevel));
  }

  void DrawMissile(TEMPEST& missile) override {
    const VECTOR3D colour = SegmentLight(missile);
    // As for ships: the light is no part of the list.
    missile.litSegment = missile.segmentIndex;
    DrawThingModel(MissileModel, missile.position, missile.forward, missile.up, missile.right, colour);
  }

  void DrawExplosion(EXPLOSION& explosion) override {
    // Drawn only within a renderer's frame, whose camera it faces.
    if (!Renderer) return;
    const VECTOR3D& right = Renderer->right;
    const VECTOR3D& up = Renderer->up;
    const VECTOR3D& centre = explosion.centre;
    const float s = explosion.halfSize;
    const float fade = s / explosion.maxSize;
    if (explosion.billboardTexture) explosion.billboardTexture->Bind();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f - fade);
    glDepthMask(GL_FALSE);
    // With s 5 and maxSize 20, fade is 0.25, the quad's alpha 0.75 and this bound 0.375. The bound
    // stays half the quad's alpha at every size; a fixed one would cut the whole quad away before
    // it had faded out.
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

  void DrawSpark(SPARK& spark) override {
    // A new handful of bolts every frame, sometimes none, so that the spark flickers.
    const int bolts = Random() % 5;
    for (int i = 0; i < bolts; ++i)
      DrawBolt(spark.position, spark.position + RandomVectorInBall(spark.life), 1.0f);
  }
};

GLTHINGPAINTER g_painter;

}  // namespace

THINGPAINTER& GlThingPainter() {
  return g_painter;
}
