/*
 * Stores a step's input as its difference from the step before, and reads it back. The writer puts
 * out a byte of change flags, then the flagged parts in a fixed order: motions, buttons, mouse,
 * pad, key, toggles. The reader gets that flag byte from its caller and overwrites just the
 * flagged parts, so the input passed in must already hold the previous step. Both functions must
 * keep the same order of parts.
 */
#include "orv/stepinput.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

enum STEPPART : uint8_t {
  PART_MOTIONS = 1,
  PART_BUTTONS = 2,
  PART_MOUSE = 4,
  PART_PAD = 8,
  PART_KEY = 16,
  PART_TOGGLES = 32,
};

// Small numbers in few bytes: seven bits a byte, low first, the sign folded into bit 0.
void WriteSigned(BYTEWRITER& out, int32_t value) {
  // Folds 0, -1, 1, -2 to 0, 1, 2, 3, so small values of either sign stay short. -3 becomes 5 and
  // takes one byte; 64 becomes 128 and takes two, 0x80 and 0x01.
  uint32_t folded = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value < 0 ? -1 : 0);
  while (folded >= 0x80) {
    out.Byte(static_cast<uint8_t>(folded | 0x80));
    folded >>= 7;
  }
  out.Byte(static_cast<uint8_t>(folded));
}

STEPREAD ReadSigned(BYTEREADER& in, int32_t& value) {
  uint32_t folded = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    uint8_t byte = 0;
    if (!in.Byte(byte)) return STEP_READ_TRUNCATED;
    // Four bytes have filled 28 bits, so the fifth may bring just four more; a larger one would
    // overflow 32 bits or ask for a sixth byte.
    if (shift == 28 && byte > 0x0F) return STEP_READ_OUT_OF_RANGE;
    folded |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      // Undoes the fold: 5 gives 2 with all its bits flipped, which is -3.
      value = static_cast<int32_t>((folded >> 1) ^ (0u - (folded & 1)));
      return STEP_READ_OK;
    }
  }
  return STEP_READ_OUT_OF_RANGE;
}

// Compared by their bits: a recording keeps what the step was given, -0 and NaN included.
bool SameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SamePad(const STEPINPUT& a, const STEPINPUT& b) {
  return SameBits(a.padLeftX, b.padLeftX) && SameBits(a.padLeftY, b.padLeftY) &&
         SameBits(a.padRightX, b.padRightX) && SameBits(a.padRightY, b.padRightY);
}

bool SameToggles(const STEPINPUT& a, const STEPINPUT& b) {
  // Compares the whole array, so slots past the count matter too.
  return a.toggleCount == b.toggleCount && std::memcmp(a.toggles, b.toggles, sizeof a.toggles) == 0;
}

bool StickValue(float v) {
  return std::isfinite(v) && v >= -1.0f && v <= 1.0f;
}

}  // namespace

// Returns false and leaves the list as it was when it is full.
bool STEPINPUT::AddToggle(CAMERATOGGLE toggle) {
  if (toggleCount >= MOST_TOGGLES_PER_STEP) return false;
  toggles[toggleCount++] = toggle;
  return true;
}

bool STEPINPUT::operator==(const STEPINPUT& other) const {
  return motions == other.motions && buttons == other.buttons && SameToggles(*this, other) &&
         mouseX == other.mouseX && mouseY == other.mouseY && SamePad(*this, other) && keyCode == other.keyCode;
}

