// folianth-gen INPUT_DIR OUTPUT_DIR: the generator window's run from a shell.
// Messages go to standard error, and so does the progress while the pages
// are written when it is a terminal; the exit status tells whether the
// manual was written.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include <unistd.h>

#include "app/cli/discarding_trace.h"
#include "app/cli/progress_line.h"
#include "generator/entry_list_error.h"
#include "generator/module1.h"
#include "platform/message_service.h"

namespace {

constexpr int exit_written = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void print_warning(const generator::UnmatchedReference& reference) {
  std::cerr << "doc1.xml:" << reference.line << ": 関連項目 \"" << reference.text
            << "\" に一致する項目がありません (" << reference.page << ")\n";
}

// The parser's complaint about the entry list, below the run's own message,
// as one line: "doc1.xml:LINE:COL: reason", without the place it has none.
void print_reason(const dom::ParseError& error) {
  std::string reason = error.reason;
  for (char& c : reason)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "doc1.xml";
  if (error.line > 0) std::cerr << ':' << error.line;
  if (error.line > 0 && error.linepos > 0) std::cerr << ':' << error.linepos;
  std::cerr << ": " << reason << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: folianth-gen INPUT_DIR OUTPUT_DIR\n";
    return exit_usage;
  }
  platform::StderrMessages messages;
  folianth_gen::DiscardingTrace trace;
  generator::Module1 module(messages, trace);
  folianth_gen::ProgressLine progress(std::cerr, ::isatty(STDERR_FILENO) == 1);
  module.on_pages_written = [&progress](std::size_t written, std::size_t total) { progress.update(written, total); };
  module.on_waiting_for_output_directory = [&module] {
    std::cerr << "waiting for another run writing to " << (module.out_dir.empty() ? "." : module.out_dir) << '\n';
  };
  generator::ManualReport report;
  try {
    report = module.run(argv[1], argv[2]);
  } catch (const generator::EntryListError& error) {
    progress.end();
    std::cerr << error.what() << '\n';
    print_reason(error.parse_error());
    return exit_failed;
  } catch (const std::exception& error) {
    progress.end();
    std::cerr << error.what() << '\n';
    return exit_failed;
  }
  progress.end();
  for (const auto& reference : report.unmatched) print_warning(reference);
  if (!report.written) return exit_failed;
  std::cout << report.entries << " 項目のマニュアルを " << module.out_dir << " に書き出しました (警告 "
            << report.unmatched.size() << " 件)\n";
  // Everything is written. Taking the entry list's tree down node by node
  // on the way out would cost a tenth of a run over unchanged pages; the
  // process's memory goes all at once instead.
  std::cout.flush();
  std::_Exit(exit_written);
}
