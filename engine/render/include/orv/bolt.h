// A jagged electric bolt: short line segments from A towards B, each bent at random.
#pragma once

#include "orv/vector3d.h"

// Length of each random bend, and the distance from B at which a bolt stops.
constexpr float BOLT_JITTER = 0.5f;
// A bolt whose segments are shorter than its bends wanders; this bounds its cost.
constexpr int MAX_BOLT_SEGMENTS = 10000;

// Segments are 1 / detail long along the bolt. Draws with the current matrices in white
// and leaves every OpenGL attribute as it found it.
void DrawBolt(VECTOR3D a, VECTOR3D b, float detail);
