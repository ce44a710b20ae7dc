/*
 * Converts text between Windows-1250 and UTF-8, one character at a time.
 */
#include "orv/encoding.h"

#include <cstdint>

namespace {

// Handles code points up to 0xFFFF, in one to three bytes: 0xE1 becomes C3 A1.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size() * 2);
  for (const char c : cp1250) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      const uint16_t cp = CP1250_HIGH_HALF[b - 0x80];
      // A zero in the table marks a byte with no character, which becomes the replacement
      // character U+FFFD.
      AppendUtf8(out, cp ? cp : 0xFFFD);
    }
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  DecodeUtf8ToCp1250(utf8, [&out](char c) { out += c; });
  return out;
}
