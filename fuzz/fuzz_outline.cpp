// The bytes are an entry list, read by the streamed reader. When it says the
// outline is exact, the tree of the document layer must load and hold the
// same children of the root, with the same texts and lines, in the same
// order. A difference is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dom/document.h"
#include "dom/outline/outline.h"
#include "fuzz/fuzz_workspace.h"
#include "tests/support/temp_dir.h"

namespace {

struct Seen {
  std::string name;
  int line;
  std::vector<std::string> children;  // name, text and line of each
  bool operator==(const Seen&) const = default;
};

Seen seen(const dom::OutlineElement& element) {
  Seen entry{std::string(element.name), element.line, {}};
  for (const dom::OutlineChild& child : element.children)
    entry.children.push_back(std::string(child.name) + '\n' + std::string(child.text) + '\n' +
                             std::to_string(child.line));
  return entry;
}

std::vector<Seen> from_tree(const dom::Document& doc) {
  std::vector<Seen> entries;
  dom::ChildList root_children = doc.documentElement()->childNodes();
  for (std::size_t i = 0; i < root_children.length(); ++i) {
    const dom::NodePtr element = root_children.item(i);
    Seen entry{element->nodeName(), element->sourceLine(), {}};
    dom::ChildList children = element->childNodes();
    for (std::size_t j = 0; j < children.length(); ++j) {
      const dom::NodePtr child = children.item(j);
      entry.children.push_back(child->nodeName() + '\n' + child->text() + '\n' + std::to_string(child->sourceLine()));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing_support::TempDir dir;
  dir.write("doc1.xml", fuzzing::as_text(data, size));
  const std::string path = dir.file("doc1.xml");

  std::vector<Seen> serial;
  const bool serial_whole = dom::read_outline(path, [&](const dom::OutlineElement& e) { serial.push_back(seen(e)); });
  if (serial_whole) {
    const dom::DocumentPtr doc = dom::Document::create();
    if (!doc->load(path)) fuzzing::broken("an exact outline of a document that does not load");
    if (from_tree(*doc) != serial) fuzzing::broken("an outline unlike the tree");
  }
  return 0;
}
