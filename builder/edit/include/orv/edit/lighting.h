// Static lights and the lighting baked into the corner colours of textured sides.
#pragma once

#include "orv/edit/camera.h"
#include "orv/orvlevel.h"

// Every textured side's corners get the sum of colour x brightness x cos(incidence) /
// distance^2 over all lights, capped at 1 per component; untextured sides keep theirs.
void ComputeLighting(ORVLEVEL& level);
// The same shared among `workers` threads (the caller's one among them); any count gives
// the same bits, which is what the tests check with odd counts.
void ComputeLighting(ORVLEVEL& level, int workers);
// The same, light by light over every side: the plain order the result is defined by, kept
// to check and measure ComputeLighting against (both give the same bits).
void ComputeLightingScan(ORVLEVEL& level);
// The light nearest the camera (of equal distances the lowest slot), or -1 for none.
int NearestLight(const ORVLEVEL& level, const VECTOR3D& eye);
void DeleteNearestLight(ORVLEVEL& level, const VECTOR3D& eye);
// The light-settings dialog's change: colour components 0..255 as the new-light dialog
// takes them, and the brightness; the light stays where it is.
void SetLight(ORVLEVEL& level, int slot, float red255, float green255, float blue255, float brightness);
// Every corner of every side white: textures show unshaded.
void FullLighting(ORVLEVEL& level);
// The new-light dialog's light: colour components 0..255 become 0..1. -1 when the table
// is full.
int AddLight(ORVLEVEL& level, const VECTOR3D& eye, float red255, float green255, float blue255,
             float brightness);
