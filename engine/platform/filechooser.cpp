// The chooser's rules: listing, filter, names typed and the open and save checks.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "orv/filedialog.h"

namespace fs = std::filesystem;

namespace {

// Works byte by byte and is used on both sides of each comparison here; it never changes a name
// that is shown or stored.
std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, and the bytes of accented UTF-8 letters are
  // negative where char is signed, hence the cast through unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ByNameIgnoringCase(const CHOOSERENTRY& a, const CHOOSERENTRY& b) {
  const std::string la = Lower(a.name), lb = Lower(b.name);
  // Names that differ only in case fall back to the exact bytes, so "Map" comes before "map"
  // whatever order the directory gave them in.
  return la != lb ? la < lb : a.name < b.name;
}

bool IsFolder(const fs::path& p) {
  // The error code overload keeps an unreadable or vanished path from throwing: it simply counts
  // as no folder.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec) && !fs::is_directory(p, ec);
}

CHOOSERRESULT Refused(const std::string& message) {
  return {CHOOSER_REFUSED, {}, message};
}

}  // namespace

FILECHOOSER::FILECHOOSER(FILECHOOSERMODE mode, std::string extension, size_t capacity,
                         const std::string& startDirectory)
    : mode_(mode), extension_(std::move(extension)), capacity_(capacity) {
  std::error_code ec;
  fs::path start = startDirectory.empty() ? fs::current_path(ec) : fs::absolute(startDirectory, ec);
  // The folder of the last choice may be gone since: the current folder is the next best.
  if (!IsFolder(start)) start = fs::current_path(ec);
  // The root is the last resort, so directory_ is never empty even when the current folder cannot
  // be read.
  directory_ = IsFolder(start) ? start.lexically_normal().string() : std::string("/");
  Refresh();
}

bool FILECHOOSER::MatchesFilter(const std::string& fileName) const {
  // Compared without building "." + extension, which GCC 12 at -O2 and above takes for an
  // overlapping copy (-Wrestrict).
  const std::string extension = Lower(extension_);
  const std::string lower = Lower(fileName);
  // For a name shorter than the extension this wraps around to a huge number; the length test,
  // evaluated first in the return, keeps it from being used as an index. With "a.lev" and "lev",
  // dot is 5 - 3 - 1 = 1.
  const size_t dot = lower.size() - extension.size() - 1;
  return lower.size() > extension.size() + 1 && lower[dot] == '.' &&
         lower.compare(dot + 1, extension.size(), extension) == 0;
}

void FILECHOOSER::Refresh() {
  std::vector<CHOOSERENTRY> folders, files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list instead of an exception, and an error
  // midway ends the loop with the entries read so far.
  for (fs::directory_iterator it(directory_, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entryName = it->path().filename().string();
    if (entryName.empty() || entryName[0] == '.') continue;
    // Kept apart from ec, which the loop condition tests: one entry of unreadable type is skipped
    // without ending the listing.
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders.push_back({entryName, true});
    } else if (it->is_regular_file(typeError) && MatchesFilter(entryName)) {
      files.push_back({entryName, false});
    }
  }
  std::sort(folders.begin(), folders.end(), ByNameIgnoringCase);
  std::sort(files.begin(), files.end(), ByNameIgnoringCase);
  entries_.clear();
  // The parent entry goes in first, ahead of the sorted folders, and is left out at the root,
  // which has no parent.
  if (fs::path(directory_) != fs::path(directory_).root_path()) entries_.push_back({"..", true});
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  // Old indices mean nothing in the new list. The name is left alone, so callers that want it
  // empty clear it themselves.
  selected_ = -1;
}

// An absolute folder replaces directory_ altogether, which Accept relies on when it passes a full
// path. Activate passes a name that lives in entries_, so folder must not be read after Refresh
// has cleared them.
bool FILECHOOSER::ChangeDirectory(const std::string& folder) {
  const fs::path target = (fs::path(directory_) / folder).lexically_normal();
  if (!IsFolder(target)) return false;
  // Normalising can leave a slash at the end: "/maps/old" with ".." becomes "/maps/", stored as
  // "/maps". The root keeps its only slash.
  std::string normal = target.string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  directory_ = normal;
  Refresh();
  return true;
}

void FILECHOOSER::Select(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  selected_ = index;
  // A selected folder empties the name, and that is how Accept knows to open the folder rather
  // than take a file.
  name = entries_[index].folder ? std::string() : entries_[index].name;
}

void FILECHOOSER::MoveSelection(int delta) {
  if (entries_.empty()) return;
  const int last = static_cast<int>(entries_.size()) - 1;
  // With nothing selected, a move down starts at the first entry and a move up at the last.
  // Otherwise the step stops at the ends: from index 3 of 5 entries, +14 gives 4.
  Select(selected_ < 0 ? (delta > 0 ? 0 : last) : std::clamp(selected_ + delta, 0, last));
}

CHOOSERRESULT FILECHOOSER::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  if (entries_[index].folder) {
    name.clear();
    return ChangeDirectory(entries_[index].name) ? CHOOSERRESULT{CHOOSER_NAVIGATED, directory_, {}}
                                                 : CHOOSERRESULT{};
  }
  Select(index);
  return Accept();
}

CHOOSERRESULT FILECHOOSER::Accept() {
  if (name.empty()) {
    // Activate takes its folder branch here and does not come back to Accept, so the two calls
    // cannot go round in circles.
    if (selected_ >= 0 && entries_[selected_].folder) return Activate(selected_);
    return {};
  }
  fs::path full = (fs::path(directory_) / name).lexically_normal();
  // Typing a folder, ".." or an absolute path navigates instead of choosing. This comes before the
  // extension is added, or "maps" would be looked for as a file.
  if (IsFolder(full)) {
    name.clear();
    ChangeDirectory(full.string());
    return {CHOOSER_NAVIGATED, directory_, {}};
  }
  // A name ending in a slash that is no existing folder has an empty last part.
  if (!full.has_filename()) return Refused("Érvénytelen fájlnév.");
  // Only a name without any extension gets the filter's one: with "lev", "first" becomes
  // "first.lev" while "first.txt" stays as typed.
  if (!full.filename().has_extension()) full += "." + extension_;
  const std::string path = full.string();
  if (!IsFolder(full.parent_path()))
    return Refused("Az elérési út nem létezik:\n" + full.parent_path().string());
  // Asked again because the added extension makes a different path, which may itself be a folder.
  if (IsFolder(full)) return Refused(path + "\nmappa, nem fájl.");
  // The extra one is the terminating zero: a buffer of 260 takes a path of 259 bytes at most. A
  // capacity of 0 means no limit.
  if (capacity_ > 0 && path.size() + 1 > capacity_) return Refused("A fájl teljes neve túl hosszú.");
  if (mode_ == CHOOSE_OPEN) {
    if (!IsFile(full)) return Refused(path + "\nA fájl nem található. Ellenőrizze a fájlnevet.");
    return {CHOOSER_ACCEPTED, path, {}};
  }
  // Nothing is accepted yet: the path goes back with the question, and the caller has to ask it
  // before using the path.
  if (IsFile(full)) return {CHOOSER_CONFIRMOVERWRITE, path, path + " már létezik.\nLecseréli?"};
  return {CHOOSER_ACCEPTED, path, {}};
}
