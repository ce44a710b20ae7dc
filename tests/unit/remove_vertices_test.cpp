// The editor's removal of unused vertices (one marking pass) against the plain scan of every
// vertex slot against every segment's corners, on random levels with stray vertices.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "orv/edit/segments.h"
#include "orv/orvlevel.h"
#include "plain_scans.h"
#include "random_level.h"

namespace {

// Stray vertices among the used ones, some segments gone, corners naming slots out of range
// or empty slots: what a damaged file or a long edit leaves.
void Scramble(ORVLEVEL& level, std::mt19937& random) {
  for (int k = 0; k < 300; ++k) level.Add(VECTOR3D{static_cast<float>(k), 0.0f, 0.0f});
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    if (level.segments[s] && random() % 5 == 0) {
      level.segments.Remove(s);
    }
  }
  for (int s = 0; s < MAX_SEGMENTS; ++s) {
    SEGMENT* segment = level.segments[s];
    if (!segment || random() % 7) continue;
    const int roll = static_cast<int>(random() % 3);
    segment->vertex[random() % 8] = roll == 0 ? -1 : roll == 1 ? MAX_VERTICES + 5 : MAX_VERTICES - 1;
  }
  for (int v = 0; v < MAX_VERTICES; v += 97) {
    level.vertices.Remove(v);
  }
}

TEST(RemoveUnusedVertices, LeavesExactlyWhatThePlainScanLeaves) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    ORVLEVEL marked;
    ORVLEVEL scanned;
    std::mt19937 a(seed), b(seed);
    const LATTICE shape{6, 5, 4, 100.0f, 0.1f, 0.1f, true};
    BuildLattice(marked, shape, a);
    BuildLattice(scanned, shape, b);
    Scramble(marked, a);
    Scramble(scanned, b);
    RemoveUnusedVertices(marked);
    RemoveUnusedVerticesScan(scanned);
    int kept = 0;
    for (int v = 0; v < MAX_VERTICES; ++v) {
      ASSERT_EQ(marked.vertices[v] == nullptr, scanned.vertices[v] == nullptr) << "vertex " << v;
      if (!marked.vertices[v]) continue;
      ++kept;
      EXPECT_EQ(std::memcmp(marked.vertices[v], scanned.vertices[v], sizeof(VECTOR3D)), 0);
    }
    EXPECT_GT(kept, 0);
  }
}

}  // namespace
