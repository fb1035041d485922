// The markup of a node, as Node::xml gives it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dom/detail/node_access.h"
#include "dom/node.h"

namespace dom {

namespace {

// Written "<br/>" when empty: a browser reads a separate end tag of these as
// a second element. Every other element gets an end tag, since "<p/>" or
// "<script/>" does not end the element in an HTML page.
constexpr std::array<std::string_view, 14> void_elements{
    "br", "hr", "img", "input", "link", "meta", "area", "base", "col", "embed", "param", "source", "track", "wbr"};

bool is_void_element(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (auto candidate : void_elements) {
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) same = lower(name[i]) == candidate[i];
    if (same) return true;
  }
  return false;
}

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

void append_attribute(const Node& attribute, std::string& out) {
  out += attribute.nodeName();
  out += "=\"";
  append_escaped(attribute.nodeValue(), attribute_specials, out);
  out += '"';
}

void append_cdata(std::string_view data, std::string& out) {
  // "]]>" cannot stand inside one section: it is split over two.
  out += "<![CDATA[";
  for (auto at = data.find("]]>"); at != std::string_view::npos; at = data.find("]]>")) {
    out.append(data, 0, at + 2);
    out += "]]><![CDATA[";
    data.remove_prefix(at + 2);
  }
  out += data;
  out += "]]>";
}

// Writes everything of a node that comes before its children.
void append_opening(const Node& node, std::string& out) {
  switch (node.nodeType()) {
    case NODE_ELEMENT:
      out += '<';
      out += node.nodeName();
      for (const auto& attribute : NodeAccess::attributes(node)) {
        out += ' ';
        append_attribute(*attribute, out);
      }
      if (!node.hasChildNodes()) {
        if (is_void_element(node.nodeName())) {
          out += "/>";
        } else {
          out += "></";
          out += node.nodeName();
          out += '>';
        }
      } else {
        out += '>';
      }
      break;
    case NODE_ATTRIBUTE: append_attribute(node, out); break;
    case NODE_TEXT: append_escaped(node.nodeValue(), text_specials, out); break;
    case NODE_CDATA_SECTION: append_cdata(node.nodeValue(), out); break;
    case NODE_COMMENT:
      out += "<!--";
      out += node.nodeValue();
      out += "-->";
      break;
    case NODE_PROCESSING_INSTRUCTION:
      out += "<?";
      out += node.nodeName();
      if (!node.nodeValue().empty()) {
        out += ' ';
        out += node.nodeValue();
      }
      out += "?>";
      break;
    case NODE_ENTITY_REFERENCE:
      out += '&';
      out += node.nodeName();
      out += ';';
      break;
    case NODE_DOCUMENT_TYPE: out += NodeAccess::document_type_markup(node); break;
    default: break;
  }
}

// Appends the markup of `node` and its subtree to `out`, at any depth.
void append_markup(const Node& node, std::string& out) {
  struct Frame {
    const Node* node;
    std::size_t next_child;
  };
  std::vector<Frame> open;
  append_opening(node, out);
  if (node.hasChildNodes()) open.push_back({&node, 0});
  while (!open.empty()) {
    Frame& frame = open.back();
    const auto& children = NodeAccess::children(*frame.node);
    if (frame.next_child == children.size()) {
      if (frame.node->nodeType() == NODE_ELEMENT) {
        out += "</";
        out += frame.node->nodeName();
        out += '>';
      }
      open.pop_back();
      continue;
    }
    // The top-level nodes of a Document stand on lines of their own.
    if (frame.next_child > 0 && frame.node->nodeType() == NODE_DOCUMENT) out += '\n';
    const Node& child = *children[frame.next_child++];
    append_opening(child, out);
    if (child.hasChildNodes() && child.nodeType() != NODE_ENTITY_REFERENCE) open.push_back({&child, 0});
  }
}

}  // namespace

std::string Node::xml() const {
  std::string markup;
  markup.reserve(1024);
  append_markup(*this, markup);
  return markup;
}

}  // namespace dom
