// folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR: the generator window's run
// from a shell. Problems go to standard error, one diagnostic line each, and
// so does the progress while the pages are written when it is a terminal;
// the summary goes to standard output; the exit status tells whether the
// manual was written.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/cli/command_line.h"
#include "app/cli/discarding_trace.h"
#include "app/cli/progress_line.h"
#include "generator/messages.h"
#include "generator/module1.h"
#include "generator/run_error.h"
#include "platform/diagnostic.h"
#include "platform/message_service.h"

namespace {

constexpr int exit_written = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// One diagnostic line on `out`, in one write: standard error is
// unbuffered, and a line must not be torn by another writer.
void print(std::ostream& out, const platform::Diagnostic& diagnostic) {
  const std::string line = platform::command_line_text(diagnostic) + '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
}

}  // namespace

int main(int argc, char** argv) {
  // The list is read and the pages written on several threads, each of
  // which would otherwise keep a heap of its own for what it allocated
  // briefly: two heaps hold a run's peak some 10 MB lower at 100,000
  // entries, at no measurable cost in time.
  mallopt(M_ARENA_MAX, 2);
  const folianth_gen::CommandLine command_line =
      folianth_gen::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!command_line.usage_error.empty()) {
    print(std::cerr, generator::program_problem(command_line.usage_error));
    std::cerr << folianth_gen::usage_text();
    return exit_usage;
  }
  if (command_line.help) {
    std::cout << folianth_gen::help_text();
    return exit_written;
  }
  if (command_line.version) {
    std::cout << generator::program_name << ' ' << FOLIANTH_VERSION << '\n';
    return exit_written;
  }

  // The run hands its problems over as values; nothing it does shows a box.
  platform::StderrMessages messages;
  folianth_gen::DiscardingTrace trace;
  generator::Module1 module(messages, trace, generator::Wording::command_line);
  folianth_gen::ProgressLine progress(std::cerr, !command_line.quiet && ::isatty(STDERR_FILENO) == 1);
  // Nothing after the run reads the entry list: an unchanged manual is left
  // as it stands, unparsed.
  module.skip_unchanged_manual = true;
  module.keep_entry_list = false;
  module.prune_stale_pages = command_line.prune;
  module.on_pages_written = [&progress](std::size_t written, std::size_t total) { progress.update(written, total); };
  module.on_waiting_for_output_directory = [&module] {
    std::cerr << generator::waiting_for_another_run(module.out_dir) << '\n';
  };
  generator::ManualReport report;
  try {
    report = module.run(command_line.input_dir, command_line.output_dir);
  } catch (const generator::RunError& error) {
    progress.end();
    print(std::cerr, error.diagnostic());
    return exit_failed;
  } catch (const std::exception& error) {
    progress.end();
    print(std::cerr, generator::program_problem(error.what()));
    return exit_failed;
  }
  progress.end();
  for (const auto& warning : report.warnings) print(std::cerr, warning);
  if (!report.written) return exit_failed;
  if (!command_line.quiet)
    std::cout << generator::manual_written(report.entries, module.out_dir, report.warnings.size()) << '\n';
  int status = exit_written;
  if (command_line.fatal_warnings && !report.warnings.empty()) status = exit_failed;
  if (command_line.prune) {
    for (const auto& failure : report.prune_failures) print(std::cerr, failure);
    if (!command_line.quiet) std::cout << generator::pages_pruned(report.pruned) << '\n';
    if (!report.prune_failures.empty()) status = exit_failed;
  }
  // Everything is written. What the run still holds (the entries' records
  // and titles, or the list's tree where the list was loaded as one) would
  // be freed one by one on the way out; the process's memory goes all
  // at once instead.
  std::cout.flush();
  std::_Exit(status);
}
