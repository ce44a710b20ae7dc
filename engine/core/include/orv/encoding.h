// Engine strings are Windows-1250 bytes; the desktop (ImGui, terminals, SDL) speaks UTF-8.
// Conversion happens at that boundary only, through these functions.
//
// User texts are written in the source in UTF-8, so that they read as they are shown, and
// reach the engine through the _cp1250 literal: "Szünet"_cp1250 is a const char* to the
// Windows-1250 bytes, made by the compiler with the same decoding that Utf8ToCp1250 does at
// run time. A text with a character the code page lacks does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters that Windows-1250 cannot hold become '?'.
std::string Utf8ToCp1250(std::string_view utf8);

// Unicode code points of the bytes 0x80..0xFF; 0 marks the five unassigned bytes.
inline constexpr uint16_t CP1250_HIGH_HALF[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Hands each Windows-1250 byte of the UTF-8 text to put, in order. A character the code
// page lacks, or a broken sequence, is handed over as '?'; returns how many were.
template <typename PUT>
constexpr size_t DecodeUtf8ToCp1250(std::string_view utf8, PUT put) {
  size_t replaced = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      put('?');
      ++replaced;
      ++i;
      continue;
    }
    if (i + len > utf8.size()) {
      put('?');
      ++replaced;
      break;
    }
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    bool held = valid && cp < 0x80;
    char byte = held ? static_cast<char>(cp) : '?';
    for (int h = 0; valid && !held && h < 128; ++h) {
      if (CP1250_HIGH_HALF[h] == cp) {
        byte = static_cast<char>(0x80 + h);
        held = true;
      }
    }
    if (!held) ++replaced;
    put(byte);
    i += valid ? len : 1;
  }
  return replaced;
}

// A string literal as a template argument: the source's UTF-8 bytes, terminator included.
template <size_t N>
struct UTF8LITERAL {
  char bytes[N] = {};
  constexpr UTF8LITERAL(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// The Windows-1250 form is never longer than the UTF-8 one; the rest stays zero.
template <size_t N>
consteval std::array<char, N> Cp1250Literal(const UTF8LITERAL<N>& text) {
  std::array<char, N> out = {};
  size_t length = 0;
  const size_t replaced =
      DecodeUtf8ToCp1250(std::string_view(text.bytes, N - 1), [&](char c) { out[length++] = c; });
  // Not a constant expression, so such a literal is refused by the compiler.
  if (replaced != 0) throw "a user text holds a character that Windows-1250 cannot";
  return out;
}

template <UTF8LITERAL TEXT>
inline constexpr std::array<char, sizeof TEXT.bytes> CP1250_LITERAL = Cp1250Literal(TEXT);

template <UTF8LITERAL TEXT>
constexpr const char* operator""_cp1250() {
  return CP1250_LITERAL<TEXT>.data();
}
