// folianth-gen killed (SIGKILL) at random points while it replaces the
// pages of a large manual: every page is the old one or the new one, whole,
// and the next run leaves no temporary file behind.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/cli/manual_files.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr int entries = 5'000;
constexpr int trials = 30;

cli_testing::Outcome run(const TempDir& in, const fs::path& out, const TempDir& scratch) {
  return cli_testing::run_program(FOLIANTH_GEN_PROGRAM, {in.path().string(), out.string()}, scratch);
}

TEST(KilledRun, LeavesEveryPageOldOrNewWholeAndTheNextRunNoTemporaryFile) {
  TempDir old_in, new_in, out_parent, scratch;
  cli_testing::write_inputs(old_in, cli_testing::entry_list(entries, " old"));
  cli_testing::write_inputs(new_in, cli_testing::entry_list(entries, " new"));
  const fs::path out = out_parent.path() / "out";
  fs::create_directory(out);

  ASSERT_EQ(run(old_in, out, scratch).status, 0);
  const std::map<std::string, std::string> old_files = cli_testing::files_in(out);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run(new_in, out, scratch).status, 0);
  const auto replacing_run = std::chrono::steady_clock::now() - started;
  const std::map<std::string, std::string> new_files = cli_testing::files_in(out);
  ASSERT_EQ(old_files.size(), entries + 1u);
  ASSERT_EQ(new_files.size(), entries + 1u);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // A little beyond the whole run, so that some kills come after its end.
  std::uniform_int_distribution<long long> delay_us(
      0, std::chrono::duration_cast<std::chrono::microseconds>(replacing_run).count() * 11 / 10);

  int killed = 0, left_temporaries = 0;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Each run replaces what the one before it wrote.
    const TempDir& in = trial % 2 == 0 ? old_in : new_in;
    const pid_t child = cli_testing::start_program(FOLIANTH_GEN_PROGRAM, {in.path().string(), out.string()}, scratch);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    const cli_testing::Outcome outcome = cli_testing::finish_program(child, scratch);
    if (!outcome.exited) ++killed;

    for (const auto& [name, bytes] : cli_testing::files_in(out)) {
      if (!cli_testing::is_page_name(name)) {
        ++left_temporaries;
        continue;
      }
      const auto old_page = old_files.find(name);
      const auto new_page = new_files.find(name);
      ASSERT_NE(old_page, old_files.end()) << name;
      EXPECT_TRUE(bytes == old_page->second || bytes == new_page->second) << name << " torn: " << bytes;
    }
  }
  // Told, not checked: how often the kill came while the run was at work,
  // and how many temporary files the kills left for the next run.
  std::cout << killed << " of " << trials << " runs killed, " << left_temporaries << " temporary files left\n";

  const cli_testing::Outcome next = run(new_in, out, scratch);
  EXPECT_EQ(next.status, 0) << next.err;
  std::set<std::string> expected_names;
  for (const auto& [name, bytes] : new_files) expected_names.insert(name);
  EXPECT_EQ(cli_testing::names_in(out), expected_names) << "temporary files left";
  for (const auto& [name, bytes] : cli_testing::files_in(out)) {
    const auto new_page = new_files.find(name);
    if (new_page != new_files.end()) {
      EXPECT_EQ(bytes, new_page->second) << name;
    }
  }
}

TEST(KilledRun, TheNextRunRemovesOnlyTheTemporaryFilesOfItsOwnPages) {
  TempDir in, out, scratch;
  cli_testing::write_inputs(in, cli_testing::entry_list(2, ""));
  const std::set<std::string> left = {".index.html.folianth-aB3xY9", ".a001.html.folianth-000000",
                                      ".a5000.html.folianth-zzzzzz"};
  // An author's files beside the pages, named as a person names them.
  const std::set<std::string> others = {".notes.txt.folianth-aB3xY9", ".a001.html.folianth-short",
                                        ".a01.html.folianth-aB3xY9",  "a001.html.folianth-aB3xY9",
                                        ".a001.htm.folianth-aB3xY9",  ".index.html.backup",
                                        ".a001.html.before",          ".a001.html.000000"};
  for (const auto& name : left) out.write(name, "");
  for (const auto& name : others) out.write(name, "someone else's\n");

  const cli_testing::Outcome outcome = run(in, out.path(), scratch);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::set<std::string> expected = others;
  for (const char* page : {"index.html", "a001.html", "a002.html"}) expected.insert(page);
  EXPECT_EQ(cli_testing::names_in(out.path()), expected);
  for (const auto& name : others) EXPECT_EQ(out.read(name), "someone else's\n") << name;
}

}  // namespace
