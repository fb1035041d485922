/*
 * Picks between the fast ways and the tree: an empty optional from either chooser means the tree
 * way, and paths_trace_line words the outcome.
 */
#include "generator/run/run_paths.h"

#include "generator/entries/entry_list_records.h"

namespace generator {

std::optional<std::vector<EntryRecord>> records_without_tree(bool keep_tree, const platform::InputFile& list) {
  if (keep_tree) return std::nullopt;
  // This can be empty too, so a false keep_tree does not promise records.
  return read_entry_records(list);
}

std::optional<PageTemplate> cut_pages_from(const dom::Document* skeleton, PageFormat format) {
  // The null test also guards the dereference below.
  if (!skeleton || format != PageFormat::system_code_page) return std::nullopt;
  return PageTemplate::of(*skeleton);
}

std::string paths_trace_line(ListPath list, PagePath pages) {
  // For records and cut_skeleton the whole line reads "entry list: records, pages: cut skeleton".
  std::string line = list == ListPath::records           ? "entry list: records"
                     : list == ListPath::changed_records ? "entry list: changed records"
                                                         : "entry list: tree";
  switch (pages) {
    case PagePath::cut_skeleton: line += ", pages: cut skeleton"; break;
    case PagePath::tree_copies: line += ", pages: tree copies"; break;
    case PagePath::none: line += ", pages: none"; break;
  }
  return line;
}

}  // namespace generator
