#pragma once
// The XML declaration at the head of a text: read and written.

#include <string>
#include <string_view>

namespace dom {

struct XmlDeclaration {
  std::string version;     // "" when the text has no declaration
  std::string encoding;    // "" when not declared
  std::string standalone;  // "yes", "no" or "" when not declared
};

// The declaration that opens `text` (after a byte order mark, if any). Only
// its pseudo-attributes are read; the parser judges whether it is well-formed.
XmlDeclaration read_xml_declaration(std::string_view text);

// `<?xml version="1.0" encoding="Shift_JIS"?>`; "" for no version.
std::string write_xml_declaration(const XmlDeclaration& declaration);

}  // namespace dom
