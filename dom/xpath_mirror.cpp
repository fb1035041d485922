// A libxml2 copy of the tree the context node stands in is built for each
// evaluation and freed after it; each copied node's _private points back at
// the node of ours it stands for.
//
// Names are matched as they are written: an unprefixed element or attribute
// is put into no namespace even under a default namespace declaration, so a
// pattern "title" selects the title elements of an XHTML page. A prefixed
// name keeps the namespace its prefix stood for, and the prefixes declared
// on the context node and its ancestors can be used in the pattern.
//
// A prefixed name that stands for no namespace (an element that
// createElement made from its qualified name, such as the bench's copies of
// source elements) takes the declaration of its prefix in scope in the tree,
// as a reader of its markup would; with none in scope, the prefix names
// exactly such nodes in a pattern, unless a declaration on the context node
// or its ancestors binds it otherwise. So "x:title" selects a copy of an
// x:title element that stands outside the tree whose root declared x.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <libxml/xpathInternals.h>

#include "dom/detail/libxml_support.h"
#include "dom/detail/node_access.h"
#include "dom/node.h"

namespace dom {

namespace {

const xmlChar* as_xml(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Links without merging adjacent text, as xmlAddChild would.
void link_child(xmlNode* parent, xmlNode* child) {
  child->parent = parent;
  child->prev = parent->last;
  child->next = nullptr;
  if (parent->last) {
    parent->last->next = child;
  } else {
    parent->children = child;
  }
  parent->last = child;
}

// The namespace that prefixed names standing for no namespace get when no
// declaration of their prefix is in scope; only the mirror ever holds it.
std::string stand_in_uri(const std::string& prefix) {
  return "urn:x-prefix-as-written:" + prefix;
}

class Mirror {
 public:
  Mirror() : doc_(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {
    if (!doc_) throw std::bad_alloc();
  }

  xmlDoc* doc() const { return doc_.get(); }
  // The prefixes that the mirror bound to their stand-in namespace.
  const std::vector<std::string>& stand_in_prefixes() const { return stand_in_prefixes_; }

  // Mirrors `top` (a tree's topmost node) and gives the mirror of `wanted`,
  // or the document node when `wanted` has no mirror of its own.
  xmlNode* build(Node& top, const Node* wanted) {
    xmlNode* doc_node = reinterpret_cast<xmlNode*>(doc_.get());
    wanted_ = wanted;
    found_ = nullptr;
    if (top.nodeType() == NODE_DOCUMENT || top.nodeType() == NODE_DOCUMENT_FRAGMENT) {
      if (top.nodeType() == NODE_DOCUMENT) doc_->_private = &top;
      for (const auto& child : NodeAccess::children(top)) copy_subtree(*child, doc_node);
    } else {
      copy_subtree(top, doc_node);
    }
    return found_ ? found_ : doc_node;
  }

 private:
  void copy_subtree(Node& root, xmlNode* parent) {
    std::vector<std::pair<Node*, xmlNode*>> pending{{&root, parent}};
    while (!pending.empty()) {
      auto [node, mirror_parent] = pending.back();
      pending.pop_back();
      xmlNode* mirror = copy_node(*node, mirror_parent);
      if (!mirror) continue;
      const auto& children = NodeAccess::children(*node);
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        pending.emplace_back(child->get(), mirror);
      }
    }
  }

  xmlNode* copy_node(Node& node, xmlNode* parent) {
    xmlDoc* doc = doc_.get();
    const std::string& value = node.nodeValue();
    xmlNode* mirror = nullptr;
    switch (node.nodeType()) {
      case NODE_ELEMENT: {
        mirror = xmlNewDocNode(doc, nullptr, as_xml(node.nodeName()), nullptr);
        if (!mirror) throw std::bad_alloc();
        link_child(parent, mirror);
        copy_element(node, mirror);
        break;
      }
      case NODE_TEXT: mirror = xmlNewDocTextLen(doc, as_xml(value), static_cast<int>(value.size())); break;
      case NODE_CDATA_SECTION: mirror = xmlNewCDataBlock(doc, as_xml(value), static_cast<int>(value.size())); break;
      case NODE_COMMENT: mirror = xmlNewDocComment(doc, as_xml(value)); break;
      case NODE_PROCESSING_INSTRUCTION: mirror = xmlNewDocPI(doc, as_xml(node.nodeName()), as_xml(value)); break;
      case NODE_ENTITY_REFERENCE: mirror = xmlNewReference(doc, as_xml(node.nodeName())); break;
      default: return nullptr;  // a document type has no place in XPath's data model
    }
    if (!mirror) throw std::bad_alloc();
    if (node.nodeType() != NODE_ELEMENT) link_child(parent, mirror);
    mirror->_private = &node;
    if (&node == wanted_) found_ = mirror;
    return mirror;
  }

  // The namespace for a name of `prefix` standing for `uri` on the mirror
  // element `element`: the one in scope when it matches, else a new
  // declaration; for a name that stands for no namespace, the declaration of
  // its prefix in scope, else the prefix's stand-in.
  xmlNs* namespace_for(xmlNode* element, const std::string& prefix, const std::string& uri) {
    if (prefix.empty()) return nullptr;
    xmlNs* ns = xmlSearchNs(doc_.get(), element, as_xml(prefix));
    if (uri.empty()) {
      if (ns) return ns;
      if (std::find(stand_in_prefixes_.begin(), stand_in_prefixes_.end(), prefix) == stand_in_prefixes_.end()) {
        stand_in_prefixes_.push_back(prefix);
      }
      return xmlNewNs(element, as_xml(stand_in_uri(prefix)), as_xml(prefix));
    }
    if (ns && ns->href && uri == reinterpret_cast<const char*>(ns->href)) return ns;
    return xmlNewNs(element, as_xml(uri), as_xml(prefix));
  }

  void copy_element(Node& element, xmlNode* mirror) {
    const auto& attributes = NodeAccess::attributes(element);
    for (const auto& attribute : attributes) {
      const std::string& name = attribute->nodeName();
      if (name == "xmlns") continue;
      if (name.starts_with("xmlns:")) {
        xmlNewNs(mirror, as_xml(attribute->nodeValue()), as_xml(name.substr(6)));
      }
    }
    std::string prefix = element.prefix();
    if (xmlNs* ns = namespace_for(mirror, prefix, element.namespaceURI())) {
      xmlSetNs(mirror, ns);
      xmlNodeSetName(mirror, as_xml(element.baseName()));
    }
    for (const auto& attribute : attributes) {
      const std::string& name = attribute->nodeName();
      if (name == "xmlns" || name.starts_with("xmlns:")) continue;
      xmlNs* ns = namespace_for(mirror, attribute->prefix(), attribute->namespaceURI());
      xmlAttr* copy = ns ? xmlNewNsProp(mirror, ns, as_xml(attribute->baseName()), as_xml(attribute->nodeValue()))
                         : xmlNewProp(mirror, as_xml(name), as_xml(attribute->nodeValue()));
      if (!copy) throw std::bad_alloc();
      copy->_private = attribute.get();
      if (attribute.get() == wanted_) found_ = reinterpret_cast<xmlNode*>(copy);
    }
    mirror->_private = &element;
    if (&element == wanted_) found_ = mirror;
  }

  XmlDocOwner doc_;
  std::vector<std::string> stand_in_prefixes_;
  const Node* wanted_ = nullptr;
  xmlNode* found_ = nullptr;
};

// The node whose tree `context` stands in, at its top: for an attribute,
// that of its element.
NodePtr topmost_of(Node& context) {
  Node* start = &context;
  if (context.nodeType() == NODE_ATTRIBUTE && NodeAccess::owner_element(context)) {
    start = NodeAccess::owner_element(context);
  }
  NodePtr top = start->shared_from_this();
  while (NodePtr parent = top->parentNode()) top = std::move(parent);
  return top;
}

// The prefixes declared on the context node and its ancestors, the nearest
// declaration of each first, then the mirror's stand-ins for the others.
void register_prefixes(xmlXPathContext* xpath, const NodePtr& context, const Mirror& mirror) {
  std::vector<std::string> registered;
  for (NodePtr node = context; node; node = node->parentNode()) {
    if (node->nodeType() != NODE_ELEMENT) continue;
    for (const auto& attribute : NodeAccess::attributes(*node)) {
      const std::string& name = attribute->nodeName();
      if (!name.starts_with("xmlns:")) continue;
      std::string prefix = name.substr(6);
      if (std::find(registered.begin(), registered.end(), prefix) != registered.end()) continue;
      xmlXPathRegisterNs(xpath, as_xml(prefix), as_xml(attribute->nodeValue()));
      registered.push_back(std::move(prefix));
    }
  }
  for (const std::string& prefix : mirror.stand_in_prefixes()) {
    if (std::find(registered.begin(), registered.end(), prefix) != registered.end()) continue;
    xmlXPathRegisterNs(xpath, as_xml(prefix), as_xml(stand_in_uri(prefix)));
  }
}

}  // namespace

NodePtr Node::selectSingleNode(std::string_view pattern) {
  prepare_libxml();
  Node& context = *this;
  std::string expression(pattern);
  NodePtr top = topmost_of(context);
  LibxmlErrorCapture capture;
  Mirror mirror;
  xmlNode* context_mirror = mirror.build(*top, &context);

  xmlXPathOrderDocElems(mirror.doc());  // lets the result be sorted without walking the tree
  XPathContextOwner xpath(xmlXPathNewContext(mirror.doc()));
  if (!xpath) throw std::bad_alloc();
  xpath->node = context_mirror;
  NodePtr element_context = context.nodeType() == NODE_ATTRIBUTE && NodeAccess::owner_element(context)
                                ? NodeAccess::owner_element(context)->shared_from_this()
                                : context.shared_from_this();
  register_prefixes(xpath.get(), element_context, mirror);

  XPathObjectOwner result(xmlXPathEvalExpression(as_xml(expression), xpath.get()));
  if (!result) {
    auto complaint = capture.first();
    throw DomError("the pattern \"" + expression + "\" cannot be evaluated: " +
                   (complaint && !complaint->message.empty() ? complaint->message : std::string("invalid expression")));
  }
  if (result->type != XPATH_NODESET || !result->nodesetval) return nullptr;
  xmlNodeSet* nodes = result->nodesetval;
  xmlXPathNodeSetSort(nodes);
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* node = nodes->nodeTab[i];
    if (!node || node->type == XML_NAMESPACE_DECL) continue;
    void* ours = node->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDoc*>(node)->_private : node->_private;
    if (ours) return static_cast<Node*>(ours)->shared_from_this();
  }
  return nullptr;
}

}  // namespace dom
