/*
 * Builds a jittered lattice level and draws points and camera frames to query it with. Randomness
 * comes only from the caller's generator, so the order of the draws is part of the result: adding
 * or moving one changes what follows for the same seed. BuildLattice places the points, settles
 * which slot each cell gets, builds the segments and last makes joined sides agree.
 */
#include "random_level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "orv/topology.h"

namespace {

float Uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

// Neighbour offsets of sides 0..5: +y, +x, -y, -x, +z, -z.
constexpr int SIDE_STEP[6][3] = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

}  // namespace

int BuildLattice(ORVLEVEL& level, const LATTICE& shape, std::mt19937& random) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    level.segments.Remove(i);
  }
  for (int i = 0; i < MAX_VERTICES; ++i) {
    level.vertices.Remove(i);
  }
  const int px = shape.cellsX + 1, py = shape.cellsY + 1, pz = shape.cellsZ + 1;
  // Runs x fastest, then y, then z, exactly as the loops below add the points. The index from Add
  // is not kept, so the points have to land in slots 0, 1, 2 and so on. With 4 cells each way,
  // point (1, 2, 3) is (3 * 5 + 2) * 5 + 1 = 86.
  auto pointIndex = [&](int x, int y, int z) { return (z * py + y) * px + x; };
  for (int z = 0; z < pz; ++z) {
    for (int y = 0; y < py; ++y) {
      for (int x = 0; x < px; ++x) {
        const float j = shape.jitter * shape.cellSize;
        const VECTOR3D p{x * shape.cellSize + Uniform(random, -j, j),
                         y * shape.cellSize + Uniform(random, -j, j),
                         z * shape.cellSize + Uniform(random, -j, j)};
        level.Add(p);
      }
    }
  }
  const int cells = shape.cellsX * shape.cellsY * shape.cellsZ;
  std::vector<int> slotOf(cells, -1);
  std::vector<int> order(cells);
  std::iota(order.begin(), order.end(), 0);
  if (shape.shuffleSlots) std::shuffle(order.begin(), order.end(), random);
  int count = 0;
  for (int c = 0; c < cells; ++c) {
    // Draws start at 0, so a share of 0 leaves no cell out. Slots are settled for the whole
    // lattice before a segment is built, because segments also name neighbours that come later in
    // the loops; -1 marks a hole.
    if (Uniform(random, 0.0f, 1.0f) < shape.holes) continue;
    slotOf[c] = order[c];
    ++count;
  }
  auto cellIndex = [&](int x, int y, int z) {
    // Without this check a step off the lattice would land on another row: with 4 cells each way,
    // (-1, 1, 0) would give 3, which is cell (3, 0, 0).
    if (x < 0 || y < 0 || z < 0 || x >= shape.cellsX || y >= shape.cellsY || z >= shape.cellsZ) return -1;
    return (z * shape.cellsY + y) * shape.cellsX + x;
  };
  for (int z = 0; z < shape.cellsZ; ++z) {
    for (int y = 0; y < shape.cellsY; ++y) {
      for (int x = 0; x < shape.cellsX; ++x) {
        const int c = cellIndex(x, y, z);
        if (slotOf[c] < 0) continue;
        SEGMENT segment;
        // Corner slot k: bit 0 chooses +x, bit 1 -y, bit 2 -z.
        for (int k = 0; k < 8; ++k) {
          // For example, slot 5 of cell (0, 0, 0) has bits 0 and 2 set and is point (1, 1, 0).
          segment.vertex[k] = pointIndex(x + (k & 1), y + ((k & 2) ? 0 : 1), z + ((k & 4) ? 0 : 1));
        }
        for (int k = 0; k < 6; ++k) {
          SIDE& side = segment.side[k];
          side.texture = 0;
          const int n = cellIndex(x + SIDE_STEP[k][0], y + SIDE_STEP[k][1], z + SIDE_STEP[k][2]);
          if (n < 0 || slotOf[n] < 0) {
            side.wallType = WALL_NORMAL;
            continue;
          }
          segment.neighbour[k] = slotOf[n];
          const int roll = static_cast<int>(random() % 20);
          // One side in 20 on average becomes a door and one a wall, which keeps its neighbour
          // link. The two sides of a pair roll separately here and may differ until the loop at
          // the end.
          side.wallType = roll == 0 ? WALL_DOOR : roll == 1 ? WALL_NORMAL : WALL_PASSABLE;
        }
        level.segments.Put(slotOf[c], new SEGMENT(segment));
      }
    }
  }
  // A joined pair of sides shares its wall type, as the editor keeps them.
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    SEGMENT* segment = level.segments[s];
    if (!segment) continue;
    for (int k = 0; k < 6; ++k) {
      const int n = segment->neighbour[k];
      // The lower slot decides: between segments 3 and 7, the roll of 3 overwrites that of 7.
      if (n > s) level.segments[n]->side[oppositeSide[k]].wallType = segment->side[k].wallType;
    }
  }
  return count;
}

