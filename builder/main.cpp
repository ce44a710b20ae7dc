// orvbuilder, the level editor: one window with the level being built, flown through
// with the keypad and the mouse, edited through its menu and accelerators.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "builder/orvapp.h"
#include "orv/commandline.h"
#include "orv/datadir.h"
#include "orv/platform.h"
#include "orv/process.h"

namespace {

constexpr const char* USAGE =
    "usage: orvbuilder [LEVEL.ORVLevel]\n"
    "  LEVEL.ORVLevel  the level to open, as F3 opens it (a bare name not found here is\n"
    "                  looked for among the installed levels); without it a new level\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (IsOption(argv[i])) return AnswerOption("orvbuilder", USAGE, argv[i]);
    arguments.push_back(argv[i]);
  }
  if (arguments.size() > 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  SetMessageBoxesEnabled(true);
  const std::string levelPath = EnterDataDirectory(static_cast<int>(arguments.size()), arguments.data());
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
  builder::ORVAPP app(levelPath);
  const int status = app.Run();
  // The levels written for test play are the game's to read while it starts; once the
  // editor is gone nobody needs them.
  RemoveTemporaryFiles();
  EndProgram(status);
}
