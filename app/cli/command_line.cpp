/*
 * Turns the argument list into a CommandLine and builds the usage, version and help texts. The
 * arguments are copied and scanned by getopt_long, which sets the flags; the words left over are
 * then checked as the two directories. A problem is not thrown or printed but left as text in
 * usage_error, which the caller must look at first. The scan works through getopt's process-wide
 * variables, so two threads must not parse at the same time.
 */
#include "app/cli/cli_messages.h"
#include "app/cli/command_line.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "generator/messages.h"

namespace folianth_gen {
namespace {

// N_ only marks the text here; usage_text and help_text each pass it to say, so both show the same
// line.
const char* const usage_line = generator::N_("usage: folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR\n");

// Codes of the long options that have no letter.
enum : int { option_version = 256, option_prune, option_html5 };

// A leading ':' makes getopt_long tell a missing argument (':') from an
// unknown option ('?') and keeps it from printing anything itself.
constexpr const char* short_options = ":hqWj:";
// An option with a letter has that letter as its code, so both spellings reach the same case in
// parse_command_line. The codes from 256 up cannot collide with a letter. The last row, with its
// null name, ends the table for getopt_long and for the loops below.
constexpr option long_options[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, option_version},
    {"quiet", no_argument, nullptr, 'q'},
    {"fatal-warnings", no_argument, nullptr, 'W'},
    {"prune", no_argument, nullptr, option_prune},
    {"html5", no_argument, nullptr, option_html5},
    {"jobs", required_argument, nullptr, 'j'},
    {nullptr, 0, nullptr, 0},
};

// Tells a long option's code in optopt from an unknown short letter. This works because each
// letter in short_options is also a code in the table, so a letter found here cannot be an unknown
// one; a new short option needs its row too.
bool is_option_code(int code) {
  for (const option* o = long_options; o->name; ++o)
    if (o->val == code) return true;
  return false;
}

// What is wrong with the long option `arg` ("--name" or "--name=value"),
// which getopt_long refused.
std::string long_option_error(std::string_view arg) {
  // The name without its dashes and value: in "--jobs=4" the '=' is at 6, so 4 characters are
  // taken from position 2.
  const std::string_view name = arg.substr(2, arg.find('=') == std::string_view::npos ? arg.npos : arg.find('=') - 2);
  int matches = 0;
  const option* match = nullptr;
  for (const option* o = long_options; o->name; ++o) {
    // A full name settles the matter, even if it were also the beginning of a longer one.
    if (name == o->name) {
      match = o;
      matches = 1;
      break;
    }
    // Counts abbreviations: "--h" fits both help and html5 and is ambiguous, while "--ht" fits
    // html5 alone.
    if (std::string_view(o->name).starts_with(name)) {
      match = o;
      ++matches;
    }
  }
  if (matches > 1) return usage_problem_text(UsageProblem::ambiguous_option, arg);
  // `match` is set whenever `matches` is 1. The message gives the full name, so "--v=1" is
  // reported as "--version".
  if (matches == 1 && match->has_arg == no_argument && arg.find('=') != std::string_view::npos)
    return usage_problem_text(UsageProblem::option_takes_no_argument, std::string("--") + match->name);
  return usage_problem_text(UsageProblem::unknown_option, arg);
}

// The number of -j: a whole number from 1.
bool read_jobs(std::string_view text, unsigned& jobs) {
  unsigned value = 0;
  // from_chars takes no leading space or plus sign, and no minus sign for an unsigned type, so "
  // 4", "+4" and "-1" all fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "4x", and the error check a number too large for unsigned. Zero is
  // refused because CommandLine::jobs uses it for "not given".
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return false;
  jobs = value;
  return true;
}

// The directories, checked once every option is read: --help and --version
// need none.
std::string operand_error(const std::vector<std::string>& operands) {
  // The count is settled first, so that the checks for empty names below can index both operands.
  if (operands.empty()) return usage_problem_text(UsageProblem::no_directories);
  if (operands.size() == 1) return usage_problem_text(UsageProblem::no_output_directory);
  if (operands.size() > 2) return usage_problem_text(UsageProblem::extra_argument, operands[2]);
  // An empty name would stand for the current directory without saying so.
  if (operands[0].empty()) return usage_problem_text(UsageProblem::empty_input_directory);
  if (operands[1].empty()) return usage_problem_text(UsageProblem::empty_output_directory);
  return {};
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  // getopt_long reorders the vector it is given: a copy of the arguments,
  // after a name for the program.
  std::vector<std::string> words{"folianth-gen"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only after `words` is complete, since growing it could move the strings
  // they point into.
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null is what getopt_long expects after the last argument; argc does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  optind = 0;  // a fresh scan, POSIXLY_CORRECT read again
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), short_options, long_options, nullptr);
    if (code == -1) break;
    std::string error;
    switch (code) {
      case 'h': line.help = true; break;
      case option_version: line.version = true; break;
      case 'q': line.quiet = true; break;
      case 'W': line.fatal_warnings = true; break;
      case option_prune: line.prune = true; break;
      case option_html5: line.html5 = true; break;
      case 'j':
        if (!read_jobs(optarg, line.jobs)) error = usage_problem_text(UsageProblem::invalid_jobs, optarg);
        break;
      case ':':
        // A missing argument ends its word, long or short.
        error = usage_problem_text(UsageProblem::option_needs_argument,
                                              std::string_view(argv[optind - 1]).starts_with("--") ? "--jobs" : "-j");
        break;
      default:
        // getopt_long leaves optopt 0 for a long option it does not know,
        // the option's code for one given a value it does not take, and
        // the letter for an unknown short one. A long option is always the
        // whole of the word before optind.
        if (optopt == 0 || is_option_code(optopt)) error = long_option_error(argv[optind - 1]);
        else error = usage_problem_text(UsageProblem::unknown_option, std::string("-") + static_cast<char>(optopt));
    }
    // Keeps the first problem while the scan goes on: "-x --bad" reports "-x".
    if (line.usage_error.empty()) line.usage_error = error;
  }
  // By now the operands stand together from optind on, and the closing null is left out. From "in
  // -q out" the scan makes "-q in out" with optind 2. Under POSIXLY_CORRECT it stops at "in"
  // instead, so all three words are operands and "out" is one too many.
  std::vector<std::string> operands(argv.begin() + optind, argv.end() - 1);
  // A wrong option is kept even beside --help, and main reports it before it looks at the help
  // flag.
  if (!line.usage_error.empty() || line.help || line.version) return line;
  line.usage_error = operand_error(operands);
  if (line.usage_error.empty()) {
    line.input_dir = operands[0];
    line.output_dir = operands[1];
  }
  return line;
}

