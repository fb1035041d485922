#pragma once
// Text and attribute values escaped as Node::xml writes them, for code that
// writes markup of its own beside what the serializer writes.

#include <string>
#include <string_view>

namespace dom {

// Appends `text` as the content of a text node is written.
void append_text_markup(std::string_view text, std::string& out);
// Appends `value` as an attribute value is written between its quotes.
void append_attribute_value_markup(std::string_view value, std::string& out);
// True when an element named `name` is written "<name/>" while empty
// ("br", "link", ... in any case), false when it gets an end tag.
bool is_void_element(std::string_view name);

}  // namespace dom
