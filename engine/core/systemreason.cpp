#include "orv/systemreason.h"

#include <cerrno>
#include <cstring>

namespace {

struct REASON {
  int error;
  const char* text;
};

// The reasons a user meets when opening or saving a level; the rarer ones are left to
// the system, whose words are better than none.
constexpr REASON REASONS[] = {
    {ENOENT, "nincs ilyen fájl vagy mappa"},
    {EACCES, "nincs hozzáférési jog"},
    {EPERM, "a művelet nem engedélyezett"},
    {ENOTDIR, "az útvonal egy tagja nem mappa"},
    {EISDIR, "ez egy mappa"},
    {EROFS, "csak olvasható fájlrendszer"},
    {ENOSPC, "nincs több hely a lemezen"},
    {EIO, "bemeneti/kimeneti hiba"},
};

}  // namespace

std::string SystemReason(int error) {
  for (const REASON& r : REASONS) {
    if (r.error == error) return r.text;
  }
  return std::strerror(error);
}
