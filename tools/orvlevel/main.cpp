// orvlevel: makes, rewrites, describes and checks level files without a display.
//   orvlevel new OUT          the level a new editor session starts with
//   orvlevel resave IN OUT    load and save again (the current record sizes)
//   orvlevel info IN          counts, then the tables in detail
//   orvlevel check IN         one line per problem; exit 0 none, 1 problems, 2 unreadable
//   orvlevel help             the commands (also --help; --version names the release)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levelcheck.h"
#include "orv/commandline.h"
#include "orv/datadir.h"
#include "orv/encoding.h"
#include "orv/filelookup.h"
#include "orv/orvlevel.h"
#include "orv/platform.h"
#include "orv/trimesh.h"

namespace {

constexpr int EXIT_UNREADABLE = 2;

int loaderMessages = 0;

// Loader messages keep their "CAPTION: text" form on stderr. A level with a thing of an
// unknown class ends the program in the loader; for this tool that file is unreadable.
bool PrintMessage(const char* text, const char* caption, MESSAGEICON) {
  std::fprintf(stderr, "%s: %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
  ++loaderMessages;
  if (std::strcmp(text, "Undefined Thing:") == 0) EndProgram(EXIT_UNREADABLE);
  return true;
}

constexpr const char* USAGE =
    "usage: orvlevel COMMAND ...\n"
    "  new OUT          write the level a new editor session starts with\n"
    "  resave IN OUT    load IN and save it as OUT, with the current record sizes\n"
    "  info IN          the counts, then every texture, segment, thing, light and point\n"
    "  check IN         one line per problem, warnings for texture files not found; ok when none\n"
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

int Check(const char* in) {
  ORVLEVEL level;
  if (!level.LoadLevel(in)) return EXIT_UNREADABLE;
  // Texture names are resolved as the editor stores them: against the data folder, which
  // is the programs' working directory, or beside the level.
  const std::vector<std::string> folders = {FolderOf(in), FindDataDirectory(ExecutableDirectory())};
  int warnings = 0;
  const int problems = CheckLevel(level, folders, stdout, &warnings);
  if (loaderMessages > 0) {
    std::printf("the loader reported %d message(s), see above\n", loaderMessages);
    return 1;
  }
  if (problems == 0 && warnings == 0) std::printf("ok\n");
  return problems > 0 ? 1 : 0;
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
    status = Check(argv[2]);
  } else {
    return Usage(stderr, EXIT_UNREADABLE);
  }
  return status;
}
