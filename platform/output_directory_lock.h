#pragma once
// One run at a time writes into an output directory.

#include <functional>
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
// thread, and the constructor waits until the lock is free.
//
// A directory that cannot be opened (missing, not a directory, not
// readable) or whose file system has no such locks is not locked, and
// nothing is said: the writes into it report what is wrong.
class OutputDirectoryLock {
 public:
  OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait);
  ~OutputDirectoryLock();
  OutputDirectoryLock(const OutputDirectoryLock&) = delete;
  OutputDirectoryLock& operator=(const OutputDirectoryLock&) = delete;

  // True when the lock is held (false: see above).
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
