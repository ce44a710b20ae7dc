/*
 * Holds the shared sound buffer pointers and the current sink, which is null until SetSoundSink
 * gives one.
 */
#include "orv/soundsink.h"

ADVBUFFER* LaserShotSound = nullptr;
ADVBUFFER* ExplosionSound = nullptr;
ADVBUFFER* MissileSound = nullptr;
ADVBUFFER* PowerupSound = nullptr;

namespace {
SOUNDSINK* g_sink = nullptr;
}  // namespace

void SetSoundSink(SOUNDSINK* sink) {
  g_sink = sink;
}

SOUNDSINK* CurrentSoundSink() {
  return g_sink;
}