VECTOR3D RandomProbe(const ORVLEVEL& level, const LATTICE& shape, std::mt19937& random) {
  const VECTOR3D size{shape.cellsX * shape.cellSize, shape.cellsY * shape.cellSize,
                      shape.cellsZ * shape.cellSize};
  const int kind = static_cast<int>(random() % 6);
  const SEGMENT* segment = nullptr;
  // Empty slots are drawn again, at most 100 times, so a level without segments still ends here
  // and gets a point from the box below.
  for (int tries = 0; !segment && tries < 100; ++tries) segment = level.segments[random() % MAX_SEGMENTS];
  if (kind == 0 || !segment) {
    return {Uniform(random, -0.1f, 1.1f) * size.x, Uniform(random, -0.1f, 1.1f) * size.y,
            Uniform(random, -0.1f, 1.1f) * size.z};
  }
  const int side = static_cast<int>(random() % 6);
  const VECTOR3D& c0 = SegmentCorner(level, *segment, sideCorners[side][0]);
  const VECTOR3D& c1 = SegmentCorner(level, *segment, sideCorners[side][1]);
  const VECTOR3D& c2 = SegmentCorner(level, *segment, sideCorners[side][2]);
  const VECTOR3D& c3 = SegmentCorner(level, *segment, sideCorners[side][3]);
  const float a = Uniform(random, 0.0f, 1.0f);
  const float b = Uniform(random, 0.0f, 1.0f);
  switch (kind) {
    case 1:  // on the bilinear side between its four corners
      // a runs along the edges c0-c1 and c3-c2, b from the first edge to the second; with both at
      // 0.5 this is the mean of the four corners.
      return (c0 * (1 - a) + c1 * a) * (1 - b) + (c3 * (1 - a) + c2 * a) * b;
    case 2:  // on the plane through the first three corners
      // The corner weights are 1 - a, a - ab and ab, none negative, so the point stays within the
      // triangle.
      return c0 + (c1 - c0) * a + (c2 - c1) * (a * b);
    case 3:  // a corner exactly
      return SegmentCorner(level, *segment, static_cast<int>(random() % 8));
    case 4: {  // inside, near the middle
      VECTOR3D mid{};
      for (int k = 0; k < 8; ++k) mid += SegmentCorner(level, *segment, k) * 0.125f;
      return mid + VECTOR3D{Uniform(random, -0.3f, 0.3f), Uniform(random, -0.3f, 0.3f),
                            Uniform(random, -0.3f, 0.3f)} *
                       shape.cellSize;
    }
    default:  // far away
      return {Uniform(random, -1e6f, 1e6f), Uniform(random, -1e6f, 1e6f), Uniform(random, -1e6f, 1e6f)};
  }
}

void RandomFrame(std::mt19937& random, VECTOR3D& right, VECTOR3D& up, VECTOR3D& forward) {
  VECTOR3D f{Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1)};
  // A vector this short would make the division below unreliable, so a fixed direction takes its
  // place.
  if (Length(f) < 1e-3f) f = {0, 0, 1};
  forward = f / Length(f);
  // The helper vector lies off the axes, so a forward along an axis still gives a usable cross
  // product: (0, 0, 1) gives (1, -0.3, 0). up needs no scaling, being the product of two
  // perpendicular unit vectors.
  VECTOR3D r = Cross(VECTOR3D{0.3f, 1.0f, 0.1f}, forward);
  right = r / Length(r);
  up = Cross(forward, right);
}
