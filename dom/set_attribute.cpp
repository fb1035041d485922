/*
 * Rejects null pointers first, then builds the attribute completely before the element changes.
 */
#include "dom/set_attribute.h"

#include <string>

namespace dom {

void set_attribute(const DocumentPtr& doc, const NodePtr& element, std::string_view name, std::string_view value) {
  if (!element) throw DomError("no element to give the attribute \"" + std::string(name) + "\"");
  if (!doc) throw DomError("no document to make the attribute \"" + std::string(name) + "\" with");
  NodePtr attribute = doc->createAttribute(name);
  attribute->setNodeValue(value);
  // Last step, so a throw above leaves the element's old attribute in place.
  element->attributes().setNamedItem(attribute);
}

}  // namespace dom
