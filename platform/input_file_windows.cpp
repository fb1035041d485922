// The Windows side of input_file.h: wide-character names, binary mode, and
// reads by offset through ReadFile, which share no file position.

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/detail/input_file_system.h"
#include "platform/file_error.h"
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

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// 100-nanosecond ticks since 1601 to nanoseconds since 1970.
std::int64_t nanoseconds(std::int64_t ticks) { return (ticks - 116'444'736'000'000'000LL) * 100; }

// The errno value of the last failed call: a FileError made from it keeps
// the number, so that a window can give the reason in its own language.
int last_error() { return windows::errno_of(::GetLastError()); }

}  // namespace

FileDescriptor detail::open_input(const std::string& path, FileVersion& version) {
  const std::wstring name = windows::wide(path);
  // Shared for deletion too, so that another file may be renamed over it
  // while it is read, as elsewhere: the reads go on in the file opened.
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = last_error();
    // Windows refuses to open a directory as a file.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      throw FileError(path, "cannot read", not_regular(_S_IFDIR));
    throw FileError(path, "cannot open", error);
  }
  // Binary mode: text mode would turn CR LF into LF and stop at 0x1A.
  FileDescriptor file(::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY));
  if (file.get() < 0) {
    ::CloseHandle(handle);
    throw FileError(path, "cannot open", EMFILE);
  }
  struct _stat64 info {};
  if (::_fstat64(file.get(), &info) != 0) throw FileError(path, "cannot read", errno);
  if ((info.st_mode & _S_IFMT) != _S_IFREG) throw FileError(path, "cannot read", not_regular(info.st_mode));
  version = version_now(file.get(), path);
  if (version.size > max_input_file_bytes) throw FileError(path, "cannot read", too_large(version.size));
  return file;
}

std::size_t detail::read_input_at(int fd, const std::string& path, std::uint64_t offset, char* buffer,
                                  std::size_t count) {
  const HANDLE file = handle_of(fd);
  std::size_t given = 0;
  while (given < count) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + given;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const std::size_t wanted = count - given;
    const DWORD chunk = static_cast<DWORD>(wanted < (1u << 30) ? wanted : (1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file, buffer + given, chunk, &got, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      throw FileError(path, "cannot read", last_error());
    }
    if (got == 0) break;
    given += got;
  }
  return given;
}

FileVersion detail::version_now(int fd, const std::string& path) {
  FILE_BASIC_INFO basic{};
  LARGE_INTEGER size{};
  if (!::GetFileInformationByHandleEx(handle_of(fd), FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileSizeEx(handle_of(fd), &size))
    throw FileError(path, "cannot read", last_error());
  return {static_cast<std::uint64_t>(size.QuadPart), nanoseconds(basic.LastWriteTime.QuadPart),
          nanoseconds(basic.ChangeTime.QuadPart)};
}

}  // namespace platform
