// The markup of a node, as Node::xml gives it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dom/detail/node_access.h"
#include "dom/markup.h"
#include "dom/node.h"

namespace dom {

namespace {

void append_attribute(const Node& attribute, std::string& out) {
  out += attribute.nodeName();
  out += "=\"";
  append_attribute_value_markup(attribute.nodeValue(), out);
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
    case NODE_TEXT: append_text_markup(node.nodeValue(), out); break;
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
