/*
 * Builds the nodes of the tree, reads and sets their names and values, gathers their text, copies
 * them and tears them down. The type number steers this: it picks the class a node is made as, and
 * accessors later cast back to that class on the number alone. Walks over a subtree (text, clone,
 * the destructor) keep their own stack of pending nodes instead of recursing. Parent pointers own
 * nothing, so code here that drops children or attributes also clears their link back.
 */
#include "dom/node.h"

#include <utility>

#include "dom/detail/node_access.h"
#include "dom/detail/node_kinds.h"
#include "dom/document.h"

namespace dom {

namespace {

// The constructors take their texts as they come from make_shared, so that
// the characters of a short text are not moved from string to string.
class PlainNode final : public Node {
 public:
  PlainNode(int type, std::string&& data, std::weak_ptr<Document>&& owner)
      : Node(type, std::move(data), std::move(owner)) {}
};

// An attribute or a processing instruction: a name and a value.
class NamedValueNode final : public Node {
 public:
  NamedValueNode(int type, std::string&& name, std::string&& value, std::weak_ptr<Document>&& owner)
      : Node(type, std::move(name), std::move(owner)), value(std::move(value)) {}
  std::string value;
};

// Its markup is reached through NodeAccess::document_type_markup; nodeValue() gives "" for this
// type, as the markup is not counted as a value.
class DocumentTypeNode final : public Node {
 public:
  DocumentTypeNode(std::string&& name, std::string&& markup, std::weak_ptr<Document>&& owner)
      : Node(NODE_DOCUMENT_TYPE, std::move(name), std::move(owner)), markup(std::move(markup)) {}
  std::string markup;
};

bool has_qualified_name(int type) {
  return type == NODE_ELEMENT || type == NODE_ATTRIBUTE;
}

// Both make() overloads choose NamedValueNode by this test, and value_beside_name() and
// value_text() cast by it. A type added here changes all of them together, which keeps the casts
// valid.
bool keeps_value_beside_name(int type) {
  return type == NODE_ATTRIBUTE || type == NODE_PROCESSING_INSTRUCTION;
}

}  // namespace

// A document type must come from make_document_type instead: here it would become a PlainNode,
// which document_type_markup would then cast to the wrong class.
NodePtr NodeAccess::make(int type, std::string data, std::weak_ptr<Document> owner) {
  if (keeps_value_beside_name(type))
    return std::make_shared<NamedValueNode>(type, std::move(data), std::string(), std::move(owner));
  return std::make_shared<PlainNode>(type, std::move(data), std::move(owner));
}

NodePtr NodeAccess::make(int type, std::string name, std::string value, std::weak_ptr<Document> owner) {
  if (keeps_value_beside_name(type))
    return std::make_shared<NamedValueNode>(type, std::move(name), std::move(value), std::move(owner));
  // A PlainNode has room for one text, so the other argument is dropped: a text node given the
  // value "hi" keeps "hi", an element named "p" keeps "p".
  return std::make_shared<PlainNode>(type, Node::has_fixed_name(type) ? std::move(value) : std::move(name),
                                     std::move(owner));
}

NodePtr NodeAccess::make_document_type(std::string name, std::string markup, std::weak_ptr<Document> owner) {
  return std::make_shared<DocumentTypeNode>(std::move(name), std::move(markup), std::move(owner));
}

const std::string& NodeAccess::document_type_markup(const Node& node) {
  // Static, because the function returns a reference that has to outlive the call.
  static const std::string none;
  if (node.nodeType() != NODE_DOCUMENT_TYPE) return none;
  return static_cast<const DocumentTypeNode&>(node).markup;
}

Node::Node(int type, std::string&& data, std::weak_ptr<Document>&& owner)
    : type_(type), data_(std::move(data)), owner_(std::move(owner)) {}

const std::string& Node::fixed_name(int type) {
  static const std::string text = "#text", cdata = "#cdata-section", comment = "#comment", document = "#document",
                           fragment = "#document-fragment", none;
  switch (type) {
    case NODE_TEXT: return text;
    case NODE_CDATA_SECTION: return cdata;
    case NODE_COMMENT: return comment;
    case NODE_DOCUMENT: return document;
    case NODE_DOCUMENT_FRAGMENT: return fragment;
    default: return none;
  }
}

const std::string& Node::value_beside_name() const {
  static const std::string none;
  if (keeps_value_beside_name(type_)) return static_cast<const NamedValueNode&>(*this).value;
  return none;
}

std::string& Node::value_text() {
  if (keeps_value_beside_name(type_)) return static_cast<NamedValueNode&>(*this).value;
  if (!has_value(type_)) throw DomError("a node of type " + nodeTypeString() + " has no value");
  return data_;
}

// A long chain of nodes would otherwise be torn down by one nested destructor
// call per level. Children that nobody else holds are taken over here and
// released one by one, so the stack stays flat at any depth. Children and
// attributes that someone still holds lose their link to the node.
Node::~Node() {
  // An attribute that someone still holds would otherwise point at a destroyed element. The
  // attribute pointers themselves are released with details_, after this body.
  if (details_) {
    for (const auto& attribute : details_->attributes) attribute->parent_ = nullptr;
  }
  if (children_.empty()) return;
  std::vector<NodePtr> pending = std::move(children_);
  while (!pending.empty()) {
    NodePtr node = std::move(pending.back());
    pending.pop_back();
    node->parent_ = nullptr;
    // A count of 1 means `node` here is the last owner, so the node dies at the end of this turn.
    // Its children move to `pending` first, and its own destructor then finds none to walk. A node
    // held elsewhere keeps its subtree whole.
    if (node.use_count() == 1) {
      for (auto& child : node->children_) pending.push_back(std::move(child));
      // Moving the pointers out leaves null entries behind; without this the node's destructor
      // would take them for children and dereference them.
      node->children_.clear();
    }
  }
}

const std::string& Node::namespaceURI() const {
  static const std::string none;
  return details_ ? details_->namespace_uri : none;
}

const std::vector<NodePtr>& Node::attribute_nodes() const {
  static const std::vector<NodePtr> none;
  return details_ ? details_->attributes : none;
}

std::string Node::nodeTypeString() const {
  switch (type_) {
    case NODE_ELEMENT: return "element";
    case NODE_ATTRIBUTE: return "attribute";
    case NODE_TEXT: return "text";
    case NODE_CDATA_SECTION: return "cdatasection";
    case NODE_ENTITY_REFERENCE: return "entityreference";
    case NODE_ENTITY: return "entity";
    case NODE_PROCESSING_INSTRUCTION: return "processinginstruction";
    case NODE_COMMENT: return "comment";
    case NODE_DOCUMENT: return "document";
    case NODE_DOCUMENT_TYPE: return "documenttype";
    case NODE_DOCUMENT_FRAGMENT: return "documentfragment";
    case NODE_NOTATION: return "notation";
    default: return "invalid";
  }
}

// Splits at the first colon: "xsl:value-of" gives "value-of" here and "xsl" from prefix(). A
// processing instruction's target is returned whole, even with a colon in it.
std::string Node::baseName() const {
  if (!has_qualified_name(type_)) return has_fixed_name(type_) ? std::string() : data_;
  auto colon = data_.find(':');
  return colon == std::string::npos ? data_ : data_.substr(colon + 1);
}

std::string Node::prefix() const {
  if (!has_qualified_name(type_)) return {};
  auto colon = data_.find(':');
  return colon == std::string::npos ? std::string() : data_.substr(0, colon);
}

void Node::setNodeValue(std::string_view value) {
  if (!has_value(type_)) throw DomError("a node of type " + nodeTypeString() + " has no value to set");
  value_text().assign(value);
}

DocumentPtr Node::ownerDocument() const {
  // Gives no node once the Document is gone, since a node does not keep its maker alive.
  return owner_.lock();
}

std::string Node::text() const {
  // A comment or processing instruction asked directly gives its own value, while the walk below
  // passes over those it meets inside an element.
  if (!holds_content(type_)) return nodeValue();
  // Most elements hold one text or nothing: no walk for those.
  if (children_.empty()) return {};
  if (children_.size() == 1 && (children_.front()->type_ == NODE_TEXT || children_.front()->type_ == NODE_CDATA_SECTION))
    return children_.front()->data_;
  std::string joined;
  std::vector<const Node*> pending{this};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node->type_ == NODE_TEXT || node->type_ == NODE_CDATA_SECTION) {
      joined += node->data_;
    } else if (holds_content(node->type_)) {
      // Pushed last to first, so that they are popped in document order: for children a, b, c the
      // stack gives a first, and all of a's text is joined before b is looked at.
      for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child) {
        pending.push_back(child->get());
      }
    }
  }
  return joined;
}

