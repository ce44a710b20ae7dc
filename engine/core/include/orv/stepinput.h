// What one game step took from the player, exactly as the step consumed it: the record a
// demo keeps of every step, and what a step run from elsewhere (a demo, a peer) is given.
#pragma once

#include <cstdint>

#include "orv/bytestream.h"

enum STEPBUTTON : uint8_t {
  STEP_FIRE_PRIMARY = 1,
  STEP_FIRE_SECONDARY = 2,
  STEP_PAD_ROLL_LEFT = 4,
  STEP_PAD_ROLL_RIGHT = 8,
  // The step read the pointer: a step that did not turns by nothing at all, which is not
  // the same as turning by a zero offset.
  STEP_MOUSE_READ = 16,
};
constexpr uint8_t STEP_BUTTON_MASK = 31;

// The camera switches taken since the step before, in their order: they change who the
// step controls, so a step replayed must take them first.
enum CAMERATOGGLE : uint8_t {
  TOGGLE_SHIP_CONTROL = 1,
  TOGGLE_CAMERA_FOLLOW = 2,
};
// More than a hand can press between two steps; any beyond are not taken.
constexpr int MOST_TOGGLES_PER_STEP = 16;

// Key codes are the keystroke flags word modulo 255.
constexpr int32_t HIGHEST_KEY_CODE = 254;
constexpr uint16_t STEP_MOTION_MASK = 0x0FFF;

struct STEPINPUT {
  uint16_t motions = 0;  // bit i: the key of motion i is held
  uint8_t buttons = 0;   // STEPBUTTON bits
  uint8_t toggleCount = 0;
  uint8_t toggles[MOST_TOGGLES_PER_STEP] = {};
  int32_t mouseX = 0, mouseY = 0;  // pixels from the centre
  // A controller's sticks, -1..1 past the dead zone.
  float padLeftX = 0.0f, padLeftY = 0.0f, padRightX = 0.0f, padRightY = 0.0f;
  int32_t keyCode = 0;  // the last key-down code the step saw; 0: none

  bool AddToggle(CAMERATOGGLE toggle);
  bool operator==(const STEPINPUT& other) const;
};

// The record of one step, against the step before: a byte of which parts changed, then
// those parts. A step like the one before is that byte alone, 0. The byte's top two bits
// are not the step's: a demo marks its other records with them.
constexpr uint8_t STEP_CHANGE_MASK = 0x3F;
void WriteStepInput(BYTEWRITER& out, const STEPINPUT& input, const STEPINPUT& previous);

enum STEPREAD {
  STEP_READ_OK,
  STEP_READ_TRUNCATED,     // the data ends inside the record
  STEP_READ_OUT_OF_RANGE,  // a part holds a value no step can have
};
// Reads the parts that the change byte names over previous (which becomes the step).
STEPREAD ReadStepInput(BYTEREADER& in, uint8_t changes, STEPINPUT& step);
