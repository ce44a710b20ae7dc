// The options every program answers alike, before it makes anything: --help, --version, and
// a refusal of an option it does not know.
#pragma once

#include <string>

// The release these programs belong to ("0.1").
const char* OrvaneVersion();

// An argument that is an option rather than a file: it starts with '-' (a lone "-" is a name).
bool IsOption(const std::string& argument);

// Answers an option that is none of the program's own: --help puts the usage on standard
// output and --version the program's name and version, both giving status 0; anything else
// puts the usage on standard error and gives status 2. Returns the status to end with.
int AnswerOption(const char* program, const char* usage, const std::string& option);
