// The names a directory held when it was listed.

#include "platform/directory_listing.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Checks that a listing is a snapshot: it takes the names once, when it is made, and answers by
// whole name, whether the entry is a file or a directory.
TEST(DirectoryListing, HoldsEveryNameTheDirectoryHeldWhenListed) {
  testing_support::TempDir dir;
  dir.write("a001.html", "");
  std::filesystem::create_directory(dir.path() / "a002.html");
  const platform::DirectoryListing listing(dir.dir());
  // Written after the listing was made, so the listing must not know it.
  dir.write("a003.html", "");
  EXPECT_TRUE(listing.holds("a001.html"));
  EXPECT_TRUE(listing.holds("a002.html"));
  EXPECT_FALSE(listing.holds("a003.html"));
  EXPECT_FALSE(listing.holds("."));
  EXPECT_FALSE(listing.holds("a001"));
}

TEST(DirectoryListing, ADirectoryThatCannotBeReadHoldsNothing) {
  testing_support::TempDir dir;
  const platform::DirectoryListing listing(dir.file("missing/"));
  EXPECT_FALSE(listing.holds("a001.html"));
}

}  // namespace
