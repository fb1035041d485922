// The permission bits of the pages folianth-gen writes over what stood in
// their place: a regular file's bits less setuid, setgid and sticky; for a
// symbolic link, whatever it points to, those of a new file; and what a link
// points to stays as it was.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/cli/manual_files.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

void make_file(const fs::path& path, const std::string& bytes, mode_t mode) {
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

TEST(ReplacedFileMode, KeepsARegularFilesBitsLessSetuidAndNeverTakesALinksTarget) {
  TempDir in, out, outside, scratch;
  cli_testing::write_inputs(in, cli_testing::entry_list(4, ""));
  make_file(outside.path() / "setuid-program", "#!/bin/sh\n", 04755);
  make_file(outside.path() / "shared", "everyone writes here\n", 0666);  // as /dev/null is
  fs::create_symlink("/dev/null", out.path() / "index.html");
  fs::create_symlink(outside.path() / "setuid-program", out.path() / "a001.html");
  fs::create_symlink(outside.path() / "shared", out.path() / "a002.html");
  make_file(out.path() / "a003.html", "old page\r\n", 04755);
  make_file(out.path() / "a004.html", "old page\r\n", 02640);
  if (HasFatalFailure()) return;

  const mode_t mask = ::umask(022);  // the run inherits it
  const cli_testing::Outcome outcome =
      cli_testing::run_program(FOLIANTH_GEN_PROGRAM, {in.path().string(), out.path().string()}, scratch);
  ::umask(mask);
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  for (const auto& [name, mode] : {std::pair{"index.html", 0644u}, std::pair{"a001.html", 0644u},
                                   std::pair{"a002.html", 0644u}, std::pair{"a003.html", 0755u},
                                   std::pair{"a004.html", 0640u}}) {
    EXPECT_EQ(mode_of(out.path() / name), S_IFREG | mode) << name << ": " << std::oct << mode_of(out.path() / name);
    EXPECT_TRUE(cli_testing::is_whole_page(cli_testing::read_file(out.path() / name))) << name;
  }
  EXPECT_EQ(mode_of(outside.path() / "setuid-program"), S_IFREG | 04755u);
  EXPECT_EQ(cli_testing::read_file(outside.path() / "setuid-program"), "#!/bin/sh\n");
  EXPECT_EQ(mode_of(outside.path() / "shared"), S_IFREG | 0666u);
  EXPECT_EQ(cli_testing::read_file(outside.path() / "shared"), "everyone writes here\n");
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));
}

}  // namespace
