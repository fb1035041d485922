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
  const std::string name = directory.empty() ? "." : directory;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return;
    throw FileError(directory, "cannot lock", error_text(error));
  }
  bool locked = lock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!locked && errno == EWOULDBLOCK) {
    if (on_wait) on_wait();
    locked = lock(fd, LOCK_EX) == 0;
  }
  if (!locked) {
    const int error = errno;
    ::close(fd);
    throw FileError(directory, "cannot lock", error_text(error));
  }
  fd_ = fd;
}

OutputDirectoryLock::~OutputDirectoryLock() {
  // Closing the only descriptor of the open directory lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
