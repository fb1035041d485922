// The bytes are the entry list (doc1.xml); a whole run over it with small
// fixed skeletons, once over the list's tree and once as folianth-gen reads
// it, straight into records. Errors the run reports are expected; a crash, a
// sanitizer report, a hang, a run that claims pages it did not write, or two
// runs that differ in a byte or a message are findings, and so is a page
// other than the one the procedure builds, one skeleton operation after the
// other on a fresh load of the skeleton.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_workspace.h"
#include "generator/entries/page_names.h"
#include "generator/run/module1.h"
#include "generator/run/run_error.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/manual_input.h"
#include "tests/support/procedure_pages.h"

namespace {

struct Workspace {
  testing_support::InputDir in;
  testing_support::TempDir out;
  testing_support::TempDir out_from_records;
};

struct Outcome {
  std::optional<platform::Diagnostic> refusal;
  std::vector<platform::Diagnostic> warnings;
  std::map<std::string, std::string> files;
};

// A run as folianth-gen makes it, into `out`.
Outcome run_from_records(const Workspace& workspace) {
  fuzzing::empty_directory(workspace.out_from_records.path());
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  generator::RunOptions options;
  options.keep_entry_list = false;
  Outcome outcome;
  try {
    outcome.warnings = module.run(workspace.in.dir(), workspace.out_from_records.dir(), options).warnings;
  } catch (const generator::RunError& error) {
    outcome.refusal = error.diagnostic();
  }
  for (const auto& file : std::filesystem::directory_iterator(workspace.out_from_records.path())) {
    const std::string name = file.path().filename().string();
    if (name != ".folianth-run") outcome.files[name] = workspace.out_from_records.read(name);
  }
  return outcome;
}

// `warnings` with the output directory's name in their texts replaced.
std::vector<platform::Diagnostic> named_alike(std::vector<platform::Diagnostic> warnings, const std::string& from,
                                              const std::string& to) {
  for (auto& warning : warnings) warning.text = testing_support::replaced(warning.text, from, to);
  return warnings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Workspace workspace;
  workspace.in.write("doc1.xml", fuzzing::as_text(data, size));
  fuzzing::empty_directory(workspace.out.path());

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  generator::ManualReport report;
  const Outcome from_records = run_from_records(workspace);
  try {
    report = module.run(workspace.in.dir(), workspace.out.dir());
  } catch (const generator::RunError& error) {
    // With sound skeletons and a writable directory, the only errors are an
    // entry list that does not parse and one whose entries are misshapen;
    // both are found before anything is written.
    if (error.diagnostic().path != workspace.in.dir() + "doc1.xml") fuzzing::broken(error.what());
    if (!std::filesystem::is_empty(workspace.out.path())) fuzzing::broken("a refused entry list wrote pages");
    if (from_records.refusal != error.diagnostic()) fuzzing::broken("refused otherwise when read into records");
    return 0;
  }
  if (from_records.refusal) fuzzing::broken("refused only when read into records");
  if (named_alike(from_records.warnings, workspace.out_from_records.dir(), workspace.out.dir()) != report.warnings)
    fuzzing::broken("other warnings when read into records");
  std::size_t files = 0;
  for (const auto& file : std::filesystem::directory_iterator(workspace.out.path()))
    files += file.path().filename() != ".folianth-run";
  if (files != from_records.files.size()) fuzzing::broken("other files from records");
  for (const auto& [name, bytes] : from_records.files) {
    if (!workspace.out.exists(name) || workspace.out.read(name) != bytes) fuzzing::broken("other files from records");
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
  const testing_support::ProcedurePages procedure(workspace.in.file("doc1.xml"));
  if (!procedure.loaded()) fuzzing::broken("a list the run read that the procedure cannot load");
  for (const auto& [name, bytes] : procedure.pages(workspace.in.file("cont-skel2.xml")))
    if (workspace.out.read(name) != bytes) fuzzing::broken("a page other than the procedure's");
  return 0;
}
