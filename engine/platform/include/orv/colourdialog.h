// The colour chooser: a modal dialog with a colour picker and the program's 16 custom
// colours, which every use shares and which last until the program ends.
#pragma once

#include <cstdint>

class FRAMEWINDOW;

// RGB packed as red in bits 0..7, green in 8..15, blue in 16..23.
constexpr uint32_t PackRgb(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
constexpr uint32_t RedOf(uint32_t rgb) {
  return rgb & 0xFF;
}
constexpr uint32_t GreenOf(uint32_t rgb) {
  return rgb >> 8 & 0xFF;
}
constexpr uint32_t BlueOf(uint32_t rgb) {
  return rgb >> 16 & 0xFF;
}

constexpr int CUSTOM_COLOUR_COUNT = 16;

// Shows the chooser over owner's window (null: the main window), starting at the initial
// colour. Returns the colour chosen with OK, otherwise (cancel, no window) the initial one.
uint32_t ChooseColour(FRAMEWINDOW* owner, uint32_t initialRgb);

// The shared custom colours, all black at start; the chooser edits them in place.
uint32_t* CustomColours();
