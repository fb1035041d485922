// The tree edits of Node and the attribute map: every check is made before
// the first change, so a refused edit leaves both trees as they were.

#include <algorithm>
#include <iterator>

#include "dom/detail/node_access.h"
#include "dom/detail/node_kinds.h"
#include "dom/node.h"

namespace dom {

namespace {

bool is_child_of(const Node& node, const Node& parent) {
  return NodeAccess::parent(node) == &parent && node.nodeType() != NODE_ATTRIBUTE;
}

// Gives the children of `parent` from `from` on their positions anew.
void renumber(Node& parent, std::size_t from) {
  auto& children = NodeAccess::children(parent);
  for (std::size_t i = from; i < children.size(); ++i) NodeAccess::set_position(*children[i], i);
}

// Takes the child at `index` out of `parent`'s children.
void erase_child(Node& parent, std::size_t index) {
  auto& children = NodeAccess::children(parent);
  NodeAccess::set_parent(*children[index], nullptr);
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
  renumber(parent, index);
}

// Puts `node`, which stands in no tree, among `parent`'s children at `index`.
void insert_child(Node& parent, std::size_t index, const NodePtr& node) {
  auto& children = NodeAccess::children(parent);
  NodeAccess::set_parent(*node, &parent);
  NodeAccess::set_position(*node, index);
  if (index == children.size()) {
    children.push_back(node);
    return;
  }
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), node);
  renumber(parent, index + 1);
}

// Puts `arriving` among `parent`'s children from `index` on.
void insert_children(Node& parent, std::size_t index, std::vector<NodePtr>& arriving) {
  auto& children = NodeAccess::children(parent);
  for (const auto& node : arriving) NodeAccess::set_parent(*node, &parent);
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(arriving.begin()),
                  std::make_move_iterator(arriving.end()));
  renumber(parent, index);
}

// Takes `node` out of the tree it stands in, if any.
void detach(const NodePtr& node) {
  if (Node* parent = NodeAccess::parent(*node)) erase_child(*parent, NodeAccess::position(*node));
}

// Refuses a node of type `arriving` under `parent` when the table of what
// holds what does not allow it.
void check_kind(const Node& parent, const Node& arriving) {
  if (may_hold(parent.nodeType(), arriving.nodeType())) return;
  if (!holds_content(parent.nodeType())) {
    throw DomError("a node of type " + parent.nodeTypeString() + " takes no children");
  }
  throw DomError("a node of type " + arriving.nodeTypeString() + " cannot stand under a node of type " +
                 parent.nodeTypeString());
}

// A Document holds at most one element and one document type, the document
// type before the element (the other way round no reader takes it). Counts
// and places what would stand under it after the edit; the arriving nodes go
// in where `place` stands, or at the end.
void check_document_shape(const Node& document, const Node& child, const Node* leaving, const Node* place) {
  const auto& present = NodeAccess::children(document);
  const std::size_t at = place ? NodeAccess::position(*place) : present.size();
  auto staying = [&](const NodePtr& n) { return n.get() != &child && n.get() != leaving; };
  for (int type : {NODE_ELEMENT, NODE_DOCUMENT_TYPE}) {
    auto of_type = [type](const NodePtr& n) { return n->nodeType() == type; };
    std::size_t arriving = child.nodeType() == type ? 1 : 0;
    if (child.nodeType() == NODE_DOCUMENT_FRAGMENT) {
      const auto& incoming = NodeAccess::children(child);
      arriving = static_cast<std::size_t>(std::count_if(incoming.begin(), incoming.end(), of_type));
    }
    if (arriving == 0) continue;
    auto already = std::count_if(present.begin(), present.end(), [&](const NodePtr& n) {
      return of_type(n) && staying(n);
    });
    if (arriving + static_cast<std::size_t>(already) > 1) {
      throw DomError(type == NODE_ELEMENT ? "a Document holds only one element"
                                          : "a Document holds only one document type");
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
      if (!staying(present[i])) continue;
      bool element_before_type = type == NODE_DOCUMENT_TYPE ? present[i]->nodeType() == NODE_ELEMENT && i < at
                                                            : present[i]->nodeType() == NODE_DOCUMENT_TYPE && i >= at;
      if (element_before_type) throw DomError("a Document's document type comes before its element");
    }
  }
}

