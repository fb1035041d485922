// The bytes are the entry list (doc1.xml); a whole run over it with small
// fixed skeletons. Errors the run reports are expected; a crash, a sanitizer
// report, a hang or a run that claims pages it did not write are findings.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_workspace.h"
#include "generator/entry_file_name.h"
#include "generator/module1.h"
#include "generator/run_error.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/manual_input.h"

namespace {

struct Workspace {
  testing_support::InputDir in;
  testing_support::TempDir out;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Workspace workspace;
  workspace.in.write("doc1.xml", fuzzing::as_text(data, size));
  fuzzing::empty_directory(workspace.out.path());

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  generator::ManualReport report;
  try {
    report = module.run(workspace.in.dir(), workspace.out.dir());
  } catch (const generator::RunError& error) {
    // With sound skeletons and a writable directory, the only errors are an
    // entry list that does not parse and one whose entries are misshapen;
    // both are found before anything is written.
    if (error.diagnostic().path != workspace.in.dir() + "doc1.xml") fuzzing::broken(error.what());
    if (!std::filesystem::is_empty(workspace.out.path())) fuzzing::broken("a refused entry list wrote pages");
    return 0;
  }
  if (!messages.texts.empty()) fuzzing::broken("a message about sound skeletons");
  if (!report.written) fuzzing::broken("a run without an error wrote nothing");
  // One "<br/>" per entry: the skeleton has none, and no title can make one.
  const std::string index = workspace.out.read("index.html");
  std::size_t breaks = 0;
  for (auto at = index.find("<br/>"); at != std::string::npos; at = index.find("<br/>", at + 1)) ++breaks;
  if (breaks != report.entries) fuzzing::broken("index.html does not list every entry");
  for (std::size_t number = 1; number <= report.entries; ++number) {
    if (!workspace.out.exists(generator::entry_file_name(number))) fuzzing::broken("an entry page is missing");
  }
  return 0;
}
