// Pictures of frames for tests and tools.
#pragma once

#include <cstdint>
#include <string>

// Writes RGB rows (top first, 3 bytes a pixel) as a PNG file; false if it cannot.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb);
