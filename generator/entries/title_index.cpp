#include "generator/entries/title_index.h"

namespace generator {

bool is_entry(const dom::NodePtr& node) {
  return node && node->nodeType() == dom::NODE_ELEMENT && node->hasChildNodes();
}

std::string entry_title(const dom::NodePtr& entry) { return entry->childNodes().item(0)->text(); }

std::string entry_filename(const dom::NodePtr& entry) {
  dom::NodePtr attribute = entry->attributes().getNamedItem("filename");
  return attribute ? attribute->nodeValue() : std::string();
}

TitleIndex::TitleIndex(const dom::NodePtr& list_root) {
  if (!list_root) return;
  dom::ChildList entries = list_root->childNodes();
  const std::size_t count = entries.length();
  entry_by_title_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (!is_entry(entry)) continue;
    add(entry_title(entry), entry_filename(entry), entry->sourceLine());
  }
}

TitleIndex::TitleIndex(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames) {
  entry_by_title_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].has_children()) add(entries[i].title(), filenames[i], entries[i].line());
}

void TitleIndex::add(std::string_view title, const std::string& filename, int line) {
  // try_emplace keeps the entry already there: the first in document order
  // wins.
  const auto [found, added] = entry_by_title_.try_emplace(std::string(title), Found{filename, line});
  if (!added) repeated_titles_.push_back({line, found->second.line, found->first});
}

const std::string* TitleIndex::filename_of(std::string_view title) const {
  auto found = entry_by_title_.find(title);
  return found == entry_by_title_.end() ? nullptr : &found->second.filename;
}

}  // namespace generator
