// write_file_atomically: a file is replaced whole or not at all, and a file
// that already holds the bytes is left alone.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/text_file.h"

namespace platform {
namespace {

std::string reason(int error) { return std::strerror(error); }

// 0 when every byte reached the OS, else the errno of the failing write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the open file, `size` bytes long, holds exactly `bytes`.
bool holds_exactly(int fd, std::size_t size, std::string_view bytes) {
  if (size != bytes.size()) return false;
  char buffer[16384];
  std::size_t offset = 0;
  while (offset < size) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, size - offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (std::memcmp(buffer, bytes.data() + offset, static_cast<std::size_t>(got)) != 0) return false;
    offset += static_cast<std::size_t>(got);
  }
  return true;
}

// The suffixes only need to differ between attempts and processes; O_EXCL
// settles any clash.
std::uint64_t next_suffix_seed(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Creates "<dir>/.<name>.XXXXXX" with a fresh suffix. It is opened as any
// new file is (mode 0666 less the umask), which mkstemp would not do.
int create_temporary_beside(const std::string& path, std::string& temp_path) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t state = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<std::uint64_t>(::getpid()) << 32);
  const std::string prefix = directory_of(path) + "." + name_of(path) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = next_suffix_seed(state);
    temp_path = prefix;
    for (int i = 0; i < 6; ++i, bits >>= 8) temp_path += letters[(bits & 0xFF) % (sizeof letters - 1)];
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes a temporary file beside `path`, then renames it over `path`.
// `existing` describes the file being replaced, if already known.
void replace_through_temporary(const std::string& path, std::string_view bytes, const struct stat* existing) {
  struct stat found {};
  if (!existing && ::stat(path.c_str(), &found) == 0) {
    if (S_ISDIR(found.st_mode)) throw FileError(path, "cannot write: it is a directory");
    existing = &found;
  }

  std::string temp_path;
  FileDescriptor temp(create_temporary_beside(path, temp_path));
  if (temp.get() < 0) throw FileError(path, "cannot write: " + reason(errno));

  auto fail = [&](const std::string& what, int error) {
    if (temp.get() >= 0) temp.close();
    ::unlink(temp_path.c_str());
    throw FileError(path, what + ": " + reason(error));
  };
  if (existing && ::fchmod(temp.get(), existing->st_mode & 07777) != 0) fail("cannot write", errno);
  if (const int error = write_all(temp.get(), bytes)) fail("cannot write", error);
  if (const int error = temp.close()) fail("cannot write", error);
  if (::rename(temp_path.c_str(), path.c_str()) != 0) fail("cannot replace", errno);
}

// A file that does not exist yet is written as an unnamed file of its
// directory and linked in under its name once whole, so that it never shows
// in part, and a failure leaves nothing to clean up. False, with nothing
// done, when the file system or the missing /proc does not allow it.
bool link_new_file(const std::string& path, std::string_view bytes) {
  const std::string directory = directory_of(path);
  FileDescriptor file(::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (file.get() < 0) return false;
  if (const int error = write_all(file.get(), bytes)) throw FileError(path, "cannot write: " + reason(error));
  // linkat with AT_EMPTY_PATH needs a capability; the descriptor's name
  // under /proc does not.
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", file.get());
  if (::linkat(AT_FDCWD, name, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  if (const int error = file.close()) {
    ::unlink(path.c_str());
    throw FileError(path, "cannot write: " + reason(error));
  }
  return true;
}

}  // namespace

void write_file_atomically(const std::string& path, std::string_view bytes, Target target) {
  // Looking for a file that is not there costs more than the write when many
  // files go into one directory at once.
  const bool link_tried = target == Target::absent;
  if (link_tried && link_new_file(path, bytes)) return;
  // O_NONBLOCK: a FIFO in the target's place must not stall the run.
  FileDescriptor current(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (current.get() < 0) {
    if (errno == ENOENT && !link_tried && link_new_file(path, bytes)) return;
    replace_through_temporary(path, bytes, nullptr);
    return;
  }
  struct stat info {};
  if (::fstat(current.get(), &info) != 0) throw FileError(path, "cannot write: " + reason(errno));
  if (S_ISDIR(info.st_mode)) throw FileError(path, "cannot write: it is a directory");
  if (S_ISREG(info.st_mode) && holds_exactly(current.get(), static_cast<std::size_t>(info.st_size), bytes)) return;
  current.close();
  replace_through_temporary(path, bytes, &info);
}

}  // namespace platform
