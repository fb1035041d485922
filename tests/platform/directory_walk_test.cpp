// The walk over a directory: every entry it holds when walked, once, with
// what it is, and nothing for a directory that cannot be read.

#include "platform/directory_files.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Runs walk_directory over small temporary directories, with callbacks that record or remove the
// entries they are handed. An entry tells its name and kind, and the file can be deleted through
// it while the walk goes on. For a directory that cannot be read, the walk returns without calling
// back.
TEST(WalkDirectory, MeetsEveryEntryOnceAndTellsTheRegularFiles) {
  testing_support::TempDir dir;
  dir.write("a001.html", "");
  std::filesystem::create_directory(dir.path() / "a002.html");
  // The link leads to a regular file yet counts as not regular: the kind is the link's own.
  std::filesystem::create_symlink(dir.path() / "a001.html", dir.path() / "a003.html");
  std::map<std::string, bool> met;
  platform::walk_directory(dir.dir(), [&](const platform::DirectoryEntry& entry) {
    // emplace gives false for a name already in the map; the comparison below could not show an
    // entry met twice.
    EXPECT_TRUE(met.emplace(std::string(entry.name()), entry.is_regular_file()).second) << entry.name();
  });
  EXPECT_EQ(met, (std::map<std::string, bool>{{"a001.html", true}, {"a002.html", false}, {"a003.html", false}}));
}

TEST(WalkDirectory, RemovesTheFileItMeetsWhenAsked) {
  testing_support::TempDir dir;
  dir.write("gone", "x");
  dir.write("kept", "x");
  platform::walk_directory(dir.dir(), [&](const platform::DirectoryEntry& entry) {
    if (entry.name() == "gone") EXPECT_TRUE(entry.remove());
  });
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kept"));
}

TEST(WalkDirectory, ADirectoryThatCannotBeReadHoldsNothing) {
  testing_support::TempDir dir;
  bool met = false;
  platform::walk_directory(dir.file("missing/"), [&](const platform::DirectoryEntry&) { met = true; });
  EXPECT_FALSE(met);
}

}  // namespace
