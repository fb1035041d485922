#pragma once
// Runs a program as a child process, its standard output and error captured
// in files of a scratch directory.

#ifdef _WIN32
#include "tests/cli/program_run_windows.h"
#else

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/program_outcome.h"
#include "tests/support/temp_dir.h"

namespace cli_testing {

// The child's own exit codes when it never got to run the program.
constexpr int exit_cannot_become_user = 126;
constexpr int exit_cannot_start = 125;


// Starts `program` with `args`, as the user `as_user` instead of this
// process's when one is given, its standard output and error going to
// "stdout" and "stderr" in `scratch`. The child's process id, -1 when it
// could not be made.
inline pid_t start_program(const std::string& program, const std::vector<std::string>& args,
                           const testing_support::TempDir& scratch, const passwd* as_user = nullptr) {
  const std::string out_path = scratch.file("stdout"), err_path = scratch.file("stderr");
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The messages in one language whatever the test's environment says:
    // English, and the system's causes as the C library words them.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    if (as_user && (::setgroups(0, nullptr) != 0 || ::setgid(as_user->pw_gid) != 0 || ::setuid(as_user->pw_uid) != 0))
      ::_exit(exit_cannot_become_user);
    ::execv(argv[0], argv.data());
    ::_exit(exit_cannot_start);
  }
  return child;
}

// Waits for `child`, started by start_program with `scratch`, to end.
inline Outcome finish_program(pid_t child, const testing_support::TempDir& scratch) {
  Outcome outcome;
  int wait_status = 0;
  if (child > 0 && ::waitpid(child, &wait_status, 0) == child) {
    outcome.exited = WIFEXITED(wait_status);
    if (outcome.exited) outcome.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) outcome.signal = WTERMSIG(wait_status);
  }
  outcome.out = scratch.read("stdout");
  outcome.err = scratch.read("stderr");
  return outcome;
}

// Runs `program` with `args` to its end; as the user `as_user` instead of
// this process's when one is given.
inline Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                           const testing_support::TempDir& scratch, const passwd* as_user = nullptr) {
  return finish_program(start_program(program, args, scratch, as_user), scratch);
}

}  // namespace cli_testing

#endif  // _WIN32
