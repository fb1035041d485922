// The bytes are an entry list, read by the streamed reader. When it says the
// outline is exact, the tree of the document layer must load and hold the
// same children of the root, with the same texts and lines, in the same
// order; and where the scan of the markup cuts the bytes into the root's
// children, there is one piece per child, and each piece read alone between
// the bytes before the first and after the last gives that child, its lines
// counted from the piece. A difference is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dom/document.h"
#include "dom/outline/outline.h"
#include "dom/outline/root_child_spans.h"
#include "platform/input_file.h"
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

// Each piece the scan cuts, read alone in the document's context, against
// the outline of the whole.
void check_pieces(const std::string& path, std::string_view bytes, const std::vector<Seen>& whole) {
  dom::RootChildScanner scanner;
  std::vector<std::size_t> ends;
  scanner.feed(bytes, ends);
  if (!scanner.finished()) return;
  if (ends.size() != whole.size()) fuzzing::broken("pieces other than the root's children");
  const platform::InputFile file = platform::InputFile::open(path);
  const std::uint64_t prolog = scanner.content_begin();
  const std::uint64_t tail = ends.empty() ? prolog : ends.back();
  std::uint64_t begin = prolog;
  int lines_before = 0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const dom::FileRange ranges[] = {{0, prolog}, {begin, ends[i] - begin}, {tail, bytes.size() - tail}};
    std::vector<Seen> alone;
    if (!dom::read_outline_ranges(file, ranges, [&](const dom::OutlineElement& e) { alone.push_back(seen(e)); }))
      fuzzing::broken("a piece that does not read alone");
    if (alone.size() != 1) fuzzing::broken("a piece of other than one child");
    Seen placed = alone.front();
    placed.line += lines_before;
    for (std::string& child : placed.children) {
      const std::size_t line_at = child.rfind('\n') + 1;
      child = child.substr(0, line_at) + std::to_string(std::stoi(child.substr(line_at)) + lines_before);
    }
    if (placed != whole[i]) fuzzing::broken("a piece read alone unlike the child");
    for (std::uint64_t at = begin; at < ends[i]; ++at) lines_before += bytes[at] == '\n';
    begin = ends[i];
  }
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
    check_pieces(path, fuzzing::as_text(data, size), serial);
  }
  return 0;
}
