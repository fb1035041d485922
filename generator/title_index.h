#pragma once
// Titles of an entry list, for the see-also lookup of the page pass: each
// title leads to the first entry in document order that bears it, as a walk
// over the list from its start would find it.

#include <string>
#include <string_view>
#include <unordered_map>

#include "dom/node.h"

namespace generator {

// An entry: an element among the children of the list's root that has a
// first child, whose text is the entry's title.
bool is_entry(const dom::NodePtr& node);
std::string entry_title(const dom::NodePtr& entry);
// The entry's "filename" attribute as it stands now, "" without one.
std::string entry_filename(const dom::NodePtr& entry);

class TitleIndex {
 public:
  // Indexes the entries under `list_root`; no node gives an empty index.
  explicit TitleIndex(const dom::NodePtr& list_root);

  // The first entry titled exactly `title`, or no node.
  dom::NodePtr find(const std::string& title) const;

 private:
  std::unordered_map<std::string, dom::NodePtr> first_by_title_;
};

}  // namespace generator
