/*
 * Clears each vertex slot that no segment names as a corner, walking the segments afresh for every
 * filled slot and stopping at the first match.
 */
#include "plain_scans.h"

namespace {

bool AnySegmentNames(const ORVLEVEL& level, int v) {
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* segment = level.segments[i];
    if (!segment) continue;
    for (const int corner : segment->vertex) {
      if (corner == v) return true;
    }
  }
  return false;
}

}  // namespace

void RemoveUnusedVerticesScan(ORVLEVEL& level) {
  for (int v = 0; v < MAX_VERTICES; ++v) {
    if (!level.vertices[v] || AnySegmentNames(level, v)) continue;
    level.vertices.Remove(v);
  }
}
