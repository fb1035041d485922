/*
 * Opens a regular file once and serves later reads from that one descriptor by offset. Opening
 * checks type and size on the descriptor and records the size and times; if it fails, the error is
 * stored in the object and thrown by the first read. The whole-file and piecewise readers loop
 * over the same positioned read, stop when it gives zero bytes, and apply the size limit again as
 * they go. They do not compare versions themselves: a caller that needs one consistent version
 * runs the change check after its last read.
 */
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

std::int64_t nanoseconds(const struct timespec& time) {
  // Widened before multiplying, so the product is computed in 64 bits. 2 s and 5 ns give
  // 2,000,000,005.
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileVersion version_of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

FileDescriptor open_checked(const std::string& path, FileVersion& version) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may
  // never come.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    // A socket cannot be opened at all; saying what it is helps more than
    // "No such device or address".
    struct stat info {};
    if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw FileError(path, "cannot read", not_regular(info.st_mode));
    throw FileError(path, "cannot open", error);
  }
  struct stat info {};
  // Asked of the descriptor, not the path, so the answers describe the file that was opened even
  // if the name now leads elsewhere.
  if (::fstat(file.get(), &info) != 0) throw FileError(path, "cannot read", errno);
  if (!S_ISREG(info.st_mode)) throw FileError(path, "cannot read", not_regular(info.st_mode));
  version = version_of(info);
  if (version.size > max_input_file_bytes) throw FileError(path, "cannot read", too_large(version.size));
  // O_NONBLOCK was needed only for the opening; it alone is cleared and the other status flags
  // stay.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw FileError(path, "cannot read", errno);
  return file;
}

}  // namespace

InputFile InputFile::open(const std::string& path) {
  InputFile input;
  input.path_ = path;
  try {
    input.file_ = std::make_shared<FileDescriptor>(open_checked(path, input.opened_as_));
  } catch (const FileError& failure) {
    input.failure_ = failure;
  }
  return input;
}

void InputFile::throw_if_not_open() const {
  if (failure_) throw *failure_;
  // A default-constructed InputFile has neither descriptor nor stored failure, and ends here.
  if (!is_open()) throw FileError(path_, "cannot open", EBADF);
}

std::size_t InputFile::read_at(std::uint64_t offset, char* buffer, std::size_t count) const {
  throw_if_not_open();
  std::size_t given = 0;
  while (given < count) {
    // pread may give fewer bytes than asked, so the loop goes on behind what has arrived until the
    // buffer is full or the file ends.
    const ssize_t got = ::pread(file_->get(), buffer + given, count - given, static_cast<off_t>(offset + given));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path_, "cannot read", errno);
    }
    if (got == 0) break;
    given += static_cast<std::size_t>(got);
  }
  return given;
}

std::string InputFile::read_all() const {
  throw_if_not_open();
  // One byte more than the file held, so that its end is seen in the same
  // loop; a file that grows meanwhile is read on up to the limit.
  std::string bytes(static_cast<std::size_t>(opened_as_.size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    // A full buffer must grow before the next read: asking for 0 bytes would return 0 and look
    // like the end. A file of 10 bytes starts with 11, gets 10, then asks for 1 and gets 0,
    // without growing.
    if (length == bytes.size()) bytes.resize(length + 65536);
    const std::size_t got = read_at(length, bytes.data() + length, bytes.size() - length);
    if (got == 0) break;
    length += got;
    // The check at opening saw only the size of that moment; this one stops a file that keeps
    // growing.
    if (length > max_input_file_bytes) throw FileError(path_, "cannot read", too_large(length));
  }
  bytes.resize(length);
  return bytes;
}

void InputFile::read_in_pieces(const std::function<void(std::string_view)>& use) const {
  throw_if_not_open();
  std::string buffer(std::size_t{1} << 20, '\0');
  std::uint64_t length = 0;
  for (;;) {
    const std::size_t got = read_at(length, buffer.data(), buffer.size());
    if (got == 0) return;
    length += got;
    if (length > max_input_file_bytes) throw FileError(path_, "cannot read", too_large(length));
    // The view is good only during the call, since the next read overwrites the buffer. Pieces
    // already handed over stay delivered if a later read throws.
    use(std::string_view(buffer.data(), got));
  }
}

void InputFile::check_unchanged() const {
  throw_if_not_open();
  struct stat info {};
  if (::fstat(file_->get(), &info) != 0) throw FileError(path_, "cannot read", errno);
  const FileVersion now = version_of(info);
  if (now.size != opened_as_.size || now.ctime_ns != opened_as_.ctime_ns || now.mtime_ns != opened_as_.mtime_ns)
    throw FileError(path_, "cannot read", "it changed while it was read");
}

std::string read_input_file(const std::string& path) { return InputFile::open(path).read_all(); }

void read_input_file_in_pieces(const std::string& path, const std::function<void(std::string_view)>& use) {
  InputFile::open(path).read_in_pieces(use);
}

}  // namespace platform
