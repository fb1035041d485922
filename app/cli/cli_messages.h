#pragma once
// What folianth-gen says of itself, in the user's language: its usage
// problems, the problems that belong to no file, the summary, what --prune
// removed, the progress line and the wait for another run. The messages
// about the manual's files are the generator's (generator/messages.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/diagnostic.h"

namespace folianth_gen {

// What is wrong with a command line.
enum class UsageProblem {
  no_directories,
  no_output_directory,
  extra_argument,  // `argument` is the first one too many
  empty_input_directory,
  empty_output_directory,
  unknown_option,  // `argument` is the option as written
  ambiguous_option,  // `argument` is the abbreviation as written
  option_needs_argument,  // `argument` is the option
  option_takes_no_argument,  // `argument` is the option
  invalid_jobs,  // `argument` is the value given to -j
};
std::string usage_problem_text(UsageProblem problem, std::string_view argument = {});

// A problem of the program itself, placed at its name.
platform::Diagnostic program_problem(std::string text, std::string cause = {});
// The output directory, or the parent `path` of it, could not be made.
platform::Diagnostic directory_not_made(const std::string& path, std::string reason);
// Standard output could not be written, for `reason`.
platform::Diagnostic standard_output_failed(std::string reason);
// What folianth-gen says once, on standard error, when another run is
// writing into `dir` and this one waits for it; without a line end.
std::string waiting_for_another_run(std::string_view dir);
// The summary after a run that wrote the manual, without a line end.
std::string manual_written(std::size_t entries, std::string_view out_dir, std::size_t warnings);
// What --prune removed, without a line end.
std::string pages_pruned(std::size_t removed);
// The progress line while the pages are written, without a line end.
std::string pages_being_written(std::size_t written, std::size_t total);

}  // namespace folianth_gen
