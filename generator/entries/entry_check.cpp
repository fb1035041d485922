#include "generator/entries/entry_check.h"

#include <algorithm>
#include <string>

#include "generator/messages.h"
#include "generator/run/run_error.h"

namespace generator {
namespace {

// The line an author finds a node on. The parser notes a text's line where
// it has read the text (up to the markup after it), so a text is placed at
// the line of its first character that is not white space, counted back
// from there.
int line_shown(const dom::Node& node) {
  const int noted = node.sourceLine();
  if (node.nodeType() != dom::NODE_TEXT || noted <= 0) return noted;
  const std::string& text = node.nodeValue();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return noted;
  const auto later_lines = std::count(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), '\n');
  return std::max(1, noted - static_cast<int>(later_lines));
}

}  // namespace

void check_entries(Wording wording, const dom::NodePtr& root, const std::string& path) {
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (entry->nodeType() != dom::NODE_ELEMENT)
      throw RunError(entry_not_an_element(wording, path, i + 1, *entry, line_shown(*entry)));
    if (!entry->hasChildNodes()) throw RunError(entry_without_title(wording, path, i + 1, *entry));
  }
}

}  // namespace generator
