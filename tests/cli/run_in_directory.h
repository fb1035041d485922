#pragma once
// folianth-gen run in a working directory of the test's, so that the
// directories are named as a user types them ("in", "out").

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace cli_testing {

// Runs folianth-gen with `args` in the working directory `dir`.
inline Outcome run_in(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      const testing_support::TempDir& scratch) {
#ifdef _WIN32
  return finish_program(start_program(FOLIANTH_GEN_PROGRAM, args, scratch, dir), scratch);
#else
  std::vector<std::string> shell_args{"-c", "cd \"$0\" && exec \"$@\"", dir.string(), FOLIANTH_GEN_PROGRAM};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return run_program("/bin/sh", shell_args, scratch);
#endif
}

}  // namespace cli_testing
