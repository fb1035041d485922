#pragma once
// The shape the generator needs of an entry list, checked before a run
// writes anything: every child of the root is an element with at least one
// child (its title).

#include <string>

#include "dom/node.h"

namespace generator {

// Throws std::runtime_error naming `list_name`, the entry's position (from 1)
// and what stands there, for the first child of `root` that is no entry.
void check_entries(const dom::NodePtr& root, const std::string& list_name);

}  // namespace generator
