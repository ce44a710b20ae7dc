// orvbuilder, the level editor: one window with the level being built, flown through
// with the keypad and the mouse, edited through its menu and accelerators.
#include <ctime>

#include "builder/orvapp.h"
#include "orv/datadir.h"
#include "orv/platform.h"

int main(int argc, char** argv) {
  SetMessageBoxesEnabled(true);
  // The editor takes no arguments; only the program's own place counts.
  EnterDataDirectory(argc > 0 ? 1 : 0, argv);
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
  builder::ORVAPP app;
  EndProgram(app.Run());
}
