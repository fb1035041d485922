// What write_file_atomically leaves on disk beyond the bytes: which file
// stays as it was, which is replaced, and what is left when a way of
// writing is not available.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "tests/support/file_identity.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Target;
using testing_support::FileIdentity;
using testing_support::identity_of;
using testing_support::TempDir;

// Counts direct entries of any kind, so a temporary file left beside the target shows up as one
// more.
std::size_t entries_in(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// `left_alone` is the expected answer to whether identity_of gives the same result before and
// after the write. The bytes on disk must equal `new_bytes` either way.
struct RewriteCase {
  const char* name;
  std::string old_bytes;
  std::string new_bytes;
  Target target;
  bool left_alone;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, LeavesAFileHoldingTheSameBytesAloneAndReplacesAnyOther) {
  const RewriteCase& c = GetParam();
  TempDir dir;
  dir.write("a001.html", c.old_bytes);
  // Taken once the old bytes are on disk and before the call under test, so any difference found
  // later comes from that call.
  const FileIdentity before = identity_of(dir.file("a001.html"));
  platform::write_file_atomically(dir.file("a001.html"), c.new_bytes, c.target);
  EXPECT_EQ(dir.read("a001.html"), c.new_bytes);
  EXPECT_EQ(identity_of(dir.file("a001.html")) == before, c.left_alone);
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// The 100000-byte pair differs only at index 99999: comparing sizes, or just the first part of the
// contents, would wrongly leave the old file in place.
INSTANTIATE_TEST_SUITE_P(
    Platform, Rewrite,
    testing::Values(RewriteCase{"same_bytes", "<p>page</p>\r\n", "<p>page</p>\r\n", Target::unknown, true},
                    RewriteCase{"same_size_other_bytes", "<p>page</p>\r\n", "<p>Page</p>\r\n", Target::unknown, false},
                    RewriteCase{"longer", "<p>page</p>\r\n", "<p>page</p>\r\n<p>more</p>\r\n", Target::unknown, false},
                    RewriteCase{"shorter", "<p>page</p>\r\n", "<p>", Target::unknown, false},
                    RewriteCase{"both_empty", "", "", Target::unknown, true},
                    RewriteCase{"large_same", std::string(100000, 'x'), std::string(100000, 'x'), Target::unknown,
                                true},
                    RewriteCase{"large_last_byte_differs", std::string(100000, 'x'), std::string(99999, 'x') + "y",
                                Target::unknown, false},
                    // A file that turns up where none was expected is dealt
                    // with all the same.
                    RewriteCase{"absent_but_same", "<p>page</p>", "<p>page</p>", Target::absent, true},
                    RewriteCase{"absent_but_other", "<p>page</p>", "<p>other</p>", Target::absent, false}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

TEST(WriteFileAtomically, NewFileIsWrittenWholeWhateverWasExpected) {
  for (Target target : {Target::unknown, Target::absent}) {
    TempDir dir;
    // The mask belongs to the whole process and comes from whoever started the tests. It is fixed
    // here so that the expected mode does not depend on them, and put back after the write.
    const mode_t mask = ::umask(022);
    platform::write_file_atomically(dir.file("index.html"), "page", target);
    ::umask(mask);
    EXPECT_EQ(dir.read("index.html"), "page");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("index.html").c_str(), &info), 0);
    // 0666 with the bits of 022 cleared gives 0644. A file left with the 0600 that mkstemp gives
    // would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(entries_in(dir.path()), 1u);
  }
}

TEST(WriteFileAtomically, FailedWriteOfANewFileLeavesNothing) {
  for (Target target : {Target::unknown, Target::absent}) {
    TempDir dir;
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // Only the soft limit drops, so the old value can be restored without privileges. Of the 1000
    // bytes at most 4 fit in a file, so writing starts and then fails.
    limit.rlim_cur = 4;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG instead, so
    // this has to come before the limit is lowered.
    auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_THROW(platform::write_file_atomically(dir.file("a001.html"), std::string(1000, 'x'), target),
                 platform::FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_signal);
    // Neither a cut-off a001.html nor a temporary file may remain.
    EXPECT_EQ(entries_in(dir.path()), 0u);
  }
}

// Without /proc a new file cannot be linked in from its descriptor; the
// write then goes through a named temporary file. /proc can only be taken
// away inside a mount namespace of the test's own, which needs privileges.
TEST(WriteFileAtomically, WithoutProcANewFileIsWrittenThroughANamedTemporaryFile) {
  TempDir dir;
  const std::string path = dir.file("a001.html");
  // The mounts are changed in a child so that the test process keeps its own /proc.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: first a namespace of its own, then every mount made private, so that
    // unmounting /proc does not spread to the rest of the system. MNT_DETACH works even while
    // /proc is in use, and the access check catches a /proc that is still there. Any failure ends
    // in status 2.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self/fd", F_OK) == 0)
      ::_exit(2);
    // The child leaves through _exit on each path, so it never runs the destructor of its copy of
    // `dir` or goes on with the tests. An exception becomes status 1.
    try {
      platform::write_file_atomically(path, "page", Target::absent);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Status 2 means the setup was refused and nothing was tested; status 1, a failed write, goes on
  // to fail the check below.
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace of its own for the test";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("a001.html"), "page");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

}  // namespace
