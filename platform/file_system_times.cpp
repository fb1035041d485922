#include "platform/file_system_times.h"

#include <array>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

namespace platform {
namespace {

// File systems whose change time follows the modification time, as their
// drivers give it: MS-DOS (FAT), exFAT, NTFS (ntfs3), FUSE.
constexpr std::array<std::uint64_t, 4> without_change_time{0x4d44, 0x2011BAB0, 0x7366746e, 0x65735546};

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool keeps_change_time(const std::string& directory) {
  const char* name = directory.empty() ? "." : directory.c_str();
  struct statfs file_system {};
  if (::statfs(name, &file_system) != 0) return false;
  for (const std::uint64_t type : without_change_time) {
    if (static_cast<std::uint64_t>(file_system.f_type) == type) return false;
  }
  // Tried on an unnamed file, which goes when it is closed: its
  // modification time set far back, the change time must stay at the
  // present.
  const FileDescriptor probe(::open(name, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (probe.get() < 0) return false;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {86400, 0}};
  struct stat info {};
  if (::futimens(probe.get(), times) != 0 || ::fstat(probe.get(), &info) != 0) return false;
  return !same_time(info.st_ctim, info.st_mtim);
}

}  // namespace platform
