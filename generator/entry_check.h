#pragma once
// The checks of an entry list before a run writes anything: the shape the
// generator needs (every child of the root an element with a first child,
// its title), which stops the run, and what an author wants to hear of,
// which does not.

#include <string>
#include <vector>

#include "dom/node.h"
#include "platform/diagnostic.h"

namespace generator {

// Throws RunError placed at `path` (the entry list's file, "" for a list
// that has none) and the line of the first child of `root` that is no
// entry, saying where it stands (from 1) and what it is.
void check_entries(const dom::NodePtr& root, const std::string& path);

// Appends to `warnings`, in entry order, for the entries under `root`
// (which check_entries accepted): an entry whose title an earlier entry
// bears already, since the see-also links reach only the first; and a C1
// control character (U+0080 to U+009F) in a text that reaches a page, since
// browsers show it as another character. One of each kind an entry.
void warn_about_entries(const dom::NodePtr& root, const std::string& path, std::vector<platform::Diagnostic>& warnings);

}  // namespace generator
