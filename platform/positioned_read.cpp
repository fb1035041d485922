/*
 * Fills the caller's buffer by repeated pread calls, as one call may give fewer bytes than asked
 * before the end of the file.
 */
#include "platform/positioned_read.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

long read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t count = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
    // A signal arrived before any byte was read, so the same range is asked for again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return static_cast<long>(got);
}

}  // namespace platform
