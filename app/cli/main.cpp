// folianth-gen INPUT_DIR OUTPUT_DIR: the generator window's run from a shell.
// Messages go to standard error; the exit status tells whether the manual
// was written.

#include <exception>
#include <iostream>

#include "app/cli/discarding_trace.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: folianth-gen INPUT_DIR OUTPUT_DIR\n";
    return exit_usage;
  }
  platform::StderrMessages messages;
  folianth_gen::DiscardingTrace trace;
  generator::Module1 module(messages, trace);
  generator::ManualReport report;
  try {
    report = module.run(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return exit_failed;
  }
  for (const auto& reference : report.unmatched) print_warning(reference);
  if (!report.written) return exit_failed;
  std::cout << report.entries << " 項目のマニュアルを " << module.out_dir << " に書き出しました (警告 "
            << report.unmatched.size() << " 件)\n";
  return exit_written;
}
