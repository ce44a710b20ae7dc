// Game controllers: sticks, triggers and buttons of the first one plugged in, through the
// desktop's game controller layer, which knows the common pads' layouts. Controllers may
// come and go while the program runs.
#pragma once

enum GAMEPADBUTTON {
  PAD_A,
  PAD_B,
  PAD_X,
  PAD_Y,
  PAD_BACK,
  PAD_START,
  PAD_LEFT_SHOULDER,
  PAD_RIGHT_SHOULDER,
  PAD_DPAD_UP,
  PAD_DPAD_DOWN,
  PAD_DPAD_LEFT,
  PAD_DPAD_RIGHT,
  PAD_BUTTON_COUNT,
};

// Sticks -1..1 with x to the right and y downwards, 0 inside the dead zone; triggers 0..1.
struct GAMEPADSTATE {
  bool connected = false;
  float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
  float leftTrigger = 0.0f, rightTrigger = 0.0f;
  bool buttons[PAD_BUTTON_COUNT] = {};
};

// The share of a stick's travel around its centre that counts as rest.
constexpr float GAMEPAD_DEAD_ZONE = 0.2f;
// A trigger pulled beyond this counts as held.
constexpr float GAMEPAD_TRIGGER_HELD = 0.5f;

// Starts listening for controllers and opens those already present. False when the
// desktop offers no controller support; the program then simply has none.
bool StartGamepads();
// The controller used: the first one opened that is still there.
GAMEPADSTATE ReadGamepad();
// A stick axis in -1..1 (raw -32768..32767) with the dead zone taken out.
float StickValue(int raw);
