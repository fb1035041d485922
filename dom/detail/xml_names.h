#pragma once
// Inside the document layer only: the names that XML allows, so that what
// the layer makes can be written out and read back.

#include <string_view>

namespace dom {

// Whether `name` (UTF-8) is an XML 1.0 Name: a qualified name such as
// "xsl:value-of" is checked as one name, the colon being a name character.
bool is_xml_name(std::string_view name);

// Whether `target` can name a processing instruction: an XML name other than
// "xml" in any letter case, which is kept for the XML declaration.
bool is_processing_instruction_target(std::string_view target);

}  // namespace dom
