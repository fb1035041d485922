// folianth-gen over input files that are not regular files or are huge: a
// FIFO, a link to an endless device, a directory, a sparse file beyond the
// limit. Each is refused at once, by name, with nothing written.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/manual_files.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Starts from a complete, sound set of inputs, puts one of these kinds of file in the place of one
// input, and runs the program as a separate process under a deadline. The case says which file and
// which kind; make builds it, and with_in completes the expected messages once the temporary
// directory is known. A FIFO without a writer would block a plain open for reading, and the two
// devices never reach an end, so a program that simply read its input would hang or grow instead
// of failing. That is why time is checked along with status, messages and the empty output
// directory.
enum class Stand { fifo, link_to_dev_zero, link_to_dev_urandom, directory, sparse_2_gib };

struct InputCase {
  const char* name;
  const char* file;  // the input file replaced
  Stand stand;
  // Searched for separately from detail, so a case can fail on either the place or the reason. The
  // directory has to be a mark because its name is known only when the test runs.
  std::string message;  // on standard error; "{in}": the input directory
  std::string detail;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Returns nothing because ASSERT_EQ can only be used in a void function. A failure there leaves
// this function only, so the caller has to ask HasFatalFailure before going on.
void make(const TempDir& in, const InputCase& c) {
  const fs::path path = in.path() / c.file;
  // The sound input is still at this path, and mkfifo and create_symlink fail if the name is
  // taken.
  fs::remove(path);
  switch (c.stand) {
    case Stand::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Stand::link_to_dev_zero: fs::create_symlink("/dev/zero", path); break;
    case Stand::link_to_dev_urandom: fs::create_symlink("/dev/urandom", path); break;
    case Stand::directory: fs::create_directory(path); break;
    case Stand::sparse_2_gib:
      in.write(c.file, "<list>");
      // Extends the six bytes of "<list>" to 2 x 1073741824 = 2147483648 bytes, twice the limit
      // named in the message. The added part reads as zeros and takes hardly any disk space where
      // sparse files are supported. The wide type is needed because 2 << 30 does not fit a 32-bit
      // int.
      fs::resize_file(path, std::uintmax_t{2} << 30);
      break;
  }
}

// Replaces each "{in}", four characters, starting the search afresh every time, so in must not
// contain that mark itself or the loop would not end. The texts have no slash after the mark, so
// in has to bring its own.
std::string with_in(std::string text, const std::string& in) {
  for (auto at = text.find("{in}"); at != std::string::npos; at = text.find("{in}")) text.replace(at, 4, in);
  return text;
}

class InputFileTest : public testing::TestWithParam<InputCase> {};

TEST_P(InputFileTest, IsRefusedAtOnceByName) {
  const InputCase& c = GetParam();
  TempDir in, out, scratch;
  cli_testing::write_inputs(in, cli_testing::entry_list(2, ""));
  make(in, c);
  if (HasFatalFailure()) return;

  bool timed_out = false;
  const auto started = std::chrono::steady_clock::now();
  // The 60 seconds only keep a hanging run from stopping the whole suite; the demand for a quick
  // refusal is the 10-second check below.
  const cli_testing::Outcome outcome = cli_testing::finish_within(
      cli_testing::start_program(FOLIANTH_GEN_PROGRAM, {in.path().string(), out.path().string()}, scratch), scratch,
      std::chrono::seconds(60), timed_out);
  // Asserted before the status is looked at, since an exit status means something only for a
  // process that ended by itself.
  ASSERT_FALSE(timed_out) << "the run did not end";
  ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "the file was read";
  for (const std::string& expected : {c.message, c.detail}) {
    const std::string text = with_in(expected, in.dir());
    EXPECT_NE(outcome.err.find(text), std::string::npos) << "\"" << text << "\" not in:\n" << outcome.err;
  }
  // Every input is checked before anything is written.
  EXPECT_TRUE(cli_testing::names_in(out.path()).empty()) << "written without its input";
}

// The path occurs twice, as the place and within the message, and with_in fills in both. The
// skeletons' messages repeat only the bare file name.
const std::string cant_open = "{in}doc1.xml: error: can't open {in}doc1.xml: ";
const std::string not_regular = ", not a regular file\n";

// For the links the expected kind is that of the target, a character device, so the program must
// look through the link.
INSTANTIATE_TEST_SUITE_P(
    Table, InputFileTest,
    testing::Values(
        InputCase{"entry_list_fifo", "doc1.xml", Stand::fifo, cant_open,
                  "it is a FIFO" + not_regular},
        InputCase{"entry_list_link_to_dev_zero", "doc1.xml", Stand::link_to_dev_zero, cant_open,
                  "it is a character device" + not_regular},
        InputCase{"entry_list_link_to_dev_urandom", "doc1.xml", Stand::link_to_dev_urandom, cant_open,
                  "it is a character device" + not_regular},
        InputCase{"entry_list_directory", "doc1.xml", Stand::directory, cant_open,
                  "it is a directory" + not_regular},
        InputCase{"entry_list_sparse_2_gib", "doc1.xml", Stand::sparse_2_gib, cant_open,
                  "it holds 2147483648 bytes, more than the 1073741824 (1 GiB) an input file may hold\n"},
        InputCase{"index_skeleton_fifo", "index-skel.xml", Stand::fifo, "{in}index-skel.xml: error: failed to load index-skel.xml: ",
                  "it is a FIFO" + not_regular},
        InputCase{"index_skeleton_link_to_dev_urandom", "index-skel.xml", Stand::link_to_dev_urandom,
                  "{in}index-skel.xml: error: failed to load index-skel.xml: ",
                  "it is a character device" + not_regular},
        InputCase{"content_skeleton_fifo", "cont-skel2.xml", Stand::fifo,
                  "{in}cont-skel2.xml: error: failed to load cont-skel2.xml: ", "it is a FIFO" + not_regular},
        InputCase{"content_skeleton_link_to_dev_zero", "cont-skel2.xml", Stand::link_to_dev_zero,
                  "{in}cont-skel2.xml: error: failed to load cont-skel2.xml: ",
                  "it is a character device" + not_regular},
        InputCase{"content_skeleton_sparse_2_gib", "cont-skel2.xml", Stand::sparse_2_gib,
                  "{in}cont-skel2.xml: error: failed to load cont-skel2.xml: ",
                  "it holds 2147483648 bytes, more than the 1073741824 (1 GiB) an input file may hold\n"}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
