#pragma once
// XPath 1.0 over the layer's own tree, evaluated by libxml2 on a mirror.

#include <string_view>

#include "dom/node.h"

namespace dom {

// The first node, in document order, that `pattern` selects with `context`
// as the context node; no node when it selects none or gives no node-set.
// DomError for a pattern libxml2 cannot compile or evaluate.
NodePtr select_first(Node& context, std::string_view pattern);

}  // namespace dom
