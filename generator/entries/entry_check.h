#pragma once
// The shape the generator needs of an entry list, checked before a run
// writes anything: every child of the root is an element with at least one
// child (its title).

#include <string>

#include "dom/node.h"
#include "generator/message_language.h"

namespace generator {

// Throws RunError placed at `path` (the entry list's file, "" for a list
// that has none) and the line of the first child of `root` that is no
// entry, saying where it stands (from 1) and what it is.
void check_entries(Wording wording, const dom::NodePtr& root, const std::string& path);

}  // namespace generator
