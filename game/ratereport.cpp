#include "game/ratereport.h"

#include <cstdio>

namespace game {

bool ReportRates = false;

void RATEREPORT::Sample(uint32_t framesDrawn, uint32_t stepsRun) {
  const bool first = !second.started;
  if (second.TakeDue() == 0) return;
  if (!first) {
    std::printf("frames: %u steps: %u\n", framesDrawn - frames, stepsRun - steps);
    // A reader at the other end of a pipe sees each second as it ends.
    std::fflush(stdout);
  }
  frames = framesDrawn;
  steps = stepsRun;
}

}  // namespace game
