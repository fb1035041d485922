// Making a directory by its path, on every system the programs are built
// for: Japanese names, and why one could not be made.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/new_directory.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Tries make_directory on names that are free, taken or without a parent, and compares the error
// number it returns, 0 when the directory was made. is_directory then tells what stands at the
// path. Paths go to both as UTF-8 text, which this function makes from the test's own paths.
std::string utf8_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

struct MakeCase {
  const char* label;
  const char* name;    // UTF-8, under the test's directory
  int expected_error;  // 0: made
};

class NewDirectory : public testing::TestWithParam<MakeCase> {};

TEST_P(NewDirectory, MakesTheDirectoryOrSaysWhyNot) {
  const TempDir temp;
  // Two names are taken beforehand, one by a directory and one by a file; the cases refer to them
  // as "there" and "file".
  fs::create_directory(temp.path() / "there");
  std::ofstream(temp.path() / "file") << "x";
  const std::string path = utf8_of(temp.path()) + "/" + GetParam().name;

  EXPECT_EQ(platform::make_directory(path), GetParam().expected_error);
  // EEXIST alone does not tell whether a directory can be used: "there" and "file" both give it,
  // but only "there" is a directory.
  const bool made_or_there = GetParam().expected_error == 0 || std::string(GetParam().name) == "there";
  EXPECT_EQ(platform::is_directory(path), made_or_there);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewDirectory,
                         testing::Values(MakeCase{"new", "new", 0},
                                         MakeCase{"japanese", "出力の目次", 0},
                                         MakeCase{"already_a_directory", "there", EEXIST},
                                         MakeCase{"a_file_stands_there", "file", EEXIST},
                                         MakeCase{"parent_missing", "missing/new", ENOENT}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NewDirectory, AFileIsNoDirectoryAndNeitherIsNothing) {
  const TempDir temp;
  std::ofstream(temp.path() / "file") << "x";
  EXPECT_TRUE(platform::is_directory(utf8_of(temp.path())));
  EXPECT_FALSE(platform::is_directory(utf8_of(temp.path() / "file")));
  EXPECT_FALSE(platform::is_directory(utf8_of(temp.path() / "nothing")));
}

}  // namespace
