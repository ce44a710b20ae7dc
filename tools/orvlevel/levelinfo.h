#pragma once

#include <cstdio>

class ORVLEVEL;

// The counts in a fixed order (name, vertices, segments, textures, things, lights,
// specpoints), then every texture, thing, light and point.
void PrintLevelInfo(const ORVLEVEL& level, std::FILE* out);
