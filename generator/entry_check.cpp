#include "generator/entry_check.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/messages.h"
#include "generator/run_error.h"
#include "generator/skeleton_placeholders.h"
#include "generator/title_index.h"

namespace generator {
namespace {

// The first C1 control character in `text` (UTF-8), or 0. In UTF-8 they
// are the two bytes C2 80 to C2 9F.
char32_t first_control_character(std::string_view text) {
  for (std::size_t at = text.find('\xc2'); at != std::string_view::npos; at = text.find('\xc2', at + 1)) {
    if (at + 1 < text.size()) {
      const auto second = static_cast<unsigned char>(text[at + 1]);
      if (second >= 0x80 && second <= 0x9f) return second;
    }
  }
  return 0;
}

// The first C1 control character in the text of `node` and its
// descendants, or 0. Without recursion: an entry's text may nest as deep as
// the parser lets it.
char32_t first_control_character_under(const dom::NodePtr& node) {
  std::vector<dom::NodePtr> pending{node};
  while (!pending.empty()) {
    const dom::NodePtr next = std::move(pending.back());
    pending.pop_back();
    if (const char32_t found = first_control_character(next->nodeValue())) return found;
    const dom::ChildList children = next->childNodes();
    for (std::size_t i = children.length(); i-- > 0;) pending.push_back(children.item(i));
  }
  return 0;
}

// True for the children whose text a page or the index shows: the title
// (the first child, whatever its name) and those that fill a placeholder.
bool reaches_a_page(std::size_t position, const dom::Node& child) {
  if (position == 0) return true;
  for (const ContentPlaceholder& placeholder : content_placeholders)
    if (child.nodeName() == placeholder.entry_child) return true;
  return false;
}

}  // namespace

void check_entries(const dom::NodePtr& root, const std::string& path) {
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (entry->nodeType() != dom::NODE_ELEMENT) throw RunError(entry_not_an_element(path, i + 1, *entry));
    if (!entry->hasChildNodes()) throw RunError(entry_without_title(path, i + 1, *entry));
  }
}

void warn_about_entries(const dom::NodePtr& root, const std::string& path, std::vector<platform::Diagnostic>& warnings) {
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  std::unordered_map<std::string, int> first_line_of_title;
  first_line_of_title.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const dom::NodePtr entry = entries.item(i);
    const int line = entry->sourceLine();
    std::string title = entry_title(entry);
    const auto [first, added] = first_line_of_title.try_emplace(std::move(title), line);
    if (!added) warnings.push_back(duplicate_title(path, line, first->first, first->second));

    const dom::ChildList children = entry->childNodes();
    const std::size_t child_count = children.length();
    for (std::size_t c = 0; c < child_count; ++c) {
      const dom::NodePtr child = children.item(c);
      if (!reaches_a_page(c, *child)) continue;
      if (const char32_t found = first_control_character_under(child)) {
        warnings.push_back(control_character(path, line, child->nodeName(), found));
        break;
      }
    }
  }
}

}  // namespace generator
