#include "dom/detail/tree_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parserInternals.h>

#include "dom/detail/libxml_support.h"
#include "platform/ascii_text.h"
#include "dom/detail/node_access.h"

namespace dom {

namespace {

constexpr std::size_t minimum_budget = 1024 * 1024;
constexpr std::size_t budget_factor = 10;
// What a node or an expansion costs beyond its characters.
constexpr std::size_t node_cost = 8;
constexpr int max_entity_depth = 40;
constexpr const char* xmlns_uri = "http://www.w3.org/2000/xmlns/";

std::string as_string(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string qualified_name(const xmlNs* ns, const xmlChar* name) {
  if (ns && ns->prefix) return as_string(ns->prefix) + ":" + as_string(name);
  return as_string(name);
}

struct Refused {
  BuildRefusal refusal;
};

}  // namespace

// Converts libxml2's nodes into ours, either a whole parsed document at once
// or, while the parser runs, the root element's content piece by piece.
class TreeBuilder {
 public:
  TreeBuilder(Document& target, std::size_t input_size)
      : target_(target),
        owner_(std::static_pointer_cast<Document>(target.shared_from_this())),
        budget_(std::max(minimum_budget, budget_factor * input_size)) {
    outputs_.push_back({&target_, false, {}, 0});
  }

  bool root_open() const { return root_ != nullptr; }
  // Converts the document's children before `root` and makes our root
  // element, its content still to come.
  void open_root(xmlDoc& source, xmlNode* root);
  // Converts the root's children parsed so far and frees them.
  void take_root_content();
  // Converts what is left of the finished document `source`.
  void finish(xmlDoc& source);

 private:
  // A node of ours that is receiving children, with the text gathered for it
  // but not yet made a node (text from either side of an entity reference
  // becomes one node).
  struct Output {
    Node* parent;
    bool preserve_space;
    std::string text;
    int text_line = 0;
  };
  // A run of libxml2 siblings being read: an element's content or an
  // entity's replacement.
  struct Cursor {
    xmlNode* next;
    bool closes_output;
    int entity_depth;
    int expansion_line;  // the line of the outermost reference, 0 outside one
  };

  // Converts everything the cursors still hold.
  void drain();
  void visit(xmlNode* node, const Cursor& at);
  // Makes the element and its attributes and opens it for its content.
  void open_element(xmlNode* node, const Cursor& at);
  void expand_reference(xmlNode* node, const Cursor& at);
  std::string attribute_value(xmlNode* list, int line);
  NodePtr make(int type, std::string name, int line, std::string value = {});
  void add(NodePtr node);
  void flush_text(Output& output);
  void charge(std::size_t amount, int line);
  int line_of(xmlNode* node, const Cursor& at) const;

  xmlDoc* source_ = nullptr;
  xmlNode* root_ = nullptr;
  Document& target_;
  std::weak_ptr<Document> owner_;
  std::size_t budget_;
  std::size_t spent_ = 0;
  std::vector<Output> outputs_;
  std::vector<Cursor> cursors_;
  std::vector<NodeListOwner> parsed_replacements_;
};

void TreeBuilder::open_root(xmlDoc& source, xmlNode* root) {
  source_ = &source;
  const Cursor top{nullptr, false, 0, 0};
  for (xmlNode* node = source.children; node && node != root; node = node->next) {
    visit(node, top);
    drain();
  }
  open_element(root, top);
  root_ = root;
}

void TreeBuilder::take_root_content() {
  while (xmlNode* child = root_->children) {
    xmlUnlinkNode(child);
    NodeListOwner converted(child);
    cursors_.push_back({child, false, 0, 0});
    drain();
  }
}

void TreeBuilder::finish(xmlDoc& source) {
  source_ = &source;
  if (!root_) {
    cursors_.push_back({source.children, true, 0, 0});
    drain();
    return;
  }
  take_root_content();
  flush_text(outputs_.back());
  outputs_.pop_back();
  cursors_.push_back({root_->next, true, 0, 0});
  drain();
}

void TreeBuilder::drain() {
  while (!cursors_.empty()) {
    Cursor& cursor = cursors_.back();
    if (!cursor.next) {
      bool closes = cursor.closes_output;
      cursors_.pop_back();
      if (closes) {
        flush_text(outputs_.back());
        outputs_.pop_back();
      }
      continue;
    }
    xmlNode* node = cursor.next;
    cursor.next = node->next;
    Cursor at = cursor;  // visit() may push and so move the cursor
    visit(node, at);
  }
}

void TreeBuilder::visit(xmlNode* node, const Cursor& at) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
      open_element(node, at);
      cursors_.push_back({node->children, true, at.entity_depth, at.expansion_line});
      break;
    case XML_TEXT_NODE: {
      Output& output = outputs_.back();
      const char* content = node->content ? reinterpret_cast<const char*>(node->content) : "";
      int line = line_of(node, at);
      charge(std::strlen(content), line);
      if (output.text.empty()) output.text_line = line;
      output.text += content;
      break;
    }
    case XML_CDATA_SECTION_NODE:
      add(make(NODE_CDATA_SECTION, "#cdata-section", line_of(node, at), as_string(node->content)));
      break;
    case XML_COMMENT_NODE:
      add(make(NODE_COMMENT, "#comment", line_of(node, at), as_string(node->content)));
      break;
    case XML_PI_NODE:
      add(make(NODE_PROCESSING_INSTRUCTION, as_string(node->name), line_of(node, at), as_string(node->content)));
      break;
    case XML_ENTITY_REF_NODE: expand_reference(node, at); break;
    case XML_DTD_NODE: {
      std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
      xmlNodeDump(buffer.get(), source_, node, 0, 0);
      std::string markup = as_string(xmlBufferContent(buffer.get()));
      charge(markup.size() + node_cost, 0);
      add(NodeAccess::make_document_type(as_string(node->name), std::move(markup), owner_));
      break;
    }
    default: break;  // declarations inside the DTD and the like
  }
}

