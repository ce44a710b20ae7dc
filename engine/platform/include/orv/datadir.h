// The programs read their resource files by bare name from the working directory, so at
// start they make the folder of those files the working directory: "data" beside the
// executable in the build tree, "../share/orvane" beside it once installed.
#pragma once

#include <string>

// Turns argv[1], if given, into an absolute path against the directory the program was
// started in (a bare name that is not there but in the data directory: against that one),
// then enters the data directory. Returns that path ("" without an argument).
// Without a data directory the program ends with a message naming the places looked at.
std::string EnterDataDirectory(int argc, char** argv);

// The pieces, for tests and tools.
std::string ExecutableDirectory();
// The first of <exeDir>/data and <exeDir>/../share/orvane that is a directory; "" if none.
std::string FindDataDirectory(const std::string& exeDir);
// Path made absolute against base (unchanged when already absolute), without "." and ".." parts.
std::string AbsolutePath(const std::string& path, const std::string& base);
// EnterDataDirectory with the executable's directory given.
std::string EnterDataDirectoryFrom(const std::string& exeDir, const char* argument);
