// Every character that a user text of either program holds has a glyph of its own in both
// fonts: the bitmap font of the view and the HUD, and the dialogs' and menus' font. The
// texts are the string literals of the programs' sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "imgui_layer.h"
#include "orv/encoding.h"
#include "orv/fontraster.h"
#include "orv/window.h"
#include "platform_internal.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The string literals of a C++ source, comments and character literals left out.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < source.size()) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == '\'' || c == '"') {
      std::string text;
      ++i;
      while (i < source.size() && source[i] != c && source[i] != '\n') {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        text += source[i++];
      }
      ++i;
      if (c == '"') out.push_back(text);
    } else {
      ++i;
    }
  }
  return out;
}

// Each code point of the UTF-8 text (escapes were dropped with their backslash).
std::set<uint32_t> CodePoints(const std::string& text) {
  std::set<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    uint32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
    for (size_t k = 1; k < length && i + k < text.size(); ++k) cp = cp << 6 | (text[i + k] & 0x3F);
    if (cp >= 0x20) out.insert(cp);
    i += length;
  }
  return out;
}

// Where each character of the programs' texts first occurs, for the failure message.
std::map<uint32_t, std::string> TextCharacters() {
  const fs::path root = fs::path(ORV_FIXTURE_DIR).parent_path().parent_path();
  std::map<uint32_t, std::string> found;
  for (const char* folder : {"game", "builder", "engine", "tools"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const std::string& literal : StringLiterals(source)) {
        for (const uint32_t cp : CodePoints(literal)) found.emplace(cp, entry.path().string() + ": " + literal);
      }
    }
  }
  return found;
}

TEST(FontCoverage, EveryCharacterOfTheUserTextsHasAGlyphInBothFonts) {
  std::map<uint32_t, std::string> characters = TextCharacters();
  // "ő" is in many texts (the letter other fonts lack): the texts were found.
  ASSERT_EQ(characters.count(0x151), 1u) << characters.size();
  // Beyond what the texts hold today: the marks a translator or a level's name reaches for.
  for (const uint32_t cp : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u,
                            0x00B0u}) {
    characters.emplace(cp, "(always)");
  }
  for (uint32_t cp = 0x20; cp <= 0x17F; ++cp) {
    if (cp < 0x7F || cp >= 0xA0) characters.emplace(cp, "(Latin-1 and Latin Extended-A)");
  }

  FRAMEWINDOW window("fonts");
  window.SetWindowPos(0, 0, 64, 64);
  ASSERT_TRUE(window.Create());
  const IMGUILAYER& dialogs = *WINDOWACCESS::ImGui(window);
  const FONTRASTER bitmapFont(16);
  ASSERT_TRUE(bitmapFont.Loaded());
  for (const auto& [cp, where] : characters) {
    SCOPED_TRACE(where);
    EXPECT_TRUE(dialogs.HasGlyph(cp)) << "U+" << std::hex << cp << " in the dialogs' font";
    // The bitmap font holds the code page: what it cannot hold never reaches it (the
    // _cp1250 literal refuses it).
    const std::string utf8 = [cp] {
      std::string s;
      if (cp < 0x80) {
        s += static_cast<char>(cp);
      } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
      }
      return s;
    }();
    if (DecodeUtf8ToCp1250(utf8, [](char) {}) != 0) continue;
    GLYPHIMAGE glyph;
    EXPECT_TRUE(bitmapFont.Glyph(cp, glyph)) << "U+" << std::hex << cp << " in the bitmap font";
  }
  window.Destroy();
}

}  // namespace
