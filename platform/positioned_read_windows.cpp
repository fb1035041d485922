// The Windows side of positioned_read.h: ReadFile with the offset in an
// OVERLAPPED, which reads at that place on a handle opened for synchronous
// use, whatever other threads read meanwhile.

#include <io.h>
#include <windows.h>

#include "platform/positioned_read.h"

namespace platform {

long read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  std::size_t got = 0;
  while (got < size) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + got;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const std::size_t wanted = size - got;
    const DWORD chunk = static_cast<DWORD>(wanted < (1u << 30) ? wanted : (1u << 30));
    DWORD count = 0;
    if (!::ReadFile(handle, buffer + got, chunk, &count, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (count == 0) break;
    got += count;
  }
  return static_cast<long>(got);
}

}  // namespace platform
