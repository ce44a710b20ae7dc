// orv: the game. One optional argument, a level file, stands in for the level chooser.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "game/orvapp.h"
#include "game/ratereport.h"
#include "orv/commandline.h"
#include "orv/datadir.h"
#include "orv/encoding.h"
#include "orv/platform.h"
#include "orv/thingmodels.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

constexpr const char* USAGE =
    "usage: orv [--fps] [LEVEL.ORVLevel]\n"
    "  LEVEL.ORVLevel  the level to fly (a bare name not found here is looked for among the\n"
    "                  installed levels); without it the level chooser asks\n"
    "  --fps           a line a second on standard output: frames drawn, steps run\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n";

int main(int argc, char** argv) {
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--fps") {
      game::ReportRates = true;
    } else if (IsOption(argument)) {
      return AnswerOption("orv", USAGE, argument);
    } else {
      arguments.push_back(argv[i]);
    }
  }
  if (arguments.size() > 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  SetMessageBoxesEnabled(true);
  const std::string levelPath = EnterDataDirectory(static_cast<int>(arguments.size()), arguments.data());
  // The chooser takes only files that exist; a level named on the command line obeys the same
  // rule. Whatever else is there is the loader's to judge (and to say what it is).
  if (!levelPath.empty() && !Exists(levelPath)) {
    const std::string text = Utf8ToCp1250(levelPath) + " nem található!"_cp1250;
    ShowMessage(text.c_str(), "HIBA!", MB_ICONERROR);
    EndProgram(1);
  }
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
  // Every model is read once, before any thing exists.
  LoadThingModels();
  game::ORVAPP app(levelPath);
  return app.Run();
}
