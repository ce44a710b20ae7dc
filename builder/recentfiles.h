// The level files opened or saved last, newest first, kept between runs in the editor's
// settings file.
#pragma once

#include <string>
#include <vector>

namespace builder {

constexpr int MOST_RECENT_FILES = 8;

struct RECENTFILES {
  // File system paths (UTF-8), newest first, each once.
  std::vector<std::string> paths;
  // The path goes to the front; the oldest beyond MOST_RECENT_FILES drops out.
  void Note(const std::string& path);
};

// $XDG_CONFIG_HOME/orvane/orvbuilder.ini, or ~/.config/orvane/orvbuilder.ini (an unset or
// relative XDG_CONFIG_HOME does not count).
std::string EditorSettingsPath();

// The [recent] section's "file =" lines; other lines and sections are left alone, so that
// a damaged file never keeps the editor from starting.
RECENTFILES ParseRecentFiles(const std::string& text);
std::string FormatRecentFiles(const RECENTFILES& recent);
// A missing or unreadable file gives an empty list.
RECENTFILES LoadRecentFiles(const std::string& path);
// Makes the folder if need be and replaces the file once the new one is whole; reason
// (UTF-8) says why it failed.
bool SaveRecentFiles(const std::string& path, const RECENTFILES& recent, std::string& reason);

}  // namespace builder
