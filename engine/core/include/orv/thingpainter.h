// The drawing of the level's things. The things only know that they can be drawn: the
// kind of each draws through the painter, which the renderer puts in place once it has a
// context to draw into. Without a painter nothing is drawn and nothing else changes.
#pragma once

class EXPLOSION;
class LASERSHOT;
class PICKUP;
class SPACESHIP;
class SPARK;
class TEMPEST;
class TRIMESH;

class THINGPAINTER {
 public:
  virtual ~THINGPAINTER() = default;
  virtual void DrawShip(SPACESHIP& ship) = 0;
  // The head-up display and the supply menu, over the view from inside the ship.
  virtual void DrawShipHud(SPACESHIP& ship) = 0;
  // An item in one of the things' models (thingmodels.h).
  virtual void DrawItem(PICKUP& item, TRIMESH* const& model) = 0;
  virtual void DrawShot(LASERSHOT& shot) = 0;
  virtual void DrawMissile(TEMPEST& missile) = 0;
  virtual void DrawExplosion(EXPLOSION& explosion) = 0;
  virtual void DrawSpark(SPARK& spark) = 0;
};

void SetThingPainter(THINGPAINTER* painter);
THINGPAINTER* ThingPainter();
