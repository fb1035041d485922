// The POSIX side of input_file.h: the opening, the reads by offset and what
// the file system says of the open file.

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/detail/input_file_system.h"
#include "platform/file_error.h"

namespace platform {
namespace {

std::string not_regular(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "of an unknown kind";
  return std::string("it is ") + kind + ", not a regular file";
}

std::int64_t nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileVersion version_of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace

FileDescriptor detail::open_input(const std::string& path, FileVersion& version) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may
  // never come.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    const int error = errno;
    // A socket cannot be opened at all; saying what it is helps more than
    // "No such device or address".
    struct stat info {};
    if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw FileError(path, "cannot read", not_regular(info.st_mode));
    throw FileError(path, "cannot open", error);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw FileError(path, "cannot read", errno);
  if (!S_ISREG(info.st_mode)) throw FileError(path, "cannot read", not_regular(info.st_mode));
  version = version_of(info);
  if (version.size > max_input_file_bytes) throw FileError(path, "cannot read", detail::too_large(version.size));
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw FileError(path, "cannot read", errno);
  return file;
}

std::size_t detail::read_input_at(int fd, const std::string& path, std::uint64_t offset, char* buffer,
                                  std::size_t count) {
  std::size_t given = 0;
  while (given < count) {
    const ssize_t got = ::pread(fd, buffer + given, count - given, static_cast<off_t>(offset + given));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read", errno);
    }
    if (got == 0) break;
    given += static_cast<std::size_t>(got);
  }
  return given;
}

FileVersion detail::version_now(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw FileError(path, "cannot read", errno);
  return version_of(info);
}

}  // namespace platform
