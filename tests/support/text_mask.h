// Where the bitmap font lights pixels for a text, computed from the font's glyphs
// directly: the reference that drawn text is compared against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gl_context.h"
#include "orv/text.h"

// A width x height mask, rows from the bottom (window coordinates), 1 where the text
// of Unicode code points, pen starting at (x, y) on the baseline, lights a pixel.
// pixelHeight is the font's size.
std::vector<uint8_t> TextMask(const std::vector<uint32_t>& codePoints, int x, int y, int width, int height,
                              int pixelHeight = FONT_PIXEL_HEIGHT);
// The same for a Windows-1250 string.
std::vector<uint8_t> TextMask(const std::string& cp1250, int x, int y, int width, int height,
                              int pixelHeight = FONT_PIXEL_HEIGHT);

// Whether every pixel of the mask shows the colour in the back buffer, allowing the whole
// text to sit one pixel off in either direction (raster positions that round either way).
bool TextShown(const TestGLContext& gl, const std::string& cp1250, float x, float y, RGB8 colour,
               int pixelHeight = FONT_PIXEL_HEIGHT);
