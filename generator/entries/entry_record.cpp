/*
 * Packs the children an entry's page needs into one string, with a table of offsets and sizes
 * beside it. One lookup, placeholder_filled_by, decides for keeps, kept_bytes and add_child alike,
 * so room counted beforehand matches what is stored. record_of fills a record from a tree node,
 * passing its children in document order because the first is treated apart.
 */
#include "generator/entries/entry_record.h"

#include <limits>
#include <stdexcept>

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
  const std::size_t kept = kept_bytes(name, text, first);
  // Subtracting from the limit avoids an overflowing sum, and keeps every offset and size within
  // 32 bits.
  if (kept > std::numeric_limits<std::uint32_t>::max() - texts_.size())
    throw std::length_error("the texts of an entry pass 4 GiB");
  if (first) has_first_ = true;
  // The name goes in before the offset is taken, so the offset doubles as the name's length. A
  // first child "name" holding "third" that fills no placeholder gives "namethird", offset 4, size
  // 5.
  if (placeholder == no_placeholder) texts_ += name;
  children_.push_back({static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size()), line,
                       placeholder});
  texts_ += text;
}

std::size_t EntryRecord::kept_bytes(std::string_view name, std::string_view text, bool first) {
  const std::uint8_t placeholder = placeholder_filled_by(name);
  if (!first && placeholder == no_placeholder) return 0;
  return (placeholder == no_placeholder ? name.size() : 0) + text.size();
}

std::string_view EntryRecord::name_of(const Child& child) const {
  if (child.placeholder != no_placeholder) return content_placeholders[child.placeholder].entry_child;
  // The first child, whose name leads the texts.
  return {texts_.data(), child.offset};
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
