/*
 * Fills a document from a file or a text through libxml2, makes nodes that belong to it, and
 * writes it out again. Both ways of loading empty the document first and then meet in parse, where
 * TreeBuildingParse turns libxml2's nodes into the document's own. Unreadable or malformed input
 * is reported by false and parse_error_, whereas a wrong argument to the other methods is thrown
 * as DomError. The three declaration strings kept by a load decide the first line and the encoding
 * that save writes.
 */
#include "dom/document.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "dom/detail/document_order.h"
#include "dom/detail/libxml_support.h"
#include "dom/detail/node_access.h"
#include "dom/detail/tree_builder.h"
#include "dom/detail/xml_declaration.h"
#include "dom/detail/xml_names.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"

namespace dom {

namespace {

// Codes of libxml2 for the failures found outside its parser.
constexpr std::int32_t code_cannot_read = XML_IO_LOAD_ERROR;
// Used both for input above INT_MAX bytes and for a refusal by the tree builder; only the reason
// text tells the two apart.
constexpr std::int32_t code_expansion = XML_ERR_ENTITY_LOOP;
// Stands in when libxml2 left no complaint, or one with code 0, so that a failed parse still has a
// nonzero errorCode.
constexpr std::int32_t code_not_well_formed = XML_ERR_DOCUMENT_END;

// The whole file, or an error text naming it and the errno value behind it.
bool read_whole_file(const platform::InputFile& file, std::string& bytes, std::string& failure, int& system_error) {
  // Only a FileError becomes a result; anything else, such as std::bad_alloc, passes on to the
  // caller of load.
  try {
    bytes = file.read_all();
  } catch (const platform::FileError& error) {
    failure = error.action() + " \"" + file.path() + "\": " + error.reason();
    system_error = error.error_number();
    return false;
  }
  return true;
}

// Hands libxml2 the text a piece at a time, as it asks for it. Given the
// whole text at once, libxml2 would first copy all of it into a buffer of its
// own; read piece by piece, it keeps only the pieces it has not yet parsed.
struct PieceReader {
  std::string_view rest;

