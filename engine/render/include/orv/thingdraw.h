// How the renderer draws the level's things: the painter that the rendering context puts
// in place for the things of thingpainter.h.
#pragma once

class SPACESHIP;
class THINGPAINTER;

THINGPAINTER& GlThingPainter();

// The ship's head-up display and supply menu over the current viewport.
void DrawShipHud(SPACESHIP& ship);
