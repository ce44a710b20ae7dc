// What every file reader fuzzer shares: the input as a file the reader opens by name, the
// ends of the program that a reader is allowed, and quiet messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Call once, from LLVMFuzzerInitialize. Messages go nowhere unless ORV_FUZZ_MESSAGES is
// set; an assertion failure aborts, so that libFuzzer reports it with its input.
void StartFuzzing();

// A file in the fuzzer's own temporary folder holding exactly these bytes; the same name
// is rewritten for every input. Returns its path.
std::string InputFile(const uint8_t* data, size_t size, const char* name);
// Another file in that folder, for what a target writes itself.
std::string WorkFile(const char* name);

// The end of the program thrown back to the harness instead of ending the process.
struct PROGRAMENDED {
  int status;
};

// Runs one reader call. A message followed by the end of the program is a reader's
// allowed answer to a file it refuses (a missing chunk, an unknown thing class): the end
// comes back here as a return. Returns false when the reader ended the program.
template <typename F>
bool RunReader(F&& reader) {
  try {
    reader();
    return true;
  } catch (const PROGRAMENDED&) {
    return false;
  }
}

// A broken property of the reader's result: report it and abort, which libFuzzer records
// as a crash with the input that caused it.
[[noreturn]] void Finding(const std::string& what);
