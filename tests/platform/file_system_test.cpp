// What the system's file calls must do on every system the programs are
// built for: replacing files whole, Japanese folder names, either
// separator, the lock of an output directory between threads, reading at
// an offset, listings and file identities.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/directory_files.h"
#include "platform/directory_files.h"
#include "platform/directory_path.h"
#include "platform/file_error.h"
#include "platform/input_file.h"
#include "platform/output_directory_lock.h"
#include "platform/output_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// `dir` (a path of the test's) as the program's text: UTF-8.
std::string utf8_of(const fs::path& dir) {
  // u8string() gives char8_t text, which does not convert to std::string, so it is copied byte by
  // byte.
  const std::u8string text = dir.u8string();
  return std::string(text.begin(), text.end());
}

// Going through char8_t makes the path take the bytes as UTF-8. A plain char string would be read
// in the system's narrow encoding, which on Windows need not be UTF-8.
fs::path path_of(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// Binary, so that CR LF and 0x1A arrive unchanged on Windows too. A file that cannot be opened
// gives an empty string, not an error.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names starting with a dot are included, so a temporary file left behind shows up in the
// comparisons.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(utf8_of(entry.path().filename()));
  return names;
}

// The directories a run may be given: plain, Japanese, and named with the
// other separator at the end where the system takes both.
struct DirectoryCase {
  const char* label;
  std::string subdirectory;  // UTF-8
  std::string typed_ending;  // as a user ends the name
};

// Each test runs once for each DirectoryCase, in a temporary root of its own. The platform calls
// get typed_, while the results are mostly checked through dir_ and std::filesystem, so the code
// under test does not vouch for itself.
class FileSystem : public testing::TestWithParam<DirectoryCase> {
 protected:
  void SetUp() override {
    dir_ = root_.path() / path_of(GetParam().subdirectory);
    fs::create_directories(dir_);
    // directory_path leaves one separator at the end, whatever typed_ending added; the tests rely
    // on it when they append a file name directly to typed_.
    typed_ = platform::directory_path(utf8_of(dir_) + GetParam().typed_ending);
  }
  TempDir root_;
  fs::path dir_;
  std::string typed_;  // the directory path the program works with
};

TEST_P(FileSystem, WritesReplacesAndLeavesTheSameBytesAlone) {
  const std::string page = typed_ + "a001.html";
  // Nothing stands at the name yet, and the call says so; the later writes leave the argument out
  // and meet an existing file.
  platform::write_file_atomically(page, "<html>one</html>\r\n", platform::PriorFile::absent);
  EXPECT_EQ(contents(dir_ / "a001.html"), "<html>one</html>\r\n");

  // Set back, so that a rewrite would show in the time stamp.
  const auto long_ago = fs::last_write_time(dir_ / "a001.html") - std::chrono::hours(24 * 365);
  fs::last_write_time(dir_ / "a001.html", long_ago);
  platform::write_file_atomically(page, "<html>one</html>\r\n");
  EXPECT_EQ(fs::last_write_time(dir_ / "a001.html"), long_ago);

  {
    // A reader holding the old page open does not keep it from being
    // replaced. (Windows refuses to replace a file that another program
    // holds open without sharing its deletion, as editors and scanners may.)
    std::ifstream reader;
#ifndef _WIN32
    reader.open(dir_ / "a001.html", std::ios::binary);
    ASSERT_TRUE(reader.is_open());
#endif
    // The escape \x1A ends at '<', which is no hex digit; a digit or a letter from a to f there
    // would become part of it.
    platform::write_file_atomically(page, "<html>two\x1A</html>\r\n");
  }
  EXPECT_EQ(contents(dir_ / "a001.html"), std::string("<html>two\x1A</html>\r\n"));
  // The page is alone in the directory: no temporary file outlives the writes.
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"a001.html"});
}

TEST_P(FileSystem, ReadsBackEveryByteAsWritten) {
  // CR LF, a lone LF and 0x1A, which text mode would change or stop at.
  std::string bytes = "line\r\nlf\n\x1A after\r\n";
  // Adds each of the 256 byte values once, so NUL and bytes that are not UTF-8 are covered as
  // well.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  platform::write_file_atomically(typed_ + "doc1.xml", bytes);
  EXPECT_EQ(platform::read_input_file(typed_ + "doc1.xml"), bytes);

  // Only the joined pieces are compared; where the file is split is left open.
  std::string pieces;
  platform::read_input_file_in_pieces(typed_ + "doc1.xml", [&](std::string_view piece) { pieces += piece; });
  EXPECT_EQ(pieces, bytes);
}