void Node::setText(std::string_view text) {
  if (!holds_content(type_)) {
    setNodeValue(text);
    return;
  }
  // Checked before any child is dropped, so a refused call leaves the content as it was. Empty
  // text passes, which is how a Document can be emptied.
  if (!text.empty() && !may_hold(type_, NODE_TEXT)) {
    throw DomError("a node of type " + nodeTypeString() + " holds no text");
  }
  // Children that someone else holds outlive the clear() and must not go on naming this node as
  // their parent.
  for (const auto& child : children_) child->parent_ = nullptr;
  children_.clear();
  if (text.empty()) return;
  auto node = NodeAccess::make(NODE_TEXT, std::string(text), owner_);
  NodeAccess::append_child(*this, std::move(node));
}

NodePtr Node::cloneNode(bool deep) const {
  if (type_ == NODE_DOCUMENT) return static_cast<const Document&>(*this).clone_document(deep);
  return NodeAccess::clone(*this, deep, owner_);
}

NodePtr NodeAccess::clone(const Node& node, bool deep, const std::weak_ptr<Document>& owner) {
  // Copies one node with its attributes but not its children; the loop further down adds those for
  // a deep copy.
  auto copy_of = [&owner](const Node& source) {
    NodePtr copy = source.type_ == NODE_DOCUMENT_TYPE
                       ? make_document_type(source.data_, document_type_markup(source), owner)
                       : make(source.type_, source.data_, owner);
    // make() was given only the name and left the value empty, so it is filled in here.
    if (keeps_value_beside_name(source.type_)) copy->value_text() = source.value_beside_name();
    // details() allocates on first use; testing for a namespace first spares nodes without one
    // that allocation.
    if (source.details_ && !source.details_->namespace_uri.empty())
      copy->details().namespace_uri = source.details_->namespace_uri;
    // A copy reports the line its source was parsed from, not 0.
    copy->source_line_ = source.source_line_;
    for (const auto& attribute : source.attribute_nodes()) {
      auto attribute_copy = make(NODE_ATTRIBUTE, attribute->data_, owner);
      if (attribute->details_ && !attribute->details_->namespace_uri.empty())
        attribute_copy->details().namespace_uri = attribute->details_->namespace_uri;
      attribute_copy->value_text() = attribute->value_beside_name();
      attribute_copy->source_line_ = attribute->source_line_;
      append_attribute(*copy, std::move(attribute_copy));
    }
    return copy;
  };

  NodePtr root = copy_of(node);
  if (!deep) return root;
  // Pairs of a source and its copy whose children are still to be copied. The plain pointers stay
  // valid because each copy is owned by the tree growing under `root`.
  std::vector<std::pair<const Node*, Node*>> pending{{&node, root.get()}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    target->children_.reserve(source->children_.size());
    for (const auto& child : source->children_) {
      NodePtr copy = copy_of(*child);
      // The pointer is taken before the copy is moved away on the next line. Leaves are not
      // queued, having nothing more to copy.
      if (!child->children_.empty()) pending.emplace_back(child.get(), copy.get());
      append_child(*target, std::move(copy));
    }
  }
  return root;
}

std::size_t ChildList::length() const {
  return parent_->children_.size();
}

// Reads the vector as it is now, so removing nodes during a walk shifts what follows: with
// children a, b, c, removing a at index 0 makes the next step read index 1, which is c, and b is
// passed over.
NodePtr ChildList::item(std::size_t index) const {
  return index < parent_->children_.size() ? parent_->children_[index] : nullptr;
}

}  // namespace dom
