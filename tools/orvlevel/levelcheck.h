#pragma once

#include <cstdio>

class ORVLEVEL;

// The counts in a fixed order (name, vertices, segments, textures, things, lights,
// specpoints), then every texture, thing, light and point.
void PrintLevelInfo(const ORVLEVEL& level, std::FILE* out);

// Writes one line per problem and returns their number. A level without a start point
// gets a warning line that is not counted.
int CheckLevel(const ORVLEVEL& level, std::FILE* out);
