// Replacing a file safely: the old file stays whole until the new one is, and a path
// through symbolic links writes the file they point to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes beside the file, flushes them and renames them over it. A file that may
// not be written is refused as writing it in place would be. reason says why it failed.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason);
