// folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR: the generator window's run
// from a shell. Problems go to standard error, one diagnostic line each, and
// so does the progress while the pages are written when it is a terminal or
// a console; the summary goes to standard output; the exit status tells
// whether the manual was written.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli_messages.h"
#include "app/cli/command_line.h"
#include "app/cli/discarding_trace.h"
#include "app/cli/output_directory.h"
#include "app/cli/progress_line.h"
#include "generator/messages.h"
#include "generator/run/module1.h"
#include "generator/run/run_error.h"
#include "platform/console.h"
#include "platform/diagnostic.h"
#include "platform/file_error.h"
#include "platform/heap_tuning.h"
#include "platform/locale_messages.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"
#include "platform/program_arguments.h"

namespace {

constexpr int exit_written = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// `text` (UTF-8) on `out` in the locale's character set, in one write:
// standard error is unbuffered, and a line must not be torn by another
// writer. Standard output is flushed once, at the end.
void put(std::ostream& out, const platform::LocaleText& locale_text, std::string_view text) {
  locale_text.write(out, text);
}

// One diagnostic line on `out`.
void print(std::ostream& out, const platform::LocaleText& locale_text, const platform::Diagnostic& diagnostic) {
  put(out, locale_text, platform::command_line_text(diagnostic) + '\n');
}

// Pushes out what standard output holds. A write that failed (a full disk,
// a closed descriptor) ends the program with a message and status 1, as GNU
// programs end: a caller must not take a lost summary or help for success.
int finish_standard_output(const platform::LocaleText& locale_text, int status) {
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
    const int failure = errno != 0 ? errno : EIO;
    print(std::cerr, locale_text, folianth_gen::standard_output_failed(platform::error_text(failure)));
    return exit_failed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The list is read and the pages written on several threads, each of
  // which would otherwise keep a heap of its own for what it allocated
  // briefly: two heaps hold a run's peak some 10 MB lower at 100,000
  // entries, at no measurable cost in time.
  platform::limit_thread_heaps(2);
  platform::use_the_users_language(generator::message_catalogues());
  const platform::LocaleText locale_text;
  const folianth_gen::CommandLine command_line =
      folianth_gen::parse_command_line(platform::program_arguments(argc, argv));
  if (!command_line.usage_error.empty()) {
    print(std::cerr, locale_text, folianth_gen::program_problem(command_line.usage_error));
    put(std::cerr, locale_text, folianth_gen::usage_text());
    return exit_usage;
  }
  if (command_line.help) {
    put(std::cout, locale_text, folianth_gen::help_text());
    return finish_standard_output(locale_text, exit_written);
  }
  if (command_line.version) {
    put(std::cout, locale_text, folianth_gen::version_text(FOLIANTH_VERSION));
    return finish_standard_output(locale_text, exit_written);
  }
  if (const auto problem = folianth_gen::make_output_directory(command_line.output_dir)) {
    print(std::cerr, locale_text, *problem);
    return exit_failed;
  }

  // The run hands its problems over as values; nothing it does shows a box.
  platform::StderrMessages messages;
  folianth_gen::DiscardingTrace trace;
  generator::Module1 module(messages, trace, generator::Wording::command_line);
  folianth_gen::ProgressLine progress(
      std::cerr, locale_text, !command_line.quiet && platform::standard_error_redraws_in_place());
  generator::RunOptions options;
  options.threads = command_line.jobs;
  if (command_line.html5) options.page_format = generator::PageFormat::html5;
  // Nothing after the run reads the entry list: an unchanged manual is left
  // as it stands, unparsed.
  options.skip_unchanged_manual = true;
  options.keep_entry_list = false;
  options.prune_stale_pages = command_line.prune;
  options.on_pages_written = [&progress](std::size_t written, std::size_t total) { progress.update(written, total); };
  options.on_waiting_for_output_directory = [&module, &locale_text] {
    put(std::cerr, locale_text, folianth_gen::waiting_for_another_run(module.out_dir) + '\n');
  };
  generator::ManualReport report;
  try {
    report = module.run(command_line.input_dir, command_line.output_dir, options);
  } catch (const generator::RunError& error) {
    progress.end();
    print(std::cerr, locale_text, error.diagnostic());
    return exit_failed;
  } catch (const std::exception& error) {
    progress.end();
    print(std::cerr, locale_text, folianth_gen::program_problem(error.what()));
    return exit_failed;
  }
  progress.end();
  for (const auto& warning : report.warnings) print(std::cerr, locale_text, warning);
  if (!report.written) return exit_failed;
  if (!command_line.quiet)
    put(std::cout, locale_text,
        folianth_gen::manual_written(report.entries, module.out_dir, report.warnings.size()) + '\n');
  int status = exit_written;
  if (command_line.fatal_warnings && !report.warnings.empty()) status = exit_failed;
  if (command_line.prune) {
    for (const auto& failure : report.prune_failures) print(std::cerr, locale_text, failure);
    if (!command_line.quiet) put(std::cout, locale_text, folianth_gen::pages_pruned(report.pruned) + '\n');
    if (!report.prune_failures.empty()) status = exit_failed;
  }
  // Everything is written. What the run still holds (the entries' records
  // and titles, or the list's tree where the list was loaded as one) would
  // be freed one by one on the way out; the process's memory goes all
  // at once instead.
  std::_Exit(finish_standard_output(locale_text, status));
}
