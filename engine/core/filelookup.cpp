/*
 * Turns the texture names stored in levels into paths on the host, and files back into such names.
 * A lookup rewrites backslashes, tries the name as it stands, then walks it part by part, each
 * folder found being the one searched next. Both directions share one process-wide data folder, so
 * it must be set before names are resolved or made.
 */
#include "orv/filelookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string g_textureDataFolder;

// Absolute and without "." or ".." parts, against the working directory.
fs::path Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
  // Purely textual, so the file need not exist and links are not followed: "/a/x/../b" becomes
  // "/a/b".
  fs::path normal = (error ? fs::path(path) : absolute).lexically_normal();
  // "/a/b/" names the folder "/a/b", as the parent of its files does.
  return normal.has_filename() ? normal : normal.parent_path();
}

std::string WindowsSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters of b as a has.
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
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // Listing order is unspecified, so the smallest match is kept: for "WALL.bmp", "Wall.bmp"
    // beats "wall.bmp".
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
    // Directory listings leave out "." and "..", so these parts are appended without a search.
    if (component.empty() || component == "." || component == "..") {
      found /= part;
      continue;
    }
    // found is both the folder searched and the result; FindEntry builds the new path in full
    // before assigning it.
    if (!FindEntry(found, component, found)) return std::string();
  }
  // A folder can match the last part too, and is rejected here.
  return fs::is_regular_file(found, error) ? found.string() : std::string();
}

void SetTextureDataFolder(const std::string& folder) {
  g_textureDataFolder = folder;
}

const std::string& TextureDataFolder() {
  return g_textureDataFolder;
}

std::string FindTextureFile(const std::string& storedName, const std::string& levelFolder) {
  std::string host = storedName;
  std::replace(host.begin(), host.end(), '\\', '/');
  if (host.empty()) return std::string();
  if (host.front() == '/') return FindFileIgnoringCase(host);
  if (!levelFolder.empty()) {
    const std::string beside = FindFileIgnoringCase((fs::path(levelFolder) / host).string());
    if (!beside.empty()) return beside;
  }
  const std::string& data = g_textureDataFolder;
  return FindFileIgnoringCase(data.empty() ? host : (fs::path(data) / host).string());
}

std::string StoredTextureName(const std::string& file, const std::string& levelFolder) {
  const fs::path absolute = Absolute(file);
  const fs::path data = Absolute(g_textureDataFolder);
  if (absolute.parent_path() == data) return absolute.filename().string();
  const fs::path base = levelFolder.empty() ? data : Absolute(levelFolder);
  // With the level in "/d/levels", "/d/tex/a.bmp" becomes "..\tex\a.bmp"; when no relative path
  // exists, the result is empty and the absolute path is stored.
  const fs::path relative = absolute.lexically_relative(base);
  return WindowsSeparators(relative.empty() ? absolute.string() : relative.string());
}
