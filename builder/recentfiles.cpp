/*
 * Keeps a short list of paths in memory and turns it to and from ini text. Loading reads the whole
 * file and hands it to the parser; saving formats the list, makes the folder and passes the bytes
 * to ReplaceFile. The order of the "file" lines is the order of the list, so newest first survives
 * the round trip.
 */
#include "builder/recentfiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orv/replacefile.h"

namespace builder {

namespace {

// Dropping "\r" too lets lines with CRLF ends parse like the others.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

void RECENTFILES::Note(const std::string& path) {
  // Removing the path first means that noting a held one only moves it: eight stay eight. A new
  // one makes nine, and the resize drops the last.
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  paths.insert(paths.begin(), path);
  if (paths.size() > MOST_RECENT_FILES) paths.resize(MOST_RECENT_FILES);
}

std::string EditorSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/orvane/orvbuilder.ini";
}

RECENTFILES ParseRecentFiles(const std::string& text) {
  RECENTFILES recent;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // Both brackets present means at least two characters, so size - 2 cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first "=" splits the line, so "file = /a=b" gives the path "/a=b".
    const size_t eq = line.find('=');
    if (section != "recent" || eq == std::string::npos || Trim(line.substr(0, eq)) != "file") continue;
    const std::string path = Trim(line.substr(eq + 1));
    // Of repeated paths the first, and so newest, place counts; entries past the eighth are
    // ignored.
    if (!path.empty() && recent.paths.size() < MOST_RECENT_FILES &&
        std::find(recent.paths.begin(), recent.paths.end(), path) == recent.paths.end())
      recent.paths.push_back(path);
  }
  return recent;
}

std::string FormatRecentFiles(const RECENTFILES& recent) {
  std::string text = "# Orvane Builder: the level files opened or saved last, newest first.\n[recent]\n";
  for (const std::string& path : recent.paths) text += "file = " + path + "\n";
  return text;
}

RECENTFILES LoadRecentFiles(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::stringstream text;
  text << file.rdbuf();
  return ParseRecentFiles(text.str());
}

bool SaveRecentFiles(const std::string& path, const RECENTFILES& recent, std::string& reason) {
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) {
    reason = path + ": " + error.message();
    return false;
  }
  const std::string text = FormatRecentFiles(recent);
  if (ReplaceFile(path, std::vector<uint8_t>(text.begin(), text.end()), reason)) return true;
  reason = path + ": " + reason;
  return false;
}

}  // namespace builder
