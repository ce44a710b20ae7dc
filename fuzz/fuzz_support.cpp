#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "orv/datadir.h"
#include "orv/platform.h"
#include "orv/thingmodels.h"

namespace {

std::string g_folder;
bool g_showMessages = false;

// An assertion shows its condition and, on a line of its own, where it stands. A file can
// choose a caption too (an unknown thing class is shown as one), but not that text.
bool IsAssertion(const char* text, const char* caption) {
  return caption && text && std::strcmp(caption, "Assertion failed") == 0 && std::strchr(text, '\n');
}

bool QuietMessage(const char* text, const char* caption, MESSAGEICON) {
  if (IsAssertion(text, caption)) {
    Finding(std::string("assertion failed: ") + (text ? text : ""));
  }
  return !g_showMessages;
}

[[noreturn]] void ThrowEnd(int status) {
  throw PROGRAMENDED{status};
}

void RemoveFolder() {
  std::error_code ignored;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

void StartFuzzing() {
  // The things of a level take their boxes from the models, which the programs load at
  // start from their data folder. So does the harness, before any input; then it goes back
  // to where it was started, where the paths that libFuzzer was given hold.
  const std::filesystem::path startedIn = std::filesystem::current_path();
  EnterDataDirectoryFrom(ExecutableDirectory(), nullptr);
  LoadThingModels();
  std::filesystem::current_path(startedIn);

  g_showMessages = std::getenv("ORV_FUZZ_MESSAGES") != nullptr;
  SetMessageHook(QuietMessage);
  SetEndProgramHook(ThrowEnd);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvfuzz.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("orvfuzz: mkdtemp");
    std::exit(2);
  }
  g_folder = pattern;
  std::atexit(RemoveFolder);
}

std::string WorkFile(const char* name) {
  return g_folder + "/" + name;
}

std::string InputFile(const uint8_t* data, size_t size, const char* name) {
  const std::string path = WorkFile(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  size_t written = 0;
  while (fd >= 0 && written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (fd < 0 || written != size || close(fd) != 0) {
    std::perror("orvfuzz: writing the input file");
    std::exit(2);
  }
  return path;
}

void Finding(const std::string& what) {
  std::fprintf(stderr, "orvfuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}
