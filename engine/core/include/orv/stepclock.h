// The fixed clock of simulation steps, and the clock that paces frames between them.
#pragma once

#include <cstdint>

#include "orv/services.h"

// Each step falls due one interval after the previous one fell due, not after its work
// ended, so the rate holds however long the steps and the drawing take. A program that has
// fallen behind runs the due steps back to back, but never more than a few in a row: the
// rest of a backlog is dropped, so that a stall is not followed by a burst.
struct STEPCLOCK {
  uint32_t interval;
  int mostInARow;
  bool started = false;
  uint32_t lastDue = 0;  // when the last step taken fell due

  // How many steps are due now (0..mostInARow); they count as taken. The first call
  // takes one step at once.
  int TakeDue() {
    const uint32_t now = TickCount();
    if (!started) {
      started = true;
      lastDue = now;
      return 1;
    }
    const int32_t behind = static_cast<int32_t>(now - lastDue);
    if (behind < static_cast<int32_t>(interval)) return 0;
    const uint32_t due = static_cast<uint32_t>(behind) / interval;
    if (due > static_cast<uint32_t>(mostInARow)) {
      lastDue = now;
      return mostInARow;
    }
    lastDue += due * interval;
    return static_cast<int>(due);
  }
  // When the next step falls due.
  uint32_t NextDue() const { return started ? lastDue + interval : TickCount(); }
};

// Frames at most `rate` a second (0: no limit), on a clock of their own: frame k falls due
// k / rate seconds after the clock's base, so 60 a second hold with whole milliseconds. A
// frame drawn late starts the clock again from there rather than hurrying the next ones.
struct FRAMECLOCK {
  int rate = 0;
  bool started = false;
  uint32_t base = 0;
  uint32_t index = 0;

  void SetRate(int framesPerSecond) {
    rate = framesPerSecond > 0 ? framesPerSecond : 0;
    started = false;
  }
  // The next frame is due at once, and the clock beats from there.
  void Restart() { started = false; }
  // Whether a frame is due now; when it is, it counts as drawn.
  bool TakeDue() {
    const uint32_t now = TickCount();
    if (rate == 0) return true;
    if (!started) {
      started = true;
      base = now;
      index = 0;
      return true;
    }
    if (static_cast<int32_t>(now - Due(index + 1)) < 0) return false;
    ++index;
    if (static_cast<int32_t>(now - Due(index + 1)) >= 0) {
      base = now;
      index = 0;
    } else if (index >= static_cast<uint32_t>(rate)) {
      base = Due(index);  // a whole second on: keeps the numbers small
      index = 0;
    }
    return true;
  }
  // When the next frame falls due; at once without a limit.
  uint32_t NextDue() const { return rate == 0 || !started ? TickCount() : Due(index + 1); }

 private:
  uint32_t Due(uint32_t k) const {
    return base + static_cast<uint32_t>(static_cast<uint64_t>(k) * 1000u / static_cast<uint64_t>(rate));
  }
};
