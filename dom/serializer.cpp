// The markup of a node, as Node::xml gives it.

#include <array>
#include <span>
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

// The nodes whose place in the markup is asked for, and where they stand.
struct Watched {
  std::span<const Node* const> nodes;
  std::vector<Node::MarkupSpan>& spans;

  // Calls `mark(span)` for each watched entry that is `node`.
  template <class Mark>
  void at(const Node& node, Mark mark) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i] == &node) mark(spans[i]);
  }
};

// Writes the opening of `node`; with `watched`, notes where it starts and
// where its content starts, and for a node whose markup ends with its
// opening, where it ends.
void open_node(const Node& node, bool has_content, std::string& out, Watched* watched) {
  const std::size_t start = out.size();
  append_opening(node, out);
  if (!watched) return;
  watched->at(node, [&](Node::MarkupSpan& span) {
    span.start = start;
    if (has_content) {
      span.content_start = out.size();
      return;
    }
    // An empty element written with an end tag: its content would stand
    // before that tag.
    const bool end_tag = node.nodeType() == NODE_ELEMENT && !is_void_element(node.nodeName());
    span.content_start = span.content_end = end_tag ? out.size() - node.nodeName().size() - 3 : out.size();
    span.end = out.size();
  });
}

// Appends the markup of `node` and its subtree to `out`, at any depth.
void append_markup(const Node& node, std::string& out, Watched* watched) {
  struct Frame {
    const Node* node;
    std::size_t next_child;
  };
  std::vector<Frame> open;
  const auto has_content = [](const Node& n) { return n.hasChildNodes() && n.nodeType() != NODE_ENTITY_REFERENCE; };
  open_node(node, node.hasChildNodes(), out, watched);
  if (node.hasChildNodes()) open.push_back({&node, 0});
  while (!open.empty()) {
    Frame& frame = open.back();
    const auto& children = NodeAccess::children(*frame.node);
    if (frame.next_child == children.size()) {
      const Node& closed = *frame.node;
      const std::size_t content_end = out.size();
      if (closed.nodeType() == NODE_ELEMENT) {
        out += "</";
        out += closed.nodeName();
        out += '>';
      }
      if (watched) {
        watched->at(closed, [&](Node::MarkupSpan& span) {
          span.content_end = content_end;
          span.end = out.size();
        });
      }
      open.pop_back();
      continue;
    }
    // The top-level nodes of a Document stand on lines of their own.
    if (frame.next_child > 0 && frame.node->nodeType() == NODE_DOCUMENT) out += '\n';
    const Node& child = *children[frame.next_child++];
    open_node(child, has_content(child), out, watched);
    if (has_content(child)) open.push_back({&child, 0});
  }
}

}  // namespace

std::string Node::xml() const {
  std::string markup;
  markup.reserve(1024);
  append_markup(*this, markup, nullptr);
  return markup;
}

std::string Node::xml(std::span<const Node* const> nodes, std::vector<MarkupSpan>& spans) const {
  spans.assign(nodes.size(), MarkupSpan{});
  Watched watched{nodes, spans};
  std::string markup;
  markup.reserve(1024);
  append_markup(*this, markup, &watched);
  return markup;
}

}  // namespace dom
