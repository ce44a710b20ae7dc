// Wall textures for level designers, each tileable and lit for multiplying by a level's
// corner colours.
#pragma once

#include "image.h"

Image FloorPlate();    // diamond tread floor plates
Image CeilingLight();  // ceiling panel with a recessed light strip
Image Door();          // door panel with warning stripes
Image Grate();         // a grating: pure black holes, so the wall behind shows through
Image Recharger();     // glowing energy conduits of a recharger segment
Image SupportBay();    // painted panel with the supply emblem of a support segment
Image TechPanel();     // screen, indicator lights and buttons
Image Rock();          // cracked asteroid rock
Image Hull();          // painted hull plates with chipped paint and markings
