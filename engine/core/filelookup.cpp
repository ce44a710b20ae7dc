/*
 * Resolves a path one component at a time, carrying the folder found so far into the search for
 * the next name. A path that already names a regular file skips the walk. Choices are not
 * revisited: if the chosen folder lacks the next name, the search fails.
 */
#include "orv/filelookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

// The entry of the folder whose name matches, exactly first.
bool FindEntry(const fs::path& folder, const std::string& name, fs::path& found) {
  std::error_code error;
  const fs::path exact = folder / name;
  if (fs::exists(exact, error)) {
    found = exact;
    return true;
  }
  std::string best;
  // A relative path starts from an empty folder, which cannot be listed, so "." stands in for it.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // Listing order is unspecified, so the smallest name wins: Door.bmp beats door.bmp.
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  if (best.empty()) return false;
  found = folder / best;
  return true;
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& name) {
  std::string host = name;
  std::replace(host.begin(), host.end(), '\\', '/');
  if (host.empty()) return std::string();
  std::error_code error;
  if (fs::is_regular_file(host, error)) return host;
  const fs::path path(host);
  fs::path found = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    const std::string component = part.string();
    // Listings omit "." and "..", so these are appended unmatched.
    if (component.empty() || component == "." || component == "..") {
      found /= part;
      continue;
    }
    // found is both folder and result here, so FindEntry must not assign it before its last read
    // of folder.
    if (!FindEntry(found, component, found)) return std::string();
  }
  return fs::is_regular_file(found, error) ? found.string() : std::string();
}
