/*
 * Turns the settings into the text of an ini file and back. LoadSettings hands the file's text to
 * ParseSettings, which cuts it into lines and lets ApplyLine pick the field by section and key; a
 * line that fails is added to problems and reading goes on. SaveSettings makes the folders, then
 * replaces the file with what FormatSettings writes. FormatSettings and ApplyLine must know the
 * same sections and keys, or a saved setting would come back as a problem.
 */
#include "game/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/levelcatalog.h"
#include "orv/replacefile.h"
#include "orv/systemreason.h"

namespace game {

namespace {

// Takes \r off too, so that a file with Windows line ends reads the same.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool ParseBool(const std::string& value, bool& out) {
  if (value == "1" || value == "true" || value == "yes" || value == "on") {
    out = true;
  } else if (value == "0" || value == "false" || value == "no" || value == "off") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// The whole value must be a number from low to high: "12a" fails because strtol stops at the a.
// The empty check is needed since strtol reads nothing as 0. out is written only on success, so a
// bad line leaves the setting alone.
bool ParseInt(const std::string& value, int low, int high, int& out) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || errno != 0 || n < low || n > high) return false;
  out = static_cast<int>(n);
  return true;
}

bool ParseFloat(const std::string& value, float low, float high, float& out) {
  char* end = nullptr;
  const float f = std::strtof(value.c_str(), &end);
  // An overflow comes back as infinity and "nan" passes both range comparisons, so isfinite has to
  // turn it away.
  if (value.empty() || *end != '\0' || !std::isfinite(f) || f < low || f > high) return false;
  out = f;
  return true;
}

// "1280x720", or "desktop" for the desktop's own mode. Whether the display offers the size
// is its own business, asked when the game starts.
bool ParseScreenMode(const std::string& value, int& width, int& height) {
  if (value == "desktop") {
    // 0 by 0 stands for the desktop; sizes read below start at 1, so none can be taken for it.
    width = height = 0;
    return true;
  }
  const size_t x = value.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(value.substr(0, x), 1, WINDOW_SIZE_MAX, w) ||
      !ParseInt(value.substr(x + 1), 1, WINDOW_SIZE_MAX, h))
    return false;
  width = w;
  height = h;
  return true;
}

// "Keypad 8, W": up to two key names; "none" or nothing leaves a place empty.
bool ParseKeys(const std::string& value, uint32_t (&keys)[KEYS_PER_BINDING]) {
  // Keys are gathered here and copied at the end, so an unknown name or one too many leaves the
  // old binding whole. An empty value runs no pass and clears every place.
  uint32_t parsed[KEYS_PER_BINDING] = {};
  std::stringstream list(value);
  std::string name;
  int n = 0;
  while (std::getline(list, name, ',')) {
    name = Trim(name);
    if (n == KEYS_PER_BINDING) return false;
    if (!name.empty() && name != "none") {
      parsed[n] = KeyIdFromName(name.c_str());
      if (parsed[n] == 0) return false;
    }
    ++n;
  }
  for (int i = 0; i < KEYS_PER_BINDING; ++i) keys[i] = parsed[i];
  return true;
}

// The settings a line may set, as section and key.
bool ApplyLine(SETTINGS& s, const std::string& section, const std::string& key, const std::string& value) {
  if (section == "keys") {
    for (int b = 0; b < BINDING_COUNT; ++b) {
      if (key == BINDING_NAMES[b]) return ParseKeys(value, s.bindings.keys[b]);
    }
    return false;
  }
  if (section == "mouse") {
    if (key == "sensitivity") return ParseFloat(value, MOUSE_TURN_MIN, MOUSE_TURN_MAX, s.mouseTurnPerPixel);
    if (key == "invert") return ParseBool(value, s.invertPitch);
    return false;
  }
  if (section == "display") {
    if (key == "fullscreen") return ParseBool(value, s.fullScreen);
    if (key == "width") return ParseInt(value, WINDOW_SIZE_MIN, WINDOW_SIZE_MAX, s.windowWidth);
    if (key == "height") return ParseInt(value, WINDOW_SIZE_MIN, WINDOW_SIZE_MAX, s.windowHeight);
    if (key == "resolution") return ParseScreenMode(value, s.screenWidth, s.screenHeight);
    if (key == "vsync") return ParseBool(value, s.vsync);
    if (key == "framecap") return ParseInt(value, 0, FRAME_CAP_MAX, s.frameCap);
    if (key == "fps") return ParseBool(value, s.showFps);
    if (key == "fov") return ParseFloat(value, FIELD_OF_VIEW_MIN, FIELD_OF_VIEW_MAX, s.fieldOfView);
    if (key == "brightness") return ParseFloat(value, BRIGHTNESS_MIN, BRIGHTNESS_MAX, s.brightness);
    if (key == "hud") return ParseInt(value, HUD_SIZE_MIN, HUD_SIZE_MAX, s.hudSize);
    return false;
  }
  if (section == "game") {
    if (key == "difficulty") return DifficultyFromName(value, s.difficulty);
    return false;
  }
  if (section == "sound") {
    if (key == "volume") return ParseFloat(value, 0.0f, 1.0f, s.volume);
    return false;
  }
  if (section == "map") {
    if (key == "pauses") return ParseBool(value, s.mapPauses);
    return false;
  }
  if (section == "radar") {
    if (key == "range") return ParseInt(value, RADAR_RANGE_MIN, RADAR_RANGE_MAX, s.radarRange);
    return false;
  }
  // Reached by an unknown section and by a line before the first header, whose section is still
  // empty.
  return false;
}

