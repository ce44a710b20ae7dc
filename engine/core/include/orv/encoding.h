// Engine strings are Windows-1250 bytes; the desktop (ImGui, terminals, SDL) speaks UTF-8.
// Conversion happens at that boundary only, through these two functions.
#pragma once

#include <string>
#include <string_view>

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters that Windows-1250 cannot hold become '?'.
std::string Utf8ToCp1250(std::string_view utf8);
