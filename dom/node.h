#pragma once
// The document layer: an XML tree of reference-counted nodes. A node lives
// while anything refers to it, attached or detached; parents are weak links
// (a parent that goes clears the link of every child that stays).
// Text is UTF-8 throughout. A node made by one Document may be put into the
// tree of another.

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dom {

// Node type numbers of DOM Level 1.
enum NodeType : int {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

// An operation the layer refuses: an insertion that would break the tree, an
// attribute map asked of a node that has none, a malformed pattern, writing a
// document without a root element. what() says which.
class DomError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Node;
class Document;
using NodePtr = std::shared_ptr<Node>;
using DocumentPtr = std::shared_ptr<Document>;

// Walks a live list (ChildList, AttributeMap) from its first item, reading
// the list anew at each step, so a range-for over a list that the loop body
// changes neither reads freed memory nor runs past the end: it ends at the
// first index past the list's length as it is then. Each iterator holds its
// list, and so the list's node.
template <class List>
class LiveListIterator {
 public:
  using value_type = NodePtr;
  using reference = NodePtr;
  using pointer = void;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::input_iterator_tag;

  LiveListIterator() = default;  // the end of every list
  LiveListIterator(List list, std::size_t index) : list_(std::move(list)), index_(index) {}

  NodePtr operator*() const { return list_->item(index_); }
  LiveListIterator& operator++() {
    ++index_;
    return *this;
  }
  LiveListIterator operator++(int) {
    LiveListIterator before = *this;
    ++index_;
    return before;
  }
  friend bool operator==(const LiveListIterator& a, const LiveListIterator& b) {
    if (a.at_end() || b.at_end()) return a.at_end() && b.at_end();
    return a.index_ == b.index_;
  }

 private:
  bool at_end() const { return !list_ || index_ >= list_->length(); }

  std::optional<List> list_;
  std::size_t index_ = 0;
};

// A node's children, live: it always shows the children as they are now.
// item() is constant time. The list keeps its node alive.
class ChildList {
 public:
  using iterator = LiveListIterator<ChildList>;

  explicit ChildList(std::shared_ptr<const Node> parent) : parent_(std::move(parent)) {}
  std::size_t length() const;
  // The child at `index` (from 0), or no node past the end.
  NodePtr item(std::size_t index) const;
  iterator begin() const { return iterator(*this, 0); }
  iterator end() const { return iterator(); }

 private:
  std::shared_ptr<const Node> parent_;
};

// A snapshot of nodes: it does not change when the tree changes.
class NodeList {
 public:
  NodeList() = default;
  explicit NodeList(std::vector<NodePtr> nodes) : nodes_(std::move(nodes)) {}
  std::size_t length() const { return nodes_.size(); }
  NodePtr item(std::size_t index) const { return index < nodes_.size() ? nodes_[index] : nullptr; }
  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

 private:
  std::vector<NodePtr> nodes_;
};

// An element's attributes, live, in the order they were set or parsed. The
// map keeps its element alive. Every operation on the map of a node that is
// not an element raises DomError ("no attribute map"), a walk included.
class AttributeMap {
 public:
  using iterator = LiveListIterator<AttributeMap>;

  explicit AttributeMap(std::shared_ptr<Node> owner) : owner_(std::move(owner)) {}
  std::size_t length() const;
  NodePtr item(std::size_t index) const;
  // The attribute of that qualified name, or no node.
  NodePtr getNamedItem(std::string_view name) const;
  // Puts `attribute` (a node of type NODE_ATTRIBUTE, made by any Document)
  // into the map, in the place of one of the same name. Returns the one it
  // replaced, or no node. An attribute that already belongs to another
  // element is refused.
  NodePtr setNamedItem(const NodePtr& attribute);
  iterator begin() const;
  iterator end() const { return iterator(); }

 private:
  std::shared_ptr<Node> owner_;
};

// Every node is made by make_shared as its own type, so its shared pointers
// destroy it as that type and the destructor need not be virtual; that keeps
// the many nodes of a long entry list small. For the same reason a node
// keeps one text: the name of a node that has one, the character data of
// one whose name is fixed ("#text"); attributes and processing
// instructions, which have both, keep their value beside it.
class Node : public std::enable_shared_from_this<Node> {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  int nodeType() const { return type_; }
  // "element", "attribute", "text", "cdatasection", "entityreference",
  // "entity", "processinginstruction", "comment", "document", "documenttype",
  // "documentfragment", "notation".
  std::string nodeTypeString() const;

  // Qualified name for elements and attributes ("xsl:value-of"); "#text",
  // "#cdata-section", "#comment", "#document", "#document-fragment"; the
  // target of a processing instruction; the entity's name for a reference.
  const std::string& nodeName() const { return has_fixed_name(type_) ? fixed_name(type_) : data_; }
  // The name without its prefix.
  std::string baseName() const;
  // The prefix of the qualified name, or "".
  std::string prefix() const;
  // The namespace the node's prefix stood for where it was parsed, or "".
  const std::string& namespaceURI() const;

  // An attribute's value, the character data of text, CDATA and comments,
  // the data of a processing instruction; "" for the other types.
  const std::string& nodeValue() const {
    return has_character_data(type_) ? data_ : value_beside_name();
  }
  // Sets the value of an attribute, text, CDATA, comment or processing
  // instruction; DomError for the other types.
  void setNodeValue(std::string_view value);

  // The parent, or no node when detached (an attribute has none either).
  NodePtr parentNode() const {
    return type_ == NODE_ATTRIBUTE || !parent_ ? nullptr : parent_->weak_from_this().lock();
  }
  // The Document that made the node (no node for a Document itself).
  DocumentPtr ownerDocument() const;

  ChildList childNodes() const { return ChildList(shared_from_this()); }
  bool hasChildNodes() const { return !children_.empty(); }
  AttributeMap attributes() { return AttributeMap(shared_from_this()); }

  // The character data of the node and its descendants, joined (an
  // attribute's value).
  std::string text() const;
  // On an element or fragment: its whole content becomes one text node
  // holding `text` (none when `text` is empty). On a Document, which holds no
  // text: "" empties it, any other text is refused with DomError. On other
  // nodes: sets the value.
  void setText(std::string_view text);

  // The node's markup, no XML declaration. Text escapes & < > and writes a
  // carriage return as "&#13;"; attribute values escape & < " and write a
  // tab, a line feed and a carriage return as "&#9;", "&#10;", "&#13;", which
  // a reader would otherwise turn into blanks or line feeds. HTML's void
  // elements are written "<br/>", every other empty element as a start and
  // an end tag.
  std::string xml() const;
  // Where a node stands in markup written by xml(): `start` and `end` bound
  // its whole markup, `content_start` and `content_end` what its children
  // are written as (for a node without children, both where they would go).
  struct MarkupSpan {
    std::size_t start = 0;
    std::size_t content_start = 0;
    std::size_t content_end = 0;
    std::size_t end = 0;
  };
  // xml(), with the span of each node of `nodes` set in `spans` (same
  // positions); a node that is not this node or below it keeps a span of
  // zeros.
  std::string xml(std::span<const Node* const> nodes, std::vector<MarkupSpan>& spans) const;

  // Tree edits. Each finds its place from the position the node keeps, so
  // none searches the siblings; what follows the place of the edit moves up
  // or down by the nodes it adds or takes out, so appending, replacing one
  // node by one and editing near the end cost the same however many
  // siblings there are. A node that stands in a tree is taken out of it
  // first. A
  // fragment's children are moved in its place. What may stand under what:
  // a Document holds at most one element and one document type, the type
  // before the element, and any comments and processing instructions; an
  // element or a fragment holds
  // elements, text, CDATA sections, comments, processing instructions and
  // entity references; no other node holds children. Refused with DomError,
  // before anything changes: no node given, a reference that is not a child
  // of this node, a node that is this node or one of its ancestors, an
  // attribute or a Document as a child, and every insertion (a fragment's
  // children each counted) that the rule above does not allow.
  NodePtr appendChild(const NodePtr& child);
  NodePtr insertBefore(const NodePtr& child, const NodePtr& reference);
  // Puts `child` in the place of `old` and detaches `old`; returns `old`.
  NodePtr replaceChild(const NodePtr& child, const NodePtr& old);
  // Detaches `old`; returns it.
  NodePtr removeChild(const NodePtr& old);

  // A copy made by the same Document: with `deep`, the whole subtree and the
  // attributes; otherwise the node and (for an element) its attributes.
  NodePtr cloneNode(bool deep) const;

  // Evaluates the XPath 1.0 `pattern` with this node as the context and gives
  // the first node it selects, or no node. Works on nodes that stand in no
  // document's tree. Prefixes in the pattern are those declared on this node
  // and its ancestors, and those of names that stand for no namespace (made
  // by createElement from a qualified name), matched as written. A pattern
  // that is malformed or uses a prefix that nothing binds raises DomError.
  NodePtr selectSingleNode(std::string_view pattern);

  // The line the node started on in the parsed text, 0 for nodes made later.
  int sourceLine() const { return source_line_; }

 protected:
  // `data`: the name, or for a node whose name is fixed its character data.
  Node(int type, std::string&& data, std::weak_ptr<Document>&& owner);
  ~Node();

 private:
  friend class ChildList;
  friend class AttributeMap;
  friend class Document;
  friend struct NodeAccess;

  // What only some nodes have: an element's attributes, the namespace of a
  // prefixed name.
  struct Details {
    std::string namespace_uri;
    std::vector<NodePtr> attributes;
  };
  Details& details() {
    if (!details_) details_ = std::make_unique<Details>();
    return *details_;
  }
  const std::vector<NodePtr>& attribute_nodes() const;

  static constexpr unsigned type_bit(int type) { return type >= 0 && type < 32 ? 1u << type : 0u; }
  static bool has_fixed_name(int type) {
    constexpr unsigned fixed = type_bit(NODE_TEXT) | type_bit(NODE_CDATA_SECTION) | type_bit(NODE_COMMENT) |
                               type_bit(NODE_DOCUMENT) | type_bit(NODE_DOCUMENT_FRAGMENT);
    return (type_bit(type) & fixed) != 0;
  }
  static bool has_character_data(int type) {
    constexpr unsigned data = type_bit(NODE_TEXT) | type_bit(NODE_CDATA_SECTION) | type_bit(NODE_COMMENT);
    return (type_bit(type) & data) != 0;
  }
  static const std::string& fixed_name(int type);
  // The value of an attribute or a processing instruction; "" for the nodes
  // that have no value.
  const std::string& value_beside_name() const;
  // Where the value of a node of a type that has one is kept.
  std::string& value_text();

  int type_;
  int source_line_ = 0;
  // For a child: its index among its parent's children.
  std::size_t position_ = 0;
  // The name, or for a node whose name is fixed its character data.
  std::string data_;
  std::vector<NodePtr> children_;
  // For a child: its parent. For an attribute: the element whose map holds
  // it, which lets it go when it drops it. Not owning: a node that goes
  // clears it in its children and attributes that stay.
  Node* parent_ = nullptr;
  std::weak_ptr<Document> owner_;
  std::unique_ptr<Details> details_;
};

}  // namespace dom
