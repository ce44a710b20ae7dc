// Starting another program beside this one.
#pragma once

#include <string>

// Runs program with one argument, detached: this program neither waits for it nor is
// stopped by it, and no zombie is left when it ends. False when it could not be started
// (errno-style reason in reason).
bool StartDetached(const std::string& program, const std::string& argument, std::string& reason);

// A path for a file of this run of the program, in a folder of its own under the system's
// temporary folder (made when missing).
std::string TemporaryFilePath(const std::string& name);
// Removes that folder with everything in it, for the end of the run.
void RemoveTemporaryFiles();