// Refuses what would break the tree if `child` went under `parent` where its
// child `place` stands (at the end for none); `leaving` is a child of
// `parent` that the edit takes out (or none).
void check_insertion(const Node& parent, const Node& child, const Node* leaving, const Node* place) {
  if (child.nodeType() == NODE_ATTRIBUTE || child.nodeType() == NODE_DOCUMENT) {
    throw DomError("a node of type " + child.nodeTypeString() + " cannot be inserted as a child");
  }
  if (child.nodeType() == NODE_DOCUMENT_FRAGMENT) {
    if (!holds_content(parent.nodeType())) check_kind(parent, child);
    for (const auto& arriving : NodeAccess::children(child)) check_kind(parent, *arriving);
  } else {
    check_kind(parent, child);
  }
  bool into_itself = &parent == &child;
  // A node without children can be an ancestor of nothing but itself, which
  // spares the walk up for the common case of a new node.
  if (!into_itself && child.hasChildNodes()) {
    for (const Node* ancestor = NodeAccess::parent(parent); ancestor && !into_itself;
         ancestor = NodeAccess::parent(*ancestor)) {
      into_itself = ancestor == &child;
    }
  }
  if (into_itself) throw DomError("a node cannot be inserted into itself or one of its descendants");
  if (parent.nodeType() == NODE_DOCUMENT) check_document_shape(parent, child, leaving, place);
}

// A fragment's children, taken out of it: the fragment is left empty.
std::vector<NodePtr> take_children(Node& fragment) {
  std::vector<NodePtr> arriving = std::move(NodeAccess::children(fragment));
  NodeAccess::children(fragment).clear();
  return arriving;
}

}  // namespace

NodePtr Node::appendChild(const NodePtr& child) {
  return insertBefore(child, nullptr);
}

NodePtr Node::insertBefore(const NodePtr& child, const NodePtr& reference) {
  if (!child) throw DomError("no node given to insert");
  if (reference && !is_child_of(*reference, *this)) {
    throw DomError("the reference node is not a child of this node");
  }
  if (child == reference) return child;
  check_insertion(*this, *child, nullptr, reference.get());
  if (child->nodeType() == NODE_DOCUMENT_FRAGMENT) {
    auto arriving = take_children(*child);
    insert_children(*this, reference ? reference->position_ : children_.size(), arriving);
    return child;
  }
  detach(child);
  // Read after the child left its old place, which may have stood before
  // the reference.
  insert_child(*this, reference ? reference->position_ : children_.size(), child);
  return child;
}

NodePtr Node::replaceChild(const NodePtr& child, const NodePtr& old) {
  if (!child) throw DomError("no node given to insert");
  if (!old) throw DomError("no node given to replace");
  if (!is_child_of(*old, *this)) throw DomError("the node to replace is not a child of this node");
  if (child == old) return old;
  check_insertion(*this, *child, old.get(), old.get());
  if (child->nodeType() == NODE_DOCUMENT_FRAGMENT) {
    auto arriving = take_children(*child);
    const std::size_t index = old->position_;
    erase_child(*this, index);
    insert_children(*this, index, arriving);
    return old;
  }
  detach(child);
  // One node for one: the siblings keep their places. The place is read
  // after the child left its old one, which may have stood before it.
  const std::size_t index = old->position_;
  old->parent_ = nullptr;
  child->parent_ = this;
  child->position_ = index;
  children_[index] = child;
  return old;
}

NodePtr Node::removeChild(const NodePtr& old) {
  if (!old) throw DomError("no node given to remove");
  if (!is_child_of(*old, *this)) throw DomError("the node to remove is not a child of this node");
  erase_child(*this, old->position_);
  return old;
}

namespace {

const std::vector<NodePtr>& attributes_of(const Node& owner) {
  if (owner.nodeType() != NODE_ELEMENT) {
    throw DomError("no attribute map: a node of type " + owner.nodeTypeString() + " has no attributes");
  }
  return NodeAccess::attributes(owner);
}

}  // namespace

std::size_t AttributeMap::length() const {
  return attributes_of(*owner_).size();
}

AttributeMap::iterator AttributeMap::begin() const {
  attributes_of(*owner_);
  return iterator(*this, 0);
}

NodePtr AttributeMap::item(std::size_t index) const {
  const auto& attributes = attributes_of(*owner_);
  return index < attributes.size() ? attributes[index] : nullptr;
}

NodePtr AttributeMap::getNamedItem(std::string_view name) const {
  for (const auto& attribute : attributes_of(*owner_)) {
    if (attribute->nodeName() == name) return attribute;
  }
  return nullptr;
}

NodePtr AttributeMap::setNamedItem(const NodePtr& attribute) {
  attributes_of(*owner_);
  if (!attribute) throw DomError("no attribute given to set");
  if (attribute->nodeType() != NODE_ATTRIBUTE) {
    throw DomError("a node of type " + attribute->nodeTypeString() + " cannot go into an attribute map");
  }
  const Node* holder = NodeAccess::owner_element(*attribute);
  if (holder == owner_.get()) return attribute;
  if (holder) {
    throw DomError("the attribute \"" + attribute->nodeName() + "\" already belongs to another element");
  }
  auto& attributes = owner_->details().attributes;
  attribute->parent_ = owner_.get();
  for (auto& present : attributes) {
    if (present->nodeName() == attribute->nodeName()) {
      NodePtr replaced = std::move(present);
      present = attribute;
      replaced->parent_ = nullptr;
      return replaced;
    }
  }
  attributes.push_back(attribute);
  return nullptr;
}

}  // namespace dom
