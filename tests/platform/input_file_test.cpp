// What read_input_file reads, and what it refuses before reading: a file
// that is not regular, or one larger than the limit.

#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using testing_support::TempDir;

// Covers reading an input by name with read_input_file and read_input_file_in_pieces, and through
// an InputFile that stays open. Both ways of reading must give the same bytes and the same errors.
// Opening an InputFile does not throw: a failure is kept and thrown by the reads, while
// check_unchanged tells whether the file was altered after opening. The refused inputs are made by
// a table of small functions, one for each kind.
TEST(ReadInputFile, ReadsBytesAsTheyAre) {
  TempDir dir;
  // The length is needed because of the NUL: without it the string would end after three bytes.
  const std::string bytes("a\r\n\x00\x8A\xAE\xFF", 7);
  dir.write("doc1sj.xml", bytes);
  EXPECT_EQ(platform::read_input_file(dir.file("doc1sj.xml")), bytes);
  dir.write("empty.xml", "");
  EXPECT_EQ(platform::read_input_file(dir.file("empty.xml")), "");
  const std::string large(3 << 20, 'q');
  dir.write("large.xml", large);
  EXPECT_EQ(platform::read_input_file(dir.file("large.xml")), large);
  for (const char* name : {"doc1sj.xml", "empty.xml", "large.xml"}) {
    std::string joined;
    platform::read_input_file_in_pieces(dir.file(name), [&](std::string_view piece) { joined += piece; });
    EXPECT_EQ(joined, platform::read_input_file(dir.file(name))) << name;
  }
}

TEST(ReadInputFile, ThroughALinkReadsTheFileItPointsTo) {
  TempDir dir;
  dir.write("real.xml", "<list/>");
  // The target is relative, so it is looked up in the link's own directory.
  fs::create_symlink("real.xml", dir.path() / "doc1.xml");
  EXPECT_EQ(platform::read_input_file(dir.file("doc1.xml")), "<list/>");
}

TEST(ReadInputFile, MissingFileCannotBeOpenedAndIsNamed) {
  TempDir dir;
  const std::string path = dir.file("doc2sj.xml");
  try {
    platform::read_input_file(path);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.action(), "cannot open");
    // The full text is path, action and reason, joined by ": ".
    EXPECT_EQ(std::string(error.what()), path + ": cannot open: No such file or directory");
  }
}

// What stands at the input's place; made in `dir` as "doc1.xml".
struct RefusedCase {
  const char* name;
  // Returns void because some of these functions use ASSERT macros, which leave by a plain return.
  void (*make)(const TempDir& dir);
  std::string reason;
};

// The link is followed, so the reason expected for it names what it points to, such as a character
// device, and not the link.
void link_to(const TempDir& dir, const char* target) { fs::create_symlink(target, dir.path() / "doc1.xml"); }

class RefusedBeforeReading : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBeforeReading, IsFileErrorNamingTheFileAndWhatItIs) {
  TempDir dir;
  GetParam().make(dir);
  // A failed ASSERT inside make only leaves make. Without this return the test would go on with no
  // proper input and report a misleading error.
  if (HasFatalFailure()) return;
  const std::string path = dir.file("doc1.xml");
  // A read that waits for a FIFO's writer or reads a device without end
  // would never come back: the alarm ends the test program instead.
  ::alarm(20);
  try {
    platform::read_input_file(path);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.action(), "cannot read");
    EXPECT_EQ(error.reason(), GetParam().reason);
    // rfind with position 0 matches only at the start, so this checks the beginning of the text.
    EXPECT_EQ(std::string(error.what()).rfind(path + ": cannot read: ", 0), 0u) << error.what();
  }
  try {
    // The callback fails the test if it runs: the refusal must come before the first piece is
    // handed over.
    platform::read_input_file_in_pieces(path, [](std::string_view) { ADD_FAILURE() << "read"; });
    ADD_FAILURE() << "no error in pieces";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), GetParam().reason);
  }
  ::alarm(0);
}