void TreeBuilder::open_element(xmlNode* node, const Cursor& at) {
  int line = line_of(node, at);
  NodePtr element = make(NODE_ELEMENT, qualified_name(node->ns, node->name), line);
  if (node->ns) NodeAccess::namespace_uri(*element) = as_string(node->ns->href);

  // Declarations first, so that they are written back where they stood.
  for (xmlNs* ns = node->nsDef; ns; ns = ns->next) {
    std::string name = ns->prefix ? "xmlns:" + as_string(ns->prefix) : std::string("xmlns");
    NodePtr attribute = make(NODE_ATTRIBUTE, std::move(name), line, as_string(ns->href));
    NodeAccess::namespace_uri(*attribute) = xmlns_uri;
    NodeAccess::append_attribute(*element, std::move(attribute));
  }
  bool preserve_space = outputs_.back().preserve_space;
  for (xmlAttr* property = node->properties; property; property = property->next) {
    NodePtr attribute = make(NODE_ATTRIBUTE, qualified_name(property->ns, property->name), line,
                             attribute_value(property->children, line));
    if (property->ns) NodeAccess::namespace_uri(*attribute) = as_string(property->ns->href);
    if (attribute->nodeName() == "xml:space") {
      if (attribute->nodeValue() == "preserve") preserve_space = true;
      if (attribute->nodeValue() == "default") preserve_space = false;
    }
    NodeAccess::append_attribute(*element, std::move(attribute));
  }

  Node* parent = element.get();
  add(std::move(element));
  outputs_.push_back({parent, preserve_space, {}, 0});
}

void TreeBuilder::expand_reference(xmlNode* node, const Cursor& at) {
  int line = line_of(node, at);
  xmlEntity* entity = xmlGetDocEntity(source_, node->name);
  if (entity && entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
    Output& output = outputs_.back();
    if (output.text.empty()) output.text_line = line;
    output.text += as_string(entity->content);
    return;
  }
  if (!entity || entity->etype != XML_INTERNAL_GENERAL_ENTITY) {
    // External or undeclared: nothing of it is read, the reference stays.
    add(make(NODE_ENTITY_REFERENCE, as_string(node->name), line));
    return;
  }
  if (at.entity_depth + 1 > max_entity_depth) throw Refused{{"entities nested too deeply", line}};
  charge(node_cost, line);
  xmlNode* replacement = entity->children;
  if (!replacement && entity->content && *entity->content) {
    // The parser leaves an entity that it met first in an attribute value
    // unparsed as content; such a replacement holds no markup of its own.
    parsed_replacements_.emplace_back(xmlStringGetNodeList(source_, entity->content));
    replacement = parsed_replacements_.back().get();
  }
  cursors_.push_back({replacement, false, at.entity_depth + 1, at.expansion_line ? at.expansion_line : line});
}

std::string TreeBuilder::attribute_value(xmlNode* list, int line) {
  struct Step {
    xmlNode* next;
    NodeListOwner replacement;
    int depth;
  };
  std::string value;
  std::vector<Step> steps;
  steps.push_back({list, nullptr, 0});
  while (!steps.empty()) {
    Step& step = steps.back();
    if (!step.next) {
      steps.pop_back();
      continue;
    }
    xmlNode* node = step.next;
    step.next = node->next;
    int depth = step.depth;
    if (node->type == XML_TEXT_NODE) {
      std::string content = as_string(node->content);
      charge(content.size(), line);
      value += content;
      continue;
    }
    if (node->type != XML_ENTITY_REF_NODE) continue;
    xmlEntity* entity = xmlGetDocEntity(source_, node->name);
    if (!entity || !entity->content) continue;
    if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
      value += as_string(entity->content);
    } else if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
      if (depth + 1 > max_entity_depth) throw Refused{{"entities nested too deeply", line}};
      charge(node_cost, line);
      NodeListOwner replacement(xmlStringGetNodeList(source_, entity->content));
      xmlNode* first = replacement.get();
      steps.push_back({first, std::move(replacement), depth + 1});
    }
  }
  return value;
}

NodePtr TreeBuilder::make(int type, std::string name, int line, std::string value) {
  charge(name.size() + value.size() + node_cost, line);
  NodePtr node = NodeAccess::make(type, std::move(name), std::move(value), owner_);
  NodeAccess::set_line(*node, line);
  return node;
}

