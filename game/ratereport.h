// `orv --fps`: once a second, the frames drawn and the steps run in that second, as a line
// on standard output, so that the rates can be read while the game is played.
#pragma once

#include <cstdint>

#include "orv/stepclock.h"

namespace game {

class RATEREPORT {
 public:
  // Every paint pass, with the counts since the program began.
  void Sample(uint32_t framesDrawn, uint32_t stepsRun);
  // When the next line falls due.
  uint32_t NextDue() const { return second.NextDue(); }

 private:
  // A second lost to a stall is not reported late.
  STEPCLOCK second{1000, 1};
  uint32_t frames = 0;
  uint32_t steps = 0;
};

// Set from the command line before the window is made.
extern bool ReportRates;

}  // namespace game
