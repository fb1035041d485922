#pragma once
// Whether a skeleton tells the language of its pages: screen readers pick
// their voice, and browsers their fonts and hyphenation, by the html
// element's lang.

#include <optional>

#include "dom/node.h"

namespace generator {

// The line of `root` when it is an html element (in any letter case)
// without a lang or xml:lang attribute; none when it has one or is no html
// element.
std::optional<int> html_without_language(const dom::NodePtr& root);

}  // namespace generator
