// Where the bitmap font lights pixels for a text, computed from the font's glyphs
// directly: the reference that drawn text is compared against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gl_context.h"

// A width x height mask, rows from the bottom (window coordinates), 1 where the text
// of Unicode code points, pen starting at (x, y) on the baseline, lights a pixel.
std::vector<uint8_t> TextMask(const std::vector<uint32_t>& codePoints, int x, int y, int width, int height);
// The same for a Windows-1250 string.
std::vector<uint8_t> TextMask(const std::string& cp1250, int x, int y, int width, int height);

// Whether every pixel of the mask shows the colour in the back buffer, allowing the whole
// text to sit one pixel off in either direction (raster positions that round either way).
bool TextShown(const TestGLContext& gl, const std::string& cp1250, float x, float y, RGB8 colour);
