#include "dom/markup.h"

#include <array>

#include "platform/ascii_text.h"

namespace dom {

namespace {

// What text and attribute values escape. A reader turns a raw carriage
// return into a line feed, and a raw tab or line break in an attribute value
// into a blank, so those are written as character references.
using Specials = std::array<bool, 256>;

constexpr Specials specials_of(std::string_view characters) {
  Specials table{};
  for (char c : characters) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr Specials text_specials = specials_of("&<>\r");
constexpr Specials attribute_specials = specials_of("&<\"\t\n\r");

// One look at a table per byte: most text holds nothing to escape.
void append_escaped(std::string_view text, const Specials& specials, std::string& out) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!specials[static_cast<unsigned char>(text[at])]) continue;
    out.append(text, start, at - start);
    switch (text[at]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
    }
    start = at + 1;
  }
  out.append(text, start);
}

}  // namespace

void append_text_markup(std::string_view text, std::string& out) { append_escaped(text, text_specials, out); }

void append_attribute_value_markup(std::string_view value, std::string& out) {
  append_escaped(value, attribute_specials, out);
}

// Written "<br/>" when empty: a browser reads a separate end tag of these as
// a second element. Every other element gets an end tag, since "<p/>" or
// "<script/>" does not end the element in an HTML page.
constexpr std::array<std::string_view, 14> void_elements{
    "br", "hr", "img", "input", "link", "meta", "area", "base", "col", "embed", "param", "source", "track", "wbr"};

bool is_void_element(std::string_view name) {
  for (auto candidate : void_elements) {
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) same = platform::ascii_lower(name[i]) == candidate[i];
    if (same) return true;
  }
  return false;
}

}  // namespace dom
