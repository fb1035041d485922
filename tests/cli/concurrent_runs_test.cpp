// Two runs of folianth-gen into one output directory: the second waits for
// the first, says so once, and the directory ends with one run's manual,
// not a mix of both.

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/cli/manual_files.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string waiting_line(const TempDir& out) { return "folianth-gen: waiting for another run writing to " + out.dir() + "\n"; }

// Counts matches that don't overlap: "aa" is found twice in "aaaa". The part must not be empty, or
// the search would stay at one place forever.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

#ifndef _WIN32
// Held with flock, as folianth-gen holds it on POSIX systems (on Windows it
// holds a named mutex instead).
TEST(ConcurrentRuns, ARunWaitsWhileAnotherProcessHoldsTheDirectory) {
  TempDir in, out, scratch;
  cli_testing::write_inputs(in, cli_testing::entry_list(3, ""));
  // A flock lock belongs to the open file description, so a child that inherited this descriptor
  // would keep the directory locked after the close below. O_CLOEXEC prevents that.
  const int held = ::open(out.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const pid_t child =
      cli_testing::start_program(FOLIANTH_GEN_PROGRAM, {in.path().string(), out.path().string()}, scratch);
  ASSERT_GT(child, 0);
  // The child needs time to start and reach the lock, so its standard error is polled. The
  // deadline ends the loop if the child never prints, and the comparison after it then fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (scratch.read("stderr").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(scratch.read("stderr"), waiting_line(out));
  // Some time to write, if it did not wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(cli_testing::names_in(out.path()).empty()) << "written while the directory was held";
  ::close(held);

  // Closing the only descriptor gave up the lock, so the child can go on now. The time limit turns
  // a child that still waits into a failure instead of a hanging test.
  bool timed_out = false;
  const cli_testing::Outcome outcome = cli_testing::finish_within(child, scratch, std::chrono::seconds(60), timed_out);
  ASSERT_FALSE(timed_out) << "still waiting after the directory was let go";
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The whole of standard error is compared again, so a waiting line repeated after the first
  // check would fail here.
  EXPECT_EQ(outcome.err, waiting_line(out));
  // Three entries give three pages and index.html.
  EXPECT_EQ(cli_testing::names_in(out.path()).size(), 4u);
}
#endif

TEST(ConcurrentRuns, TwoRunsIntoOneDirectoryLeaveTheManualOfTheOneThatWaited) {
  // The runs must overlap for one of them to wait. With few entries the first could be done before
  // the second reaches the directory, and the count of waiting lines below would be 0.
  constexpr int entries = 3'000;
  TempDir in_a, in_b, out, scratch_a, scratch_b;
  cli_testing::write_inputs(in_a, cli_testing::entry_list(entries, " from-A"));
  cli_testing::write_inputs(in_b, cli_testing::entry_list(entries, " from-B"));

  const auto a = cli_testing::start_program(FOLIANTH_GEN_PROGRAM, {in_a.path().string(), out.path().string()}, scratch_a);
  const auto b = cli_testing::start_program(FOLIANTH_GEN_PROGRAM, {in_b.path().string(), out.path().string()}, scratch_b);
  const cli_testing::Outcome run_a = cli_testing::finish_program(a, scratch_a);
  const cli_testing::Outcome run_b = cli_testing::finish_program(b, scratch_b);
  EXPECT_EQ(run_a.status, 0) << run_a.err;
  EXPECT_EQ(run_b.status, 0) << run_b.err;

  const std::size_t waited_a = count_of(run_a.err, waiting_line(out));
  const std::size_t waited_b = count_of(run_b.err, waiting_line(out));
  // Either run may get the directory first, so only the sum is fixed: one run waited and said so
  // once. The names below depend on it.
  ASSERT_EQ(waited_a + waited_b, 1u) << "A:\n" << run_a.err << "B:\n" << run_b.err;
  const std::string last = waited_a ? " from-A" : " from-B";
  const std::string first = waited_a ? " from-B" : " from-A";
  const auto files = cli_testing::files_in(out.path());
  EXPECT_EQ(files.size(), entries + 1u);
  int mixed = 0;
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(cli_testing::is_page_name(name)) << name;
    // A file counts as mixed if it lacks the mark of the run that waited or still holds the
    // other's. This goes for index.html as well as the pages.
    if (bytes.find(last) == std::string::npos || bytes.find(first) != std::string::npos) ++mixed;
  }
  EXPECT_EQ(mixed, 0) << "files not of the run that wrote last";
}

}  // namespace
