#include "platform/output_directory_lock.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

// flock cannot be woken by a stop request, so a wait that can be given up
// asks again at short intervals and sleeps between, woken at once by the
// request. False on a stop request or a failure other than contention.
bool lock_unless_stopped(int fd, const std::stop_token& stop) {
  constexpr auto interval = std::chrono::milliseconds(50);
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock hold(mutex);
  for (;;) {
    if (lock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    woken.wait_for(hold, stop, interval, [] { return false; });
    if (stop.stop_requested()) return false;
  }
}

}  // namespace

OutputDirectoryLock::OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait,
                                         std::stop_token stop) {
  const std::string name = directory.empty() ? "." : directory;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return;
    throw FileError(directory, "cannot lock", error);
  }
  bool locked = lock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!locked && errno == EWOULDBLOCK) {
    if (on_wait) on_wait();
    locked = stop.stop_possible() ? lock_unless_stopped(fd, stop) : lock(fd, LOCK_EX) == 0;
    stopped_ = !locked && stop.stop_requested();
  }
  if (!locked) {
    const int error = errno;
    ::close(fd);
    if (stopped_) return;
    throw FileError(directory, "cannot lock", error);
  }
  fd_ = fd;
}

OutputDirectoryLock::~OutputDirectoryLock() {
  // Closing the only descriptor of the open directory lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
