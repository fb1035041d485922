// The bytes are a stylesheet and a source document, split at the first NUL
// byte (so the stylesheet is never UTF-16; the source may be); the template
// applier runs over the source as the bench's template test runs it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/bench_actions.h"
#include "fuzz/fuzz_workspace.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing_support::TempDir dir;
  const std::string_view bytes = fuzzing::as_text(data, size);
  const std::size_t split = bytes.find('\0');
  if (split == std::string_view::npos) return 0;
  dir.write("t.xsl", bytes.substr(0, split));
  dir.write("t.xml", bytes.substr(split + 1));

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  bench::BenchActions bench(module, messages, trace);
  if (!bench.xsl_skel().load(dir.file("t.xsl"))) return 0;
  skeleton::xml_skelton source(messages);
  if (!source.load(dir.file("t.xml"))) return 0;
  bench.work_doc = source.getDoc();

  const dom::NodePtr source_root = bench.work_doc->documentElement();
  const std::string source_before = source_root->xml();
  const std::string sheet_before = bench.xsl_skel().getTop()->xml();
  // Once both documents have loaded, nothing the templates hold is an error:
  // a marker that cannot be filled ends its template quietly.
  dom::NodePtr result;
  bench.apply_toplevel(source_root, result);
  if (!result) fuzzing::broken("no result node");
  for (std::size_t i = 0; i < result->childNodes().length(); ++i) trace.write(result->childNodes().item(i)->xml());
  if (source_root->xml() != source_before) fuzzing::broken("the source changed");
  if (bench.xsl_skel().getTop()->xml() != sheet_before) fuzzing::broken("the stylesheet changed");
  return 0;
}
