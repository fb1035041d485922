// What write_file_atomically leaves on disk: the bytes, which file stays as
// it was and which is replaced, the permission bits of a replacement, what
// is left when a write fails or a way of writing is not available; and which
// leftovers remove_stale_temporaries takes away.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/output_file.h"
#include "platform/detail/output_file_modes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using platform::PriorFile;
using testing_support::TempDir;

// Tests that loop over both values expect the same result from each: whatever the caller believes
// about the target, the files on disk must come out alike.
constexpr PriorFile both_priors[] = {PriorFile::unknown, PriorFile::absent};

// Two signs of a file left untouched: a new file put in its place normally has another inode, and
// a write into the old one moves the modification time.
struct FileIdentity {
  ino_t inode = 0;
  timespec modified{};
};

// Follows a link, unlike mode_of. A failed stat is recorded as a test failure but does not end the
// test; the zeroed values are then returned.
FileIdentity identity_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim};
}

// The nanoseconds matter, since a test writes the old and the new bytes well within one second.
bool same(const FileIdentity& a, const FileIdentity& b) {
  return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// Sorted because a directory is listed in no particular order. Names with a leading dot are
// included, so a forgotten temporary file shows up in every comparison with this list.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Looks at the link itself and returns the type bits with the permissions. Comparing with S_IFREG
// plus the bits therefore also proves that a link, FIFO or socket gave way to a regular file.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// Sets the umask for one scope.
class Umask {
 public:
  // umask sets the new mask and returns the old one in a single call. The mask belongs to the
  // whole process, so it holds for every thread while the object lives.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Refuses writes beyond a few bytes in this process, as a full disk would.
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
  // with EFBIG instead, which the writer can report; so this has to come before the limit is
  // lowered.
  explicit FileSizeLimit(rlim_t bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not undo a lowered hard limit in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The reverse of the constructor: the limit goes back first, so that the signal does not regain
  // its default action while the low limit still holds.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  void (*old_signal_)(int);
};

// The last of the three writes has no bytes at all and must still replace the page, leaving an
// empty file rather than the old text.
TEST(WriteFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile) {
  TempDir dir;
  platform::write_file_atomically(dir.file("index.html"), "first");
  EXPECT_EQ(dir.read("index.html"), "first");
  platform::write_file_atomically(dir.file("index.html"), "second, longer than the first");
  EXPECT_EQ(dir.read("index.html"), "second, longer than the first");
  platform::write_file_atomically(dir.file("index.html"), "");
  EXPECT_EQ(dir.read("index.html"), "");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
}

struct RewriteCase {
  const char* name;
  std::string old_bytes;
  std::string new_bytes;
  PriorFile prior;
  // True when the file must keep both its inode and its modification time.
  bool left_alone;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, LeavesAFileHoldingTheSameBytesAloneAndReplacesAnyOther) {
  const RewriteCase& c = GetParam();
  TempDir dir;
  dir.write("a001.html", c.old_bytes);
  // Must be read before the call, because afterwards the same path may lead to another file.
  const FileIdentity before = identity_of(dir.file("a001.html"));
  platform::write_file_atomically(dir.file("a001.html"), c.new_bytes, c.prior);
  EXPECT_EQ(dir.read("a001.html"), c.new_bytes);
  // Checks both directions: a file that should be left alone must be the very same one, and a file
  // that should be replaced must differ in inode or time, even if its bytes came out right.
  EXPECT_EQ(same(identity_of(dir.file("a001.html")), before), c.left_alone);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a001.html"});
}

// The large pair differs only in byte 100000 with the size unchanged, so a comparison that looked
// at the size or the first block alone would wrongly keep the old file.
INSTANTIATE_TEST_SUITE_P(
    Platform, Rewrite,
    testing::Values(
        RewriteCase{"same_bytes", "<p>page</p>\r\n", "<p>page</p>\r\n", PriorFile::unknown, true},
        RewriteCase{"same_size_other_bytes", "<p>page</p>\r\n", "<p>Page</p>\r\n", PriorFile::unknown, false},
        RewriteCase{"longer", "<p>page</p>\r\n", "<p>page</p>\r\n<p>more</p>\r\n", PriorFile::unknown, false},
        RewriteCase{"shorter", "<p>page</p>\r\n", "<p>", PriorFile::unknown, false},
        RewriteCase{"both_empty", "", "", PriorFile::unknown, true},
        RewriteCase{"large_same", std::string(100000, 'x'), std::string(100000, 'x'), PriorFile::unknown, true},
        RewriteCase{"large_last_byte_differs", std::string(100000, 'x'), std::string(99999, 'x') + "y",
                    PriorFile::unknown, false},
        // A file that turns up where none was expected is dealt with all
        // the same.
        RewriteCase{"absent_but_same", "<p>page</p>", "<p>page</p>", PriorFile::absent, true},
        RewriteCase{"absent_but_other", "<p>page</p>", "<p>other</p>", PriorFile::absent, false}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

// An ordinary open asks for 0666, and umask 022 leaves 0644 of it. A private mode such as 0600,
// carried over from a temporary file, would show here.
TEST(WriteFileAtomically, NewFileIsWrittenWholeWithTheModeOfAnOrdinaryOpen) {
  for (PriorFile prior : both_priors) {
    TempDir dir;
    const Umask mask(022);
    platform::write_file_atomically(dir.file("index.html"), "page", prior);
    EXPECT_EQ(dir.read("index.html"), "page");
    EXPECT_EQ(mode_of(dir.file("index.html")), S_IFREG | 0644u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
  }
}

// What stands at the page's place before it is replaced.
struct ReplacedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing; all they need comes
  // in through `dir`.
  void (*make)(const TempDir& dir);  // makes "a001.html" (and what it points to)
  mode_t page_mode;                  // of the replacement, under umask 022
};

// A file beside the output that a link points to; it must stay as it is.
const std::string linked_bytes = "linked file\n";

// chmod ignores the umask, so 02775 keeps its group write bit under umask 022. A failed ASSERT
// returns from this helper only, not from the test that called it.
void regular_file(const TempDir& dir, mode_t mode) {
  dir.write("a001.html", "old");
  ASSERT_EQ(::chmod(dir.file("a001.html").c_str(), mode), 0);
}

void link_to_file(const TempDir& dir, mode_t mode, const std::string& bytes = linked_bytes) {
  dir.write("linked", bytes);
  ASSERT_EQ(::chmod(dir.file("linked").c_str(), mode), 0);
  // The link's target is relative and so resolves inside the temporary directory, next to the
  // page.
  fs::create_symlink("linked", dir.path() / "a001.html");
}

class ReplacementMode : public testing::TestWithParam<ReplacedCase> {};

// A regular file passes on its old bits and the umask does not cut them: 01777 becomes 0777 even
// under 022. Anything else at the page's place counts as no page, and the result is that of a new
// file, 0666 less 022, which is 0644.
TEST_P(ReplacementMode, KeepsOnlyTheBitsOfARegularFileLessSetuidSetgidSticky) {
  for (PriorFile prior : both_priors) {
    TempDir dir;
    const Umask mask(022);
    GetParam().make(dir);
    // A fatal failure inside `make` ends only that function; without this check the test would go
    // on with a target that was not set up.
    if (HasFatalFailure()) return;
    // True only for the cases built by link_to_file. The links to /dev/null and to a missing file
    // have no neighbour in the directory to compare afterwards.
    const bool linked = dir.exists("linked");
    const mode_t linked_mode = linked ? mode_of(dir.file("linked")) : 0;
    const std::string linked_before = linked ? dir.read("linked") : "";

    platform::write_file_atomically(dir.file("a001.html"), "new page", prior);

    EXPECT_EQ(mode_of(dir.file("a001.html")), S_IFREG | GetParam().page_mode)
        << std::oct << mode_of(dir.file("a001.html"));
    EXPECT_EQ(dir.read("a001.html"), "new page");
    if (linked) {
      EXPECT_EQ(mode_of(dir.file("linked")), linked_mode) << "written through the link";
      EXPECT_EQ(dir.read("linked"), linked_before) << "written through the link";
    }
    // The page, and the linked file where there is one; one name more would be a temporary file
    // left behind.
    EXPECT_EQ(names_in(dir.path()).size(), linked ? 2u : 1u);
  }
}

// The FIFO has no writer, so a plain blocking open for reading, say to compare the bytes, would
// hang the test. Its own mode is 0600 while 0644 is expected, which shows that its bits are not
// taken over.
INSTANTIATE_TEST_SUITE_P(
    Platform, ReplacementMode,
    testing::Values(
        ReplacedCase{"regular_0640", [](const TempDir& d) { regular_file(d, 0640); }, 0640},
        ReplacedCase{"regular_0600", [](const TempDir& d) { regular_file(d, 0600); }, 0600},
        ReplacedCase{"regular_setuid_4755", [](const TempDir& d) { regular_file(d, 04755); }, 0755},
        ReplacedCase{"regular_setgid_2775", [](const TempDir& d) { regular_file(d, 02775); }, 0775},
        ReplacedCase{"regular_sticky_1777", [](const TempDir& d) { regular_file(d, 01777); }, 0777},
        ReplacedCase{"link_to_setuid_file", [](const TempDir& d) { link_to_file(d, 04755); }, 0644},
        ReplacedCase{"link_to_world_writable_file", [](const TempDir& d) { link_to_file(d, 0666); }, 0644},
        // Bytes that match through the link do not keep the link.
        ReplacedCase{"link_to_file_holding_the_bytes",
                     [](const TempDir& d) { link_to_file(d, 0600, "new page"); }, 0644},
        ReplacedCase{"link_to_dev_null",
                     [](const TempDir& d) { fs::create_symlink("/dev/null", d.path() / "a001.html"); }, 0644},
        ReplacedCase{"dangling_link",
                     [](const TempDir& d) { fs::create_symlink("missing", d.path() / "a001.html"); }, 0644},
        ReplacedCase{"fifo",
                     [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("a001.html").c_str(), 0600), 0); }, 0644},
        ReplacedCase{"socket",
                     [](const TempDir& d) {
                       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                       sockaddr_un address{};
                       address.sun_family = AF_UNIX;
                       const std::string path = d.file("a001.html");
                       // sun_path is a short fixed array. The strict comparison leaves room for
                       // the terminating zero that strcpy adds; a temporary directory with a very
                       // long path fails here instead of overrunning it.
                       ASSERT_LT(path.size(), sizeof address.sun_path);
                       std::strcpy(address.sun_path, path.c_str());
                       // bind creates the entry in the file system, and closing the descriptor
                       // does not remove it, so the socket file is still there when the page is
                       // written.
                       const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                       ::close(fd);
                       ASSERT_EQ(bound, 0) << std::strerror(errno);
                     },
                     0644}),
    [](const testing::TestParamInfo<ReplacedCase>& info) { return info.param.name; });

TEST(WriteFileAtomically, TargetThatIsADirectoryStaysAsItWas) {
  for (PriorFile prior : both_priors) {
    TempDir dir;
    fs::create_directory(dir.path() / "index.html");
    // A file inside makes the directory non-empty, so that its survival can be checked by content
    // and not just by name.
    dir.write("index.html/inside", "kept");
    try {
      platform::write_file_atomically(dir.file("index.html"), "page", prior);
      FAIL() << "no error";
    } catch (const FileError& error) {
      // The error has to name the path the caller asked for, not that of a temporary file.
      EXPECT_EQ(error.path(), dir.file("index.html"));
      EXPECT_NE(std::string(error.what()).find(dir.file("index.html")), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.read("index.html/inside"), "kept");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
  }
}

TEST(WriteFileAtomically, FailedWriteKeepsOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.write("index.html", "old page");
  try {
    // Lives inside the try block, so that it is lifted before the handler and the checks below
    // run. Of the 1000 bytes the first write may still store 4; only the next one fails, so a
    // short write must not pass for success.
    FileSizeLimit limit(4);
    platform::write_file_atomically(dir.file("index.html"), std::string(1000, 'x'));
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find(dir.file("index.html")), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.read("index.html"), "old page");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
}

// With no old file to fall back on, nothing at all may appear under the name, not even a page cut
// off after four bytes.
TEST(WriteFileAtomically, FailedWriteOfANewFileLeavesNothing) {
  for (PriorFile prior : both_priors) {
    TempDir dir;
    FileSizeLimit limit(4);
    EXPECT_THROW(platform::write_file_atomically(dir.file("a001.html"), std::string(1000, 'x'), prior),
                 platform::FileError);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
  }
}

// The missing directory is not created on the way: the list at the end is still empty.
TEST(WriteFileAtomically, MissingDirectoryNamesThePathAndTheReason) {
  TempDir dir;
  const std::string path = dir.file("missing/index.html");
  try {
    platform::write_file_atomically(path, "page");
    FAIL() << "no error";
  } catch (const FileError& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
}

// Runs `work` in a child process whose mount namespace has no /proc, so
// that an open file cannot be linked in from its descriptor: the writer
// then goes through a named temporary file. Taking /proc away needs
// privileges; nullopt when they are not there. Otherwise the child's pid,
// still running.
std::optional<pid_t> start_without_proc(const std::function<int()>& work) {
  // The child answers with one byte, 'y' or 'n', before it starts on `work`, so the parent knows
  // whether to skip the test while the child is still running.
  int ready[2];
  if (::pipe(ready) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(ready[0]);
    // The order matters. The child first gets a mount table of its own, then makes every mount in
    // it private so that the unmount does not spread back to the system's /proc. The unmount is
    // lazy because /proc may be in use, and the last check makes sure that nothing is still
    // visible there.
    const bool isolated = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          ::umount2("/proc", MNT_DETACH) == 0 && ::access("/proc/self/fd", F_OK) != 0;
    const char answer = isolated ? 'y' : 'n';
    // _exit rather than exit, here and after `work`: the child is a copy of the test program and
    // must not run its exit handlers or flush output the parent has buffered. Test failures
    // recorded in the child are lost; only the exit status gets through.
    if (::write(ready[1], &answer, 1) != 1 || !isolated) ::_exit(2);
    ::close(ready[1]);
    ::_exit(work());
  }
  ::close(ready[1]);
  char answer = 'n';
  // If the child dies without answering, this read meets the end of the pipe instead of waiting,
  // because the parent has already closed its own write end.
  const bool read = ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  if (!read || answer != 'y') {
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
  }
  // From here on the caller has to wait for the child, through exit_status_of or waitpid.
  return child;
}

// -1 covers a child ended by a signal or a failed wait; a real exit status lies between 0 and 255
// and cannot be mistaken for it.
int exit_status_of(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// One page is replaced and one is new, so both ways of putting a file in place are covered,
// including the old mode 0640 that the replacement must keep.
TEST(WriteFileAtomically, WithoutProcFilesAreWrittenThroughANamedTemporaryFile) {
  for (PriorFile prior : both_priors) {
    TempDir dir;
    dir.write("a001.html", "old page");
    ASSERT_EQ(::chmod(dir.file("a001.html").c_str(), 0640), 0);
    const auto child = start_without_proc([&] {
      // An exception leaving the lambda would unwind through the test inside the child and miss
      // the _exit, so it is turned into an exit status here.
      try {
        platform::write_file_atomically(dir.file("a001.html"), "new page", PriorFile::unknown);
        platform::write_file_atomically(dir.file("a002.html"), "page", prior);
      } catch (...) {
        return 1;
      }
      return 0;
    });
    if (!child) GTEST_SKIP() << "no mount namespace of its own for the test";
    EXPECT_EQ(exit_status_of(*child), 0);
    EXPECT_EQ(dir.read("a001.html"), "new page");
    EXPECT_EQ(mode_of(dir.file("a001.html")), S_IFREG | 0640u);
    EXPECT_EQ(dir.read("a002.html"), "page");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a001.html", "a002.html"}));
  }
}

// The temporary file a killed writer leaves is one that
// remove_stale_temporaries takes away. Without /proc the temporary file is
// named while it is written, so a large write gives time to kill it there.
// A file system that keeps no modes (FAT) refuses to set one; the page is
// replaced all the same. Any other failure to set it is a failure to write.
TEST(WriteFileAtomically, ReplacesAPageWhereNoModeCanBeKept) {
  const struct {
    int error;
    // Takes the place of the call that sets the mode. Each lambda sets errno and then yields -1
    // through the comma operator, as a failing system call does.
    platform::detail::ChangeMode refuse;
    bool written;
  } cases[] = {
      {ENOSYS, [](int, mode_t) { return errno = ENOSYS, -1; }, true},
      {EPERM, [](int, mode_t) { return errno = EPERM, -1; }, true},
      {EOPNOTSUPP, [](int, mode_t) { return errno = EOPNOTSUPP, -1; }, true},
      {EIO, [](int, mode_t) { return errno = EIO, -1; }, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::strerror(each.error));
    TempDir dir;
    dir.write("a001.html", "old page");
    try {
      platform::detail::write_file_atomically(dir.file("a001.html"), "new page", platform::PriorFile::unknown,
                                              each.refuse);
      EXPECT_TRUE(each.written);
    } catch (const FileError& error) {
      EXPECT_FALSE(each.written);
      // The reason must be the text for the refused call's own error, not for an errno that a
      // later call left.
      EXPECT_EQ(error.reason(), std::strerror(each.error));
    }
    EXPECT_EQ(dir.read("a001.html"), each.written ? "new page" : "old page");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a001.html"});
  }
}

TEST(RemoveStaleTemporaries, TakesAwayWhatAKilledWriterLeft) {
  TempDir dir;
  dir.write("a001.html", "old page");
  const auto child = start_without_proc([&] {
    // 128 MiB, so that the write lasts long enough for the temporary name to be seen and the
    // writer killed halfway.
    platform::write_file_atomically(dir.file("a001.html"), std::string(std::size_t{128} << 20, 'x'));
    return 0;
  });
  if (!child) GTEST_SKIP() << "no mount namespace of its own for the test";
  // Polls until a second name turns up beside the page. The deadline keeps the loop from running
  // forever if the writer has finished or failed before being noticed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (names_in(dir.path()).size() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(*child, SIGKILL);
  ::waitpid(*child, nullptr, 0);
  // Listed only after the child has been killed and waited for, so the directory can no longer
  // change. A writer that got done in time leaves one name, and the next check reports that.
  const std::vector<std::string> left = names_in(dir.path());
  ASSERT_EQ(left.size(), 2u) << "the writer was not seen at work";
  EXPECT_EQ(dir.read("a001.html"), "old page");

  // The predicate is asked about the page's name taken out of the temporary one, not about the
  // temporary name itself.
  const std::size_t removed =
      platform::remove_stale_temporaries(dir.dir(), [](std::string_view name) { return name == "a001.html"; });
  // A dot sorts before letters, so left[0] is the temporary file.
  EXPECT_EQ(removed, 1u) << left[0];
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a001.html"});
}

// A name has to match in full: a dot, the page's name, ".folianth-" and exactly six letters or
// digits. ".a001.html.folianth-Ab3dE9" yields "a001.html"; with five or seven characters at the
// end, or a hyphen among them, the file stays. ".doc1.xml.folianth-Ab3dE9" has the right form, but
// the predicate turns its page down.
TEST(RemoveStaleTemporaries, TakesAwayOnlyRegularFilesOfThePatternForTheNamesAsked) {
  TempDir dir;
  const std::vector<std::string> stale = {".a001.html.folianth-Ab3dE9", ".index.html.folianth-zzzzzz",
                                          ".a1000.html.folianth-000000"};
  // Files a person may keep beside the pages, whatever they are named.
  const std::vector<std::string> kept = {
      "a001.html",          ".a001.html",          ".a001.html.Ab3dE9",  ".index.html.backup",
      ".a001.html.before",  ".a001.html.folianth-Ab3dE",                  // five letters
      ".a001.html.folianth-Ab3dE90",  ".a001.html.folianth-Ab-dE9",  "a001.html.folianth-Ab3dE9",  // no leading dot
      ".doc1.xml.folianth-Ab3dE9",    ".a001.htmlfolianth-Ab3dE9",   "..folianth-Ab3dE9", ".a001.html.Folianth-Ab3dE9"};
  for (const auto& name : stale) dir.write(name, "left");
  for (const auto& name : kept) dir.write(name, "kept");
  fs::create_directory(dir.path() / ".a002.html.folianth-abcdef");
  // Both this name and the directory's fit the pattern and a page, so only their type saves them.
  // The link leads to an existing regular file, which means the type must be read from the link
  // itself.
  fs::create_symlink("a001.html", dir.path() / ".a003.html.folianth-abcdef");

  const auto is_page = [](std::string_view name) { return name == "index.html" || name.ends_with(".html"); };
  EXPECT_EQ(platform::remove_stale_temporaries(dir.dir(), is_page), stale.size());

  std::vector<std::string> expected = kept;
  expected.push_back(".a002.html.folianth-abcdef");
  expected.push_back(".a003.html.folianth-abcdef");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
}

// The predicate accepts every name, so the 0 can only come from the listing; a missing directory
// is no error and must not throw.
TEST(RemoveStaleTemporaries, ADirectoryThatCannotBeListedIsLeftAlone) {
  TempDir dir;
  EXPECT_EQ(platform::remove_stale_temporaries(dir.file("missing/"), [](std::string_view) { return true; }), 0u);
}

}  // namespace
