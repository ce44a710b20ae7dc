#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ORVLEVEL;

// The counts in a fixed order (name, vertices, segments, textures, things, lights,
// specpoints), then every texture, thing, light and point.
void PrintLevelInfo(const ORVLEVEL& level, std::FILE* out);

// Writes one line per problem and returns their number. A level without a start point,
// and each texture file found in none of the folders (once per name), get a warning line
// that is not counted, but is in warningCount.
// The folder a level file lies in ("." for a bare name).
std::string FolderOf(const std::string& levelPath);

int CheckLevel(const ORVLEVEL& level, const std::vector<std::string>& textureFolders, std::FILE* out,
               int* warningCount = nullptr);
