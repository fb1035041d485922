// Whether a file system shows every change of a file in its change time.

#include "platform/file_system_times.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(KeepsChangeTime, IsTrueOnlyWhereAChangeTimeOfItsOwnIsSeen) {
  testing_support::TempDir dir;
  const struct {
    std::string directory;
    bool keeps;
  } cases[] = {
      {dir.dir(), true},                  // the test's own file system: ext4, tmpfs, btrfs, xfs
      {dir.file("missing") + "/", false},  // nothing to tell it by
      {"/proc/", false},                   // no file can be made there to try it on
  };
  for (const auto& each : cases) EXPECT_EQ(platform::keeps_change_time(each.directory), each.keeps) << each.directory;
}

}  // namespace
