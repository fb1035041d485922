#pragma once
// One run at a time writes into an output directory.

#include <functional>
#include <stop_token>
#include <string>

#include "platform/file_error.h"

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
// A directory that is not there (or is not a directory) is not locked:
// nothing can be written into it, and the writes say so. A directory that
// is there but cannot be locked (one its user may write but not read, mode
// 0300, cannot be opened for the lock; a file system that has no such
// locks) is refused with FileError ("cannot lock") naming it: a run never
// writes into it unlocked.
class OutputDirectoryLock {
 public:
  OutputDirectoryLock(const std::string& directory, const std::function<void()>& on_wait,
                      std::stop_token stop = {});
  ~OutputDirectoryLock();
  OutputDirectoryLock(const OutputDirectoryLock&) = delete;
  OutputDirectoryLock& operator=(const OutputDirectoryLock&) = delete;

  // True when the lock is held (false: no such directory).
  bool held() const { return fd_ >= 0; }
  // True when the wait was given up on a stop request.
  bool stopped() const { return stopped_; }

 private:
  int fd_ = -1;
  bool stopped_ = false;
};

}  // namespace platform
