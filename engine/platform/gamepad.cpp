// Game controllers on SDL's game controller API. The window layer hands every device and
// button event here; buttons then go on to the window's handler as pad buttons.
#include "orv/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform_internal.h"

namespace {

// Open controllers in the order they came; the first is the one played with.
std::vector<SDL_GameController*> g_pads;

// Indexed by pad button number, so the order must match those numbers. ReadGamepad and
// GamepadEvent both go through this table, which keeps polled state and events in agreement.
constexpr SDL_GameControllerButton SDL_BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

void Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index can shift as devices come and go, while the instance id stays with one
  // connection; it is what the open list is compared by.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : g_pads) {
    // A controller opened by StartGamepads may also be announced by an added event; without this
    // test it would be in the list twice.
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) g_pads.push_back(pad);
}

void Close(SDL_JoystickID id) {
  for (auto it = g_pads.begin(); it != g_pads.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
      SDL_GameControllerClose(*it);
      // If the first controller goes, the next in line becomes the one played with. The iterator
      // is invalid after erase, so the loop ends here.
      g_pads.erase(it);
      return;
    }
  }
}

float TriggerValue(int raw) {
  // Triggers rest at 0 and go one way, so the range is 0 to 1, with no dead zone.
  return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

}  // namespace

bool StartGamepads() {
  // The subsystem is started only if it is not already running. Having no controller is still a
  // success, as one may be plugged in later.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  return true;
}

float StickValue(int raw) {
  // SDL's axis reaches -32768, which gives slightly less than -1, so the value is clamped.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float a = std::fabs(v);
  if (a <= GAMEPAD_DEAD_ZONE) return 0.0f;
  // The rest of the travel is stretched over the full range, so there is no jump at the edge of
  // the zone. With a zone of 0.2, a push of 0.6 gives 0.4 / 0.8 = 0.5, and copysign restores the
  // direction.
  return std::copysign((a - GAMEPAD_DEAD_ZONE) / (1.0f - GAMEPAD_DEAD_ZONE), v);
}

GAMEPADSTATE ReadGamepad() {
  GAMEPADSTATE s;
  // Without a controller the state goes back as constructed, before front() is called on an empty
  // list.
  if (g_pads.empty()) return s;
  SDL_GameController* pad = g_pads.front();
  s.connected = true;
  s.leftX = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  s.leftY = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  s.rightX = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
  s.rightY = StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  s.leftTrigger = TriggerValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  s.rightTrigger = TriggerValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
    s.buttons[b] = SDL_GameControllerGetButton(pad, SDL_BUTTONS[b]) != 0;
  return s;
}

// Device changes open and close controllers; a button of the controller played with
// gives its pad button, -1 otherwise.
int GamepadEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device the event carries a device index, but for a removed one an instance
      // id, which is why Open and Close take different arguments.
      Open(e.cdevice.which);
      return -1;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return -1;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (g_pads.empty() ||
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pads.front())) != e.cbutton.which)
        return -1;
      for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
        // Press and release give the same number, so the caller has to tell them apart by the
        // event type. A button outside the table falls through to -1.
        if (SDL_BUTTONS[b] == e.cbutton.button) return b;
      }
      return -1;
    default:
      return -1;
  }
}
