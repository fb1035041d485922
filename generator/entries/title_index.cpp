/*
 * Maps each title to the file name of the first entry bearing it, through an open-addressed hash
 * table over one shared string. Both constructors reserve the table first and then add entries in
 * list order, which is what makes the first bearer win. Later bearers are only recorded as
 * repeated titles. Lookups change nothing.
 */
#include "generator/entries/title_index.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace generator {
namespace {

std::size_t hash_of(std::string_view title) { return std::hash<std::string_view>{}(title); }

}  // namespace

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
  reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (!is_entry(entry)) continue;
    add(entry_title(entry), entry_filename(entry), entry->sourceLine());
  }
}

// `filenames` must hold a name for every entry, even one without children, since the sum below
// reads them all.
TitleIndex::TitleIndex(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames) {
  reserve(entries.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) bytes += entries[i].title().size() + filenames[i].size();
  texts_.reserve(bytes);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].has_children()) add(entries[i].title(), filenames[i], entries[i].line());
}

// Room is made for every entry at once: the table never fills past half.
void TitleIndex::reserve(std::size_t count) {
  indexed_.reserve(count);
  lines_.reserve(count);
  // The size stays a power of two, as the mask in slot_of requires: 8 entries keep 16 slots, 9
  // need 18 and get 32.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  slots_.assign(slots, 0);
}

std::size_t TitleIndex::slot_of(std::string_view title) const {
  const std::size_t mask = slots_.size() - 1;
  // Probing wraps round at the end of the table and stops because some slot is always empty.
  for (std::size_t slot = hash_of(title) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0 || title_of(indexed_[held - 1]) == title) return slot;
  }
}


void TitleIndex::add(std::string_view title, std::string_view filename, int line) {
  const std::size_t slot = slot_of(title);
  if (const std::uint32_t held = slots_[slot]) {
    // The first in document order keeps the title.
    repeated_titles_.push_back({line, lines_[held - 1], std::string(title)});
    return;
  }
  // The bound on the count lets position + 1 fit a 32-bit slot.
  if (indexed_.size() >= std::numeric_limits<std::uint32_t>::max() / 4 ||
      title.size() > std::numeric_limits<std::uint32_t>::max() ||
      filename.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many or too long titles to index");
  // Taken before the texts are appended: "open" with "a001.html" in an empty index gives at 0 and
  // sizes 4 and 9, so the file name starts at 4.
  indexed_.push_back({texts_.size(), static_cast<std::uint32_t>(title.size()),
                      static_cast<std::uint32_t>(filename.size())});
  lines_.push_back(line);
  texts_ += title;
  texts_ += filename;
  slots_[slot] = static_cast<std::uint32_t>(indexed_.size());
}

std::optional<std::string_view> TitleIndex::filename_of(std::string_view title) const {
  // An index made from no root has no table, and slot_of needs at least one slot.
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t held = slots_[slot_of(title)];
  if (held == 0) return std::nullopt;
  const Indexed& found = indexed_[held - 1];
  return std::string_view(texts_.data() + found.at + found.title_size, found.filename_size);
}

}  // namespace generator
