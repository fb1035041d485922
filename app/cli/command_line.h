#pragma once
// The command line of folianth-gen, read with getopt_long as GNU programs
// read theirs: options before, among or after the two directories (only
// before them when POSIXLY_CORRECT is set), long options abbreviated to any
// unambiguous prefix, and "--" ending the options.

#include <string>
#include <vector>

namespace folianth_gen {

struct CommandLine {
  bool help = false;            // -h, --help
  bool version = false;         // --version
  bool quiet = false;           // -q, --quiet: no summary, no progress line
  bool fatal_warnings = false;  // -W, --fatal-warnings: exit 1 after any warning
  bool prune = false;           // --prune: remove pages an earlier, larger run left
  bool html5 = false;           // --html5: pages in UTF-8 for today's web hosts and browsers
  // -j N, --jobs N: at most this many threads; 0 when not given, for as many
  // as the processors the process may run on.
  unsigned jobs = 0;
  std::string input_dir;
  std::string output_dir;
  // Why the command line is wrong; empty when it is right. A command line
  // that asks for the help or the version needs no directories.
  std::string usage_error;
};

// Reads the arguments after the program's name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The usage line and a pointer to --help: what a wrong command line gets.
std::string usage_text();
// The usage, the options and the exit statuses: what --help prints.
std::string help_text();
// The program's name and `version`, its copyright and licence: what
// --version prints.
std::string version_text(const char* version);

}  // namespace folianth_gen