  static int read(void* context, char* buffer, int size) {
    auto& reader = *static_cast<PieceReader*>(context);
    // A negative size counts as 0. Once `rest` is used up the count is 0, which libxml2 takes as
    // the end of the input.
    const std::size_t count = std::min(reader.rest.size(), static_cast<std::size_t>(size > 0 ? size : 0));
    std::memcpy(buffer, reader.rest.data(), count);
    reader.rest.remove_prefix(count);
    return static_cast<int>(count);
  }
};

}  // namespace

// The owner handed to Node is empty, because no shared_ptr to the document exists yet while it is
// being constructed.
Document::Document(Private) : Node(NODE_DOCUMENT, std::string(), std::weak_ptr<Document>()) {}

// The document has to be held by a shared_ptr, since make_node calls shared_from_this.
DocumentPtr Document::create() {
  prepare_libxml();
  return std::make_shared<Document>(Private{});
}

// Children are detached before the list drops them, because a caller may still hold one and it
// must not keep this document as its parent. The parse error is reset as well, so a failure has to
// be recorded after this call, not before it.
void Document::clear_content() {
  for (const auto& child : NodeAccess::children(*this)) NodeAccess::set_parent(*child, nullptr);
  NodeAccess::children(*this).clear();
  parse_error_ = {};
  xml_version_.clear();
  declared_encoding_.clear();
  standalone_.clear();
}

bool Document::load(const std::string& path) { return load(platform::InputFile::open(path)); }

bool Document::load(const platform::InputFile& file) {
  clear_content();
  std::string bytes;
  std::string failure;
  int system_error = 0;
  if (!read_whole_file(file, bytes, failure, system_error)) {
    parse_error_ = ParseError{};
    parse_error_.errorCode = code_cannot_read;
    parse_error_.reason = failure;
    parse_error_.system_error = system_error;
    return false;
  }
  // The buffer is handed over along with the view of it, so that parse can release the file's
  // bytes before it returns.
  return parse(bytes, file.path().c_str(), false, &bytes);
}

bool Document::loadXML(std::string_view text) {
  clear_content();
  return parse(text, nullptr, true, nullptr);
}

bool Document::parse(std::string_view bytes, const char* url, bool is_text, std::string* owned_bytes) {
  // Both callers have already emptied the document, so this early return leaves it empty with just
  // the error set.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    parse_error_ = {code_expansion, "the document is too large to parse", 0, 0};
    return false;
  }
  prepare_libxml();
  LibxmlErrorCapture capture;
  ParserContextOwner context(xmlNewParserCtxt());
  if (!context) throw std::bad_alloc();
  // Must be made between the context and the parse, since it works through the context's handlers.
  // Declared after `context`, it is also destroyed before it on every early return or throw.
  auto build = std::make_unique<TreeBuildingParse>(*context, *this, bytes.size());
  // Text is already text: the encoding it declares says nothing about it.
  int options = xml_parse_options | (is_text ? XML_PARSE_IGNORE_ENC : 0);
  PieceReader reader{bytes};
  // For a file no encoding is passed, which leaves libxml2 to work it out from the bytes. The
  // close callback is null because `reader` lives on this stack and holds nothing to close.
  XmlDocOwner parsed(
      xmlCtxtReadIO(context.get(), &PieceReader::read, nullptr, &reader, url, is_text ? "UTF-8" : nullptr, options));
  // Nodes converted before the failure are already in this document, so they are removed before
  // the exception goes on.
  try {
    build->rethrow_failure();
  } catch (...) {
    clear_content();
    throw;
  }
  // A parse that libxml2 gave up part way (a text past its limit) may still
  // count as well-formed: the content it stopped delivering is missing.
  if (!parsed || !context->wellFormed || context->disableSAX) {
    // Well-formed children may have been converted before the error was met; they go too, so that
    // a failed load leaves no partial tree.
    clear_content();
    auto complaint = capture.first().value_or(LibxmlComplaint{code_not_well_formed, "not well-formed", 0, 0});
    parse_error_ = {complaint.code ? complaint.code : code_not_well_formed, complaint.message, complaint.line,
                    complaint.column};
    parse_error_.display_column = complaint.display_column;
    // Asked while `build` still exists, as it alone knows which child of the root the parse had
    // reached.
    if (complaint.message.find("huge text node") != std::string::npos)
      parse_error_.text_too_long_in = build->open_root_child_line();
    return false;
  }

  XmlDeclaration declaration;
  // The values are copied into strings of their own, so nothing in `declaration` points into
  // `bytes`.
  if (is_text) declaration = read_xml_declaration(bytes);
  // The text and the parser's own copy of it go before the rest of the tree
  // is built.
  std::optional<BuildRefusal> refusal = build->finish(*parsed);
  // `build` refers to the context and so goes first. `parsed` is owned separately and stays valid
  // for the version and encoding read below.
  build.reset();
  context.reset();
  // Swapping with a temporary frees the buffer, where clear() could keep its capacity. For a file,
  // `bytes` now points at released memory and must not be read below.
  if (owned_bytes) std::string().swap(*owned_bytes);

  if (refusal) {
    clear_content();
    // The column is 0 because a refusal carries only a line.
    parse_error_ = {code_expansion, refusal->reason, refusal->line, 0};
    return false;
  }

  if (is_text) {
    xml_version_ = declaration.version;
    declared_encoding_ = declaration.encoding;
    standalone_ = declaration.standalone;
  } else if (parsed->standalone != -1) {  // -1: the text had no declaration
    xml_version_ = parsed->version ? reinterpret_cast<const char*>(parsed->version) : "1.0";
    declared_encoding_ = parsed->encoding ? reinterpret_cast<const char*>(parsed->encoding) : "";
    // libxml2 gives 1 for "yes", 0 for "no" and -2 for a declaration that does not mention
    // standalone, which becomes "".
    standalone_ = parsed->standalone == 1 ? "yes" : parsed->standalone == 0 ? "no" : "";
  }
  return true;
}

// Comments, processing instructions and a document type may stand before the root, so the first
// child is not necessarily it.
NodePtr Document::documentElement() const {
  for (const auto& child : NodeAccess::children(*this)) {
    if (child->nodeType() == NODE_ELEMENT) return child;
  }
  return nullptr;
}

