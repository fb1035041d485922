// The bytes are the content skeleton (cont-skel2.xml): a run builds every
// page from it, each of which must be the page the procedure builds, one
// skeleton operation after the other on a fresh load of the skeleton; then
// each operation is applied to the skeleton directly.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_workspace.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"
#include "tests/support/manual_input.h"
#include "tests/support/procedure_pages.h"

namespace {

struct Workspace {
  Workspace() {
    in.write("index-skel.xml", testing_support::index_skeleton);
    in.write("doc1.xml",
             "<list>"
             "<e><title>open</title><arguments>name</arguments><description>Opens &amp; reads.</description>"
             "<file>a.c</file><seealso>close</seealso><seealso>missing</seealso></e>"
             "<e><title>close</title><seealso>open</seealso></e>"
             "<e><name>third</name></e>"
             "<e><file>f</file><title>late</title><seealso>late</seealso><file>g</file></e>"
             "<e><seealso>open</seealso><description>d</description><title>t</title><arguments>a</arguments></e>"
             "</list>");
  }
  testing_support::TempDir in;
  testing_support::TempDir out;
};

// Each operation on its own, as a skeleton is used by the page pass; an
// error one reports does not stop the next. An operation that says it put
// its placeholder away must have left no element of that name.
template <typename Operation>
void attempt(const skeleton::xml_skelton& page, const char* placeholder, Operation operation) {
  try {
    if (!operation() || !placeholder) return;
  } catch (const std::runtime_error&) {
    return;
  }
  if (page.getDoc()->getElementsByTagName(placeholder).length() != 0) fuzzing::broken(placeholder);
}

void drive_skeleton(const Workspace& workspace) {
  platform::RecordedMessages messages;
  skeleton::xml_skelton page(messages);
  const std::string skeleton_path = workspace.in.file("cont-skel2.xml");
  const bool loaded = page.load(skeleton_path);
  if (loaded != (page.getTop() != nullptr)) fuzzing::broken("a loaded skeleton without a root, or the reverse");

  for (const char* name : {"mokuji", "rarguments", "rdescription", "rfile", "link", "html"}) {
    dom::NodePtr found;
    page.search_element(name, found);
  }
  attempt(page, "mokuji", [&] { return page.replace_emptag_to_text("mokuji", "title <&>"); });
  attempt(page, "rarguments", [&] { return page.replace_element("rarguments", "pre", "a\nb"); });
  attempt(page, "rdescription", [&] { return page.replace_element("rdescription", "pre", ""); });
  attempt(page, nullptr, [&] { return page.add_a_link("a001.html", "first", ""); });
  attempt(page, nullptr, [&] { return page.add_a_link("", "second", " | "); });
  attempt(page, "link", [&] { return page.add_links({"one", "a001.html", "two", ""}); });
  attempt(page, nullptr, [&] { return page.save(workspace.out.file("direct.html")); });

  // The same skeleton, its link placeholder given an empty list.
  skeleton::xml_skelton again(messages);
  if (again.load(skeleton_path)) {
    attempt(again, "link", [&] { return again.add_links({}); });
    attempt(again, nullptr, [&] { return again.save(workspace.out.file("direct.html")); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Workspace workspace;
  workspace.in.write("cont-skel2.xml", fuzzing::as_text(data, size));
  fuzzing::empty_directory(workspace.out.path());

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  bool written = false;
  try {
    written = module.run(workspace.in.dir(), workspace.out.dir()).written;
  } catch (const std::runtime_error&) {
  }
  if (written) {
    static const testing_support::ProcedurePages procedure(workspace.in.file("doc1.xml"));
    for (const auto& [name, bytes] : procedure.pages(workspace.in.file("cont-skel2.xml")))
      if (workspace.out.read(name) != bytes) fuzzing::broken(name.c_str());
  }
  drive_skeleton(workspace);
  return 0;
}
