#pragma once

#include <string_view>

#include "dom/document.h"
#include "dom/node.h"

namespace dom {

// The one element of `doc`'s tree whose qualified name is `name` (exact
// case), or no node when no element or more than one bears it. Unlike
// getElementsByTagName it makes no list, and it stops at the second.
NodePtr single_element_named(const Document& doc, std::string_view name);

}  // namespace dom
