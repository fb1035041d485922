#pragma once
// The markup of a node, as Node::xml gives it.

#include <string>

#include "dom/node.h"

namespace dom {

// Appends the markup of `node` and its subtree to `out`. Works at any depth.
void append_markup(const Node& node, std::string& out);

}  // namespace dom
