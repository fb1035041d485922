/*
 * Finds the pseudo-attributes of an XML declaration by searching the text between "<?xml" and
 * "?>", and joins such values into a declaration again. What is absent or cannot be read comes
 * back as "", never as an error.
 */
#include "dom/detail/xml_declaration.h"

#include "platform/ascii_text.h"

namespace dom {

namespace {

// The value of the pseudo-attribute `name` in the declaration's body, or "".
std::string pseudo_attribute(std::string_view body, std::string_view name) {
  for (std::size_t at = body.find(name); at != std::string_view::npos; at = body.find(name, at + 1)) {
    // A match counts only after white space, so one inside a longer word is passed over and the
    // search goes on.
    if (at == 0 || !platform::is_xml_space(body[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < body.size() && platform::is_xml_space(body[i])) ++i;
    if (i >= body.size() || body[i] != '=') continue;
    ++i;
    while (i < body.size() && platform::is_xml_space(body[i])) ++i;
    if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) continue;
    auto close = body.find(body[i], i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(body.substr(i + 1, close - i - 1));
  }
  return {};
}

}  // namespace

XmlDeclaration read_xml_declaration(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The white space test turns away "<?xml-stylesheet", which opens with the same five characters.
  if (!text.starts_with("<?xml") || text.size() < 6 || !platform::is_xml_space(text[5])) return {};
  auto end = text.find("?>");
  if (end == std::string_view::npos) return {};
  // The body keeps its leading white space, which pseudo_attribute needs before the first name:
  // `<?xml version="1.0"?>` has end = 19 and gives the 14 characters ` version="1.0"`.
  std::string_view body = text.substr(5, end - 5);
  return {pseudo_attribute(body, "version"), pseudo_attribute(body, "encoding"),
          pseudo_attribute(body, "standalone")};
}

std::string write_xml_declaration(const XmlDeclaration& declaration) {
  if (declaration.version.empty()) return {};
  std::string text = "<?xml version=\"" + declaration.version + "\"";
  if (!declaration.encoding.empty()) text += " encoding=\"" + declaration.encoding + "\"";
  if (!declaration.standalone.empty()) text += " standalone=\"" + declaration.standalone + "\"";
  return text + "?>";
}

}  // namespace dom
