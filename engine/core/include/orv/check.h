// Checks of invariants that stay on in release builds: the failing condition is shown
// by name, then the program ends.
#pragma once

#include "orv/services.h"

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

#define ORV_ASSERT(cond) ((cond) ? static_cast<void>(0) : AssertionFailed(#cond, __FILE__, __LINE__))
