// Why the system refused a file, for the boxes: Hungarian like every user text.
#pragma once

#include <string>

// The reason an errno value stands for, in UTF-8: the common ones in Hungarian, the rest
// in the system's own words.
std::string SystemReason(int error);
