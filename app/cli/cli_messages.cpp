/*
 * Puts folianth-gen's own messages into words for the rest of the command-line front end to print.
 * The texts made here go through say or say_plural with the command_line wording, and fill then
 * puts the values into their numbered places. Some functions return plain text and others a
 * Diagnostic built by error_at; none of them prints or adds a line end.
 */
#include "app/cli/cli_messages.h"

#include <string>
#include <utility>

#include "generator/message_language.h"
#include "generator/messages.h"

namespace folianth_gen {
namespace {

using generator::fill;
using generator::program_name;
using generator::say;
using generator::say_plural;
using generator::Wording;
using platform::Diagnostic;

// Both numbers are 0 because these problems concern a whole path or the program itself, not a
// place inside a file.
Diagnostic error_at(const std::string& path, std::string text, std::string cause = {}) {
  return {platform::Severity::error, path, 0, 0, std::move(text), std::move(cause)};
}

}  // namespace

// The cases whose text has no %1$s ignore `argument`, so callers may leave it at its empty
// default.
std::string usage_problem_text(UsageProblem problem, std::string_view argument) {
  constexpr Wording cli = Wording::command_line;
  switch (problem) {
    case UsageProblem::no_directories: return say(cli, "no input directory and no output directory given");
    case UsageProblem::no_output_directory: return say(cli, "no output directory given");
    case UsageProblem::extra_argument: return fill(say(cli, "one argument too many: '%1$s'"), {argument});
    case UsageProblem::empty_input_directory: return say(cli, "the input directory is an empty string");
    case UsageProblem::empty_output_directory: return say(cli, "the output directory is an empty string");
    case UsageProblem::unknown_option: return fill(say(cli, "unknown option '%1$s'"), {argument});
    case UsageProblem::ambiguous_option: return fill(say(cli, "option '%1$s' is ambiguous"), {argument});
    case UsageProblem::option_needs_argument:
      return fill(say(cli, "option '%1$s' requires an argument"), {argument});
    case UsageProblem::option_takes_no_argument:
      return fill(say(cli, "option '%1$s' doesn't allow an argument"), {argument});
    case UsageProblem::invalid_jobs:
      return fill(say(cli, "invalid number of threads: '%1$s' (a whole number from 1)"), {argument});
  }
  // Reached only by a value outside the enumeration. With no default above, a compiler can warn
  // when a new UsageProblem has no case.
  return {};
}

Diagnostic program_problem(std::string text, std::string cause) {
  return error_at(program_name, std::move(text), std::move(cause));
}

Diagnostic directory_not_made(const std::string& path, std::string reason) {
  return error_at(path, say(Wording::command_line, "cannot create directory"), std::move(reason));
}

Diagnostic standard_output_failed(std::string reason) {
  return program_problem(say(Wording::command_line, "write error on standard output"), std::move(reason));
}

std::string waiting_for_another_run(std::string_view dir) {
  // An empty `dir` is shown as ".", so that the message still names a place.
  return fill(say(Wording::command_line, "%1$s: waiting for another run writing to %2$s"),
              {program_name, dir.empty() ? std::string_view(".") : dir});
}

std::string manual_written(std::size_t entries, std::string_view out_dir, std::size_t warnings) {
  constexpr Wording cli = Wording::command_line;
  // Each count serves twice, to choose the form and as digits, and the two finished phrases then
  // go into the outer sentence. In English, 3 entries, 1 warning and "out" give "wrote the manual
  // of 3 entries to out (1 warning)".
  return fill(say(cli, "wrote the manual of %1$s to %2$s (%3$s)"),
              {fill(say_plural(cli, "%1$s entry", "%1$s entries", entries), {std::to_string(entries)}), out_dir,
               fill(say_plural(cli, "%1$s warning", "%1$s warnings", warnings), {std::to_string(warnings)})});
}

std::string pages_pruned(std::size_t removed) {
  return fill(say_plural(Wording::command_line, "removed %1$s old page", "removed %1$s old pages", removed),
              {std::to_string(removed)});
}

std::string pages_being_written(std::size_t written, std::size_t total) {
  return fill(say(Wording::command_line, "writing pages %1$s/%2$s"), {std::to_string(written), std::to_string(total)});
}

}  // namespace folianth_gen
