/*
 * Shows a failed check's condition and place in a message box, then ends the program with a
 * failure status.
 */
#include "orv/check.h"

#include <cstdio>
#include <cstdlib>

void AssertionFailed(const char* condition, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "%s\n%s:%d", condition, file, line);
  ShowMessage(text, "Assertion failed", MB_ICONERROR);
  EndProgram(EXIT_FAILURE);
}
