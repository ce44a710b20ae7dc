#pragma once

#include <cstdint>

#include "orv/services.h"

// A millisecond interval timer on the tick clock. A new timer has interval 0 and is
// expired at once; Expired() does not restart it.
struct TIMER {
  uint32_t startTick = 0;
  uint32_t interval = 0;

  void Start(uint32_t ms) {
    interval = ms;
    startTick = TickCount();
  }
  bool Expired() const {
    if (interval == 0) return true;
    // Signed difference keeps the comparison right across the 32-bit wrap of the clock.
    return static_cast<int32_t>(TickCount() - (startTick + interval)) > 0;
  }
};
