#pragma once

#include <string_view>

#include "dom/document.h"
#include "dom/node.h"

namespace dom {

// Gives `element` the attribute `name` = `value`: a new attribute made by
// `doc` (any Document; the element need not be its own), set into the
// element's attribute map in the place of one of the same name. DomError
// when there is no Document to make it with or `element` takes no
// attributes.
void set_attribute(const DocumentPtr& doc, const NodePtr& element, std::string_view name, std::string_view value);

}  // namespace dom
