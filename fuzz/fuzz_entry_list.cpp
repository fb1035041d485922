// The bytes are the entry list (doc1.xml); a whole run over it with small
// fixed skeletons. Errors the run reports are expected; a crash, a sanitizer
// report, a hang or a run that claims pages it did not write are findings.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz/fuzz_workspace.h"
#include "generator/entry_file_name.h"
#include "generator/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"

namespace {

struct Workspace {
  Workspace() {
    in.write("index-skel.xml", "<html><body><BLOCKQUOTE/></body></html>");
    in.write("cont-skel2.xml",
             "<html><body><h1><mokuji/></h1><rarguments/><rdescription/><rfile/><p><link/></p></body></html>");
  }
  testing_support::TempDir in;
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
  } catch (const std::runtime_error&) {
    return 0;
  }
  // The skeletons are sound, so a run that throws nothing has written the
  // whole manual.
  if (!report.written) fuzzing::broken("a run without an error wrote nothing");
  if (!workspace.out.exists("index.html")) fuzzing::broken("no index.html");
  for (std::size_t number = 1; number <= report.entries; ++number) {
    if (!workspace.out.exists(generator::entry_file_name(number))) fuzzing::broken("an entry page is missing");
  }
  return 0;
}