TEST_P(FileSystem, ListsTheNamesTellsRegularFilesFromDirectoriesAndRemovesAFile) {
  platform::write_file_atomically(typed_ + "索引.html", "x");
  fs::create_directory(dir_ / "a002.html");
  std::set<std::string> listed, regular;
  platform::walk_directory(typed_, [&](const platform::DirectoryEntry& entry) {
    listed.emplace(entry.name());
    if (entry.is_regular_file()) regular.emplace(entry.name());
  });
  EXPECT_EQ(listed, (std::set<std::string>{"索引.html", "a002.html"}));
  EXPECT_EQ(regular, std::set<std::string>{"索引.html"});
  platform::walk_directory(typed_, [&](const platform::DirectoryEntry& entry) {
    if (entry.name() == "索引.html") EXPECT_TRUE(entry.remove());
  });
  listed.clear();
  platform::walk_directory(typed_, [&](const platform::DirectoryEntry& entry) { listed.emplace(entry.name()); });
  EXPECT_EQ(listed, std::set<std::string>{"a002.html"});
}

TEST_P(FileSystem, StatusMovesWhenAFileIsReplacedAndOnlyThen) {
  platform::write_file_atomically(typed_ + "a001.html", "first");
  // Opened once and kept over the replacement below: each question must look the name up again,
  // not answer from what it saw before.
  const platform::OpenDirectory directory(typed_);
  ASSERT_TRUE(directory.is_open());
  const std::optional<platform::FileStatus> before = directory.regular_file("a001.html");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 5u);
  const std::optional<platform::FileStatus> again = directory.regular_file("a001.html");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->file_id, before->file_id);
  EXPECT_EQ(again->modified_ns, before->modified_ns);

  platform::write_file_atomically(typed_ + "a001.html", "second!");
  const std::optional<platform::FileStatus> after = directory.regular_file("a001.html");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size, 7u);
  // A new identity shows that the name now leads to another file, and that the old one was not
  // rewritten in place.
  EXPECT_NE(after->file_id, before->file_id);

  fs::create_directory(dir_ / "sub");
  // A directory gives no status, just as a missing name does.
  EXPECT_FALSE(directory.regular_file("sub"));
  EXPECT_FALSE(directory.regular_file("missing.html"));
}

// A name is removed when it is a dot, a page name the predicate accepts, ".folianth-" and six
// characters, and it is a regular file. Only the first name fits: the predicate refuses a002.html,
// ".Ab3xYz" lacks the marker, "short" has five characters, "a001.html" is the page itself, and the
// a003.html entry is a directory.
TEST_P(FileSystem, RemovesTheTemporaryFilesOfAKilledWriterOnly) {
  for (const char* name : {".a001.html.folianth-Ab3xYz", ".a002.html.folianth-q1w2e3", ".a001.html.Ab3xYz",
                           ".a001.html.folianth-short", "a001.html"})
    std::ofstream(dir_ / name) << "x";
  fs::create_directory(dir_ / ".a003.html.folianth-dirABC");
  const std::size_t removed = platform::remove_stale_temporaries(
      typed_, [](std::string_view name) { return name == "a001.html" || name == "a003.html"; });
  EXPECT_EQ(removed, 1u);
  EXPECT_EQ(names_in(dir_),
            (std::set<std::string>{".a002.html.folianth-q1w2e3", ".a001.html.Ab3xYz", ".a001.html.folianth-short",
                                   "a001.html", ".a003.html.folianth-dirABC"}));
}

TEST_P(FileSystem, RemovesAFileAndSaysWhenThereWasNone) {
  std::ofstream(dir_ / "a009.html") << "x";
  EXPECT_TRUE(platform::remove_output_file(typed_ + "a009.html"));
  EXPECT_FALSE(fs::exists(dir_ / "a009.html"));
  EXPECT_FALSE(platform::remove_output_file(typed_ + "a009.html"));
  fs::create_directory(dir_ / "a010.html");
  // A missing file is an answer, false; a directory at the name is an error and throws.
  EXPECT_THROW(platform::remove_output_file(typed_ + "a010.html"), platform::FileError);
}

