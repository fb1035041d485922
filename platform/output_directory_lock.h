#pragma once
// One run at a time writes into an output directory.

#include <functional>
#include <stop_token>
#include <string>

namespace platform {

// An exclusive advisory lock (flock) on a directory, held from construction
// to destruction, so that two runs writing into one directory do not mix
// their files. It is the lock of the directory itself, so that no file is
// added to the directory for it; the kernel lets it go when the process
// ends, however it ends. Other processes that honour it wait; nothing stops
// one that does not look.
//
// When another process holds it, `on_wait` is called once, on the calling
// thread, and the constructor waits until the lock is free, or until a stop
// is requested through `stop`: it then returns without the lock, and
// stopped() tells why.
//
// A directory that cannot be opened (missing, not a directory, not
// readable) or whose file system has no such locks is not locked, and
// nothing is said: the writes into it report what is wrong.
class OutputDirectoryLock {
 public:
  OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait,
                      std::stop_token stop = {});
  ~OutputDirectoryLock();
  OutputDirectoryLock(const OutputDirectoryLock&) = delete;
  OutputDirectoryLock& operator=(const OutputDirectoryLock&) = delete;

  // True when the lock is held (false: see above).
  bool held() const { return fd_ >= 0; }
  // True when the wait was given up on a stop request.
  bool stopped() const { return stopped_; }

 private:
  int fd_ = -1;
  bool stopped_ = false;
};

}  // namespace platform
