/*
 * Walks the elements one by one, holding the first match until the walk ends or a second appears.
 */
#include "dom/single_element.h"

#include "dom/detail/document_order.h"

namespace dom {

NodePtr single_element_named(const Document& doc, std::string_view name) {
  const Node* found = nullptr;
  for (const Node* element = first_element(doc); element; element = next_element(element, doc)) {
    if (element->nodeName() != name) continue;
    if (found) return nullptr;
    found = element;
  }
  // The walk gives const pointers, so const is cast away for the NodePtr.
  return found ? std::const_pointer_cast<Node>(found->shared_from_this()) : nullptr;
}

}  // namespace dom
