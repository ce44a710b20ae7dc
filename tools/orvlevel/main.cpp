// orvlevel: makes, rewrites, describes and checks level files without a display.
//   orvlevel new OUT          the level a new editor session starts with
//   orvlevel resave IN OUT    load and save again (the current record sizes)
//   orvlevel info IN          counts, then the tables in detail
//   orvlevel check [--json] IN  one line per problem and the counts; exit 0 without
//                             a "hiba", 1 with one, 2 unreadable
//   orvlevel help             the commands (also --help; --version names the release)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levelinfo.h"
#include "orv/commandline.h"
#include "orv/datadir.h"
#include "orv/encoding.h"
#include "orv/filelookup.h"
#include "orv/levelcheck.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/trimesh.h"

namespace {

constexpr int EXIT_UNREADABLE = 2;

// What the loader reported, Windows-1250.
std::vector<std::string> loaderMessages;

// Loader messages keep their "CAPTION: text" form on stderr. A level with a thing of an
// unknown class ends the program in the loader; for this tool that file is unreadable.
bool PrintMessage(const char* text, const char* caption, MESSAGEICON) {
  std::fprintf(stderr, "%s: %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
  loaderMessages.push_back(text);
  if (std::strcmp(text, "Undefined Thing:") == 0) EndProgram(EXIT_UNREADABLE);
  return true;
}

constexpr const char* USAGE =
    "usage: orvlevel COMMAND ...\n"
    "  new OUT          write the level a new editor session starts with\n"
    "  resave IN OUT    load IN and save it as OUT, with the current record sizes\n"
    "  info IN          the counts, then every texture, segment, thing, light and point\n"
    "  check IN         one line per problem (hiba or figyelmeztetés), then the counts;\n"
    "                   status 1 when there is a hiba; --json IN gives one JSON array\n"
    "  help             this list (also --help)\n"
    "  --version        the tool's name and version\n";

int Usage(std::FILE* out, int status) {
  std::fputs(USAGE, out);
  return status;
}

int New(const char* out) {
  ORVLEVEL level;
  return level.SaveLevel(out) ? 0 : 1;
}

int Resave(const char* in, const char* out) {
  ORVLEVEL level;
  if (!level.LoadLevel(in)) return EXIT_UNREADABLE;
  return level.SaveLevel(out) ? 0 : 1;
}

int Info(const char* in) {
  ORVLEVEL level;
  if (!level.LoadLevel(in)) return EXIT_UNREADABLE;
  PrintLevelInfo(level, stdout);
  return 0;
}

int Check(const char* in, bool json) {
  ORVLEVEL level;
  if (!level.LoadLevel(in)) return EXIT_UNREADABLE;
  // Texture names are resolved as the editor stores them: against the data folder, which
  // is the programs' working directory, or beside the level.
  LEVELCHECKER checker({LevelFolder(in), FindDataDirectory(ExecutableDirectory())});
  std::vector<LEVELPROBLEM> problems;
  for (const std::string& message : loaderMessages) problems.push_back({PROBLEM_LOADER, PROBLEM_ERROR, {}, message});
  const std::vector<LEVELPROBLEM>& found = checker.Check(level);
  problems.insert(problems.end(), found.begin(), found.end());
  const PROBLEMCOUNTS counts = CountProblems(problems);
  if (json) {
    std::fputs(ProblemsJson(problems).c_str(), stdout);
  } else {
    for (const LEVELPROBLEM& problem : problems) std::printf("%s\n", Cp1250ToUtf8(ProblemLine(problem)).c_str());
    std::printf("%s\n", Cp1250ToUtf8(CountsLine(counts)).c_str());
  }
  return counts.errors > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(PrintMessage);
  // Level files are all this tool needs: things keep the boxes stored with them.
  SetModelFilesRead(false);
  // Bare texture names are the data folder's, wherever the tool is run from.
  SetTextureDataFolder(FindDataDirectory(ExecutableDirectory()));
  if (argc < 2) return Usage(stderr, EXIT_UNREADABLE);
  const std::string command = argv[1];
  if (command == "help" && argc == 2) return Usage(stdout, 0);
  if (IsOption(command)) return AnswerOption("orvlevel", USAGE, command);
  int status = EXIT_UNREADABLE;
  if (command == "new" && argc == 3) {
    status = New(argv[2]);
  } else if (command == "resave" && argc == 4) {
    status = Resave(argv[2], argv[3]);
  } else if (command == "info" && argc == 3) {
    status = Info(argv[2]);
  } else if (command == "check" && argc == 3) {
    status = Check(argv[2], false);
  } else if (command == "check" && argc == 4 && std::strcmp(argv[2], "--json") == 0) {
    status = Check(argv[3], true);
  } else {
    return Usage(stderr, EXIT_UNREADABLE);
  }
  return status;
}
