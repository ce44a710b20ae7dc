#include "orv/replacefile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orv/systemreason.h"

namespace {

// The file a path names in the end, through any symbolic links: a save through a link
// writes the file it points to and leaves the link a link. A dangling link names the file
// it would point to; a loop of links (as the system counts one) gives ELOOP.
bool LinkTarget(const std::string& path, std::string& target, std::string& reason) {
  constexpr int MOST_LINKS = 40;
  target = path;
  for (int links = 0; links <= MOST_LINKS; ++links) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      reason = SystemReason(errno);
      return false;
    }
    const std::string link(buffer.data(), static_cast<size_t>(n));
    const size_t slash = target.rfind('/');
    target = (!link.empty() && link.front() == '/') || slash == std::string::npos
                 ? link
                 : target.substr(0, slash + 1) + link;
  }
  reason = SystemReason(ELOOP);
  return false;
}

}  // namespace

// The old file stays whole until the new one is: write beside it, flush, rename over.
bool ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string& reason) {
  std::string path;
  if (!LinkTarget(name, path, reason)) return false;
  // A file that may not be written stays as it is, as it would if it were written in
  // place: the rename below would replace even a read-only file.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    reason = SystemReason(errno);
    return false;
  }
  struct stat existing;
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  bool ok = fchmod(fd, mode) == 0;
  size_t written = 0;
  while (ok && written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (!ok) reason = SystemReason(errno);
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = SystemReason(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    reason = SystemReason(errno);
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}