// Writes the empty places too, as "none", so that a key in the second place is not read back into
// the first.
std::string KeyList(const uint32_t (&keys)[KEYS_PER_BINDING]) {
  std::string text;
  for (int i = 0; i < KEYS_PER_BINDING; ++i) {
    if (i > 0) text += ", ";
    text += keys[i] ? KeyIdName(keys[i]) : "none";
  }
  return text;
}

// Makes the folder and the missing ones above it from the top down, since mkdir makes a single
// level: "/a/b" gives "/a", then "/a/b". Starting at 1 steps over the leading slash. After a
// failure the folders already made stay.
bool MakeFolders(const std::string& folder, std::string& reason) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = part + ": " + SystemReason(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is passed over, as it would point elsewhere with each working
  // directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/orvane/orv.ini";
}

// Starts from the defaults, so a setting without a line keeps its default, and of two good lines
// for one key the later wins.
SETTINGS ParseSettings(const std::string& text, std::vector<std::string>& problems) {
  SETTINGS s;
  std::stringstream lines(text);
  std::string line, section;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    bool ok = false;
    if (line.front() == '[') {
      // A lone "[" fails here, so size() - 2 below cannot wrap round.
      ok = line.back() == ']';
      if (ok) section = Trim(line.substr(1, line.size() - 2));
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      ok = ApplyLine(s, section, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    // The number counts blank and comment lines too, so it matches the line an editor shows.
    if (!ok) problems.push_back(std::to_string(number) + ". sor: " + line);
  }
  return s;
}

// Builds the text from the settings alone, so the user's own comments and lines that could not be
// read are not carried over.
std::string FormatSettings(const SETTINGS& s) {
  char number[32];
  std::string text = "# Orvane settings. Keys are named as in the settings menu; two per action.\n";
  text += "[keys]\n";
  for (int b = 0; b < BINDING_COUNT; ++b) {
    text += std::string(BINDING_NAMES[b]) + " = " + KeyList(s.bindings.keys[b]) + "\n";
  }
  // %g keeps six significant digits, which hides the float's tail: 0.1f is written as 0.1, not
  // 0.10000000149.
  std::snprintf(number, sizeof number, "%g", static_cast<double>(s.mouseTurnPerPixel));
  text += "\n[mouse]\nsensitivity = " + std::string(number) + "\n";
  text += std::string("invert = ") + (s.invertPitch ? "1" : "0") + "\n";
  text += std::string("\n[display]\nfullscreen = ") + (s.fullScreen ? "1" : "0") + "\n";
  text += "width = " + std::to_string(s.windowWidth) + "\n";
  text += "height = " + std::to_string(s.windowHeight) + "\n";
  text += "resolution = " +
          (s.screenWidth > 0 ? std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight) : "desktop") +
          "\n";
  text += std::string("vsync = ") + (s.vsync ? "1" : "0") + "\n";
  text += "framecap = " + std::to_string(s.frameCap) + "\n";
  text += std::string("fps = ") + (s.showFps ? "1" : "0") + "\n";
  std::snprintf(number, sizeof number, "%g", static_cast<double>(s.fieldOfView));
  text += "fov = " + std::string(number) + "\n";
  std::snprintf(number, sizeof number, "%g", static_cast<double>(s.brightness));
  text += "brightness = " + std::string(number) + "\n";
  text += "hud = " + std::to_string(s.hudSize) + "\n";
  std::snprintf(number, sizeof number, "%g", static_cast<double>(s.volume));
  text += "\n[sound]\nvolume = " + std::string(number) + "\n";
  text += std::string("\n[map]\npauses = ") + (s.mapPauses ? "1" : "0") + "\n";
  text += "\n[radar]\nrange = " + std::to_string(s.radarRange) + "\n";
  text += std::string("\n[game]\ndifficulty = ") + DifficultyName(s.difficulty) + "\n";
  return text;
}

SETTINGS LoadSettings(const std::string& path, std::vector<std::string>& problems) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // A file that does not exist yet is no problem; other failures to open are told, and both give
    // the defaults.
    if (errno != ENOENT) problems.push_back(path + ": " + SystemReason(errno));
    return SETTINGS{};
  }
  std::stringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str(), problems);
}

bool SaveSettings(const std::string& path, const SETTINGS& settings, std::string& reason) {
  const size_t slash = path.find_last_of('/');
  // A bare file name, or one right under the root, needs no folder made. MakeFolders puts the
  // folder's name into the reason itself, while a failed ReplaceFile gets the path added below.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), reason)) return false;
  const std::string text = FormatSettings(settings);
  if (ReplaceFile(path, std::vector<uint8_t>(text.begin(), text.end()), reason)) return true;
  reason = path + ": " + reason;
  return false;
}

}  // namespace game
