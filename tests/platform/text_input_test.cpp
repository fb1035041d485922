// Text input line by line: where a line ends, and a file that is missing.

#include "platform/text_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/temp_dir.h"

namespace {

// The bytes go to the file as they stand, in Shift_JIS where they are not ASCII; the lines are
// what read_line must return, in UTF-8 and without their line ends.
struct InputCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

class TextInputLines : public testing::TestWithParam<InputCase> {};

TEST_P(TextInputLines, SplitsAtCrOrCrLf) {
  testing_support::TempDir dir;
  dir.write("doc1sj.xml", GetParam().bytes);
  platform::TextInput input(dir.file("doc1sj.xml"));
  std::vector<std::string> lines;
  while (!input.at_end()) {
    lines.push_back(input.read_line());
    // Stops a reader that never reaches the end. One line too many is let through, so that the
    // comparison below can show it.
    ASSERT_LE(lines.size(), GetParam().lines.size() + 1) << "does not reach the end";
  }
  EXPECT_EQ(lines, GetParam().lines) << GetParam().what;
  // Reading past the end gives an empty string, the same as a blank line; only at_end tells the
  // two apart.
  EXPECT_EQ(input.read_line(), "");
}

// In "\r\n\r\r\nx" the CR in the middle ends a line by itself, which makes three empty lines
// before "x". A lone lead byte 0x81 must not swallow the CR after it: it becomes U+FFFD and the
// line still ends.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TextInputLines,
    testing::Values(InputCase{"CR LF", "<a>\r\n<b/>\r\n</a>\r\n", {"<a>", "<b/>", "</a>"}},
                    InputCase{"CR only", "<a>\r<b/>\r</a>\r", {"<a>", "<b/>", "</a>"}},
                    InputCase{"LF stays in the line", "one\ntwo\r\nthree\n", {"one\ntwo", "three\n"}},
                    InputCase{"no line end at the end", "one\r\ntwo", {"one", "two"}},
                    InputCase{"empty lines", "\r\n\r\r\nx", {"", "", "", "x"}},
                    InputCase{"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
                    InputCase{"LF alone", "\n", {"\n"}},
                    InputCase{"empty file", "", {}},
                    InputCase{"Shift_JIS", "<t>\x8A\xAE\x97\xB9</t>\r\n\x81\x60\x87\x40\x87\x8A\r\n",
                              {"<t>完了</t>", "～①㈱"}},
                    InputCase{"lead byte before CR", "\x81\r\nx", {"\uFFFD", "x"}}));

// The constructor itself must throw, not the first read.
TEST(TextInput, MissingFileIsFileError) {
  testing_support::TempDir dir;
  EXPECT_THROW(platform::TextInput(dir.file("doc2sj.xml")), platform::FileError);
}

// A FIFO in the file system, and the alarm that ends a wait, are POSIX's.
#ifndef _WIN32
TEST(TextInput, FifoIsFileErrorWithoutWaitingForAWriter) {
  testing_support::TempDir dir;
  // The owner may read it, so the error expected below is not one of permission.
  ASSERT_EQ(::mkfifo(dir.file("doc2sj.xml").c_str(), 0600), 0);
  ::alarm(20);  // a wait for a writer ends the test program
  EXPECT_THROW(platform::TextInput(dir.file("doc2sj.xml")), platform::FileError);
  ::alarm(0);
}
#endif

}  // namespace