// An open input is read whole, in pieces and by offset from the file it
// opened, also once another file has taken its name; any change of the open
// file since its opening is found.
TEST(InputFile, ReadsTheFileItOpenedAndFindsItChanged) {
  TempDir dir;
  dir.write("doc1.xml", "<list>old</list>");
  const platform::InputFile file = platform::InputFile::open(dir.file("doc1.xml"));
  ASSERT_TRUE(file.is_open());
  EXPECT_NO_THROW(file.check_unchanged());
  dir.write("new.xml", "<list>new</list>");
  // The name now leads to the new file, while the open one still reads the old bytes.
  fs::rename(dir.path() / "new.xml", dir.path() / "doc1.xml");
  EXPECT_EQ(file.read_all(), "<list>old</list>");
  std::string joined;
  file.read_in_pieces([&](std::string_view piece) { joined += piece; });
  EXPECT_EQ(joined, "<list>old</list>");
  char middle[3];
  // Offset 6 is just past "<list>", so three bytes from there are "old".
  ASSERT_EQ(file.read_at(6, middle, 3), 3u);
  EXPECT_EQ(std::string_view(middle, 3), "old");
  // Unlinked by the rename: its change time moved.
  EXPECT_THROW(file.check_unchanged(), FileError);

  const platform::InputFile rewritten = platform::InputFile::open(dir.file("doc1.xml"));
  // The new text is as long as the old, 16 bytes, so the size alone cannot show this change.
  dir.write("doc1.xml", "<list>NEW</list>");
  try {
    rewritten.check_unchanged();
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), dir.file("doc1.xml") + ": cannot read: it changed while it was read");
  }
}

TEST(InputFile, ThatCouldNotBeOpenedThrowsTheOpeningsErrorWhenRead) {
  TempDir dir;
  const platform::InputFile file = platform::InputFile::open(dir.file("doc1.xml"));
  EXPECT_FALSE(file.is_open());
  // The first round reads whole, the second in pieces; both must throw the error kept from the
  // opening. The cast to void gives both arms of the conditional the same type.
  for (int read = 0; read < 2; ++read) {
    try {
      read == 0 ? (void)file.read_all() : file.read_in_pieces([](std::string_view) {});
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), dir.file("doc1.xml") + ": cannot open: No such file or directory");
    }
  }
}

// The limit is 1024 * 1024 * 1024 = 1073741824 bytes, and the file made for this case holds one
// more. The text must be changed together with max_input_file_bytes.
constexpr const char* over_the_limit = "it holds 1073741825 bytes, more than the 1073741824 (1 GiB) an input file may hold";

// The lambdas capture nothing, so they convert to the plain function pointer in RefusedCase.
INSTANTIATE_TEST_SUITE_P(
    Platform, RefusedBeforeReading,
    testing::Values(
        RefusedCase{"directory", [](const TempDir& d) { fs::create_directory(d.path() / "doc1.xml"); },
                    "it is a directory, not a regular file"},
        RefusedCase{"fifo", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("doc1.xml").c_str(), 0600), 0); },
                    "it is a FIFO, not a regular file"},
        RefusedCase{"link_to_dev_zero", [](const TempDir& d) { link_to(d, "/dev/zero"); },
                    "it is a character device, not a regular file"},
        RefusedCase{"link_to_dev_urandom", [](const TempDir& d) { link_to(d, "/dev/urandom"); },
                    "it is a character device, not a regular file"},
        RefusedCase{"link_to_dev_null", [](const TempDir& d) { link_to(d, "/dev/null"); },
                    "it is a character device, not a regular file"},
        RefusedCase{"socket",
                    [](const TempDir& d) {
                      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                      sockaddr_un address{};
                      address.sun_family = AF_UNIX;
                      const std::string path = d.file("doc1.xml");
                      // Strictly less, because strcpy below also writes the closing NUL into this
                      // fixed array.
                      ASSERT_LT(path.size(), sizeof address.sun_path);
                      std::strcpy(address.sun_path, path.c_str());
                      // Binding is what creates the socket's file. The file stays after the
                      // descriptor is closed, so the test still finds it.
                      const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                      ::close(fd);
                      ASSERT_EQ(bound, 0) << std::strerror(errno);
                    },
                    "it is a socket, not a regular file"},
        // Sparse: no disk space, and refused before a byte of it is read.
        RefusedCase{"one_byte_over_the_limit",
                    [](const TempDir& d) {
                      d.write("doc1.xml", "");
                      fs::resize_file(d.path() / "doc1.xml", platform::max_input_file_bytes + 1);
                    },
                    over_the_limit}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
