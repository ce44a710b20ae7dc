// orv: the game. One optional argument, a level file, stands in for the level chooser; the
// demo options record a game, play one back, time one, or check one without a window.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gamekernel.h"
#include "game/orvapp.h"
#include "game/ratereport.h"
#include "orv/commandline.h"
#include "orv/datadir.h"
#include "orv/demo.h"
#include "orv/encoding.h"
#include "orv/platform.h"
#include "orv/thingmodels.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The data folder, with the demo's path made absolute first.
std::string EnterDataDirectoryWith(const char* path) {
  return EnterDataDirectoryFrom(ExecutableDirectory(), path);
}

// --verifydemo: the simulation alone, from the core, with no window, context or device.
int VerifyDemoCommand(const char* demo) {
  const std::string demoPath = EnterDataDirectoryWith(demo);
  LoadThingModels();
  return VerifyDemo(demoPath);
}

// The demo and its level, before any window: a demo that cannot be played is refused with
// its reason (status 2).
void OpenDemoOrEnd(const std::string& demoPath, DEMO& demo, std::string& levelPath) {
  std::string reason;
  if (game::OpenDemo(demoPath, demo, levelPath, reason)) return;
  ShowMessage(Utf8ToCp1250(reason).c_str(), "HIBA!", MB_ICONERROR);
  EndProgram(2);
}

bool IsDemoOption(const std::string& argument) {
  return argument == "--record" || argument == "--playdemo" || argument == "--timedemo" ||
         argument == "--verifydemo";
}

}  // namespace

constexpr const char* USAGE =
    "usage: orv [--fps] [LEVEL.ORVLevel]\n"
    "       orv [--fps] --record DEMO.ORVDemo [LEVEL.ORVLevel]\n"
    "       orv --playdemo DEMO.ORVDemo | --timedemo DEMO.ORVDemo | --verifydemo DEMO.ORVDemo\n"
    "  LEVEL.ORVLevel  the level to fly (a bare name not found here is looked for among the\n"
    "                  installed levels); without it the level chooser asks\n"
    "  --fps           a line a second on standard output: frames drawn, steps run\n"
    "  --record        the game recorded into the demo file as it is played\n"
    "  --playdemo      the demo played back in the window\n"
    "  --timedemo      the demo played one frame a step, unpaced, then its frame rate\n"
    "  --verifydemo    the demo checked without a window: ok STEPS HASH, or where it parts\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n";

int main(int argc, char** argv) {
  std::vector<char*> arguments{argv[0]};
  std::string demoOption, demoFile;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--fps") {
      game::ReportRates = true;
    } else if (IsDemoOption(argument)) {
      // One demo option, and its file after it.
      if (!demoOption.empty() || i + 1 >= argc) {
        std::fputs(USAGE, stderr);
        return 2;
      }
      demoOption = argument;
      demoFile = argv[++i];
    } else if (IsOption(argument)) {
      return AnswerOption("orv", USAGE, argument);
    } else {
      arguments.push_back(argv[i]);
    }
  }
  // Only a recording names a level besides its demo: the others find the demo's own.
  const bool levelAllowed = demoOption.empty() || demoOption == "--record";
  if (arguments.size() > 2 || (!levelAllowed && arguments.size() > 1)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  if (demoOption == "--verifydemo") return VerifyDemoCommand(demoFile.c_str());
  SetMessageBoxesEnabled(true);
  if (demoOption == "--playdemo" || demoOption == "--timedemo") {
    const std::string demoPath = EnterDataDirectoryWith(demoFile.c_str());
    static DEMO demo;
    std::string levelPath;
    OpenDemoOrEnd(demoPath, demo, levelPath);
    LoadThingModels();
    game::DEMOMODE mode;
    mode.playback = &demo;
    mode.timedemo = demoOption == "--timedemo";
    game::ORVAPP app(levelPath, mode);
    return app.Run();
  }
  game::DEMOMODE mode;
  if (demoOption == "--record") mode.recordPath = AbsolutePath(demoFile, std::filesystem::current_path().string());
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
  game::ORVAPP app(levelPath, mode);
  return app.Run();
}