void Document::setDocumentElement(const NodePtr& element) {
  if (!element) throw DomError("no element given as the document element");
  if (element->nodeType() != NODE_ELEMENT) {
    throw DomError("a node of type " + element->nodeTypeString() + " cannot be the document element");
  }
  // Replacing keeps the root's place among its siblings: a comment after the old root also follows
  // the new one. Without an old root the element goes last.
  if (NodePtr old = documentElement()) {
    replaceChild(element, old);
  } else {
    appendChild(element);
  }
}

// The new node knows its document but has no place in the tree until a caller inserts it. Names
// are not checked here; the create methods that take one do so first.
NodePtr Document::make_node(int type, std::string name, std::string_view value) {
  return NodeAccess::make(type, std::move(name), std::string(value),
                          std::static_pointer_cast<Document>(shared_from_this()));
}

NodePtr Document::createElement(std::string_view name) {
  if (!is_xml_name(name)) throw DomError("\"" + std::string(name) + "\" is not an XML name for an element");
  return make_node(NODE_ELEMENT, std::string(name));
}

NodePtr Document::createTextNode(std::string_view text) {
  return make_node(NODE_TEXT, "#text", text);
}

NodePtr Document::createAttribute(std::string_view name) {
  if (!is_xml_name(name)) throw DomError("\"" + std::string(name) + "\" is not an XML name for an attribute");
  return make_node(NODE_ATTRIBUTE, std::string(name));
}

NodePtr Document::createComment(std::string_view text) {
  return make_node(NODE_COMMENT, "#comment", text);
}

NodePtr Document::createCDATASection(std::string_view text) {
  return make_node(NODE_CDATA_SECTION, "#cdata-section", text);
}

NodePtr Document::createProcessingInstruction(std::string_view target, std::string_view data) {
  if (!is_processing_instruction_target(target)) {
    throw DomError("\"" + std::string(target) + "\" cannot be the target of a processing instruction");
  }
  return make_node(NODE_PROCESSING_INSTRUCTION, std::string(target), data);
}

NodePtr Document::createDocumentFragment() {
  return make_node(NODE_DOCUMENT_FRAGMENT, "#document-fragment");
}

NodeList Document::getElementsByTagName(std::string_view name) const {
  const bool every_element = name == "*";
  std::vector<NodePtr> found;
  for (const Node* element = first_element(*this); element; element = next_element(element, *this)) {
    if (every_element || element->nodeName() == name) {
      // The walk yields const nodes from this const method, while the list holds pointers through
      // which they can be changed, hence the cast.
      found.push_back(std::const_pointer_cast<Node>(element->shared_from_this()));
    }
  }
  return NodeList(std::move(found));
}

// The whole output is built and encoded in memory before the path is touched, so a missing root or
// an unknown encoding leaves an existing file as it was.
void Document::save(const std::string& path) const {
  if (!documentElement()) throw DomError("cannot save \"" + path + "\": the document has no root element");
  std::string text = write_xml_declaration({xml_version_, declared_encoding_, standalone_});
  // Without a declaration no line break is added, so the output starts directly with the markup.
  if (!text.empty()) text += '\n';
  text += xml();
  text += '\n';
  std::string bytes;
  if (declared_encoding_.empty()) {
    bytes = std::move(text);
  } else {
    try {
      bytes = platform::to_encoding(text, declared_encoding_);
    } catch (const std::invalid_argument&) {
      throw DomError("cannot save \"" + path + "\": the encoding \"" + declared_encoding_ + "\" is not known");
    }
  }
  platform::write_file_atomically(path, bytes);
}

// A shallow copy takes only the declaration strings. A deep one also clones each child with the
// copy as its owner, not this document. The parse error is not carried over, so the copy reports
// errorCode 0.
DocumentPtr Document::clone_document(bool deep) const {
  DocumentPtr copy = create();
  copy->xml_version_ = xml_version_;
  copy->declared_encoding_ = declared_encoding_;
  copy->standalone_ = standalone_;
  if (!deep) return copy;
  const std::weak_ptr<Document> owner = copy;
  for (const auto& child : NodeAccess::children(*this)) {
    NodeAccess::append_child(*copy, NodeAccess::clone(*child, true, owner));
  }
  return copy;
}

}  // namespace dom
