#include "platform/output_directory_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

int lock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

OutputDirectoryLock::OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  bool locked = lock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!locked && errno == EWOULDBLOCK) {
    if (on_wait) on_wait();
    locked = lock(fd, LOCK_EX) == 0;
  }
  if (!locked) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

OutputDirectoryLock::~OutputDirectoryLock() {
  // Closing the only descriptor of the open directory lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
