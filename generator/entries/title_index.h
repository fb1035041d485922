#pragma once
// Titles of an entry list, for the see-also lookup of the page pass: each
// title leads to the file name of the first entry in document order that
// bears it, as a walk over the list from its start would find it.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // its node bore when the tree was indexed); no string when no entry bears
  // the title.
  // Pages made at once on several threads look their links up here without
  // touching the shared nodes.
  const std::string* filename_of(std::string_view title) const;

 private:
  struct TitleHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view title) const { return std::hash<std::string_view>{}(title); }
  };
  void add(std::string_view title, const std::string& filename, int line);

  struct Found {
    std::string filename;
    int line;
  };
  std::unordered_map<std::string, Found, TitleHash, std::equal_to<>> entry_by_title_;
  std::vector<RepeatedTitle> repeated_titles_;
};

}  // namespace generator
