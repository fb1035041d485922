// OutputDirectoryLock between processes: who waits, what is said, and when
// the lock goes.

#include "platform/output_directory_lock.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// True when another process could take the lock of `dir` at once.
bool free_for_another_process(const std::string& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process holding the lock of a directory until told to let it go, or
// killed.
class OtherHolder {
 public:
  explicit OtherHolder(const TempDir& dir) {
    int held[2];
    if (::pipe(held) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(held[0]);
      ::close(release_[1]);
      {
        platform::OutputDirectoryLock lock(dir.dir(), [] { ::_exit(3); });
        if (!lock.held()) ::_exit(2);
        char go = 'h';
        if (::write(held[1], &go, 1) != 1) ::_exit(4);
        if (::read(release_[0], &go, 1) != 1) ::_exit(5);
        dir.write("released", "");
      }
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(release_[0]);
    char answer = 0;
    holding_ = pid_ > 0 && ::read(held[0], &answer, 1) == 1 && answer == 'h';
    ::close(held[0]);
  }
  ~OtherHolder() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(release_[1]);
  }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;

  bool holding() const { return holding_; }
  void release() {
    const char go = 'r';
    ASSERT_EQ(::write(release_[1], &go, 1), 1);
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

TEST(OutputDirectoryLock, AFreeDirectoryIsLockedWithoutWaitingAndFreedAfterwards) {
  TempDir dir;
  int waits = 0;
  {
    const platform::OutputDirectoryLock lock(dir.dir(), [&] { ++waits; });
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(free_for_another_process(dir.dir()));
  }
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(free_for_another_process(dir.dir()));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a file was added for the lock";
}

TEST(OutputDirectoryLock, WaitsForAnotherProcessAndSaysSoOnce) {
  TempDir dir;
  OtherHolder other(dir);
  ASSERT_TRUE(other.holding());
  int waits = 0;
  const platform::OutputDirectoryLock lock(dir.dir(), [&] {
    ++waits;
    other.release();
  });
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(dir.exists("released")) << "taken while the other process held it";
}

// A wait that can be given up still ends in the lock when the other process
// lets go first.
TEST(OutputDirectoryLock, AWaitThatCanBeStoppedTakesTheLockOnceItIsFree) {
  TempDir dir;
  OtherHolder other(dir);
  ASSERT_TRUE(other.holding());
  std::stop_source stop;
  const platform::OutputDirectoryLock lock(dir.dir(), [&] { other.release(); }, stop.get_token());
  EXPECT_TRUE(lock.held());
  EXPECT_FALSE(lock.stopped());
  EXPECT_TRUE(dir.exists("released"));
}

TEST(OutputDirectoryLock, AStopRequestEndsTheWaitWithoutTheLock) {
  TempDir dir;
  OtherHolder other(dir);
  ASSERT_TRUE(other.holding());
  std::stop_source stop;
  std::jthread requester;
  const platform::OutputDirectoryLock lock(
      dir.dir(), [&] { requester = std::jthread([&stop] { stop.request_stop(); }); }, stop.get_token());
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(lock.stopped());
  EXPECT_FALSE(dir.exists("released")) << "the other process still holds it";
  EXPECT_FALSE(free_for_another_process(dir.dir()));
}

TEST(OutputDirectoryLock, GoesWithAProcessThatIsKilled) {
  TempDir dir;
  OtherHolder other(dir);
  ASSERT_TRUE(other.holding());
  other.kill();
  int waits = 0;
  const platform::OutputDirectoryLock lock(dir.dir(), [&] { ++waits; });
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(waits, 0);
}

// What a child process, unprivileged, found of a directory it may write but
// not read: 0 refused as it should be, 1 locked, 2 another error, 3 could
// not become unprivileged.
int lock_unreadable_directory(const TempDir& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    }
    try {
      const platform::OutputDirectoryLock lock(dir.dir(), [] {});
      ::_exit(1);
    } catch (const platform::FileError& error) {
      ::_exit(std::string(error.what()) == dir.dir() + ": cannot lock: Permission denied" ? 0 : 2);
    }
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

TEST(OutputDirectoryLock, ADirectoryThatCanBeWrittenButNotReadIsRefusedNamingIt) {
  TempDir dir;
  // Its owner, or anyone when the test runs as root and the child as
  // another user, may write into it and go through it, not read it.
  const auto mode = ::geteuid() == 0 ? 0333 : 0300;
  ASSERT_EQ(::chmod(dir.dir().c_str(), mode), 0);
  const int found = lock_unreadable_directory(dir);
  ::chmod(dir.dir().c_str(), 0700);
  if (found == 3) GTEST_SKIP() << "running as root and cannot run as \"nobody\"";
  EXPECT_EQ(found, 0) << "1: locked; 2: another error";
}

TEST(OutputDirectoryLock, ADirectoryThatIsNotThereIsNotLocked) {
  TempDir dir;
  dir.write("file", "");
  for (const std::string& path : {dir.file("missing/"), dir.file("file")}) {
    int waits = 0;
    const platform::OutputDirectoryLock lock(path, [&] { ++waits; });
    EXPECT_FALSE(lock.held()) << path;
    EXPECT_EQ(waits, 0);
  }
}

}  // namespace
