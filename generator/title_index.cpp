/*
 * Maps the title of each entry in a list to its file name, read once when the index is built;
 * later changes to the attribute do not show in it.
 */
#include "generator/title_index.h"

namespace generator {

bool is_entry(const dom::NodePtr& node) {
  return node && node->nodeType() == dom::NODE_ELEMENT && node->hasChildNodes();
}

// Call only after is_entry has accepted the node, as the first child is used unchecked.
std::string entry_title(const dom::NodePtr& entry) { return entry->childNodes().item(0)->text(); }

std::string entry_filename(const dom::NodePtr& entry) {
  dom::NodePtr attribute = entry->attributes().getNamedItem("filename");
  return attribute ? attribute->nodeValue() : std::string();
}

TitleIndex::TitleIndex(const dom::NodePtr& list_root) {
  if (!list_root) return;
  dom::ChildList entries = list_root->childNodes();
  const std::size_t count = entries.length();
  filename_by_title_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    // try_emplace keeps the file name already there: the first entry in
    // document order wins.
    if (is_entry(entry)) filename_by_title_.try_emplace(entry_title(entry), entry_filename(entry));
  }
}

// Null means no such title, while an empty string means an entry without a file name. The pointer
// refers into the index and must not outlive it.
const std::string* TitleIndex::filename_of(std::string_view title) const {
  auto found = filename_by_title_.find(title);
  return found == filename_by_title_.end() ? nullptr : &found->second;
}

}  // namespace generator
