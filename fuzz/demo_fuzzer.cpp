// LoadDemo on any bytes. What it accepts must be a demo a playback can walk without
// another look at the bytes: its checkpoints in step order within its steps, the last at
// its end, and every step a value the step can take.
#include <string>

#include "fuzz_support.h"
#include "orv/demo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "input.ORVDemo");
  DEMO demo;
  std::string reason;
  bool read = false;
  if (!RunReader([&] { read = LoadDemo(path, demo, reason); })) Finding("reading a demo ended the program");
  if (!read) {
    if (reason.empty()) Finding("a refused demo gave no reason");
    return 0;
  }
  if (demo.steps.size() > size) Finding("more steps than bytes");
  if (demo.checkpoints.empty()) Finding("a demo without checkpoints was accepted");
  uint32_t last = 0;
  for (const DEMOCHECKPOINT& point : demo.checkpoints) {
    if (point.step < last || point.step > demo.steps.size()) Finding("a checkpoint out of order");
    last = point.step;
  }
  if (last != demo.steps.size()) Finding("steps after the last checkpoint were kept");
  for (const STEPINPUT& step : demo.steps) {
    if (step.toggleCount > MOST_TOGGLES_PER_STEP || (step.motions & ~STEP_MOTION_MASK) ||
        (step.buttons & ~STEP_BUTTON_MASK) || step.keyCode < 0 || step.keyCode > HIGHEST_KEY_CODE) {
      Finding("a step value out of range was accepted");
    }
  }
  return 0;
}
