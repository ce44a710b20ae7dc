// Bitmap text from 256 display lists, one per Windows-1250 character code.
#pragma once

#include <cstdint>

// The renderers build their font at this list base; character c is list FONT_LIST_BASE + c.
constexpr unsigned FONT_LIST_BASE = 1000;
// Pixel height of the font on a screen 600 pixels high; the game scales it with the screen.
constexpr int FONT_PIXEL_HEIGHT = 16;

// Builds lists base .. base + 255 from the system's sans-serif font. Needs a current
// context. Codes without a glyph (control codes, the unassigned bytes of the code page)
// get lists that draw nothing. When no font can be opened every list is empty and a
// message says so; text is then invisible but nothing else fails.
void BuildFontLists(unsigned base, int pixelHeight = FONT_PIXEL_HEIGHT);
void DeleteFontLists(unsigned base);

// The text's bytes select lists base + byte, from the raster position (x, y) or (x, y, z)
// under the current matrices, in the colour current at the call.
void DrawText2D(float x, float y, const char* text, unsigned base);
void DrawText3D(float x, float y, float z, const char* text, unsigned base);
// DrawText2D from the raster position (x, y) moved by (dx, dy) window pixels, whatever the
// matrices' scale.
void DrawText2DShifted(float x, float y, float dx, float dy, const char* text, unsigned base);
// The same from a point of the level.
void DrawText3DShifted(float x, float y, float z, float dx, float dy, const char* text, unsigned base);
// What DrawText2DShifted draws for each of the shifts, in one image: a pixel that several
// of them light is drawn once. For untextured text under the default depth range; leaves
// the raster position where the image was drawn.
void DrawText2DSpread(float x, float y, const float (*shifts)[2], int shiftCount, const char* text,
                      unsigned base);

// The Unicode code point shown for a Windows-1250 byte; 0 for the unassigned bytes.
uint32_t Cp1250CodePoint(unsigned char byte);
