// orv: the game. One optional argument, a level file, stands in for the level chooser.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "game/orvapp.h"
#include "game/ratereport.h"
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

int main(int argc, char** argv) {
  // --fps before the level: a line a second with the frames drawn and the steps run.
  if (argc > 1 && std::string(argv[1]) == "--fps") {
    game::ReportRates = true;
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (argc > 2) {
    std::fprintf(stderr, "usage: orv [--fps] [LEVEL.ORVLevel]\n");
    return 2;
  }
  SetMessageBoxesEnabled(true);
  const std::string levelPath = EnterDataDirectory(argc, argv);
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
