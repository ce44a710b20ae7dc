/*
 * Keeps the one shared painter, null until SetThingPainter is given one.
 */
#include "orv/thingpainter.h"

namespace {
THINGPAINTER* g_painter = nullptr;
}  // namespace

void SetThingPainter(THINGPAINTER* painter) {
  g_painter = painter;
}

THINGPAINTER* ThingPainter() {
  return g_painter;
}
