// What folianth-gen does when its standard output cannot be written: a
// full disk or a closed descriptor ends it with a message and status 1.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/declared_skeletons.h"
#include "tests/cli/program_run.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts the program through /bin/sh with its standard output sent to /dev/full or closed, then
// compares the exit status and the exact text on standard error. Each row of the table pairs a
// shell command with the system error text it must lead to, and the parameterized test supplies a
// one-entry document to read and a directory to write to. A separate test runs with -q and expects
// success on a closed output.
struct LostOutputCase {
  std::string name;
  std::string command;  // run by sh with the program as $0 and the directories as $1, $2
  std::string cause;
};

void PrintTo(const LostOutputCase& c, std::ostream* os) { *os << c.name; }

class LostStandardOutput : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostStandardOutput, EndsWithAMessageAndStatusOne) {
  const LostOutputCase& c = GetParam();
  testing_support::InputDir in(cli_testing::declared_content_skeleton, cli_testing::declared_index_skeleton);
  testing_support::TempDir out, scratch;
  in.write("doc1.xml", "<list><e><title>a</title></e></list>");
  // exec replaces the shell with the program, so the status and the message captured are the
  // program's own and not the shell's.
  const cli_testing::Outcome outcome = cli_testing::run_program(
      "/bin/sh", {"-c", c.command, FOLIANTH_GEN_PROGRAM, in.path().string(), out.path().string()}, scratch);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "folianth-gen: error: write error on standard output: " + c.cause + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LostStandardOutput,
    ::testing::Values(
        LostOutputCase{"help_to_a_full_disk", "exec \"$0\" --help >/dev/full", "No space left on device"},
        LostOutputCase{"version_to_a_full_disk", "exec \"$0\" --version >/dev/full", "No space left on device"},
        LostOutputCase{"summary_to_a_full_disk", "exec \"$0\" \"$1\" \"$2\" >/dev/full", "No space left on device"},
        LostOutputCase{"help_to_a_closed_output", "exec \"$0\" --help >&-", "Bad file descriptor"},
        LostOutputCase{"summary_to_a_closed_output", "exec \"$0\" \"$1\" \"$2\" >&-", "Bad file descriptor"}),
    [](const ::testing::TestParamInfo<LostOutputCase>& info) { return info.param.name; });

TEST(LostStandardOutput, AQuietRunThatPrintsNothingSucceedsWithoutIt) {
  testing_support::InputDir in(cli_testing::declared_content_skeleton, cli_testing::declared_index_skeleton);
  testing_support::TempDir out, scratch;
  in.write("doc1.xml", "<list><e><title>a</title></e></list>");
  const cli_testing::Outcome outcome = cli_testing::run_program(
      "/bin/sh", {"-c", "exec \"$0\" -q \"$1\" \"$2\" >&-", FOLIANTH_GEN_PROGRAM, in.path().string(),
                  out.path().string()},
      scratch);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(out.exists("a001.html"));
}

}  // namespace
