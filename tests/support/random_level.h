// Random levels and things for the differential tests of the indexes and for the benchmarks:
// a lattice of jittered boxes (so that sides are not planar and joined sides are judged by
// different planes from either segment), in shuffled slots with some slots left empty.
#pragma once

#include <cstdint>
#include <random>

#include "orv/orvlevel.h"

struct LATTICE {
  int cellsX = 4;
  int cellsY = 4;
  int cellsZ = 4;
  float cellSize = 100.0f;
  // Each lattice point moves by up to this fraction of a cell along each axis.
  float jitter = 0.15f;
  // Share of cells left out (their slots stay empty).
  float holes = 0.0f;
  // Whether segments take random slots instead of ascending ones.
  bool shuffleSlots = true;
};

// Replaces the level's contents (the default cube) by the lattice. Inner sides between
// present cells are joined; some become doors or walls, outer sides are walls. Returns the
// number of segments.
int BuildLattice(ORVLEVEL& level, const LATTICE& shape, std::mt19937& random);

// A point somewhere in or near the lattice, drawn among the kinds that catch faults: inside
// a cell, on a shared side (between its corners, on neither triangle's plane), exactly on a
// side's first-three-corner plane, at a corner, and far outside.
VECTOR3D RandomProbe(const ORVLEVEL& level, const LATTICE& shape, std::mt19937& random);

// A random unit frame (right, up, forward).
void RandomFrame(std::mt19937& random, VECTOR3D& right, VECTOR3D& up, VECTOR3D& forward);
