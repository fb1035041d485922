// The Windows side of input_file.h: wide-character names, binary mode (text
// mode would turn CR LF into LF and stop at 0x1A).

#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/file_descriptor.h"
#include "platform/file_error.h"
#include "platform/input_file.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

std::string not_regular(unsigned short mode) {
  const char* kind = (mode & _S_IFMT) == _S_IFDIR    ? "a directory"
                     : (mode & _S_IFMT) == _S_IFIFO ? "a FIFO"
                     : (mode & _S_IFMT) == _S_IFCHR ? "a character device"
                                                     : "of an unknown kind";
  return std::string("it is ") + kind + ", not a regular file";
}

std::string too_large(std::uint64_t size) {
  return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(max_input_file_bytes) +
         " (1 GiB) an input file may hold";
}

}  // namespace

FileDescriptor open_input_file(const std::string& path, std::uint64_t& size) {
  const std::wstring name = windows::wide(path);
  FileDescriptor file(::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
  if (file.get() < 0) {
    const int error = errno;
    // Windows refuses to open a directory as a file.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      throw FileError(path, "cannot read", not_regular(_S_IFDIR));
    throw FileError(path, "cannot open", error_text(error));
  }
  struct _stat64 info {};
  if (::_fstat64(file.get(), &info) != 0) throw FileError(path, "cannot read", error_text(errno));
  if ((info.st_mode & _S_IFMT) != _S_IFREG) throw FileError(path, "cannot read", not_regular(info.st_mode));
  size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_input_file_bytes) throw FileError(path, "cannot read", too_large(size));
  return file;
}

namespace {

// Reads up to `size` bytes; what _read returns.
int read_some(int fd, char* buffer, std::size_t size) {
  constexpr std::size_t most = 1 << 30;
  return ::_read(fd, buffer, static_cast<unsigned>(size < most ? size : most));
}

}  // namespace

std::string read_input_file(const std::string& path) {
  std::uint64_t size = 0;
  FileDescriptor file = open_input_file(path, size);
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == bytes.size()) bytes.resize(length + 65536);
    const int got = read_some(file.get(), bytes.data() + length, bytes.size() - length);
    if (got < 0) throw FileError(path, "cannot read", error_text(errno));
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
    const int got = read_some(file.get(), buffer.data(), buffer.size());
    if (got < 0) throw FileError(path, "cannot read", error_text(errno));
    if (got == 0) return;
    length += static_cast<std::uint64_t>(got);
    if (length > max_input_file_bytes) throw FileError(path, "cannot read", too_large(length));
    use(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace platform
