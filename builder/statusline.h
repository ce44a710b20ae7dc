// The status line under the view: where the camera is and looks, the segment it is in,
// what is selected, the current texture, the click mode and the level's name; the
// selected side's wall type and its segment's type, and what the last save found.
#pragma once

#include <cstddef>

class ORVLEVEL;

namespace builder {

class ORVERENDER;
class KERNEL;

constexpr size_t STATUS_LINE_SIZE = 160;
constexpr int STATUS_LINE_COUNT = 3;

// Both lines in Windows-1250, for the bitmap font; no allocation, as it runs every frame.
void StatusLines(ORVLEVEL& level, const ORVERENDER& view, const KERNEL* kernel,
                 char (&lines)[STATUS_LINE_COUNT][STATUS_LINE_SIZE]);

}  // namespace builder
