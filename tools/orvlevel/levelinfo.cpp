/*
 * Prints a level as plain text: the name and table counts first, then one line for each occupied
 * slot of the tables. Text stored in Windows-1250 is turned into UTF-8 on the way out. Nothing in
 * the level is changed.
 */
#include "levelinfo.h"

#include <typeinfo>

#include "orv/encoding.h"
#include "orv/explosion.h"
#include "orv/lasershot.h"
#include "orv/orvlevel.h"
#include "orv/pickup.h"
#include "orv/spaceship.h"
#include "orv/spark.h"
#include "orv/tempest.h"
#include "orv/texturerecord.h"
#include "orv/thing.h"

namespace {

// Matches the exact class only, so an object of a class derived from T does not count as a T. The
// pointer must not be null, since typeid would then throw.
template <typename T>
bool Is(const THING* thing) {
  return typeid(*thing) == typeid(T);
}

const char* ThingClassName(const THING* thing) {
  if (Is<SPACESHIP>(thing)) return SPACESHIP::CLASS_NAME;
  if (Is<LASERSHOT>(thing)) return LASERSHOT::CLASS_NAME;
  if (Is<TEMPEST>(thing)) return TEMPEST::CLASS_NAME;
  if (Is<EXPLOSION>(thing)) return EXPLOSION::CLASS_NAME;
  if (Is<SPARK>(thing)) return SPARK::CLASS_NAME;
  // Items are matched by dynamic_cast, so classes derived from ITEM land here too, and the kind
  // picks the name.
  if (const auto* item = dynamic_cast<const ITEM*>(thing)) return ITEM_CLASS_NAMES[item->kind];
  return "THING";
}

}  // namespace

void PrintLevelInfo(const ORVLEVEL& level, std::FILE* out) {
  std::fprintf(out, "name: %s\n", Cp1250ToUtf8(level.name).c_str());
  std::fprintf(out, "vertices: %d\n", level.vertices.Count());
  std::fprintf(out, "segments: %d\n", level.segments.Count());
  std::fprintf(out, "textures: %d\n", level.textures.Count());
  std::fprintf(out, "things: %d\n", level.things.Count());
  std::fprintf(out, "lights: %d\n", level.staticLights.Count());
  std::fprintf(out, "specpoints: %d\n", level.specPoints.Count());
  for (int i = 0; i < MAX_TEXTURES; ++i) {
    if (level.textures[i])
      std::fprintf(out, "texture %d: %s\n", i, Cp1250ToUtf8(level.textures[i]->fileName).c_str());
  }
  // Empty slots are skipped but numbers are not closed up: with slots 0 and 2 filled, the lines
  // read 0 and 2. The neighbours are such slot numbers too, in side order.
  for (int i = 0; i < MAX_SEGMENTS; ++i) {
    const SEGMENT* s = level.segments[i];
    if (!s) continue;
    std::fprintf(out, "segment %d: type %d, neighbours %d %d %d %d %d %d\n", i, s->segmentType,
                 s->neighbour[0], s->neighbour[1], s->neighbour[2], s->neighbour[3], s->neighbour[4],
                 s->neighbour[5]);
  }
  for (int i = 0; i < MAX_THINGS; ++i) {
    const THING* t = level.things[i];
    if (!t) continue;
    // %g keeps six significant digits, so 1234.567 prints as 1234.57.
    std::fprintf(out, "thing %d: %s at (%g, %g, %g)\n", i, ThingClassName(t), t->position.x, t->position.y,
                 t->position.z);
  }
  for (int i = 0; i < MAX_STATICLIGHTS; ++i) {
    const STATICLIGHT* l = level.staticLights[i];
    if (!l) continue;
    std::fprintf(out, "light %d: at (%g, %g, %g), colour (%g, %g, %g), brightness %g\n", i, l->position.x,
                 l->position.y, l->position.z, l->colour.x, l->colour.y, l->colour.z, l->brightness);
  }
  for (int i = 0; i < MAX_SPECPOINTS; ++i) {
    const SPECPOINT* p = level.specPoints[i];
    if (!p) continue;
    std::fprintf(out, "specpoint %d: kind %d at (%g, %g, %g)\n", i, p->kind, p->position.x, p->position.y,
                 p->position.z);
  }
}
