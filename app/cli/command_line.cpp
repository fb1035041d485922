#include "app/cli/command_line.h"

#include <string_view>

#include "generator/messages.h"

namespace folianth_gen {
namespace {

const char* const usage_line = "usage: folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR\n";

// Sets the flag a long option names; false for a name no option has (a
// value given with "=" included: no option takes one).
bool take_long_option(std::string_view name, CommandLine& line) {
  if (name == "help") line.help = true;
  else if (name == "version") line.version = true;
  else if (name == "quiet") line.quiet = true;
  else if (name == "fatal-warnings") line.fatal_warnings = true;
  else if (name == "prune") line.prune = true;
  else return false;
  return true;
}

bool take_short_option(char letter, CommandLine& line) {
  switch (letter) {
    case 'h': line.help = true; return true;
    case 'q': line.quiet = true; return true;
    case 'W': line.fatal_warnings = true; return true;
    default: return false;
  }
}

// The directories, checked once every option is read: --help and --version
// need none.
std::string operand_error(const std::vector<std::string>& operands) {
  using generator::UsageProblem;
  if (operands.empty()) return generator::usage_problem_text(UsageProblem::no_directories);
  if (operands.size() == 1) return generator::usage_problem_text(UsageProblem::no_output_directory);
  if (operands.size() > 2) return generator::usage_problem_text(UsageProblem::extra_argument, operands[2]);
  // An empty name would stand for the current directory without saying so.
  if (operands[0].empty()) return generator::usage_problem_text(UsageProblem::empty_input_directory);
  if (operands[1].empty()) return generator::usage_problem_text(UsageProblem::empty_output_directory);
  return {};
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);  // "-" alone is a name too
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg[1] == '-') {
      if (!take_long_option(std::string_view(arg).substr(2), line) && line.usage_error.empty())
        line.usage_error = generator::usage_problem_text(generator::UsageProblem::unknown_option, arg);
    } else {
      for (std::size_t i = 1; i < arg.size(); ++i) {
        if (!take_short_option(arg[i], line) && line.usage_error.empty())
          line.usage_error =
              generator::usage_problem_text(generator::UsageProblem::unknown_option, std::string("-") + arg[i]);
      }
    }
  }
  if (!line.usage_error.empty() || line.help || line.version) return line;
  line.usage_error = operand_error(operands);
  if (line.usage_error.empty()) {
    line.input_dir = operands[0];
    line.output_dir = operands[1];
  }
  return line;
}

std::string usage_text() {
  return std::string(usage_line) + "Try 'folianth-gen --help' for more information.\n";
}

std::string help_text() {
  return std::string(usage_line) + "\n" +
         "Builds an HTML reference manual: reads the entry list doc1.xml and the\n"
         "skeletons index-skel.xml and cont-skel2.xml from INPUT_DIR, and writes\n"
         "index.html and one page per entry (a001.html, a002.html, ...) to OUTPUT_DIR.\n"
         "\n"
         "Options:\n"
         "  -h, --help            print this help and exit\n"
         "      --version         print the version and exit\n"
         "  -q, --quiet           print no summary and no progress line; problems are\n"
         "                        still reported on standard error\n"
         "  -W, --fatal-warnings  write the manual as usual, but exit with status 1\n"
         "                        when the run gave any warning\n"
         "      --prune           after a run that wrote the manual, remove the pages\n"
         "                        an earlier, larger run left in OUTPUT_DIR (a<N>.html\n"
         "                        numbered beyond this run's last entry)\n"
         "  --                    end of options: what follows is a directory\n"
         "\n"
         "Problems are reported on standard error, one line each:\n"
         "  FILE:LINE:COLUMN: error: MESSAGE: CAUSE\n"
         "  FILE:LINE: warning: MESSAGE\n"
         "\n"
         "Exit status:\n"
         "  0  the manual was written\n"
         "  1  the manual was not written, or not all of it; with -W, also when there\n"
         "     was a warning; with --prune, also when a page could not be removed\n"
         "  2  the command line was wrong\n";
}

}  // namespace folianth_gen
