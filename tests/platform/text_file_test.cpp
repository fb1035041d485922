// Writing a file whole or not at all, text lines in the code page, and
// reading a file's bytes.

#include "platform/text_file.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using testing_support::TempDir;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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

TEST(WriteFileAtomically, KeepsPermissionsOfTheReplacedFile) {
  TempDir dir;
  dir.write("a001.html", "old");
  fs::permissions(dir.file("a001.html"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  platform::write_file_atomically(dir.file("a001.html"), "new");
  EXPECT_EQ(fs::status(dir.file("a001.html")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, NewFileGetsModeOfAnOrdinaryOpen) {
  TempDir dir;
  const mode_t mask = ::umask(022);
  platform::write_file_atomically(dir.file("new.html"), "x");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("new.html").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(WriteFileAtomically, TargetThatIsADirectoryStaysAsItWas) {
  TempDir dir;
  fs::create_directory(dir.path() / "index.html");
  dir.write("index.html/inside", "kept");
  try {
    platform::write_file_atomically(dir.file("index.html"), "page");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), dir.file("index.html"));
    EXPECT_NE(std::string(error.what()).find(dir.file("index.html")), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.read("index.html/inside"), "kept");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
}

// Refuses writes beyond a few bytes in this process, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  void (*old_signal_)(int);
};

TEST(WriteFileAtomically, FailedWriteKeepsOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.write("index.html", "old page");
  try {
    FileSizeLimit limit(4);
    platform::write_file_atomically(dir.file("index.html"), std::string(1000, 'x'));
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find(dir.file("index.html")), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.read("index.html"), "old page");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"index.html"});
}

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

TEST(WriteTextLines, ConvertsEachLineAndEndsItWithCrLf) {
  TempDir dir;
  platform::write_text_lines(dir.file("foo.xml"),
                             {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<e>完了 ～ \u2212</e>"});
  EXPECT_EQ(dir.read("foo.xml"),
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<e>\x8A\xAE\x97\xB9 \x81\x60 &#x2212;</e>\r\n");
}

TEST(ReadFile, ReadsBytesAsTheyAre) {
  TempDir dir;
  const std::string bytes("a\r\n\x00\x8A\xAE\xFF", 7);
  dir.write("doc1sj.xml", bytes);
  EXPECT_EQ(platform::read_file(dir.file("doc1sj.xml")), bytes);
}

TEST(ReadFile, MissingFileOrDirectoryIsFileErrorNamingThePath) {
  TempDir dir;
  for (const std::string& path : {dir.file("doc2sj.xml"), dir.path().string()}) {
    try {
      platform::read_file(path);
      FAIL() << "no error for " << path;
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), path);
      EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
