// folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR: the generator window's run
// from a shell. Problems go to standard error, one diagnostic line each, and
// so does the progress while the pages are written when it is a terminal;
// the summary goes to standard output; the exit status tells whether the
// manual was written.

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/cli/command_line.h"
#include "app/cli/discarding_trace.h"
#include "app/cli/progress_line.h"
#include "app/cli/run_diagnostics.h"
#include "app/cli/stale_pages.h"
#include "generator/entry_list_error.h"
#include "generator/module1.h"

namespace {

using folianth_gen::print;

constexpr int exit_written = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

platform::Diagnostic program_error(const std::string& text, const std::string& cause = {}) {
  return {platform::Severity::error, folianth_gen::program_name, 0, 0, text, cause};
}

// Removes the pages an earlier, larger run left beside a manual of
// `entries` entries; false when one of them could not be removed.
bool prune(const folianth_gen::RunPlaces& places, std::size_t entries, bool quiet) {
  std::vector<std::string> stale;
  try {
    stale = folianth_gen::stale_pages(places.output_dir(), entries);
  } catch (const std::filesystem::filesystem_error& error) {
    print(std::cerr, {platform::Severity::error, places.output_dir(), 0, 0, "cannot list the old pages",
                      error.code().message()});
    return false;
  }
  std::size_t removed = 0;
  bool all_removed = true;
  for (const std::string& name : stale) {
    const std::string path = folianth_gen::user_path(places.output_dir(), name);
    if (::unlink(path.c_str()) == 0) {
      ++removed;
    } else {
      print(std::cerr, {platform::Severity::error, path, 0, 0, "cannot remove",
                        std::generic_category().message(errno)});
      all_removed = false;
    }
  }
  if (!quiet) std::cout << "古いページを " << removed << " 個削除しました\n";
  return all_removed;
}

}  // namespace

int main(int argc, char** argv) {
  const folianth_gen::CommandLine command_line =
      folianth_gen::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!command_line.usage_error.empty()) {
    print(std::cerr, program_error(command_line.usage_error));
    std::cerr << folianth_gen::usage_text();
    return exit_usage;
  }
  if (command_line.help) {
    std::cout << folianth_gen::help_text();
    return exit_written;
  }
  if (command_line.version) {
    std::cout << folianth_gen::program_name << ' ' << FOLIANTH_VERSION << '\n';
    return exit_written;
  }

  const folianth_gen::RunPlaces places(command_line.input_dir, command_line.output_dir);
  folianth_gen::DiagnosticMessages messages(places, std::cerr);
  folianth_gen::DiscardingTrace trace;
  generator::Module1 module(messages, trace);
  folianth_gen::ProgressLine progress(std::cerr, !command_line.quiet && ::isatty(STDERR_FILENO) == 1);
  module.on_pages_written = [&progress](std::size_t written, std::size_t total) { progress.update(written, total); };
  module.on_waiting_for_output_directory = [&module] {
    std::cerr << "waiting for another run writing to " << (module.out_dir.empty() ? "." : module.out_dir) << '\n';
  };
  generator::ManualReport report;
  try {
    report = module.run(command_line.input_dir, command_line.output_dir);
  } catch (const generator::EntryListError& error) {
    progress.end();
    print(std::cerr, places.of_entry_list_error(error));
    return exit_failed;
  } catch (const platform::FileError& error) {
    progress.end();
    print(std::cerr, places.of_file_error(error));
    return exit_failed;
  } catch (const std::exception& error) {
    progress.end();
    print(std::cerr, places.of_message(error.what()));
    return exit_failed;
  }
  progress.end();
  for (const auto& reference : report.unmatched) print(std::cerr, places.of_unmatched(reference));
  if (!report.written) return exit_failed;
  if (!command_line.quiet) {
    std::cout << report.entries << " 項目のマニュアルを " << module.out_dir << " に書き出しました (警告 "
              << report.unmatched.size() << " 件)\n";
  }
  int status = exit_written;
  if (command_line.fatal_warnings && !report.unmatched.empty()) status = exit_failed;
  if (command_line.prune && !prune(places, report.entries, command_line.quiet)) status = exit_failed;
  // Everything is written. Taking the entry list's tree down node by node
  // on the way out would cost a tenth of a run over unchanged pages; the
  // process's memory goes all at once instead.
  std::cout.flush();
  std::_Exit(status);
}
