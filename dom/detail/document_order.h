#pragma once
// Inside the document layer only: a walk over a tree in document order that
// needs no stack of its own, since every child knows its parent and its
// position among its siblings.

#include "dom/detail/node_access.h"
#include "dom/node.h"

namespace dom {

// The element that follows `element` in document order within the tree of
// `top`, or none: its first child element, else the next element after it
// or after one of its ancestors below `top`. Only elements and `top` are
// entered.
inline const Node* next_element(const Node* element, const Node& top) {
  const Node* node = element;
  std::size_t next = 0;  // the index among `node`'s children to look at next
  while (true) {
    const auto& children = NodeAccess::children(*node);
    for (; next < children.size(); ++next) {
      if (children[next]->nodeType() == NODE_ELEMENT) return children[next].get();
    }
    if (node == &top) return nullptr;
    next = NodeAccess::position(*node) + 1;
    node = NodeAccess::parent(*node);
  }
}

// The first element of the tree of `top` (`top` itself not counted), or none.
inline const Node* first_element(const Node& top) {
  return next_element(&top, top);
}

}  // namespace dom