std::string usage_text() {
  return generator::say(generator::Wording::command_line, usage_line) +
         generator::say(generator::Wording::command_line, "Try 'folianth-gen --help' for more information.\n");
}

std::string version_text(const char* version) {
  return std::string("folianth-gen ") + version + "\n" +
         generator::say(generator::Wording::command_line,
                        "Copyright (C) 2026 Folianth developers\n"
                        "License: MIT (Expat) <https://opensource.org/licenses/MIT>\n"
                        "This is free software: you are free to change and redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n");
}

std::string help_text() {
  // The adjacent literals join into one string, so say gets everything after the usage line as a
  // single message, and changing any line changes that message. The option list is written by hand
  // and must be kept in step with long_options.
  return generator::say(generator::Wording::command_line, usage_line) + "\n" +
         generator::say(generator::Wording::command_line,
         "Builds an HTML reference manual: reads the entry list doc1.xml and the\n"
         "skeletons index-skel.xml and cont-skel2.xml from INPUT_DIR, and writes\n"
         "index.html and one page per entry (a001.html, a002.html, ...) to OUTPUT_DIR,\n"
         "which is made, with its parents, when it is missing.\n"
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
         "  -j, --jobs=N          use at most N threads (default: the processors this\n"
         "                        process may run on)\n"
         "      --html5           write the pages for today's web hosts and browsers:\n"
         "                        in UTF-8, after <!DOCTYPE html>, declared\n"
         "                        <meta charset=\"UTF-8\">, each entry page's title led\n"
         "                        by its entry's title\n"
         "  --                    end of options: what follows is a directory\n"
         "\n"
         "Long options may be abbreviated to any prefix that names one option.\n"
         "\n"
         "Problems are reported on standard error, one line each:\n"
         "  FILE:LINE:COLUMN: error: MESSAGE: CAUSE\n"
         "  FILE:LINE: warning: MESSAGE\n"
         "Columns count display columns: a wide character counts two.\n"
         "\n"
         "Messages are in the language of the locale (LANG, LC_ALL, LC_MESSAGES):\n"
         "Japanese under ja_*, English otherwise.\n"
         "\n"
         "Exit status:\n"
         "  0  the manual was written\n"
         "  1  the manual was not written, or not all of it; with -W, also when there\n"
         "     was a warning; with --prune, also when a page could not be removed\n"
         "  2  the command line was wrong\n");
}

}  // namespace folianth_gen