void WriteStepInput(BYTEWRITER& out, const STEPINPUT& s, const STEPINPUT& previous) {
  // A step equal to the previous one costs a single zero byte.
  uint8_t changes = 0;
  if (s.motions != previous.motions) changes |= PART_MOTIONS;
  if (s.buttons != previous.buttons) changes |= PART_BUTTONS;
  if (s.mouseX != previous.mouseX || s.mouseY != previous.mouseY) changes |= PART_MOUSE;
  if (!SamePad(s, previous)) changes |= PART_PAD;
  if (s.keyCode != previous.keyCode) changes |= PART_KEY;
  if (!SameToggles(s, previous)) changes |= PART_TOGGLES;
  out.Byte(changes);
  if (changes & PART_MOTIONS) {
    out.Byte(static_cast<uint8_t>(s.motions & 0xFF));
    out.Byte(static_cast<uint8_t>(s.motions >> 8));
  }
  if (changes & PART_BUTTONS) out.Byte(s.buttons);
  if (changes & PART_MOUSE) {
    WriteSigned(out, s.mouseX);
    WriteSigned(out, s.mouseY);
  }
  if (changes & PART_PAD) {
    out.Float(s.padLeftX);
    out.Float(s.padLeftY);
    out.Float(s.padRightX);
    out.Float(s.padRightY);
  }
  if (changes & PART_KEY) out.Byte(static_cast<uint8_t>(s.keyCode));
  if (changes & PART_TOGGLES) {
    // The count, then two bits a toggle, four to a byte.
    out.Byte(s.toggleCount);
    for (int i = 0; i < s.toggleCount; i += 4) {
      uint8_t packed = 0;
      // The first toggle takes the lowest bits: values 1, 2, 1 would pack to 1 + 8 + 16 = 25. A
      // value above 3 would spill into its neighbour.
      for (int k = i; k < i + 4 && k < s.toggleCount; ++k) packed |= static_cast<uint8_t>(s.toggles[k] << (2 * (k - i)));
      out.Byte(packed);
    }
  }
}

// After any result but STEP_READ_OK, s may be partly overwritten, as values are stored before they
// are checked.
STEPREAD ReadStepInput(BYTEREADER& in, uint8_t changes, STEPINPUT& s) {
  // An unknown flag would announce data of unknown length, so it is refused before anything is
  // read.
  if (changes & ~STEP_CHANGE_MASK) return STEP_READ_OUT_OF_RANGE;
  if (changes & PART_MOTIONS) {
    uint8_t low = 0, high = 0;
    if (!in.Byte(low) || !in.Byte(high)) return STEP_READ_TRUNCATED;
    s.motions = static_cast<uint16_t>(low | high << 8);
    if (s.motions & ~STEP_MOTION_MASK) return STEP_READ_OUT_OF_RANGE;
  }
  if (changes & PART_BUTTONS) {
    if (!in.Byte(s.buttons)) return STEP_READ_TRUNCATED;
    if (s.buttons & ~STEP_BUTTON_MASK) return STEP_READ_OUT_OF_RANGE;
  }
  if (changes & PART_MOUSE) {
    for (int32_t* offset : {&s.mouseX, &s.mouseY}) {
      const STEPREAD read = ReadSigned(in, *offset);
      if (read != STEP_READ_OK) return read;
    }
  }
  if (changes & PART_PAD) {
    for (float* stick : {&s.padLeftX, &s.padLeftY, &s.padRightX, &s.padRightY}) {
      if (!in.Float(*stick)) return STEP_READ_TRUNCATED;
      if (!StickValue(*stick)) return STEP_READ_OUT_OF_RANGE;
    }
  }
  if (changes & PART_KEY) {
    uint8_t code = 0;
    if (!in.Byte(code)) return STEP_READ_TRUNCATED;
    if (code > HIGHEST_KEY_CODE) return STEP_READ_OUT_OF_RANGE;
    s.keyCode = code;
  }
  if (changes & PART_TOGGLES) {
    uint8_t count = 0;
    if (!in.Byte(count)) return STEP_READ_TRUNCATED;
    if (count > MOST_TOGGLES_PER_STEP) return STEP_READ_OUT_OF_RANGE;
    // Gathered in a fresh STEPINPUT, so s keeps its old toggles until the whole list has passed,
    // and no slot past the count keeps a toggle from the earlier step, which SameToggles would
    // see.
    STEPINPUT toggles;
    for (int i = 0; i < count; i += 4) {
      uint8_t packed = 0;
      if (!in.Byte(packed)) return STEP_READ_TRUNCATED;
      for (int k = i; k < i + 4; ++k) {
        const int toggle = (packed >> (2 * (k - i))) & 3;
        // Bits past the count must be clear, so that one step has one spelling.
        if (k >= count) {
          if (toggle != 0) return STEP_READ_OUT_OF_RANGE;
          continue;
        }
        if (toggle != TOGGLE_SHIP_CONTROL && toggle != TOGGLE_CAMERA_FOLLOW) return STEP_READ_OUT_OF_RANGE;
        toggles.AddToggle(static_cast<CAMERATOGGLE>(toggle));
      }
    }
    s.toggleCount = toggles.toggleCount;
    std::memcpy(s.toggles, toggles.toggles, sizeof s.toggles);
  }
  return STEP_READ_OK;
}