TEST_P(FileSystem, ALockedDirectoryMakesAnotherHolderWaitUntilItIsFree) {
  // The callback is for a caller that has to wait, so it must not run for a free lock. The
  // optional lets the test release the lock before the scope ends.
  std::optional<platform::OutputDirectoryLock> first(std::in_place, typed_, [] { FAIL() << "a free lock waited"; });
  ASSERT_TRUE(first->held());
  std::atomic<int> waits = 0;
  // Atomic, because this thread reads it while the second one may be writing it.
  std::atomic<bool> second_held = false;
  // The same directory under another name of it: the lock is the
  // directory's, not the name's.
  const std::string other_name = utf8_of(dir_ / "." / "");
  std::thread second([&] {
    // The callback runs before the lock is gained; the loop below uses it as the signal that the
    // second thread has met the lock.
    platform::OutputDirectoryLock lock(other_name, [&] { ++waits; });
    second_held = lock.held();
  });
  while (waits == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(second_held);
  // Must come before the join: the second thread waits for this lock, so joining first would never
  // return.
  first.reset();
  second.join();
  // One wait is reported once, however long it lasts.
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(second_held);
}

const DirectoryCase directory_cases[] = {
    {"plain", "out", ""},
    {"japanese", "マニュアル出力", ""},
    {"separator_typed", "out", "/"},
#ifdef _WIN32
    // Either kind at the end, as Windows takes both.
    {"both_separators", "出力", "/\\/"},
#endif
};

// The label becomes the end of the test's name, so it must be unique and hold only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directories, FileSystem, testing::ValuesIn(directory_cases),
                         [](const testing::TestParamInfo<DirectoryCase>& info) { return info.param.label; });

// The parameterized tests are registered as Directories/FileSystem, so these plain tests can share
// the name FileSystem.
TEST(FileSystem, AMissingDirectoryIsNeitherOpenNorListedNorLocked) {
  TempDir root;
  const std::string missing = platform::directory_path(utf8_of(root.path() / "missing"));
  EXPECT_FALSE(platform::OpenDirectory(missing).is_open());
  int entries = 0;
  platform::walk_directory(missing, [&](const platform::DirectoryEntry&) { ++entries; });
  EXPECT_EQ(entries, 0);
  // A lock on a missing directory is not held and does not wait; only the write below reports the
  // directory by throwing.
  EXPECT_FALSE(platform::OutputDirectoryLock(missing, nullptr).held());
  EXPECT_THROW(platform::write_file_atomically(missing + "a001.html", "x"), platform::FileError);
}

TEST(FileSystem, AFileIsReadAtAnyOffsetFromSeveralThreadsAtOnce) {
  TempDir root;
  std::string bytes;
  // The pattern repeats after 23 bytes, so bytes from a wrong offset show unless they are off by a
  // multiple of 23.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('a' + i % 23);
  root.write("list.xml", bytes);
  const platform::InputFile input = platform::InputFile::open(root.file("list.xml"));
  ASSERT_TRUE(input.is_open());
  ASSERT_EQ(input.opened_as().size, bytes.size());
  std::vector<std::thread> readers;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      // The threads start 997 bytes apart and each steps 4001 bytes, so their 1500-byte reads
      // overlap and together cover the file. They share one InputFile, so a read must not depend
      // on a position that another thread could move.
      for (std::uint64_t offset = t * 997; offset < bytes.size(); offset += 4 * 997 + 13) {
        char through_input[1500];
        // Near the end a read is short: the fourth thread's last offset is 2991 + 49 * 4001 =
        // 199040, which leaves 960 bytes.
        const std::size_t expected = std::min<std::size_t>(sizeof through_input, bytes.size() - offset);
        const std::size_t got = input.read_at(offset, through_input, sizeof through_input);
        if (got != expected || std::string_view(through_input, expected) != bytes.substr(offset, expected)) ++wrong;
      }
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(wrong, 0);
  char past_end[8];
  // Reading at the very end gives zero bytes, not an error.
  EXPECT_EQ(input.read_at(bytes.size(), past_end, sizeof past_end), 0u);
  EXPECT_NO_THROW(input.check_unchanged());
}

TEST(FileSystem, TheProgramFileIsFound) {
  const std::optional<platform::FileStatus> program = platform::program_file_status();
  ASSERT_TRUE(program);
  EXPECT_GT(program->size, 0u);
  // Comparing the two needs file_clock_now to count on the same scale as modified_ns.
  EXPECT_LE(program->modified_ns, platform::file_clock_now());
}

}  // namespace
