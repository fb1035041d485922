// The command line as getopt_long reads it, in the process: the order of
// options and directories, with and without POSIXLY_CORRECT.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/command_line.h"

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedVariable {
 public:
  // The old value is copied into a string before the change, because setenv and unsetenv may
  // invalidate the pointer getenv returned. Only the name's pointer is kept, so the name must
  // outlive the object, as a literal does.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty means the variable was not set, which differs from set to nothing: the destructor then
  // unsets it.
  std::optional<std::string> old_;
};

struct OrderCase {
  std::vector<std::string> args;
  bool posixly_correct;
  std::string input_dir, output_dir;
  bool quiet;
  unsigned jobs;
  std::string usage_error;
};

TEST(CommandLine, OptionsAmongTheDirectoriesUnlessPosixlyCorrect) {
  // With POSIXLY_CORRECT, options end at the first directory: in "in -q out" the "-q" counts as
  // the second directory and "out" is the one too many. A lone "-" is a directory name too.
  const std::vector<OrderCase> cases{
      {{"in", "out", "-q"}, false, "in", "out", true, 0, ""},
      {{"in", "-j", "3", "out"}, false, "in", "out", false, 3, ""},
      {{"-q", "--jobs=2", "in", "out"}, true, "in", "out", true, 2, ""},
      {{"in", "out", "-q"}, true, "", "", false, 0, "one argument too many: '-q'"},
      {{"in", "-q", "out"}, true, "", "", false, 0, "one argument too many: 'out'"},
      {{"-", "--", "-q"}, false, "-", "-q", false, 0, ""},
  };
  for (const OrderCase& c : cases) {
    // Set before the parse and restored as each pass ends, so no case sees another's setting.
    const ScopedVariable posix("POSIXLY_CORRECT", c.posixly_correct ? "1" : nullptr);
    const folianth_gen::CommandLine line = folianth_gen::parse_command_line(c.args);
    SCOPED_TRACE(c.args.front() + " ... " + c.args.back() + (c.posixly_correct ? " POSIXLY_CORRECT" : ""));
    EXPECT_EQ(line.usage_error, c.usage_error);
    EXPECT_EQ(line.input_dir, c.input_dir);
    EXPECT_EQ(line.output_dir, c.output_dir);
    EXPECT_EQ(line.quiet, c.quiet);
    EXPECT_EQ(line.jobs, c.jobs);
  }
}

TEST(CommandLine, AnErrorAfterAGoodLongOptionNamesTheShortOne) {
  const folianth_gen::CommandLine line = folianth_gen::parse_command_line({"--quiet", "-xq", "in", "out"});
  EXPECT_EQ(line.usage_error, "unknown option '-x'");
}

}  // namespace
