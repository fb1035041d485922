#pragma once
// Titles of an entry list, for the see-also lookup of the page pass: each
// title leads to the file name of the first entry in document order that
// bears it, as a walk over the list from its start would find it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"
#include "generator/entries/entry_record.h"

namespace generator {

// An entry: an element among the children of the list's root that has a
// first child, whose text is the entry's title.
bool is_entry(const dom::NodePtr& node);
std::string entry_title(const dom::NodePtr& entry);
// The entry's "filename" attribute as it stands now, "" without one.
std::string entry_filename(const dom::NodePtr& entry);

// An entry whose title an earlier entry bears already: the see-also
// references to it lead to that first one.
struct RepeatedTitle {
  int line = 0;        // of the entry
  int first_line = 0;  // of the first entry bearing the title
  std::string title;
};

class TitleIndex {
 public:
  // Indexes the entries under `list_root`; no node gives an empty index.
  explicit TitleIndex(const dom::NodePtr& list_root);
  // Indexes `entries`, whose pages are named by `filenames` position by
  // position.
  TitleIndex(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames);

  // The entries whose title an earlier one bears, in entry order.
  const std::vector<RepeatedTitle>& repeated_titles() const { return repeated_titles_; }

  // The file name of the first entry titled exactly `title`, as the index
  // was given it (the name beside its record, or the "filename" attribute
  // its node bore when the tree was indexed); nothing when no entry bears
  // the title. The text lives as long as the index.
  // Pages made at once on several threads look their links up here without
  // touching the shared nodes.
  std::optional<std::string_view> filename_of(std::string_view title) const;

 private:
  // The titles and file names of the indexed entries, one after the other
  // in one text, and a table of the first entry of each title, open
  // addressed: a few bytes an entry, made and let go of at once.
  struct Indexed {
    std::size_t at;            // of the title in texts_, the file name after it
    std::uint32_t title_size;
    std::uint32_t filename_size;
  };
  // Makes room for at most `count` entries, before the first is added.
  void reserve(std::size_t count);
  void add(std::string_view title, std::string_view filename, int line);
  std::string_view title_of(const Indexed& entry) const { return {texts_.data() + entry.at, entry.title_size}; }
  // The slot of `title`: the one holding it, or the empty one where it
  // would go.
  std::size_t slot_of(std::string_view title) const;

  std::string texts_;
  std::vector<Indexed> indexed_;
  std::vector<int> lines_;  // of the indexed entries, for the repeated titles
  // Per slot 1 + the position in indexed_ of the title it holds, 0 for an
  // empty slot; twice as many slots as titles at least.
  std::vector<std::uint32_t> slots_;
  std::vector<RepeatedTitle> repeated_titles_;
};

}  // namespace generator
