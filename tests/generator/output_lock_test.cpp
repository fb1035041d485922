// The output directory's lock over everything a run or the test bench's
// "Process" does to the directory, the removal of stale pages included.

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "generator/run/module1.h"
#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

// Titles run t1, t2 and so on, so entries(2) is the start of entries(5): a shorter run after a
// longer one keeps the first pages and leaves the rest stale.
std::string entries(int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) list += "<e><title>t" + std::to_string(i) + "</title></e>";
  return entry_list(list);
}

class OutputLockTest : public ManualTest {};

TEST_F(OutputLockTest, PagesPrunedAreRemovedBeforeAnotherRunMayWrite) {
  // Leaves a001.html to a005.html behind, so the run of two entries below has exactly three stale
  // pages to prune.
  run(entries(5));
  options.prune_stale_pages = true;

  // A second run of five entries starts while this one writes its two
  // pages, and waits for the lock; it must find its pages at the end.
  testing_support::InputDir other_in;
  other_in.write("doc1.xml", entries(5));
  platform::RecordedMessages other_messages;
  platform::RecordedTrace other_trace;
  generator::Module1 other(other_messages, other_trace);
  std::promise<void> other_waits;
  generator::RunOptions other_options;
  // A promise may be set only once, so this relies on the wait being announced a single time per
  // run.
  other_options.on_waiting_for_output_directory = [&] { other_waits.set_value(); };
  std::future<generator::ManualReport> other_report;
  options.on_pages_written = [&](std::size_t written, std::size_t total) {
    // Only the call for the last page starts the other run, and valid() keeps a repeated call from
    // starting a second one.
    if (written != total || other_report.valid()) return;
    other_report = std::async(std::launch::async, [&] { return other.run(other_in.path().string(), out.path().string(), other_options); });
    // Holds this run inside its callback, before it prunes, until the other run reports that it is
    // waiting for the directory.
    other_waits.get_future().wait();
  };

  const generator::ManualReport report = run(entries(2));
  EXPECT_EQ(report.stale_pages, (std::vector<std::string>{"a003.html", "a004.html", "a005.html"}));
  EXPECT_EQ(report.pruned, 3u);
  EXPECT_TRUE(report.prune_failures.empty());
  ASSERT_TRUE(other_report.valid());
  // get() joins the other run. Only then can the pages be looked at: had the pruning come after
  // the lock was given up, it could have deleted a003.html to a005.html just as the other run
  // wrote them.
  EXPECT_TRUE(other_report.get().written);
  for (const char* page : {"a003.html", "a004.html", "a005.html"}) EXPECT_TRUE(out.exists(page)) << page;
}

TEST_F(OutputLockTest, PruningGivesNoWarningOfThePagesItRemoved) {
  // The skeletons' warnings, and none about pages left.
  const std::vector<platform::Diagnostic> warnings = run(entries(3)).warnings;
  options.prune_stale_pages = true;
  for (const bool skip : {false, true}) {
    // One past the three entries, and put back in each round because the round before pruned it.
    out.write("a004.html", "<html>old</html>\r\n");
    options.skip_unchanged_manual = skip;
    const generator::ManualReport report = run(entries(3));
    EXPECT_EQ(report.warnings, warnings) << skip;
    EXPECT_EQ(report.pruned, 1u) << skip;
    EXPECT_FALSE(out.exists("a004.html")) << skip;
  }
}

TEST_F(OutputLockTest, GenerateManualWaitsForARunHoldingTheLock) {
  in.write("doc1.xml", entries(2));
  module.run(in.path().string(), out.path().string());
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  // The lock is held by a child process, which can be killed to release it. Its byte through the
  // pipe tells the parent that the lock is taken.
  const pid_t holder = ::fork();
  if (holder == 0) {
    const int fd = ::open(out.dir().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(held[1], "h", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(held[0], &answer, 1), 1);
  ::close(held[0]);
  ::close(held[1]);
  int waits = 0;
  // Killing the holder closes its descriptor, which frees the flock and lets generate_manual go
  // on.
  module.on_waiting_probe = [&] {
    ++waits;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  };
  EXPECT_TRUE(module.generate_manual(module.list_doc->documentElement()).written);
  EXPECT_EQ(waits, 1);
  // Without a wait the probe never ran, so the paused child must be ended here.
  if (waits == 0) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  }
}

}  // namespace