void TreeBuilder::add(NodePtr node) {
  Output& output = outputs_.back();
  flush_text(output);
  NodeAccess::append_child(*output.parent, std::move(node));
}

void TreeBuilder::flush_text(Output& output) {
  if (output.text.empty()) return;
  if (output.preserve_space || !platform::is_xml_white_space(output.text)) {
    NodePtr text = NodeAccess::make(NODE_TEXT, std::move(output.text), owner_);
    NodeAccess::set_line(*text, output.text_line);
    NodeAccess::append_child(*output.parent, std::move(text));
  }
  output.text.clear();
}

void TreeBuilder::charge(std::size_t amount, int line) {
  spent_ += amount;
  if (spent_ > budget_) throw Refused{{"entity expansion too large", line}};
}

int TreeBuilder::line_of(xmlNode* node, const Cursor& at) const {
  if (at.expansion_line) return at.expansion_line;
  // libxml2 keeps no line past 65534 for an element; the parse noted it.
  if (node->type == XML_ELEMENT_NODE && node->line == 65535 && node->psvi)
    return static_cast<int>(reinterpret_cast<std::intptr_t>(node->psvi));
  long line = xmlGetLineNo(node);
  return line > 0 && line < INT32_MAX ? static_cast<int>(line) : 0;
}

TreeBuildingParse::TreeBuildingParse(xmlParserCtxt& context, Document& target, std::size_t input_size)
    : context_(context),
      handlers_(*context.sax),
      builder_(std::make_unique<TreeBuilder>(target, input_size)),
      previous_private_(context._private) {
  context.sax->startElementNs = &TreeBuildingParse::on_start_element;
  context.sax->endElementNs = &TreeBuildingParse::on_end_element;
  context._private = this;
}

TreeBuildingParse::~TreeBuildingParse() {
  context_.sax->startElementNs = handlers_.startElementNs;
  context_.sax->endElementNs = handlers_.endElementNs;
  context_._private = previous_private_;
}

std::optional<BuildRefusal> TreeBuildingParse::finish(xmlDoc& parsed) {
  if (failure_) std::rethrow_exception(failure_);
  if (refusal_) return refusal_;
  try {
    builder_->finish(parsed);
  } catch (const Refused& refused) {
    return refused.refusal;
  }
  return std::nullopt;
}

void TreeBuildingParse::rethrow_failure() const {
  if (failure_) std::rethrow_exception(failure_);
}

TreeBuildingParse* TreeBuildingParse::of(void* context) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  auto* self = static_cast<TreeBuildingParse*>(parser->_private);
  // The content of an entity is parsed with a context of its own that
  // shares the handlers; its nodes stay libxml2's.
  return self && &self->context_ == parser ? self : nullptr;
}

void TreeBuildingParse::on_start_element(void* context, const xmlChar* localname, const xmlChar* prefix,
                                         const xmlChar* uri, int nb_namespaces, const xmlChar** namespaces,
                                         int nb_attributes, int nb_defaulted, const xmlChar** attributes) {
  TreeBuildingParse* self = of(context);
  (self ? self->handlers_.startElementNs : xmlSAX2StartElementNs)(
      context, localname, prefix, uri, nb_namespaces, namespaces, nb_attributes, nb_defaulted, attributes);
  if (!self) return;
  xmlParserCtxt& parser = self->context_;
  if (parser.node && parser.input && parser.input->line >= 65535)
    parser.node->psvi = reinterpret_cast<void*>(static_cast<std::intptr_t>(parser.input->line));
  if (parser.node && parser.node->parent && parser.myDoc && parser.input &&
      parser.node->parent->parent == reinterpret_cast<xmlNode*>(parser.myDoc))
    self->open_root_child_line_ = parser.input->line;
}

void TreeBuildingParse::on_end_element(void* context, const xmlChar* localname, const xmlChar* prefix,
                                       const xmlChar* uri) {
  TreeBuildingParse* self = of(context);
  (self ? self->handlers_.endElementNs : xmlSAX2EndElementNs)(context, localname, prefix, uri);
  if (!self) return;
  xmlParserCtxt& parser = self->context_;
  // A child of the root element has ended: everything of the root's content
  // up to it is final.
  xmlNode* parent = parser.node;
  if (!parent || !parser.myDoc || parent->parent != reinterpret_cast<xmlNode*>(parser.myDoc)) return;
  self->open_root_child_line_ = 0;
  self->take_root_content(*parser.myDoc, parent);
}

void TreeBuildingParse::take_root_content(xmlDoc& doc, xmlNode* root) {
  if (failure_) return;
  if (!refusal_) {
    try {
      if (!builder_->root_open()) builder_->open_root(doc, root);
      builder_->take_root_content();
      return;
    } catch (const Refused& refused) {
      // The parse goes on, so that a document that is not well-formed is
      // reported as such, as it would be without the refusal.
      refusal_ = refused.refusal;
    } catch (...) {
      failure_ = std::current_exception();
      xmlStopParser(&context_);
      return;
    }
  }
  while (xmlNode* child = root->children) {
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
}

}  // namespace dom
