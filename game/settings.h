// The player's settings, kept between runs in an INI file of the user's config folder.
#pragma once

#include <string>
#include <vector>

#include "game/keycodes.h"
#include "orv/difficulty.h"

namespace game {

struct SETTINGS {
  KEYBINDINGS bindings = DEFAULT_BINDINGS;
  float mouseTurnPerPixel = 0.001f;  // radians
  bool invertPitch = false;
  // Full screen is the borderless window over the display; otherwise a framed window.
  bool fullScreen = true;
  int windowWidth = 1024;
  int windowHeight = 768;
  // The display's mode in full screen; 0 x 0 leaves the desktop's own.
  int screenWidth = 0;
  int screenHeight = 0;
  bool vsync = true;
  int frameCap = 120;   // frames a second with vsync off; 0 for no cap
  float volume = 1.0f;  // 0..1
  bool showFps = false;
  // The level stands still while the map is open.
  bool mapPauses = false;
  int radarRange = 2500;  // units: enemies farther away have no blip
  // The view's vertical angle in degrees, a gamma over the picture (1: none) and the
  // head-up display's size in per cent of its own.
  float fieldOfView = 60.0f;
  float brightness = 1.0f;
  int hudSize = 100;
  DIFFICULTY difficulty = DIFFICULTY_NORMAL;
};

// Limits of what the file and the menu accept.
constexpr float MOUSE_TURN_MIN = 0.0001f, MOUSE_TURN_MAX = 0.01f;
constexpr int WINDOW_SIZE_MIN = 320, WINDOW_SIZE_MAX = 16384;
constexpr int FRAME_CAP_MAX = 1000;
constexpr int RADAR_RANGE_MIN = 200, RADAR_RANGE_MAX = 20000;
constexpr float FIELD_OF_VIEW_MIN = 60.0f, FIELD_OF_VIEW_MAX = 110.0f;
constexpr float BRIGHTNESS_MIN = 0.5f, BRIGHTNESS_MAX = 2.0f;
constexpr int HUD_SIZE_MIN = 75, HUD_SIZE_MAX = 200;

// $XDG_CONFIG_HOME/orvane/orv.ini, or ~/.config/orvane/orv.ini without it (an unset or
// relative XDG_CONFIG_HOME does not count, as the XDG rules say).
std::string SettingsPath();

// Each line that cannot be understood keeps its setting's default and adds one text
// (UTF-8) to problems, naming the line.
SETTINGS ParseSettings(const std::string& text, std::vector<std::string>& problems);
std::string FormatSettings(const SETTINGS& settings);

// A missing file gives the defaults without a problem; an unreadable one is a problem.
SETTINGS LoadSettings(const std::string& path, std::vector<std::string>& problems);
// Makes the folder if need be and replaces the file only once the new one is whole.
// reason (UTF-8) says why it failed.
bool SaveSettings(const std::string& path, const SETTINGS& settings, std::string& reason);

}  // namespace game
