/*
 * Collects resource writers by name and runs them all on the directory given as the only argument.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "resgen.h"

namespace {

struct Entry {
  std::string name;
  ResourceWriter writer;
};

// Constructed on first use, so a registration made before main starts finds a usable list.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, ResourceWriter writer) {
  Registry().push_back({name, writer});
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvresgen DATA_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  auto& entries = Registry();
  // Sorting makes the run independent of registration order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (const Entry& e : entries) e.writer(dir);
  return 0;
}
