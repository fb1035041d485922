#include "platform/input_file.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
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

std::string too_large(std::uint64_t size) {
  return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(max_input_file_bytes) +
         " (1 GiB) an input file may hold";
}

}  // namespace

FileDescriptor open_input_file(const std::string& path, std::uint64_t& size) {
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
  size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_input_file_bytes) throw FileError(path, "cannot read", too_large(size));
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw FileError(path, "cannot read", errno);
  return file;
}

std::string read_input_file(const std::string& path) {
  std::uint64_t size = 0;
  FileDescriptor file = open_input_file(path, size);
  // One byte more than the file holds, so that its end is seen in the same
  // loop; a file that grows meanwhile is read on up to the limit.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == bytes.size()) bytes.resize(length + 65536);
    const ssize_t got = ::read(file.get(), bytes.data() + length, bytes.size() - length);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read", errno);
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
    if (length > max_input_file_bytes) throw FileError(path, "cannot read", too_large(length));
  }
  bytes.resize(length);
  return bytes;
}

void read_input_file_in_pieces(const std::string& path, const std::function<void(std::string_view)>& use) {
  std::uint64_t size = 0;
  FileDescriptor file = open_input_file(path, size);
  std::string buffer(std::size_t{1} << 20, '\0');
  std::uint64_t length = 0;
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read", errno);
    }
    if (got == 0) return;
    length += static_cast<std::uint64_t>(got);
    if (length > max_input_file_bytes) throw FileError(path, "cannot read", too_large(length));
    use(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace platform
