/*
 * Walks the root's children in document order and throws at the first that is not an element or
 * has no child nodes, passing its position counted from 1.
 */
#include "generator/entry_check.h"


#include "generator/messages.h"
#include "generator/run_error.h"

namespace generator {
void check_entries(Wording wording, const dom::NodePtr& root, const std::string& path) {
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    if (entry->nodeType() != dom::NODE_ELEMENT) throw RunError(entry_not_an_element(wording, path, i + 1, *entry));
    if (!entry->hasChildNodes()) throw RunError(entry_without_title(wording, path, i + 1, *entry));
  }
}

}  // namespace generator
