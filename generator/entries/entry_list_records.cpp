#include "generator/entries/entry_list_records.h"

namespace generator {
namespace {

template <class Read>
std::optional<std::vector<EntryRecord>> records_of(Read read) {
  std::vector<EntryRecord> entries;
  bool all_have_children = true;
  const bool whole = read([&](const dom::OutlineElement& element) {
    // Room made once for what is kept: a record lives to the end of the run.
    std::size_t kept = 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < element.children.size(); ++i) {
      const dom::OutlineChild& child = element.children[i];
      if (!EntryRecord::keeps(child.name, i == 0)) continue;
      ++kept;
      bytes += EntryRecord::kept_bytes(child.name, child.text, i == 0);
    }
    EntryRecord& entry = entries.emplace_back(element.line);
    entry.reserve(kept, bytes);
    for (std::size_t i = 0; i < element.children.size(); ++i) {
      const dom::OutlineChild& child = element.children[i];
      entry.add_child(child.name, child.text, child.line, i == 0);
    }
    all_have_children = all_have_children && entry.has_children();
  });
  // An entry without a title is refused with the place the tree gives.
  if (!whole || !all_have_children) return std::nullopt;
  return entries;
}

}  // namespace

std::optional<std::vector<EntryRecord>> read_entry_records(const platform::InputFile& list) {
  return records_of([&](const auto& use) { return dom::read_outline(list, use); });
}

std::optional<std::vector<EntryRecord>> read_entry_records(const platform::InputFile& list,
                                                           std::span<const dom::FileRange> ranges) {
  return records_of([&](const auto& use) { return dom::read_outline_ranges(list, ranges, use); });
}

}  // namespace generator
