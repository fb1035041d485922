#include "generator/entries/entry_record.h"

#include "generator/pages/skeleton_placeholders.h"

namespace generator {
namespace {

std::uint8_t placeholder_filled_by(std::string_view entry_child) {
  for (std::size_t i = 0; i < std::size(content_placeholders); ++i)
    if (content_placeholders[i].entry_child == entry_child) return static_cast<std::uint8_t>(i);
  return EntryRecord::no_placeholder;
}

}  // namespace

void EntryRecord::add_child(std::string_view name, std::string_view text, int line, bool first) {
  const std::uint8_t placeholder = placeholder_filled_by(name);
  if (!first && placeholder == no_placeholder) return;
  if (first) has_first_ = true;
  children_.push_back({placeholder, line, texts_.size(), static_cast<std::uint32_t>(name.size()), text.size()});
  texts_ += name;
  texts_ += text;
}

bool EntryRecord::keeps(std::string_view name, bool first) {
  return first || placeholder_filled_by(name) != no_placeholder;
}

void EntryRecord::reserve(std::size_t children, std::size_t bytes) {
  children_.reserve(children);
  texts_.reserve(bytes);
}

EntryRecord record_of(const dom::NodePtr& entry) {
  EntryRecord record(entry->sourceLine());
  // Counted once: the walk covers the children the entry has now.
  dom::ChildList children = entry->childNodes();
  const std::size_t count = children.length();
  for (std::size_t i = 0; i < count; ++i) {
    const dom::NodePtr child = children.item(i);
    if (EntryRecord::keeps(child->nodeName(), i == 0))
      record.add_child(child->nodeName(), child->text(), child->sourceLine(), i == 0);
  }
  return record;
}

}  // namespace generator
