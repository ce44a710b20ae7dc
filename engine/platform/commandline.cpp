/*
 * Recognises command-line options and answers them: help and version print to stdout and return 0,
 * anything else prints the usage to stderr and returns 2.
 */
#include "orv/commandline.h"

#include <cstdio>

const char* OrvaneVersion() {
  return ORV_VERSION;
}

// A lone "-" does not count.
bool IsOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

int AnswerOption(const char* program, const char* usage, const std::string& option) {
  if (option == "--help") {
    std::fputs(usage, stdout);
    return 0;
  }
  if (option == "--version") {
    std::printf("%s %s\n", program, OrvaneVersion());
    return 0;
  }
  std::fprintf(stderr, "%s: unknown option %s\n", program, option.c_str());
  std::fputs(usage, stderr);
  return 2;
}
