/*
 * Finds the data folder from the running program's own place, makes it the current directory and
 * returns the first argument as an absolute path. The argument is resolved before the directory
 * changes, because a relative path would mean another file afterwards.
 */
#include "orv/datadir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "orv/encoding.h"
#include "orv/platform.h"

namespace fs = std::filesystem;

namespace {

// Beside the program in the build tree, where the install rules put it in a copy.
const char* const DATA_FOLDERS[] = {"data", ORV_INSTALLED_DATA_FOLDER};

}  // namespace

std::string ExecutableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The first folder that exists wins, so one named "data" comes before the installed one.
std::string FindDataDirectory(const std::string& exeDir) {
  if (exeDir.empty()) return {};
  for (const char* folder : DATA_FOLDERS) {
    const fs::path candidate = (fs::path(exeDir) / folder).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return {};
}

// Works on the text alone, so the file need not exist: "../x" with base "/home/u" gives "/home/x".
std::string AbsolutePath(const std::string& path, const std::string& base) {
  if (path.empty()) return {};
  const fs::path p(path);
  return (p.is_absolute() ? p : fs::path(base) / p).lexically_normal().string();
}

std::string EnterDataDirectoryFrom(const std::string& exeDir, const char* argument) {
  std::error_code ec;
  const std::string start = fs::current_path(ec).string();
  std::string absolute = argument && *argument ? AbsolutePath(argument, start) : std::string();
  const std::string data = FindDataDirectory(exeDir);
  // "orv Arena.ORVLevel" from anywhere: a bare name that is not here is one of the data's.
  const bool bare = argument && *argument && std::string(argument).find('/') == std::string::npos;
  if (bare && !data.empty() && !fs::exists(absolute, ec) && fs::exists(fs::path(data) / argument, ec)) {
    absolute = AbsolutePath(argument, data);
  }
  // The comma expression tries the change and then tests ec, which a successful call clears, so
  // errors left by the checks above do not count.
  if (data.empty() || (fs::current_path(data, ec), ec)) {
    std::string text = "Az erőforrásfájlok mappája nem található: "_cp1250;
    text += Utf8ToCp1250((fs::path(exeDir) / DATA_FOLDERS[0]).string()) + ", ";
    text += Utf8ToCp1250((fs::path(exeDir) / DATA_FOLDERS[1]).lexically_normal().string());
    FatalError(text.c_str());
  }
  return absolute;
}

std::string EnterDataDirectory(int argc, char** argv) {
  return EnterDataDirectoryFrom(ExecutableDirectory(), argc > 1 ? argv[1] : nullptr);
}
