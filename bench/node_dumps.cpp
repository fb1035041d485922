// The debug-trace dumps of the test bench. They only read.

#include <string>

#include "bench/bench_actions.h"

namespace bench {
namespace {

struct NodeTypeRow {
  const char* label;
  dom::NodeType value;
};

// In the order baz writes them: alphabetical by label, not by value.
constexpr NodeTypeRow node_type_rows[] = {
    {"NODE_ATTRIBUTE = ", dom::NODE_ATTRIBUTE},
    {"NODE_CDATA_SECTION = ", dom::NODE_CDATA_SECTION},
    {"NODE_COMMENT = ", dom::NODE_COMMENT},
    {"NODE_DOCUMENT = ", dom::NODE_DOCUMENT},
    {"NODE_DOCUMENT_FRAGMENT = ", dom::NODE_DOCUMENT_FRAGMENT},
    {"NODE_DOCUMENT_TYPE = ", dom::NODE_DOCUMENT_TYPE},
    {"NODE_ELEMENT = ", dom::NODE_ELEMENT},
    {"NODE_ENTITY = ", dom::NODE_ENTITY},
    {"NODE_ENTITY_REFERENCE = ", dom::NODE_ENTITY_REFERENCE},
    {"NODE_INVALID = ", dom::NODE_INVALID},
    {"NODE_NOTATION = ", dom::NODE_NOTATION},
    {"NODE_PROCESSING_INSTRUCTION = ", dom::NODE_PROCESSING_INSTRUCTION},
    {"NODE_TEXT = ", dom::NODE_TEXT},
};

}  // namespace

void BenchActions::print_a_node(const dom::NodePtr& node) {
  trace_->write(node->nodeName());
  trace_->write("type: " + std::to_string(node->nodeType()) + "," + node->nodeTypeString() + "," +
                node->nodeValue());
  trace_->write("text = " + node->text());
}

void BenchActions::print_loop(const dom::NodePtr& node) {
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = node->childNodes().item(i);
    trace_->write(child->nodeName());
    trace_->write(std::to_string(child->nodeType()) + "," + child->nodeTypeString());
  }
}

void BenchActions::baz() {
  for (const NodeTypeRow& row : node_type_rows) {
    trace_->write(row.label + std::to_string(static_cast<int>(row.value)));
  }
}

void BenchActions::print_attributes(dom::AttributeMap att) {
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = att.length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr attribute = att.item(i);
    trace_->write(attribute->nodeName() + " = " + attribute->text());
  }
}

void BenchActions::trace_xsl_tree(const dom::NodePtr& CurrentNode) {
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = CurrentNode->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = CurrentNode->childNodes().item(i);
    trace_->write(child->nodeName() + "," + child->prefix() + "," + child->baseName() + "," +
                  child->namespaceURI());
    if (child->baseName() == "template") print_attributes(child->attributes());
  }
}

void BenchActions::print_tree(const dom::NodePtr& node) {
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr child = node->childNodes().item(i);
    (void)child;
  }
}

}  // namespace bench
