#pragma once
// Inside the document layer only: making nodes and reaching their fields
// without the checks of the public tree edits (the parser's converter, the
// serializer and the XPath mirror work on trees they know to be sound).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"

namespace dom {

struct NodeAccess {
  // `data`: the name, or for a node whose name is fixed ("#text") its
  // character data.
  static NodePtr make(int type, std::string data, std::weak_ptr<Document> owner);
  // A node of any type from its name and value, each kept where the type
  // keeps it (the name of a node whose name is fixed is not kept).
  static NodePtr make(int type, std::string name, std::string value, std::weak_ptr<Document> owner);
  // A document type node remembers its declaration as it stood.
  static NodePtr make_document_type(std::string name, std::string markup, std::weak_ptr<Document> owner);
  // The declaration of a document type node; "" for any other node.
  static const std::string& document_type_markup(const Node& node);
  // A copy of `node` (with `deep`, of its whole subtree) whose nodes all
  // belong to `owner`.
  static NodePtr clone(const Node& node, bool deep, const std::weak_ptr<Document>& owner);

  // Whoever changes the list keeps each child's parent and position true.
  static std::vector<NodePtr>& children(Node& node) { return node.children_; }
  static const std::vector<NodePtr>& children(const Node& node) { return node.children_; }
  static const std::vector<NodePtr>& attributes(const Node& node) { return node.attribute_nodes(); }
  static std::string& namespace_uri(Node& node) { return node.details().namespace_uri; }
  static void set_line(Node& node, int line) { node.source_line_ = line; }
  static const std::weak_ptr<Document>& owner(const Node& node) { return node.owner_; }
  // The element whose map holds an attribute, or none.
  static Node* owner_element(const Node& node) {
    return node.type_ == NODE_ATTRIBUTE ? node.parent_ : nullptr;
  }
  static Node* parent(const Node& node) { return node.type_ == NODE_ATTRIBUTE ? nullptr : node.parent_; }
  static std::size_t position(const Node& node) { return node.position_; }
  static void set_parent(Node& node, Node* parent) { node.parent_ = parent; }
  static void set_position(Node& node, std::size_t position) { node.position_ = position; }

  // Appends without any check: `parent` takes children and `child` stands in
  // no tree.
  static void append_child(Node& parent, NodePtr child) {
    child->parent_ = &parent;
    child->position_ = parent.children_.size();
    parent.children_.push_back(std::move(child));
  }
  // Appends an attribute that belongs to no element, without any check.
  static void append_attribute(Node& element, NodePtr attribute) {
    attribute->parent_ = &element;
    element.details().attributes.push_back(std::move(attribute));
  }
};

}  // namespace dom
